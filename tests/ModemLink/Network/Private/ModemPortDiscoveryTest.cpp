/*
 * Checks how FindModemPort picks a modem and its AT and data ports from a list of serial ports,
 * and how ProbeAtPort tests one port. The table cases replace the probe with a list of nodes that
 * answer, so the choice is checked without opening anything. The probe tests then use fake modem
 * processes on ptys, whose journals show which ports were written to. The last test holds a port's
 * lock in a forked child to check that the probe keeps off it.
 */
#include "ModemLink/Network/Private/ModemPortDiscovery.h"
#include "tests/support/CaseName.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "tests/support/FakeModemProcess.h"
#include "tests/support/ForkedChild.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace Zorv::Network;
using namespace Zorv::Network::Private;
using Zorv::Testing::CaseName;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::FakeModemProcess;
using Zorv::Testing::ForkedChild;

namespace {

QSet<DEVICE_MODEL> const PortDiscoveryServiceModels{DEVICE_MODEL_Huawei, DEVICE_MODEL_VelantaZjtMarlo,
                                                    DEVICE_MODEL_AlcatelLteOneTouch, DEVICE_MODEL_AlcatelOneTouch};

SerialPortRecord PortDiscoveryUsb(QString const& node, int vendorId, int productId, int interfaceNumber,
                                  QString const& usbDevice)
{
    return {node, vendorId, productId, interfaceNumber, usbDevice};
}

// Leaves the ids and the USB device at their defaults, so such a port can be matched by its name
// only.
SerialPortRecord PortDiscoveryExtra(QString const& node)
{
    SerialPortRecord extra;
    extra.node = node;
    return extra;
}

// One port list with the enabled models and the nodes that answer the probe, followed by the
// choice expected from them.
struct PortDiscoveryCase
{
    std::string name;
    QList<SerialPortRecord> ports;
    QSet<DEVICE_MODEL> enabled;
    QStringList answering;
    // The first device path of the row taken; empty when nothing is found.
    QString rowPath;
    QString atPort;
    QString dataPort;
};

// All three share one USB device, which makes them ports of the same modem.
QList<SerialPortRecord> const PortDiscoveryHuaweiTtys{
    PortDiscoveryUsb("/dev/ttyUSB0", 0x12d1, 0x1506, 0, "/sys/u1"),
    PortDiscoveryUsb("/dev/ttyUSB1", 0x12d1, 0x1506, 1, "/sys/u1"),
    PortDiscoveryUsb("/dev/ttyUSB2", 0x12d1, 0x1506, 2, "/sys/u1")};

class PortDiscoveryTableTest : public testing::TestWithParam<PortDiscoveryCase>
{
};

TEST_P(PortDiscoveryTableTest, TakesTheFirstMatchingModem)
{
    PortDiscoveryCase const& test = GetParam();
    QStringList probed;
    ModemPortChoice const choice =
        FindModemPort(test.ports, GetSupportedModemDevices(), test.enabled, [&](QString const& node) {
            probed << node;
            return test.answering.contains(node);
        });
    EXPECT_EQ(choice.found, !test.rowPath.isEmpty());
    // The row is read only when something was found: first() on the empty path list of an unfilled
    // row is not allowed.
    EXPECT_EQ(choice.found ? choice.row.devicePaths.first() : QString(), test.rowPath);
    EXPECT_EQ(choice.atPort, test.atPort);
    EXPECT_EQ(choice.dataPort, test.dataPort);
    // Only ttys of a supported, enabled modem are ever opened.
    for (QString const& node : probed)
        EXPECT_TRUE(node.startsWith("/dev/ttyUSB")) << node.toStdString();
}

// The row is named by its first path even when another of its prefixes matched: products 1506 and
// 1c05 do not begin with "10", yet the cases expect this row.
QString const PortDiscoveryHuaweiRow = "USB\\VID_12d1&PID_10";

// With probing, the first tty that answers becomes the AT port and the next one the data port:
// ttyUSB0 and ttyUSB2 answer, so the silent ttyUSB1 is passed over. A single answering tty leaves
// the data port empty. The order of the ports decides between modems, not the order of the table:
// ttyUSB7 is listed ahead of the Huawei ttys and wins. Ports without ids are taken by name alone,
// which is why those cases succeed with no answering node.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortDiscoveryTableTest,
    testing::Values(
        PortDiscoveryCase{"ProbedAtAndDataPorts", PortDiscoveryHuaweiTtys, PortDiscoveryServiceModels,
                          {"/dev/ttyUSB2", "/dev/ttyUSB0"}, PortDiscoveryHuaweiRow, "/dev/ttyUSB0", "/dev/ttyUSB2"},
        PortDiscoveryCase{"NoTtyAnswers", PortDiscoveryHuaweiTtys, PortDiscoveryServiceModels, {}, "", "", ""},
        PortDiscoveryCase{"ShortPrefix",
                          {PortDiscoveryUsb("/dev/ttyUSB5", 0x12d1, 0x1c05, 3, "/sys/u1")},
                          PortDiscoveryServiceModels,
                          {"/dev/ttyUSB5"},
                          PortDiscoveryHuaweiRow,
                          "/dev/ttyUSB5",
                          ""},
        PortDiscoveryCase{"PrefixIgnoresCase",
                          {PortDiscoveryUsb("/dev/ttyUSB0", 0x1bbb, 0x00b7, 0, "/sys/u2")},
                          PortDiscoveryServiceModels,
                          {"/dev/ttyUSB0"},
                          "USB\\VID_1bbb&PID_00B7",
                          "/dev/ttyUSB0",
                          ""},
        PortDiscoveryCase{"NoModelEnabled", PortDiscoveryHuaweiTtys, {}, {"/dev/ttyUSB0"}, "", "", ""},
        PortDiscoveryCase{"ModelNotEnabled",
                          {PortDiscoveryUsb("/dev/ttyUSB0", 0x19d2, 0x0031, 0, "/sys/u3")},
                          PortDiscoveryServiceModels,
                          {"/dev/ttyUSB0"},
                          "",
                          "",
                          ""},
        PortDiscoveryCase{"FirstListedModemWins",
                          QList<SerialPortRecord>{PortDiscoveryUsb("/dev/ttyS0", 0x1234, 0x5678, 0, "/sys/other"),
                           PortDiscoveryUsb("/dev/ttyUSB7", 0x1bbb, 0x0017, 0, "/sys/u2")}
                              + PortDiscoveryHuaweiTtys,
                          PortDiscoveryServiceModels,
                          {"/dev/ttyUSB0", "/dev/ttyUSB7"},
                          "USB\\VID_1bbb&PID_0017",
                          "/dev/ttyUSB7",
                          ""},
        PortDiscoveryCase{"PortsWithoutIdsByName",
                          {PortDiscoveryExtra("/dev/ttyS1"), PortDiscoveryExtra("/tmp/m/HUAWEIMobile-Pcui"),
                           PortDiscoveryExtra("/tmp/m/HUAWEIMobile-Modem")},
                          PortDiscoveryServiceModels,
                          {},
                          PortDiscoveryHuaweiRow,
                          "/tmp/m/HUAWEIMobile-Pcui",
                          "/tmp/m/HUAWEIMobile-Modem"},
        PortDiscoveryCase{"SharedPatternWithoutIdsTakesRow7",
                          {PortDiscoveryExtra("/tmp/a/JRDMobileConnectorABCDEFGH4"),
                           PortDiscoveryExtra("/tmp/a/JRDMobileConnectorABCDEFGH5"),
                           PortDiscoveryExtra("/tmp/a/JRDDeviceInterfaceABCDEFGH3")},
                          PortDiscoveryServiceModels,
                          {},
                          "USB\\VID_1bbb&PID_0017",
                          "/tmp/a/JRDDeviceInterfaceABCDEFGH3",
                          "/tmp/a/JRDMobileConnectorABCDEFGH5"},
        PortDiscoveryCase{"EthernetModemHasNoDataPort",
                          {PortDiscoveryExtra("/tmp/b/JRDDeviceInterfaceABCDEFGH1"),
                           PortDiscoveryExtra("/tmp/b/JRDMobileConnectorABCDEFGH5")},
                          PortDiscoveryServiceModels,
                          {},
                          "USB\\VID_1bbb&PID_011e",
                          "/tmp/b/JRDDeviceInterfaceABCDEFGH1",
                          ""}),
    CaseName());

TEST(PortDiscoveryInterfaceTest, RowInterfaceNumbersChooseThePortsWithoutProbing)
{
    ComPortDeviceInfo row = GetSupportedModemDevices().first();
    // Interface 2 is ttyUSB2 and interface 0 is ttyUSB0. The probe below would accept any node, so
    // probing would make ttyUSB0 the AT port; the expected result is the opposite and shows that
    // the numbers decided.
    row.atInterfaceNumber = 2;
    row.dataInterfaceNumber = 0;
    bool probed = false;
    ModemPortChoice const choice =
        FindModemPort(PortDiscoveryHuaweiTtys, {row}, PortDiscoveryServiceModels, [&](QString const&) {
            probed = true;
            return true;
        });
    EXPECT_EQ(choice.atPort, "/dev/ttyUSB2");
    EXPECT_EQ(choice.dataPort, "/dev/ttyUSB0");
    EXPECT_EQ(choice.usbDevice, "/sys/u1");
    EXPECT_FALSE(probed);
}

TEST(PortDiscoveryTableRowsTest, DefaultRecordMatchesNothing)
{
    ComPortDeviceInfo const empty;
    EXPECT_EQ(empty.deviceModel, DEVICE_MODEL_Unknown);
    // The Unknown model is enabled on purpose: the record must be refused because it has nothing
    // to match with, not because its model is switched off.
    EXPECT_FALSE(FindModemPort({PortDiscoveryExtra("/tmp/x/anything")}, {empty}, {DEVICE_MODEL_Unknown}, {}).found);
    EXPECT_EQ(GetSupportedModemDevices().size(), 8);
    // The ids are padded to four digits, 0x408 to "0408"; without the zero the path could not
    // match a prefix that begins with "VID_0408".
    EXPECT_EQ(FormUsbDevicePath(0x408, 0xea42), "USB\\VID_0408&PID_ea42");
}

// The probe over real ptys: one modem stays silent, one answers ERROR and one
// OK; a tty of another USB device is never opened.
TEST(PortDiscoveryProbeTest, FirstTtyAnsweringOkIsTheAtPort)
{
    std::unique_ptr<FakeModemProcess> modems[4];
    for (auto& modem : modems)
    {
        modem = std::make_unique<FakeModemProcess>();
        ASSERT_TRUE(modem->IsReady());
    }
    // Only modems 0 and 1 get a fault, so modem 2 is the one that answers OK and modem 3 would do
    // so too if it were asked.
    ASSERT_TRUE(modems[0]->Do("fault AT silence"));
    ASSERT_TRUE(modems[1]->Do("fault AT error"));
    // The modem with foreign ids is listed first, so that a search which probed before matching
    // the ids would stop at it and fail the test.
    QList<SerialPortRecord> const ports{PortDiscoveryUsb(modems[3]->GetPortPath(), 0x1234, 0x0001, 0, "/sys/other"),
                                        PortDiscoveryUsb(modems[0]->GetPortPath(), 0x12d1, 0x1506, 0, "/sys/u1"),
                                        PortDiscoveryUsb(modems[1]->GetPortPath(), 0x12d1, 0x1506, 1, "/sys/u1"),
                                        PortDiscoveryUsb(modems[2]->GetPortPath(), 0x12d1, 0x1506, 2, "/sys/u1")};
    ModemPortChoice const choice = FindModemPort(ports, GetSupportedModemDevices(), PortDiscoveryServiceModels,
                                                 [](QString const& node) { return ProbeAtPort(node, 2000); });
    EXPECT_EQ(choice.atPort, modems[2]->GetPortPath());
    EXPECT_TRUE(modems[3]->GetJournal().isEmpty());
    // The silent modem did receive something, so it was passed over for its missing answer and not
    // left out of the search.
    EXPECT_FALSE(modems[0]->GetJournal().isEmpty());
}

// A port whose lock another process holds is left alone until it lets go.
TEST(PortDiscoveryProbeTest, HeldPortIsNotTalkedInto)
{
    FakeModemProcess modem;
    ASSERT_TRUE(modem.IsReady());
    // The name must equal the one ProbeAtPort locks, or the two would not exclude each other. It
    // uses just the last part of the path: a port ending in "/5" gives "ZorvLCK_5".
    QString const lockName = "ZorvLCK_" + QFileInfo(modem.GetPortPath()).fileName();
    // The lock is taken in a child process because it has to exclude other processes. The child
    // sends 'l' once it holds the lock, then blocks in Receive until the parent writes; leaving
    // the function releases the lock.
    ForkedChild holder([&](ChildChannel& channel) {
        Zorv::System::GlobalCriticalSection lock(lockName);
        if (!lock.TryLock())
            return 1;
        channel.Send('l');
        channel.Receive();
        return 0;
    });
    // Probing before this letter arrives could win the lock from the child and succeed.
    ASSERT_EQ(holder.GetChannel().Receive(), 'l');
    EXPECT_FALSE(ProbeAtPort(modem.GetPortPath(), 2000));
    EXPECT_TRUE(modem.GetJournal().isEmpty());
    holder.GetChannel().Send('q');
    // The child has to be gone before the second probe, since until then it may still hold the
    // lock. Its exit code 0 also confirms that it had taken it.
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_TRUE(ProbeAtPort(modem.GetPortPath(), 2000));
}

} // namespace

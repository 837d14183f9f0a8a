/*
 * Checks what ReadSerialPorts reports about ttys and how FindModemPort chooses among them. Two
 * tests need a prepared device tree, so they run twice: the outer run starts the same test by name
 * under umockdev-run, and the inner run, recognised by IsInside, makes the real checks and
 * returns. The outer run then judges the inner one by its exit code and output. The last test
 * reads the machine's own ports and needs no prepared tree.
 */
#include "ModemLink/Network/Private/ModemPortDiscovery.h"
#include "ModemLink/Network/Private/SerialPortRecords.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UmockdevRun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>

using namespace Zorv::Network;
using namespace Zorv::Network::Private;
using Zorv::Testing::UmockdevRun;

namespace {

// One USB modem with three tty interfaces, and a serial port of the board.
char const SerialPortsDeviceTree[] = R"(P: /devices/pci0000:00/0000:00:14.0/usb1/1-2
E: SUBSYSTEM=usb
E: DEVTYPE=usb_device
A: idVendor=12d1
A: idProduct=1506

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0
E: SUBSYSTEM=usb
E: DEVTYPE=usb_interface
A: bInterfaceNumber=00

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0
N: ttyUSB0
E: SUBSYSTEM=tty
E: DEVNAME=/dev/ttyUSB0

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1
E: SUBSYSTEM=usb
E: DEVTYPE=usb_interface
A: bInterfaceNumber=01

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/ttyUSB1/tty/ttyUSB1
N: ttyUSB1
E: SUBSYSTEM=tty
E: DEVNAME=/dev/ttyUSB1

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.2
E: SUBSYSTEM=usb
E: DEVTYPE=usb_interface
A: bInterfaceNumber=02

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.2/ttyUSB2/tty/ttyUSB2
N: ttyUSB2
E: SUBSYSTEM=tty
E: DEVNAME=/dev/ttyUSB2

P: /devices/pnp0/00:01
E: SUBSYSTEM=pnp

P: /devices/pnp0/00:01/tty/ttyS0
N: ttyS0
E: SUBSYSTEM=tty
E: DEVNAME=/dev/ttyS0
)";

// Runs the named test again under umockdev-run, where it takes its inside branch.
void ExpectPassedOverTheDeviceTree(char const* testName)
{
    // Starts as a failure, so a run that leaves it unset does not count as passed.
    int exitCode = -1;
    QByteArray const output = UmockdevRun::Run(SerialPortsDeviceTree, testName, exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    // An exit code of 0 is not enough: googletest also gives it when the filter matches no test or
    // the test is skipped.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(SerialPortRecordsTest, PreparedDeviceTreeGivesIdsAndInterfaces)
{
    if (UmockdevRun::IsInside())
    {
        // The order of enumeration is not part of the check, so the records are sorted by node.
        // "/dev/ttyS0" sorts before "/dev/ttyUSB0", which puts the board's port at index 0 and the
        // modem's at 1 to 3.
        QList<SerialPortRecord> ports = ReadSerialPorts("");
        std::sort(ports.begin(), ports.end(),
                  [](SerialPortRecord const& a, SerialPortRecord const& b) { return a.node < b.node; });
        ASSERT_EQ(ports.size(), 4);
        EXPECT_EQ(ports[0].node, "/dev/ttyS0");
        // The board's port has no USB device above it, and this shows as vendor 0 and an empty
        // usbDevice.
        EXPECT_EQ(ports[0].vendorId, 0);
        EXPECT_TRUE(ports[0].usbDevice.isEmpty());
        // Index 2, for example, must be /dev/ttyUSB1 with interface 1, read from
        // bInterfaceNumber=01 of the parent interface. The ids come from the device above that,
        // whose text "12d1" is read as hexadecimal.
        for (int i = 1; i < 4; ++i)
        {
            EXPECT_EQ(ports[i].node, QString("/dev/ttyUSB%0").arg(i - 1));
            EXPECT_EQ(ports[i].vendorId, 0x12d1);
            EXPECT_EQ(ports[i].productId, 0x1506);
            EXPECT_EQ(ports[i].interfaceNumber, i - 1);
            EXPECT_TRUE(ports[i].usbDevice.endsWith("/usb1/1-2")) << ports[i].usbDevice.toStdString();
        }
        QStringList probed;
        // The probe stands in for asking a port whether it answers, and accepts the last one
        // alone. The recorded list thus shows that the ports are tried in order up to the first
        // success, and that ttyS0 is not tried.
        ModemPortChoice const choice = FindModemPort(ports, GetSupportedModemDevices(), {DEVICE_MODEL_Huawei},
                                                     [&](QString const& node) {
                                                         probed << node;
                                                         return node == "/dev/ttyUSB2";
                                                     });
        EXPECT_EQ(choice.atPort, "/dev/ttyUSB2");
        EXPECT_EQ(probed, QStringList({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}));
        // The inner run must stop here, or it would go on to start umockdev-run again.
        return;
    }
    if (!UmockdevRun::IsAvailable())
        GTEST_SKIP() << "umockdev-run is missing (scripts/install-deps installs it)";
    // The text has to equal the suite and test name above. After a rename without this change no
    // test would match, and the check for one passed test would fail.
    ExpectPassedOverTheDeviceTree("SerialPortRecordsTest.PreparedDeviceTreeGivesIdsAndInterfaces");
}

// Turns the records into sorted text such as "/dev/ttyUSB0=12d1", so that two reads compare in one
// step whatever their order. A port without a vendor gives "=0".
QStringList Nodes(QList<SerialPortRecord> const& ports)
{
    QStringList nodes;
    for (SerialPortRecord const& port : ports)
        nodes << port.node + "=" + QString::number(port.vendorId, 16);
    nodes.sort();
    return nodes;
}

// The search asks once a second: an unchanged set of ttys is not enumerated
// again (an attribute edited behind udev's back stays unseen), a tty that goes is.
TEST(SerialPortRecordsTest, TtysAreEnumeratedAgainOnlyWhenATtyComesOrGoes)
{
    if (UmockdevRun::IsInside())
    {
        // umockdev-run puts the path of its test bed into UMOCKDEV_DIR. The sysfs tree below it
        // consists of ordinary files, which the test can edit and delete.
        QString const sys = qEnvironmentVariable("UMOCKDEV_DIR") + "/sys";
        QString const modem = sys + "/devices/pci0000:00/0000:00:14.0/usb1/1-2";
        QStringList const all{"/dev/ttyS0=0", "/dev/ttyUSB0=12d1", "/dev/ttyUSB1=12d1", "/dev/ttyUSB2=12d1"};
        EXPECT_EQ(Nodes(ReadSerialPorts("")), all);

        // The new vendor is a marker: as long as 12d1 is reported, the records come from the
        // earlier read.
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(modem + "/idVendor", "19d2\n"));
        EXPECT_EQ(Nodes(ReadSerialPorts("")), all);

        // The tty goes both from the class directory and from the device tree, so no entry is left
        // that points to a missing device.
        ASSERT_TRUE(QFile::remove(sys + "/class/tty/ttyUSB2"));
        ASSERT_TRUE(QDir(modem + "/1-2:1.2").removeRecursively());
        // The two remaining modem ports now show 19d2. This proves a new enumeration, since merely
        // dropping ttyUSB2 from the kept records would have left them at 12d1.
        EXPECT_EQ(Nodes(ReadSerialPorts("")), QStringList({"/dev/ttyS0=0", "/dev/ttyUSB0=19d2", "/dev/ttyUSB1=19d2"}));
        return;
    }
    if (!UmockdevRun::IsAvailable())
        GTEST_SKIP() << "umockdev-run is missing (scripts/install-deps installs it)";
    ExpectPassedOverTheDeviceTree("SerialPortRecordsTest.TtysAreEnumeratedAgainOnlyWhenATtyComesOrGoes");
}

// Whatever the machine has is read without trouble; extra ports follow while they exist.
TEST(SerialPortRecordsTest, ExtraPortsFollowTheSystemsWhileTheyExist)
{
    // An ordinary empty file is enough to count as an existing extra port.
    QString const present = qEnvironmentVariable("VELANTA_ROOT") + "/HUAWEIMobile-Pcui";
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(present, ""));
    // The setting is split at semicolons. The space after the first one and the empty piece after
    // the last are there on purpose.
    QList<SerialPortRecord> const ports = ReadSerialPorts(present + "; /nonexistent/port;");
    // Must stop the test on failure, because last() may not be called on an empty list.
    ASSERT_FALSE(ports.isEmpty());
    EXPECT_EQ(ports.last().node, present);
    EXPECT_EQ(ports.last().vendorId, 0);
    // -1 means that no interface is known. 0 would not do, as it is a valid number: ttyUSB0 in the
    // tree above has it.
    EXPECT_EQ(ports.last().interfaceNumber, -1);
    for (SerialPortRecord const& port : ports)
        EXPECT_NE(port.node, "/nonexistent/port");
}

} // namespace

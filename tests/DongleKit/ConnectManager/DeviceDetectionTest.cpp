// Finding the modem: its USB network interface over a prepared device tree,
// its readiness on real interfaces of a network namespace of the test's own.
#include "DongleKit/ConnectManager/Linux/DeviceDetection.h"
#include "DongleKit/ConnectManager/Linux/InterfaceStatistics.h"
#include "DongleKit/ConnectManager/Linux/UsbInterfaceList.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UmockdevRun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace DongleKit;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::PrivateNetwork;
using Zorv::Testing::UmockdevRun;

namespace {

// A USB network device with its vendor and driver, and its byte counters.
QByteArray UsbNetworkDevice(int port, char const* vendor, char const* driver, char const* name,
                            char const* receivedBytes = "0")
{
    // Builds three umockdev records, each closed by a blank line: P is the path, E a udev
    // property, A an attribute file and L a link. Port 2 with the name usb1 gives
    // ".../usb1/1-2/1-2:1.0/net/usb1". The vendor is on the USB device, the driver on its function
    // and the counters on the network interface, so detection has to join three levels.
    QByteArray const usb = "/devices/pci0000:00/0000:00:14.0/usb1/1-" + QByteArray::number(port);
    QByteArray const function = usb + "/1-" + QByteArray::number(port) + ":1.0";
    return "P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=" + vendor +
           "\nA: idProduct=1405\n\n" + "P: " + function + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
           "L: driver=../../../../../../bus/usb/drivers/" + driver + "\n\n" + "P: " + function + "/net/" + name + "\nE: SUBSYSTEM=net\nE: INTERFACE=" + name +
           "\nA: statistics/rx_bytes=" + receivedBytes + "\nA: statistics/tx_bytes=4000\n\n";
}

// Four USB interfaces and one on PCI, eth0, which has no USB parent and must stay out of the USB
// lists. The 16777217 of usb1 is 2^24 + 1, the first whole number a float can't hold: it would
// come back as 16777216.
QByteArray const PreparedDeviceTree = UsbNetworkDevice(1, "12d1", "cdc_ether", "usb0") +
                                      UsbNetworkDevice(2, "19d2", "cdc_ether", "usb1", "16777217") +
                                      UsbNetworkDevice(3, "19d2", "rndis_host", "usb2") +
                                      UsbNetworkDevice(4, "19d2", "cdc_acm", "usb3") +
                                      "P: /devices/pci0000:00/0000:00:1f.6/net/eth0\nE: SUBSYSTEM=net\n"
                                      "E: INTERFACE=eth0\nA: statistics/rx_bytes=1\nA: statistics/tx_bytes=1\n";

TEST(KitDeviceDetectionTest, OnlyTheMakersModemFunctionsAreSupported)
{
    // The test body runs twice. The outer run starts the test program again under umockdev-run,
    // and the inner run finds itself inside, makes the checks on the prepared tree and returns.
    if (UmockdevRun::IsInside())
    {
        std::vector<DeviceDetection::NetworkInterface> const found = DeviceDetection::ListUsbNetworkInterfaces();
        ASSERT_EQ(found.size(), 4u);
        // Support needs both the vendor and the driver to fit: usb0 has an accepted driver but the
        // wrong vendor, usb3 the right vendor but a driver that is not accepted.
        struct Case
        {
            char const* name;
            char const* vendor;
            char const* driver;
            bool supported;
        } const cases[] = {
            {"usb0", "12d1", "cdc_ether", false},
            {"usb1", "19d2", "cdc_ether", true},
            {"usb2", "19d2", "rndis_host", true},
            {"usb3", "19d2", "cdc_acm", false},
        };
        for (Case const& c : cases)
        {
            auto match = std::find_if(found.begin(), found.end(), [&](auto const& item) { return item.name == c.name; });
            // Has to be an ASSERT: the lines below dereference the match, which must not be done
            // at the end of the list.
            ASSERT_NE(match, found.end()) << c.name;
            EXPECT_EQ(match->vendorId, c.vendor);
            EXPECT_EQ(match->driver, c.driver);
            EXPECT_EQ(DeviceDetection::IsSupported(*match), c.supported) << c.name;
        }
        // Another vendor's adapter first in the tree is still the connect interface.
        std::string connectInterface;
        ASSERT_TRUE(getConnectInterfaceName(connectInterface));
        EXPECT_EQ(connectInterface, "usb0");
        // Byte counters above 2^24 stay exact.
        _IFTransfData counters{};
        ASSERT_EQ(getInterfaceStatics("usb1", &counters), 0);
        EXPECT_EQ(counters.receivedBytes, 16777217u);
        EXPECT_EQ(counters.sentBytes, 4000u);
        // A well-formed name that is not in the tree gives 4. A name that holds a path, or a null
        // pointer, is a bad argument and gives 1.
        EXPECT_EQ(getInterfaceStatics("usb9", &counters), 4);
        EXPECT_EQ(getInterfaceStatics("../usb1", &counters), 1);
        EXPECT_EQ(getInterfaceStatics(nullptr, &counters), 1);
        return;
    }
    if (!UmockdevRun::IsAvailable())
        GTEST_SKIP() << "umockdev-run is missing (scripts/install-deps installs it)";
    // The name passed below is this test's own, spelled out as a string, so renaming the test
    // means changing it here as well.
    int exitCode = -1;
    QByteArray const output =
        UmockdevRun::Run(PreparedDeviceTree, "KitDeviceDetectionTest.OnlyTheMakersModemFunctionsAreSupported", exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    // The exit code is not enough: googletest also returns 0 when a filter matches no test. This
    // line shows that one test did run and pass.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Gives "name=vendor" for each interface, sorted, so that the comparisons don't depend on the
// order in which the interfaces are found.
std::vector<std::string> Vendors(std::vector<DeviceDetection::NetworkInterface> const& found)
{
    std::vector<std::string> vendors;
    for (DeviceDetection::NetworkInterface const& item : found)
        vendors.push_back(item.name + "=" + item.vendorId);
    std::sort(vendors.begin(), vendors.end());
    return vendors;
}

// The presence check asks once a second: an unchanged set of interfaces is not
// walked again (a vendor edited behind udev's back stays unseen), an interface
// that goes is.
TEST(KitDeviceDetectionTest, InterfacesAreWalkedAgainOnlyWhenOneComesOrGoes)
{
    if (UmockdevRun::IsInside())
    {
        // umockdev sets UMOCKDEV_DIR to the root of its mock tree, so the edits below change that
        // tree and not the machine's own /sys.
        QString const sys = qEnvironmentVariable("UMOCKDEV_DIR") + "/sys";
        QString const modem = sys + "/devices/pci0000:00/0000:00:14.0/usb1/1-3";
        std::vector<std::string> const all{"usb0=12d1", "usb1=19d2", "usb2=19d2", "usb3=19d2"};
        // This first call has to come before the edits: it reads the vendors that the next call is
        // expected to repeat.
        EXPECT_EQ(Vendors(DeviceDetection::ListUsbNetworkInterfacesWhenChanged()), all);

        // Port 2 carries usb1. Its vendor changes while the set of names stays the same, so the
        // answer must still say 19d2.
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(sys + "/devices/pci0000:00/0000:00:14.0/usb1/1-2/idVendor", "12d1\n"));
        EXPECT_EQ(Vendors(DeviceDetection::ListUsbNetworkInterfacesWhenChanged()), all);

        // Port 3 carries usb2. Both its entry in the network class and its device directory go, as
        // when a modem is pulled out.
        ASSERT_TRUE(QFile::remove(sys + "/class/net/usb2"));
        ASSERT_TRUE(QDir(modem).removeRecursively());
        // usb1 now shows the 12d1 written earlier. This proves a full new walk, not just the
        // removal of usb2 from the remembered list.
        EXPECT_EQ(Vendors(DeviceDetection::ListUsbNetworkInterfacesWhenChanged()),
                  std::vector<std::string>({"usb0=12d1", "usb1=12d1", "usb3=19d2"}));
        return;
    }
    if (!UmockdevRun::IsAvailable())
        GTEST_SKIP() << "umockdev-run is missing (scripts/install-deps installs it)";
    int exitCode = -1;
    QByteArray const output = UmockdevRun::Run(
        PreparedDeviceTree, "KitDeviceDetectionTest.InterfacesAreWalkedAgainOnlyWhenOneComesOrGoes", exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Readiness on a real interface: a default route through it, or an address beginning "192".
TEST(KitDeviceDetectionTest, AnInterfaceIsReadyWithARouteOrAnAddressBeginning192)
{
    // Entering a network namespace changes the whole process, so it happens in a forked child and
    // the test program keeps its own network.
    ForkedChild child([](ChildChannel& channel) {
        QString reason;
        if (!PrivateNetwork::Enter(reason))
        {
            channel.Send('s');
            return 0;
        }
        // Each step adds its own power of two, so the exit code names the steps that failed: 6
        // means those with codes 2 and 4. The sum is at most 31, which keeps it apart from the
        // setup failures from 100 up.
        int failures = 0;
        auto expect = [&](bool ready, int code) { failures += DeviceDetection::IsReady("modem0") == ready ? 0 : code; };
        if (!PrivateNetwork::AddVethPair("modem0", "host0") || !PrivateNetwork::SetLinkUp("modem0", true) ||
            !PrivateNetwork::SetLinkUp("host0", true))
            return 100;
        expect(false, 1);
        PrivateNetwork::SetIpv4Address("modem0", "10.0.0.5");
        expect(false, 2);
        PrivateNetwork::SetIpv4Address("modem0", "192.0.2.10");
        expect(true, 4);
        // Back to an address that was not enough before, so that from here on only a route can
        // make the interface ready.
        PrivateNetwork::SetIpv4Address("modem0", "10.0.0.5");
        // A default route through the other end does not make this one ready.
        if (!PrivateNetwork::AddDefaultRoute("host0"))
            return 102;
        expect(false, 16);
        // The kernel drops the routes of a link that goes down, so host0's default route is gone
        // before modem0 gets one.
        PrivateNetwork::SetLinkUp("host0", false);
        if (!PrivateNetwork::AddDefaultRoute("modem0"))
            return 101;
        expect(true, 8);
        return failures;
    });
    // The child sends a byte only when it has no namespace. It is waited for before the skip, so
    // it is collected in that case too.
    char const skipped = child.GetChannel().Receive(2000);
    int const result = child.Wait();
    if (skipped == 's')
        GTEST_SKIP() << "no network namespace of its own here (needs root)";
    EXPECT_EQ(result, 0);
}

TEST(KitAddressTextTest, AddressesTurnIntoTextAndBack)
{
    char text[16] = {};
    ASSERT_TRUE(IPToChar((10u << 24) | (0u << 16) | (1u << 8) | 5u, text));
    EXPECT_STREQ(text, "10.0.1.5");
    unsigned char bytes[4] = {};
    ASSERT_TRUE(CharToIP("10.0.1.5", bytes));
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 10);
    // A short address fills from the first part down and the rest becomes 0. Index 0 still held 5
    // from the call before, so this also shows that old bytes are cleared.
    ASSERT_TRUE(CharToIP("192.168", bytes));
    EXPECT_EQ(bytes[3], 192);
    EXPECT_EQ(bytes[0], 0);
    // A part above 255 is not refused but cut to its low eight bits: 300 becomes 44.
    ASSERT_TRUE(CharToIP("300.1.1.1", bytes));
    EXPECT_EQ(bytes[3], 300 & 0xFF);
    EXPECT_FALSE(IPToChar(1, nullptr));
    EXPECT_FALSE(CharToIP(nullptr, bytes));
}

TEST(KitStatisticsTest, TotalsAboveTwoToThe24StayExactAndTheKitsTrafficIsTakenOff)
{
    _IFTransfData baseline{};
    baseline.sentBytes = 100;
    baseline.receivedBytes = 200;
    _IFTransfData now = baseline;
    now.sentBytes += 16777217;
    now.receivedBytes += 33554433;
    InterfaceStatistics::TransferData state;
    state.previousTime = 1000;
    // Ten seconds after the previous time of 1000, 16777217 bytes give 1677721.7 a second, cut to
    // 1677721. The received total, 2^25 + 1, is also one that a float would round.
    ZtConnectionStatistic first = InterfaceStatistics::Compute(now, baseline, false, 0, 0, 1010, state);
    EXPECT_EQ(first.sentBytes, 16777217u);
    EXPECT_EQ(first.receivedBytes, 33554433u);
    EXPECT_EQ(first.sendRate, 1677721u);
    now.sentBytes += 2000;
    // The total sent is 16777217 + 2000 - 3326 = 16775891, below the 16777217 that the first call
    // left in the state, so the difference is negative and the rate must be 0.
    ZtConnectionStatistic second = InterfaceStatistics::Compute(now, baseline, true, 3326, 2982, 1012, state);
    EXPECT_EQ(second.sentBytes, 16777217u + 2000 - 3326);
    EXPECT_EQ(second.receivedBytes, 33554433u - 2982);
    EXPECT_EQ(second.sendRate, 0u); // fewer than before once the kit's own bytes are off
    // The kit's counters above the interface's bytes: 0, never a wrap.
    _IFTransfData small = baseline;
    // 4000 bytes sent less the kit's 5000 would be -1000, which an unsigned total can't hold.
    small.sentBytes += 4000;
    EXPECT_EQ(InterfaceStatistics::Compute(small, baseline, true, 5000, 8000, 1013, state).sentBytes, 0u);
}

} // namespace

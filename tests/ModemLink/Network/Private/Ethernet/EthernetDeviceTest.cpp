/*
 * Runs the real wired device on a made-up sysfs tree and checks which adapters it lists, which one
 * it picks, and which states, events and counters it publishes. A test fills the tree, and Start()
 * then builds a manager that records events by name and discards those of the start, so a later
 * Take() shows what the test itself caused. Changes made to the tree afterwards reach the device
 * through Refresh() or its own poll. The length of a second and the settings are shared by the
 * whole process, so the constructor sets them again for each test.
 */
#include "ModemLink/Network/Private/Ethernet/EthernetAdapters.h"
#include "ModemLink/Network/Private/Ethernet/EthernetDevice.h"

#include "Basis/System/Settings.h"
#include "tests/support/NetworkSysfsTree.h"
#include "tests/support/RecordedDeviceManager.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Zorv::Network;
using Zorv::Network::Private::EthernetAdapters;
using Zorv::Network::Private::EthernetDevice;
using Zorv::System::Settings;
using Zorv::Testing::NetworkSysfsTree;
using Zorv::Testing::RecordedDeviceManager;
using Adapters = QMap<QString, QString>;

// The real device in a real manager on a sysfs tree of wired adapters. Their
// names are not the machine's, so the machine's route to the internet names
// none of them and they hold no address.
class EthernetDeviceTest : public testing::Test
{
protected:
    EthernetDeviceTest()
    {
        EthernetDevice::InstallFactory();
        // One test shortens the second to speed up polling; without this line its value would
        // carry over into the tests that run after it.
        EthernetDevice::SetSecondMilliseconds(1000);
        Settings::InitializeSettings("EthernetDeviceTest");
        // Clears the extras that the adapter list test sets, for the same reason.
        Settings::SetGlobalString("ExtraEthernetAdapters", QString());
    }

    // The other fields keep their defaults, which describe a physical adapter with a cable plugged
    // in. Tests change single fields to leave that state.
    static NetworkSysfsTree::Interface Wired(QString const& vendor = QString(), QString const& model = QString())
    {
        NetworkSysfsTree::Interface wired;
        wired.vendor = vendor;
        wired.model = model;
        return wired;
    }

    void Start()
    {
        devices_ = std::make_unique<RecordedDeviceManager>(DEVICE_KIND_Ethernet);
        device_ = static_cast<EthernetDevice*>(devices_->Start());
        // "info" marks the end of the first refresh. Taking the events before it arrived would let
        // the rest of the start leak into the test.
        EXPECT_TRUE(devices_->WaitFor("info"));
        devices_->Take();
    }

    Zorv::Testing::TestRoot root_;
    NetworkSysfsTree sysfs_;
    // Declared after the tree and the test root and so destroyed before them: the device's worker
    // has ended by the time its files go.
    std::unique_ptr<RecordedDeviceManager> devices_;
    // Valid as long as the manager in devices_ lives. After devices_.reset() it must not be used
    // until Start() has set it again.
    EthernetDevice* device_ = nullptr;
};

TEST_F(EthernetDeviceTest, AdaptersAreWiredHardwareAndTheListedExtras)
{
    // The rejected interfaces below each differ from a listed adapter in one property, so a
    // failure points at the check that let one through.
    NetworkSysfsTree::Interface virtualLink;
    virtualLink.physical = false;
    NetworkSysfsTree::Interface wireless = Wired();
    wireless.wireless = true;
    NetworkSysfsTree::Interface loopback = Wired();
    loopback.type = 772;
    NetworkSysfsTree::Interface noAddress = Wired();
    noAddress.macAddress = "";
    ASSERT_TRUE(sysfs_.Add("eth2", Wired("Maker", "Gigabit")));
    ASSERT_TRUE(sysfs_.Add("eth10", Wired()));
    // The control character must come out as U+FFFD, and the empty model must leave no trailing
    // space behind the vendor.
    ASSERT_TRUE(sysfs_.Add("enx1", Wired(QString::fromUtf8("Odd\x01Maker"), "")));
    ASSERT_TRUE(sysfs_.Add("veth0", virtualLink));
    ASSERT_TRUE(sysfs_.Add("veth1", virtualLink));
    ASSERT_TRUE(sysfs_.Add("wlan0", wireless));
    ASSERT_TRUE(sysfs_.Add("ib0", loopback));
    ASSERT_TRUE(sysfs_.Add("eth3", noAddress));
    // With neither vendor nor model, the description falls back to the interface name, as for
    // eth10.
    Adapters const wired{{"eth2", "Maker Gigabit"}, {"eth10", "eth10"}, {"enx1", "Odd\uFFFDMaker"}};
    EXPECT_EQ(EthernetAdapters::List(), wired);

    // The entries are split at semicolons and trimmed, and empty ones are skipped. Being listed
    // lets the virtual veth1 in, but not a name without an interface, a path, or eth3, which has
    // no hardware address. The unlisted veth0 stays out.
    Settings::SetGlobalString("ExtraEthernetAdapters", " veth1 ;;missing;../../etc;eth3");
    Adapters withExtra = wired;
    withExtra.insert("veth1", "veth1");
    EXPECT_EQ(EthernetAdapters::List(), withExtra);
}

TEST_F(EthernetDeviceTest, ThePreferredAdapterWinsElseTheFirstByName)
{
    ASSERT_TRUE(sysfs_.Add("eth2", Wired("Maker", "Gigabit")));
    ASSERT_TRUE(sysfs_.Add("eth10", Wired()));
    Start();
    DeviceInfo info = device_->GetDeviceInfo();
    // Names are compared as text, so "eth10" comes before "eth2": '1' sorts below '2'.
    EXPECT_EQ(info.currentAdapterId, "eth10");
    EXPECT_TRUE(info.isAdapterAutoSelected);
    EXPECT_EQ(info.availableAdapters, Adapters({{"eth2", "Maker Gigabit"}, {"eth10", "eth10"}}));

    device_->SetPreferredAdapterId("eth2");
    // A change of adapter passes through "Absent" before the new one is described. Both events are
    // awaited, so the information read below belongs to the new adapter.
    ASSERT_TRUE(devices_->WaitFor("Absent"));
    ASSERT_TRUE(devices_->WaitFor("info"));
    devices_->Take();
    info = device_->GetDeviceInfo();
    EXPECT_EQ(info.currentAdapterId, "eth2");
    EXPECT_FALSE(info.isAdapterAutoSelected);
    EXPECT_EQ(info.modelName, "Maker Gigabit");
    EXPECT_EQ(info.supportedNetworkTechnologies, NETWORK_TECHNOLOGIES(NETWORK_TECHNOLOGY_Ethernet));

    // The same preference again refreshes nothing.
    device_->SetPreferredAdapterId("eth2");
    EXPECT_EQ(devices_->Take(), QStringList());

    // A preferred adapter that went away: the automatic choice again.
    device_->SetPreferredAdapterId("eth7");
    ASSERT_TRUE(devices_->WaitFor("Absent"));
    devices_->Take();
    EXPECT_EQ(device_->GetDeviceInfo().currentAdapterId, "eth10");
    EXPECT_TRUE(device_->GetDeviceInfo().isAdapterAutoSelected);
}

TEST_F(EthernetDeviceTest, ARefreshPublishesTheDescriptionOnceAndTwiceWhenTheListChanged)
{
    ASSERT_TRUE(sysfs_.Add("eth2", Wired()));
    Start();
    device_->Refresh(false);
    EXPECT_EQ(devices_->Take(), QStringList({"ObtainingIp", "info"}));

    ASSERT_TRUE(sysfs_.Add("eth3", Wired()));
    device_->Refresh(false);
    // The changed list is published at once, before the state; the usual description then follows
    // the state as in any refresh.
    EXPECT_EQ(devices_->Take(), QStringList({"info", "ObtainingIp", "info"}));
    EXPECT_EQ(device_->GetDeviceInfo().currentAdapterId, "eth2");
}

TEST_F(EthernetDeviceTest, TheCableDecidesBetweenScanningAndObtainingAnAddress)
{
    NetworkSysfsTree::Interface unplugged = Wired();
    unplugged.carrier = false;
    ASSERT_TRUE(sysfs_.Add("eth2", unplugged));
    Start();
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Scanning);
    ASSERT_TRUE(sysfs_.SetCarrier("eth2", true));
    device_->Refresh(false);
    EXPECT_TRUE(devices_->WaitFor("ObtainingIp"));

    // Five milliseconds a second: the poll sees the cable go.
    EthernetDevice::SetSecondMilliseconds(5);
    // The old manager has to go first. Assigning the new one in Start() would build it while the
    // old one was still running.
    devices_.reset();
    Start();
    // The device must start with the cable in; otherwise the "Scanning" awaited below could come
    // from the start and not from the poll.
    ASSERT_EQ(device_->GetDeviceState(), DEVICE_STATE_ObtainingIp);
    ASSERT_TRUE(sysfs_.SetCarrier("eth2", false));
    EXPECT_TRUE(devices_->WaitFor("Scanning"));
    // Stopped while the polls run: the worker ends before the device goes.
    devices_.reset();
}

TEST_F(EthernetDeviceTest, SwitchingNeedsAnAdapterAndChangesNothing)
{
    Start();
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Absent);
    EXPECT_FALSE(device_->TurnOff());
    EXPECT_FALSE(device_->TurnOn());

    ASSERT_TRUE(sysfs_.Add("eth2", Wired()));
    device_->Refresh(false);
    ASSERT_TRUE(devices_->WaitFor("ObtainingIp"));
    devices_->Take();
    // With an adapter present both calls report success, yet no event is raised and the state
    // stays. Callers learn from IsTurnOffSupported() that there is no real switch.
    EXPECT_TRUE(device_->TurnOff());
    EXPECT_TRUE(device_->TurnOn());
    EXPECT_FALSE(device_->IsAdapterEnabled());
    EXPECT_EQ(devices_->Take(), QStringList());
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_ObtainingIp);
    EXPECT_FALSE(device_->IsTurnOffSupported());
}

TEST_F(EthernetDeviceTest, CountersReachTheStatisticsCutTo32Bits)
{
    NetworkSysfsTree::Interface busy = Wired();
    // Only the low 32 bits count: 2^32 + 5000 is reported as 5000, and 3 * 2^32 + 700 as 700.
    busy.received = (1LL << 32) + 5000;
    busy.sent = (3LL << 32) + 700;
    ASSERT_TRUE(sysfs_.Add("eth2", busy));
    NetworkStatistics statistics;
    Start();
    device_->UpdateNetworkStatisticsTraffic(statistics);
    device_->UpdateNetworkStatisticsConnectionMode(statistics);
    EXPECT_EQ(statistics.GetTotalBytesReceived(), 5000);
    EXPECT_EQ(statistics.GetTotalBytesSent(), 700);
    EXPECT_EQ(statistics.connectionMode, DEVICE_CONNECTION_MODE_Ethernet);

    // The totals go on from there.
    ASSERT_TRUE(sysfs_.SetCounters("eth2", (1LL << 32) + 6000, (3LL << 32) + 1000));
    // The same statistics object is used again, so the totals grow by the difference: 5000 + 1000
    // = 6000 received and 700 + 300 = 1000 sent.
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(statistics.GetTotalBytesReceived(), 6000);
    EXPECT_EQ(statistics.GetTotalBytesSent(), 1000);
}

} // namespace

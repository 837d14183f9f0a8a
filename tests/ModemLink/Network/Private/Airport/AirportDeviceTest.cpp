#include "ModemLink/Network/Private/Airport/AirportDevice.h"

#include "Basis/System/NmcliCommand.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkSysfsTree.h"
#include "tests/support/RecordedDeviceManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Zorv::Network;
using Zorv::Network::Private::AirportDevice;
using Zorv::System::NmcliCommand;
using Zorv::Testing::NetworkSysfsTree;
using Zorv::Testing::RecordedDeviceManager;

// Lines of the fake tool's answer file (tools/FakeNmcli).
QByteArray const WifiDevices = "out devices eth0:ethernet\nout devices wlan0:wifi\nout devices wlan1:wifi\n";
QByteArray const RadioOn = "out radio enabled\n";
QByteArray const Associated = "out list yes:Home:aa\\:bb\\:cc\\:dd\\:ee\\:ff:70\nout list no:Cafe:AA\\:00\\:00\\:00\\:00\\:01:40\n";
QByteArray const InRange = "out list no:Cafe:AA\\:00\\:00\\:00\\:00\\:01:40\nout list no::AA\\:00\\:00\\:00\\:00\\:02:55\n";
QByteArray const HiddenOnly = "out list no::AA\\:00\\:00\\:00\\:00\\:02:55\n";

// The real device in a real manager, on the fake tool at the place the system
// runs nmcli from and on a sysfs tree holding the Wi-Fi interfaces.
class AirportDeviceTest : public testing::Test
{
protected:
    AirportDeviceTest()
    {
        AirportDevice::InstallFactory();
        // The periodic scan stays away: each test runs the first one at the start.
        AirportDevice::SetSecondMilliseconds(1000000);
        NetworkSysfsTree::Interface wifi;
        wifi.macAddress = "02:11:22:33:44:55";
        wifi.vendor = "Maker";
        wifi.model = "Radio 9";
        wifi.wireless = true;
        wifi.received = 5000;
        wifi.sent = 700;
        EXPECT_TRUE(sysfs_.Add("wlan0", wifi));
        EXPECT_TRUE(sysfs_.Add("wlan1", wifi));
        EXPECT_TRUE(sysfs_.Add("lo", NetworkSysfsTree::Interface()));
        InstallTool();
    }

    static void InstallTool()
    {
        QString const tool = NmcliCommand::GetToolPath();
        QDir().mkpath(QFileInfo(tool).path());
        ASSERT_TRUE(QFile::copy(Zorv::Testing::GetBuildBinaryDirectory() + "/FakeNmcli", tool));
    }

    void Answer(QByteArray const& lines) const
    {
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(root_.GetPath() + "/nmcli.answers", lines));
    }

    QStringList Calls() const
    {
        return QString::fromUtf8(Zorv::Testing::ReadTestFile(root_.GetPath() + "/nmcli.calls"))
            .split('\n', Qt::SkipEmptyParts);
    }

    // Started on the answers; the first scan and the interface lookup have run.
    void Start(QByteArray const& answers)
    {
        Answer(answers);
        devices_ = std::make_unique<RecordedDeviceManager>(DEVICE_KIND_Airport);
        device_ = static_cast<AirportDevice*>(devices_->Start());
        devices_->Take();
    }

    // Waits until the periodic scan has started count more times.
    void WaitForScans(int count) const
    {
        int const target = Scans() + count;
        QDeadlineTimer const deadline(60000);
        while (Scans() < target && !deadline.hasExpired())
            QThread::msleep(10);
        ASSERT_GE(Scans(), target);
    }

    int Scans() const { return Calls().filter("--rescan auto").size(); }

    DEVICE_STATE Refreshed()
    {
        device_->RefreshDeviceState();
        return device_->GetDeviceState();
    }

    Zorv::Testing::TestRoot root_;
    NetworkSysfsTree sysfs_;
    std::unique_ptr<RecordedDeviceManager> devices_;
    AirportDevice* device_ = nullptr;
};

TEST_F(AirportDeviceTest, WithoutAWifiDeviceItStaysAbsentButStillReadsTheSignal)
{
    Answer("out devices eth0:ethernet\n" + Associated);
    devices_ = std::make_unique<RecordedDeviceManager>(DEVICE_KIND_Airport);
    device_ = static_cast<AirportDevice*>(devices_->Start());
    // Only the scan's own refresh: the lookup found nothing to refresh.
    EXPECT_EQ(devices_->Take(), QStringList{"Absent"});
    EXPECT_EQ(device_->GetAvailableNetworks(), QStringList({"Home", "Cafe"}));
    EXPECT_FALSE(device_->TurnOn());
    EXPECT_FALSE(device_->TurnOff());
    EXPECT_EQ(device_->GetExternalConnectionAdapterId(), "");
    EXPECT_EQ(device_->GetExclusivityId(), "");

    NetworkStatistics statistics;
    statistics.UpdateNetworkInfo("Old", 7);
    device_->UpdateNetworkStatisticsNetworkName(statistics);
    device_->UpdateNetworkStatisticsTraffic(statistics);
    device_->UpdateNetworkStatisticsConnectionMode(statistics);
    device_->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(statistics.networkName, "");
    EXPECT_EQ(statistics.GetTotalBytesReceived(), 0);
    EXPECT_EQ(statistics.connectionMode, DEVICE_CONNECTION_MODE_Unknown);
    EXPECT_EQ(statistics.signalQualityPercent, 70);
    EXPECT_EQ(statistics.signalStrength, -65);
    EXPECT_EQ(statistics.baseStationId, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(Calls().filter("radio").size(), 0) << qPrintable(Calls().join('\n'));
    EXPECT_EQ(Calls().last(), "-t -f ACTIVE,SSID,BSSID,SIGNAL device wifi list --rescan no");
}

TEST_F(AirportDeviceTest, TheStateFollowsRadioLinkAssociationAndTheLastScan)
{
    struct Case
    {
        char const* name;
        QByteArray answers;
        bool link;
        DEVICE_STATE expected;
    };
    Case const cases[] = {
        {"RadioOffWhileAssociated", WifiDevices + "out radio disabled\n" + Associated, true, DEVICE_STATE_SoftwareOff},
        {"LinkUpAndAssociated", WifiDevices + RadioOn + Associated, true, DEVICE_STATE_Connected},
        {"LinkDownWithANetworkNamedAndOneInRange", WifiDevices + RadioOn + Associated, false, DEVICE_STATE_Ready},
        {"LinkDownAndOnlyAHiddenNetwork", WifiDevices + RadioOn + HiddenOnly, false, DEVICE_STATE_Scanning},
        {"LinkUpButNotAssociated", WifiDevices + RadioOn + InRange, true, DEVICE_STATE_Ready},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sysfs_.SetCarrier("wlan0", c.link));
        Start(c.answers);
        EXPECT_EQ(device_->GetDeviceState(), c.expected);
        // The first of two Wi-Fi devices.
        EXPECT_EQ(device_->GetExternalConnectionAdapterId(), "wlan0");
        EXPECT_EQ(device_->GetExclusivityId(), "wlan0");
        DeviceInfo const info = device_->GetDeviceInfo();
        EXPECT_EQ(info.macAddress, "02:11:22:33:44:55");
        EXPECT_EQ(info.modelName, "Maker Radio 9");
        EXPECT_EQ(info.supportedNetworkTechnologies, NETWORK_TECHNOLOGIES(NETWORK_TECHNOLOGY_Wifi));
        devices_.reset();
    }
    EXPECT_TRUE(Calls().contains("-t -f ACTIVE,SSID,BSSID,SIGNAL device wifi list ifname wlan0 --rescan no"));
    EXPECT_TRUE(Calls().contains("-t -f ACTIVE,SSID,BSSID,SIGNAL device wifi list --rescan auto"));
}

// No value for the radio (an unknown word, a failing or missing tool) keeps
// the state the device last took; the state is told all the same.
TEST_F(AirportDeviceTest, EveryRefreshIsToldAndWithoutARadioValueTheStateStays)
{
    Start(WifiDevices + RadioOn + InRange);
    ASSERT_EQ(device_->GetDeviceState(), DEVICE_STATE_Ready);
    // An event on every refresh, changed or not.
    device_->RefreshDeviceState();
    device_->RefreshDeviceState();
    EXPECT_EQ(devices_->Take(), QStringList({"Ready", "Ready"}));
    for (QByteArray const& radio : {QByteArray("out radio unavailable\n"), QByteArray("exit radio 8\n"),
                                    QByteArray("out radio \xff\x01\n")})
    {
        Answer(WifiDevices + radio + HiddenOnly);
        EXPECT_EQ(Refreshed(), DEVICE_STATE_Ready) << radio.constData();
    }
    ASSERT_TRUE(QFile::remove(NmcliCommand::GetToolPath()));
    device_->Refresh(false);
    EXPECT_EQ(Refreshed(), DEVICE_STATE_Ready);
    // The interface stays known: the radio is still switched, to no effect.
    EXPECT_TRUE(device_->TurnOff());
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(statistics.signalStrength, 0);
    EXPECT_EQ(statistics.baseStationId, "");
    EXPECT_EQ(statistics.signalQualityPercent, 55);
}

// The scan runs for as long as the service does: after its first report it
// tells the state only when the state changed.
TEST_F(AirportDeviceTest, ThePeriodicScanTellsTheStateOnlyWhenItChanged)
{
    // A scan every 0.6 s, each tool given 1.2 s.
    AirportDevice::SetSecondMilliseconds(40);
    Start(WifiDevices + RadioOn + InRange);
    ASSERT_EQ(device_->GetDeviceState(), DEVICE_STATE_Ready);
    WaitForScans(3);
    EXPECT_EQ(devices_->Take(), QStringList());

    Answer(WifiDevices + "out radio disabled\n" + InRange);
    EXPECT_TRUE(devices_->WaitFor("SoftwareOff"));
    WaitForScans(3);
    EXPECT_EQ(devices_->Take(), QStringList());
}

TEST_F(AirportDeviceTest, TheRadioIsSwitchedByNameAndAHangingToolIsKilled)
{
    Start(WifiDevices + RadioOn + InRange + "exit power 10\n");
    EXPECT_TRUE(device_->TurnOff());
    EXPECT_TRUE(device_->TurnOn());
    EXPECT_EQ(Calls().filter("radio wifi"), QStringList({"radio wifi off", "radio wifi on"}));

    // A tenth of a second a second: the tool's 30 seconds are 3 s.
    AirportDevice::SetSecondMilliseconds(100);
    Answer(WifiDevices + RadioOn + InRange + "hang power\n");
    EXPECT_TRUE(device_->TurnOff());
    EXPECT_EQ(Calls().filter("radio wifi off").size(), 2);
}

TEST_F(AirportDeviceTest, SignalComesFromTheAssociationElseTheScan)
{
    ASSERT_TRUE(sysfs_.SetCarrier("wlan0", true));
    Start(WifiDevices + RadioOn + Associated);
    ASSERT_EQ(device_->GetDeviceState(), DEVICE_STATE_Connected);
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsSignal(statistics);
    device_->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ(statistics.signalQualityPercent, 70);
    EXPECT_EQ(statistics.signalStrength, -65);
    EXPECT_EQ(statistics.signalQuality, 127);
    EXPECT_EQ(statistics.baseStationId, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(statistics.networkName, "Home");

    // The association is gone while the device still reports it: the scan's
    // best value stands and the state is read again.
    Answer(WifiDevices + RadioOn + InRange);
    int const radioQueries = Calls().filter("WIFI radio").size();
    device_->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(statistics.signalQualityPercent, 70);
    EXPECT_EQ(statistics.signalStrength, 0);
    EXPECT_EQ(statistics.baseStationId, "");
    EXPECT_TRUE(devices_->WaitFor("Ready"));
    EXPECT_EQ(Calls().filter("WIFI radio").size(), radioQueries + 1);
}

TEST_F(AirportDeviceTest, TrafficAndModeAreTheInterfaces)
{
    Start(WifiDevices + RadioOn + InRange);
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsTraffic(statistics);
    device_->UpdateNetworkStatisticsConnectionMode(statistics);
    EXPECT_EQ(statistics.GetTotalBytesReceived(), 5000);
    EXPECT_EQ(statistics.GetTotalBytesSent(), 700);
    EXPECT_EQ(statistics.connectionMode, DEVICE_CONNECTION_MODE_Wifi);
}

// The loopback stands for the Wi-Fi interface: its address is a real one.
TEST_F(AirportDeviceTest, AnAddressChangeIsToldOnlyWhileConnected)
{
    QByteArray const loopback = "out devices lo:wifi\n";
    ASSERT_TRUE(sysfs_.SetCarrier("lo", false));
    Start(loopback + RadioOn + Associated);
    ASSERT_EQ(device_->GetDeviceState(), DEVICE_STATE_Ready);
    device_->ProcessGlobalIpAddressChanged();
    EXPECT_EQ(devices_->Take(), QStringList{"Ready"});

    ASSERT_TRUE(sysfs_.SetCarrier("lo", true));
    ASSERT_EQ(Refreshed(), DEVICE_STATE_Connected);
    devices_->Take();
    // Compared with the address stored while not connected.
    device_->ProcessGlobalIpAddressChanged();
    EXPECT_EQ(devices_->Take(), QStringList{"Connected"});

    Answer("out devices wlan0:wifi\n" + RadioOn + Associated);
    ASSERT_TRUE(sysfs_.SetCarrier("wlan0", true));
    device_->Refresh(false);
    EXPECT_TRUE(devices_->WaitFor("Connected"));
    device_->ProcessGlobalIpAddressChanged();
    EXPECT_EQ(devices_->Take(), QStringList({"ip ", "Connected"}));
}

} // namespace

#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "tests/ModemLink/Network/Private/EmulatedDeviceFixture.h"
#include "tests/support/TickCountSourceSetting.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::Testing::EmulatedDeviceFixture;
using Zorv::Testing::Set;

namespace EmulatedStatisticsTestHelpers {

std::atomic<uint32_t> modemTicks{5000};

uint32_t FakeModemTicks()
{
    return modemTicks;
}

} // namespace EmulatedStatisticsTestHelpers

TEST_F(EmulatedDeviceFixture, ConnectionModeFollowsThePreference)
{
    Run({Set("HardwareOff", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"Ready"}));
    struct Case
    {
        DEVICE_CONNECTION_MODE mode;
        DEVICE_CONNECTION_MODE_PREFERENCE preference;
        DEVICE_CONNECTION_MODE reported;
    };
    Case const cases[] = {
        {DEVICE_CONNECTION_MODE_Lte, DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly, DEVICE_CONNECTION_MODE_Lte},
        {DEVICE_CONNECTION_MODE_Lte, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred, DEVICE_CONNECTION_MODE_HspaPlus},
        {DEVICE_CONNECTION_MODE_Umts, DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred, DEVICE_CONNECTION_MODE_Edge},
        {DEVICE_CONNECTION_MODE_Gsm, DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly, DEVICE_CONNECTION_MODE_NoService},
        {DEVICE_CONNECTION_MODE_Umts, DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly, DEVICE_CONNECTION_MODE_NoService},
        {DEVICE_CONNECTION_MODE_Wifi, DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly, DEVICE_CONNECTION_MODE_Wifi},
        {DEVICE_CONNECTION_MODE_Unknown, DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly, DEVICE_CONNECTION_MODE_Unknown},
    };
    for (Case const& c : cases)
    {
        device->ConfigureConnectionMode(c.mode);
        device->SetConnectionModePreference(c.preference);
        NetworkStatistics statistics;
        device->UpdateNetworkStatisticsConnectionMode(statistics);
        EXPECT_EQ(c.reported, device->GetEmulatedConnectionMode()) << c.mode << " " << c.preference;
        EXPECT_EQ(c.reported, statistics.connectionMode) << c.mode << " " << c.preference;
    }
    // An unchecked preference from the agent is refused and the last one kept.
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE(42));
    EXPECT_EQ(DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly, device->GetConfiguration().connectionModePreference);
    EXPECT_TRUE(log.ReadAll().contains("Refused the connection mode preference 42; keeping 3"));
}

TEST_F(EmulatedDeviceFixture, PreferenceWhileAbsentIsIgnored)
{
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    EXPECT_EQ(DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, device->GetConfiguration().connectionModePreference);
}

TEST_F(EmulatedDeviceFixture, StatisticsComeFromTheConfiguredValues)
{
    Zorv::Testing::TickCountSourceSetting const clock(&EmulatedStatisticsTestHelpers::FakeModemTicks);
    NetworkStatistics statistics;
    device->UpdateNetworkStatisticsTraffic(statistics);
    device->ConfigureDownloadSpeed(8000);
    device->ConfigureUploadSpeed(800);
    device->ConfigureSignalQuality(25);
    device->ConfigureReferenceSignalQuality(-9.5);
    device->ConfigureReferenceSignalStrength(-100);
    EmulatedStatisticsTestHelpers::modemTicks += 1000;
    NetworkStatistics traffic;
    device->UpdateNetworkStatisticsTraffic(traffic);
    EXPECT_EQ(1000, traffic.GetTotalBytesReceived());
    EXPECT_EQ(100, traffic.GetTotalBytesSent());

    device->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(127, statistics.referenceSignalStrength);
    device->ConfigureConnectionMode(DEVICE_CONNECTION_MODE_Lte);
    device->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(-100, statistics.referenceSignalStrength);
    EXPECT_EQ(Device::CalculateSignalQualityPercentBySignalQuality(25), statistics.signalQualityPercent);
}

TEST_F(EmulatedDeviceFixture, NoServiceWhileConnectedIsNoticedByThePoll)
{
    Run({Set("Supports3gpp", "true"), Set("ScanningDuration", "0"), Set("NoNetworkDuration", "1"),
         Set("ConnectingDuration", "0"), Set("ObtainingIpDuration", "0"), Set("NetworkAvailable", "true"),
         Set("NetworkName", R"("Velanta")"), Set("ConnectingSucceeds", "true"), Set("ConnectionMode", "3"),
         Set("HardwareOff", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->EnterPassword("7359");
    ASSERT_TRUE(WaitForEvents({"Connected"}));
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly);
    NetworkStatistics statistics;
    device->UpdateNetworkStatisticsConnectionMode(statistics);
    ASSERT_TRUE(WaitForEvents({"Ready", "Scanning"}));
}

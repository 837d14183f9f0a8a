// The kit-bound device's radio values and the statistics it fills from them.
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/NetworkNamesUnloader.h"
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"

#include <QBuffer>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

class VadApiRadioTest : public VadApiFixture
{
public:
    // A modem in Connected, where every pass reads the network, signal and preference.
    void StartConnected()
    {
        kit.pinStatus = 1;
        StartWithModem();
        device->SetDeviceState(DEVICE_STATE_Connected);
    }
};

TEST_F(VadApiRadioTest, NetworkTypesGiveConnectionModes)
{
    StartConnected();
    std::pair<unsigned long, DEVICE_CONNECTION_MODE> const cases[] = {
        {0, DEVICE_CONNECTION_MODE_NoService}, {1, DEVICE_CONNECTION_MODE_LimitedService},
        {2, DEVICE_CONNECTION_MODE_Cdma2000},  {3, DEVICE_CONNECTION_MODE_Cdma2000},
        {4, DEVICE_CONNECTION_MODE_Cdma2000},  {5, DEVICE_CONNECTION_MODE_Gsm},
        {6, DEVICE_CONNECTION_MODE_Edge},      {7, DEVICE_CONNECTION_MODE_Umts},
        {8, DEVICE_CONNECTION_MODE_Unknown},   {11, DEVICE_CONNECTION_MODE_Unknown},
        {12, DEVICE_CONNECTION_MODE_Gprs},     {13, DEVICE_CONNECTION_MODE_Hsdpa},
        {14, DEVICE_CONNECTION_MODE_HspaPlus}, {15, DEVICE_CONNECTION_MODE_Hsupa},
        {16, DEVICE_CONNECTION_MODE_HspaPlus}, {17, DEVICE_CONNECTION_MODE_Hspa},
        {18, DEVICE_CONNECTION_MODE_HspaPlus}, {19, DEVICE_CONNECTION_MODE_Umts},
        {20, DEVICE_CONNECTION_MODE_Gsm},      {21, DEVICE_CONNECTION_MODE_Lte},
        {22, DEVICE_CONNECTION_MODE_Unknown}};
    for (auto const& c : cases)
    {
        kit.networkType = c.first;
        device->Poll();
        EXPECT_EQ(Statistics().connectionMode, c.second) << c.first;
    }
}

TEST_F(VadApiRadioTest, PreferenceCodesGivePreferences)
{
    StartConnected();
    std::pair<unsigned long, DEVICE_CONNECTION_MODE_PREFERENCE> const cases[] = {
        {0, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred}, {1, DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred},
        {2, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred},  {3, DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly},
        {4, DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly},       {5, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown},
        {8, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown},      {9, DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly},
        {10, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred}, {11, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown},
        {12, DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred}, {13, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred},
        {14, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown},     {15, DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred},
        {16, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown},     {17, DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred},
        {18, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred}, {19, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown},
        {20, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred}, {21, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown}};
    for (auto const& c : cases)
    {
        kit.preferenceCode = c.first;
        device->Poll();
        EXPECT_EQ(Statistics().connectionModePreference, c.second) << c.first;
    }
}

TEST_F(VadApiRadioTest, RegistrationAndRoaming)
{
    StartConnected();
    struct Case
    {
        unsigned long state;
        unsigned long roaming;
        DEVICE_REGISTRATION_STATUS status;
    };
    Case const cases[] = {{0, 1, DEVICE_REGISTRATION_STATUS_NotRegistered},
                          {1, 1, DEVICE_REGISTRATION_STATUS_HomeNetwork},
                          {1, 0, DEVICE_REGISTRATION_STATUS_Roaming},
                          {1, 2, DEVICE_REGISTRATION_STATUS_Roaming},
                          {2, 1, DEVICE_REGISTRATION_STATUS_Searching},
                          {3, 1, DEVICE_REGISTRATION_STATUS_Denied},
                          {4, 1, DEVICE_REGISTRATION_STATUS_Unknown},
                          {9, 1, DEVICE_REGISTRATION_STATUS_Unknown}};
    for (Case const& c : cases)
    {
        kit.registrationState = c.state;
        kit.roaming = c.roaming;
        device->Poll();
        EXPECT_EQ(Statistics().registrationStatus, c.status) << c.state << " " << c.roaming;
    }
}

TEST_F(VadApiRadioTest, NetworkIdsNamesCellsAndAreas)
{
    NetworkNamesUnloader const unloader;
    QByteArray table("<Config><Networks><Network NetworkId=\"25020\" Name=\"Tabled\"/></Networks></Config>");
    QBuffer names(&table);
    names.open(QIODevice::ReadOnly);
    Private::Facilities::GsmUtils::LoadNetworkNames(names);
    StartConnected();
    struct Case
    {
        unsigned short country;
        unsigned short network;
        char const* operatorName;
        char const* area;
        char const* cell;
        uint32_t id;
        char const* name;
        char const* baseStation;
    };
    Case const cases[] = {
        {250, 11, "", "1A2B", "c3", 25011, "25011", "250111A2B00C3"},
        // The network table's name comes before the kit's.
        {250, 20, "Kit name", "1A2B", "c3", 25020, "Tabled", "250201A2B00C3"},
        {250, 120, "Far Away", "12345", "1a2b3c", 250120, "Far Away", "25012012345" "2B3C"},
        {1, 1, "", "a", "", 101, "101", "101000A0000"},
        {250, 99, "Op", "ab", "12345678", 25099, "Op", "2509900AB5678"},
        {250, 100, "Op", "ab", "1", 250100, "Op", "25010000AB0001"},
    };
    for (Case const& c : cases)
    {
        kit.countryCode = c.country;
        kit.networkCode = c.network;
        kit.operatorName = c.operatorName;
        kit.locationAreaText = c.area;
        kit.cellText = c.cell;
        device->Poll();
        NetworkStatistics const statistics = Statistics();
        EXPECT_EQ(statistics.networkId, c.id);
        EXPECT_EQ(statistics.networkName, c.name);
        EXPECT_EQ(statistics.baseStationId, c.baseStation);
    }

    // Unregistered: the last network stays; a failing serving-network query leaves the cell alone.
    kit.registrationState = 0;
    kit.countryCode = 310;
    kit.Queue("ZT_GetServingNetwork", 1);
    kit.cellText = "ffff";
    device->Poll();
    NetworkStatistics const statistics = Statistics();
    EXPECT_EQ(statistics.networkId, 250100u);
    EXPECT_EQ(statistics.baseStationId, "25010000AB0001");
    EXPECT_EQ(kit.CountOf("ZT_GetCregMode"), 6);
    EXPECT_TRUE(
        log.ReadAll().contains("ERROR VadApiDevice: ZT_GetServingNetwork returned an error: 1 (UNI_ERROR_FALSE)"));
}

TEST_F(VadApiRadioTest, SignalValuesAndTheirStatistics)
{
    // Before the first refresh: a modem waiting for its PIN reads no radio.
    kit.pinStatus = 4;
    StartWithModem();
    NetworkStatistics const before = Statistics();
    EXPECT_EQ(before.signalStrength, 127);
    EXPECT_EQ(before.signalQuality, 127);
    EXPECT_EQ(before.referenceSignalStrength, 127);
    EXPECT_EQ(before.referenceSignalQuality, 127.0);
    EXPECT_EQ(before.signalQualityPercent, 100);
    EXPECT_EQ(before.baseStationId, "0");
    EXPECT_EQ(before.networkName, "");
    EXPECT_EQ(before.connectionMode, DEVICE_CONNECTION_MODE_Unknown);
    EXPECT_EQ(before.registrationStatus, DEVICE_REGISTRATION_STATUS_Unknown);

    device->SetDeviceState(DEVICE_STATE_Connected);

    kit.signalDetail.rssi = -50;
    kit.signalDetail.rsrq = -9;
    kit.signalDetail.rsrp = -95;
    kit.signalDetail.snr = 12;
    device->Poll();
    NetworkStatistics const statistics = Statistics();
    EXPECT_EQ(statistics.signalStrength, -50);
    EXPECT_EQ(statistics.signalQuality, 12);
    EXPECT_EQ(statistics.referenceSignalStrength, -95);
    EXPECT_EQ(statistics.referenceSignalQuality, -9.0);
    EXPECT_EQ(statistics.signalQualityPercent, 78);
    EXPECT_EQ(statistics.transmitPower, 44.0);

    // A failing detail keeps the values; one left unwritten zeroes them.
    kit.Queue("ZT_GetZRSSIInfo", 10);
    device->Poll();
    EXPECT_EQ(Statistics().signalStrength, -50);
    kit.isSignalDetailWritten = false;
    device->Poll();
    EXPECT_EQ(Statistics().signalStrength, 0);
    EXPECT_EQ(Statistics().signalQualityPercent, 100);
}

TEST_F(VadApiRadioTest, TrafficIsReadFromTheKitWhenAsked)
{
    StartConnected();
    kit.bytesSent = 3000;
    kit.bytesReceived = 50000;
    NetworkStatistics statistics;
    device->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(statistics.trafficSamples[0].bytesReceived, 50000);
    EXPECT_EQ(statistics.trafficSamples[0].bytesSent, 3000);
    kit.Queue("ZT_GetByteTotals", 11);
    NetworkStatistics untouched;
    device->UpdateNetworkStatisticsTraffic(untouched);
    EXPECT_EQ(untouched.trafficSampleIndex, 0);
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: ZT_GetByteTotals returned an error: 11"));
}

TEST_F(VadApiRadioTest, AnUninitialisedDeviceLeavesTheRecordUntouched)
{
    kit.Queue("ZT_SdkAttach", 2);
    Start();
    NetworkStatistics statistics;
    statistics.signalStrength = -77;
    statistics.networkName = "kept";
    statistics.pinTriesRemained = 2;
    statistics.connectionMode = DEVICE_CONNECTION_MODE_Gsm;
    device->UpdateNetworkStatisticsSignal(statistics);
    device->UpdateNetworkStatisticsTraffic(statistics);
    device->UpdateNetworkStatisticsConnectionMode(statistics);
    device->UpdateNetworkStatisticsPasswordProtectionMode(statistics);
    device->UpdateNetworkStatisticsPasswordsTriesRemained(statistics);
    device->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ(statistics.signalStrength, -77);
    EXPECT_EQ(statistics.networkName, "kept");
    EXPECT_EQ(statistics.pinTriesRemained, 2);
    EXPECT_EQ(statistics.connectionMode, DEVICE_CONNECTION_MODE_Gsm);
    EXPECT_EQ(kit.CountOf("ZT_GetByteTotals"), 0);
}

} // namespace

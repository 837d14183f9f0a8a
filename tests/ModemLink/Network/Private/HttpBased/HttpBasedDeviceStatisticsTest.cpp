#include "Basis/System/RuntimePaths.h"
#include "tests/ModemLink/Network/Private/HttpBased/HttpBasedDeviceFixture.h"

namespace {

using HttpBasedDeviceStatisticsTest = HttpBasedDeviceTest;

TEST_F(HttpBasedDeviceStatisticsTest, WimaxSignalSkipsDoubleZeroAndKeepsWhatTheModemLeavesOut)
{
    Attach({WimaxModem + "State=Ready\nCINR=0\nRSSI=0"}, {DEVICE_MODEL_Gct});
    NetworkStatistics statistics;
    statistics.signalQuality = 25;
    device_->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(25, statistics.signalQuality);
    EXPECT_EQ(NetworkStatistics::NO_SIGNAL_VALUE, statistics.signalStrength);
    EXPECT_TRUE(log_.ReadAll().contains("ERROR") && log_.ReadAll().contains("RSSI and CINR are 0. Skipping incorrect values"));

    Answer(WimaxModem + "State=Ready\nCINR=0\nRSSI=-70\nBSID=00ab12\nCenterFreq=2599999\nTxPWR=12.5");
    device_->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ("00AB12", statistics.baseStationId);
    EXPECT_EQ(2599, statistics.centerFrequency);
    EXPECT_EQ(0, statistics.signalQuality);
    EXPECT_EQ(-70, statistics.signalStrength);
    EXPECT_EQ(Device::CalculateSignalQualityPercentBySignalQuality(0), statistics.signalQualityPercent);
    EXPECT_DOUBLE_EQ(12.5, statistics.transmitPower);
    EXPECT_EQ(NetworkStatistics::NO_SIGNAL_VALUE, statistics.referenceSignalQuality);
    EXPECT_EQ(NetworkStatistics::NO_SIGNAL_VALUE, statistics.referenceSignalStrength);
}

TEST_F(HttpBasedDeviceStatisticsTest, WimaxQualityMissingKeepsTheRecordsValue)
{
    Attach({WimaxModem + "State=Ready\nRSSI=-70"}, {DEVICE_MODEL_Gct});
    NetworkStatistics statistics;
    statistics.signalQuality = 18;
    statistics.centerFrequency = 2500;
    device_->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(18, statistics.signalQuality);
    EXPECT_EQ(2500, statistics.centerFrequency);
    EXPECT_EQ(-70, statistics.signalStrength);
}

TEST_F(HttpBasedDeviceStatisticsTest, LtePercentFollowsTheConnectionModeOfTheRecord)
{
    Attach({LteModem + "State=Ready\n3GPP.SINR=10\n3GPP.RSSI=-80\n3GPP.RSRQ=-9.5\n3GPP.RSRP=-101\n3GPP.CGI=2620a"});
    NetworkStatistics statistics;
    statistics.connectionMode = DEVICE_CONNECTION_MODE_Umts;
    device_->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(Device::CalculateSignalQualityPercentBySignalStrength(-80), statistics.signalQualityPercent);
    EXPECT_EQ("2620A", statistics.baseStationId);
    EXPECT_DOUBLE_EQ(-9.5, statistics.referenceSignalQuality);
    EXPECT_EQ(-101, statistics.referenceSignalStrength);
    statistics.connectionMode = DEVICE_CONNECTION_MODE_Lte;
    device_->UpdateNetworkStatisticsSignal(statistics);
    EXPECT_EQ(Device::CalculateSignalQualityPercentBySignalQuality(10), statistics.signalQualityPercent);

    Answer(LteModem + "State=Ready\n3GPP.SINR=0\n3GPP.RSSI=0");
    NetworkStatistics untouched;
    device_->UpdateNetworkStatisticsSignal(untouched);
    EXPECT_EQ(NetworkStatistics::NO_SIGNAL_VALUE, untouched.signalStrength);
    EXPECT_TRUE(log_.ReadAll().contains("RSSI and SINR are 0. Skipping incorrect values"));
}

TEST_F(HttpBasedDeviceStatisticsTest, TrafficCountsIncreasesAndARestartedCounterFromZero)
{
    Attach({LteModem + "State=Connected\nSessionID=3\nReceivedBytes=1000\nSentBytes=500"});
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(1000, statistics.GetTotalBytesReceived());
    EXPECT_EQ(500, statistics.GetTotalBytesSent());

    Answer(LteModem + "State=Connected\nSessionID=3\nReceivedBytes=3000\nSentBytes=700");
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(3000, statistics.GetTotalBytesReceived());
    EXPECT_EQ(700, statistics.GetTotalBytesSent());
    EXPECT_FALSE(log_.ReadAll().contains("Incorrect traffic values:"));

    // The modem restarted its counters under the same session.
    Answer(LteModem + "State=Connected\nSessionID=3\nReceivedBytes=100\nSentBytes=800");
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(3100, statistics.GetTotalBytesReceived());
    EXPECT_EQ(800, statistics.GetTotalBytesSent());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("HttpBasedDevice: Incorrect traffic values:"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: Previous Received Bytes: 3000, Previous Sent Bytes: 700"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: Received Bytes: 100, Sent Bytes: 800"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: Received Bytes Diff: 100, Sent Bytes Diff: 100"));

    Answer(LteModem + "State=Connected\nSessionID=3\nReceivedBytes=200000100\nSentBytes=800");
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(200003100, statistics.GetTotalBytesReceived());
    EXPECT_TRUE(log_.ReadAll().contains("Received Bytes Diff: 200000000, Sent Bytes Diff: 0"));
}

struct ModeRow
{
    QString mode;
    QString preference;
    int roaming;
    DEVICE_CONNECTION_MODE expectedMode;
    DEVICE_CONNECTION_MODE_PREFERENCE expectedPreference;
};

TEST_F(HttpBasedDeviceStatisticsTest, ConnectionModesAndPreferencesAreReadWithoutRegardToCase)
{
    Attach({LteModem + "State=Ready"});
    for (ModeRow const& row :
         {ModeRow{"lte", "LtePreferred", 0, DEVICE_CONNECTION_MODE_Lte, DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred},
          ModeRow{"LTE", "3gonly", 1, DEVICE_CONNECTION_MODE_Lte, DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly},
          ModeRow{"5G", "4gOnly", 0, DEVICE_CONNECTION_MODE_Lte, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown},
          ModeRow{"", "", 0, DEVICE_CONNECTION_MODE_Lte, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown},
          ModeRow{"gsm", "2gPreferred", 0, DEVICE_CONNECTION_MODE_Gsm, DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred},
          ModeRow{"HspaPlus", "2GONLY", 0, DEVICE_CONNECTION_MODE_HspaPlus, DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly},
          ModeRow{"Unknown", "Unknown", 0, DEVICE_CONNECTION_MODE_Unknown, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown}})
    {
        Answer(LteModem + QString("State=Ready\nConnectionMode=%1\nConnectionModePreference=%2\nIsRoaming=%3")
                              .arg(row.mode, row.preference)
                              .arg(row.roaming));
        NetworkStatistics statistics;
        device_->UpdateNetworkStatisticsConnectionMode(statistics);
        EXPECT_EQ(row.expectedMode, statistics.connectionMode) << row.mode.toStdString();
        EXPECT_EQ(row.expectedPreference, statistics.connectionModePreference) << row.preference.toStdString();
        EXPECT_EQ(row.roaming ? DEVICE_REGISTRATION_STATUS_Roaming : DEVICE_REGISTRATION_STATUS_Unknown,
                  statistics.registrationStatus);
    }
}

TEST_F(HttpBasedDeviceStatisticsTest, AWimaxDeviceIsInWimaxModeWhateverItSays)
{
    Attach({WimaxModem + "State=Ready\nConnectionMode=Gsm\nIsRoaming=1\nNetworkName=Metro\nNSPID=42"},
           {DEVICE_MODEL_Gct});
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsConnectionMode(statistics);
    EXPECT_EQ(DEVICE_CONNECTION_MODE_Wimax, statistics.connectionMode);
    EXPECT_EQ(DEVICE_REGISTRATION_STATUS_Unknown, statistics.registrationStatus);
    device_->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ("Metro", statistics.networkName);
    EXPECT_EQ(42u, statistics.networkId);
    EXPECT_TRUE(statistics.isAutoNetworkSelection);
}

TEST_F(HttpBasedDeviceStatisticsTest, NetworkNameAndSelectionOfAnLteModem)
{
    Attach({LteModem + "State=Ready\n3GPP.SPN=Velanta\n3GPP.PLMN=26201"});
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ("Velanta", statistics.networkName);
    EXPECT_EQ(26201u, statistics.networkId);
    EXPECT_TRUE(statistics.isAutoNetworkSelection);
    Answer(LteModem + "State=Ready\nIsAutoNetworkSelection=0");
    device_->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_FALSE(statistics.isAutoNetworkSelection);
}

TEST_F(HttpBasedDeviceStatisticsTest, RetrievedValuesComeFromTheLastPoll)
{
    Attach({LteModem + "State=Connected\nDefaultGateway=10.0.0.1\nIP=10.0.0.9\nNextConnectTime=30\nConnectedTime=120"});
    EXPECT_EQ("10.0.0.1", device_->RetrieveDefaultGateway());
    EXPECT_EQ("10.0.0.9", device_->RetrieveIpAddress());
    EXPECT_EQ(30, device_->RetrieveWaitAutoconnectDelay().GetTotalSeconds());
    qint64 const ago = (Zorv::System::DateTime::Now() - device_->GetConnectedTime()).GetTotalSeconds();
    EXPECT_GE(ago, 120);
    EXPECT_LE(ago, 125);
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("HttpBasedDevice::RetrieveDefaultGateway()"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: Gateway: 10.0.0.1"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: IP: 10.0.0.9"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: Next Connect Time: 30"));
}

TEST_F(HttpBasedDeviceStatisticsTest, WithoutAModemRetrievedValuesAreEmptyAndCapabilitiesTheDefaults)
{
    Register({});
    EXPECT_EQ("", device_->RetrieveIpAddress());
    EXPECT_EQ(0, device_->RetrieveWaitAutoconnectDelay().GetTotalSeconds());
    EXPECT_FALSE(device_->IsReadyToConnectSupported());
    EXPECT_TRUE(device_->IsTurnOffSupported());
    EXPECT_FALSE(device_->IsLedSupported());
    EXPECT_FALSE(device_->IsExternalFirmwareUpdateSupported());
    EXPECT_EQ("", device_->GetFirmwareUpdateContentPath());
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsPasswordsTriesRemained(statistics);
    EXPECT_EQ(NetworkStatistics::TRIES_REMAINED_UNDEFINED, statistics.pinTriesRemained);
    EXPECT_EQ(NetworkStatistics::TRIES_REMAINED_UNDEFINED, statistics.pukTriesRemained);
}

TEST_F(HttpBasedDeviceStatisticsTest, SimCountersAndProtectionModeComeFromThePoll)
{
    Attach({LteModem + "State=PinRequired\nPinTries=2\nSupportsReadyToConnect=1\nSupportsConnectDisabling=0"});
    NetworkStatistics statistics;
    statistics.cardUnlockTriesRemained = 5;
    device_->UpdateNetworkStatisticsPasswordsTriesRemained(statistics);
    EXPECT_EQ(NetworkStatistics::TRIES_REMAINED_UNDEFINED, statistics.cardUnlockTriesRemained);
    EXPECT_EQ(2, statistics.pinTriesRemained);
    EXPECT_EQ(NetworkStatistics::TRIES_REMAINED_UNDEFINED, statistics.pukTriesRemained);
    EXPECT_TRUE(device_->IsReadyToConnectSupported());
    EXPECT_FALSE(device_->IsTurnOffSupported());
    device_->UpdateNetworkStatisticsPasswordProtectionMode(statistics);
    EXPECT_EQ(PASSWORD_PROTECTION_MODE_Unknown, statistics.passwordProtectionMode);
    for (auto const& row : {std::make_pair(0, PASSWORD_PROTECTION_MODE_Off), std::make_pair(1, PASSWORD_PROTECTION_MODE_On),
                            std::make_pair(7, PASSWORD_PROTECTION_MODE_Unknown)})
    {
        Answer(LteModem + QString("State=PinRequired\nPinEnabled=%1").arg(row.first));
        device_->UpdateNetworkStatisticsPasswordProtectionMode(statistics);
        EXPECT_EQ(row.second, statistics.passwordProtectionMode) << row.first;
    }
}

TEST_F(HttpBasedDeviceStatisticsTest, AGctWimaxRouterHasAnUpdateWhenReadyAndNotUpdating)
{
    Attach({WimaxModem + "State=Ready\nIsReadyForUpdate=1\nUpdateState=Downloading"}, {DEVICE_MODEL_Gct});
    EXPECT_FALSE(device_->IsFirmwareUpdateAvailable());
    Answer(WimaxModem + "State=Ready\nUpdateState=OK");
    EXPECT_TRUE(device_->IsFirmwareUpdateAvailable());
    Answer(WimaxModem + "State=Ready\nUpdateState=NotStarted\nIsReadyForUpdate=0");
    EXPECT_FALSE(device_->IsFirmwareUpdateAvailable());
}

TEST_F(HttpBasedDeviceStatisticsTest, AGctWimaxRouterReadyForAnUpdateIsDetectedOnce)
{
    Attach({WimaxModem + "State=Ready\nIsReadyForUpdate=1"}, {DEVICE_MODEL_Gct});
    WaitForPolls(3);
    EXPECT_EQ(1, Take().count("update detected"));
}

TEST_F(HttpBasedDeviceStatisticsTest, AGctLteDeviceNeverHasAnUpdate)
{
    Attach({LteModem + "State=Ready\nIsReadyForUpdate=1"}, {DEVICE_MODEL_Gct});
    EXPECT_EQ(DEVICE_MODEL_Gct, device_->GetDeviceInfo().deviceModel);
    EXPECT_FALSE(device_->IsFirmwareUpdateAvailable());
}

TEST_F(HttpBasedDeviceStatisticsTest, TheQuantaRouterHasItsOwnUpdaterFolderAndVersionPattern)
{
    Device::SetContentDir("/opt/velanta/content");
    Attach({LteModem + "State=Ready\nDeviceName=QDL Router"}, {DEVICE_MODEL_ZjtQdl});
    EXPECT_TRUE(device_->IsExternalFirmwareUpdateSupported());
    EXPECT_EQ("/opt/velanta/content/FirmwareUpdaterData.PexaZjtQdl", device_->GetFirmwareUpdateContentPath());
    QRegExp const pattern = device_->GetFirmwareVersionPattern();
    EXPECT_EQ(0, pattern.indexIn("20240131_rc1"));
    EXPECT_EQ(QStringList({"20240131_rc1", "2024", "01", "31"}), pattern.capturedTexts());
    EXPECT_EQ(-1, pattern.indexIn("2024013a"));
}

} // namespace

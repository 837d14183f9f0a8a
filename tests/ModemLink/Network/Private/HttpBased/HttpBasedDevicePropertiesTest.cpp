#include "tests/ModemLink/Network/Private/HttpBased/HttpBasedDeviceFixture.h"

namespace {

QString const LteNetwork = LteModem + "3GPP.SPN=Velanta\n3GPP.CGI=26201ab\n3GPP.SINR=12\n3GPP.RSSI=-70\n"
                                      "3GPP.RSRQ=-9.5\n3GPP.RSRP=-95\n";
QString const LteSucceeded = "succeeded Velanta 26201ab 12 -70 -9.5 -95";
QString const WimaxNetwork = WimaxModem + "NetworkName=Metro\nBSID=0a1b\nCINR=20\nRSSI=-60\n";
QString const WimaxSucceeded = "succeeded Metro 0a1b 20 -60 0 0";
QString const FirstBattery = "battery 0 -1";

struct PollRow
{
    char const* name;
    QList<DEVICE_MODEL> models;
    QStringList answers;
    QStringList events;
};

class HttpBasedDevicePollTest : public HttpBasedDeviceTest, public testing::WithParamInterface<PollRow>
{
};

// The first answer attaches the modem; every later one is one poll; the
// events are those of all of them, in the order raised.
TEST_P(HttpBasedDevicePollTest, PollsTurnIntoStatesAndEvents)
{
    PollRow const& row = GetParam();
    Attach(row.answers, row.models);
    WaitForPolls(row.answers.size());
    EXPECT_EQ(row.events, Take());
}

QString const ConnectionFailedUnknown = "connection failed " + Device::CONNECTING_PHASE_Unknown;

INSTANTIATE_TEST_SUITE_P(
    Sequences, HttpBasedDevicePollTest,
    testing::Values(
        PollRow{"ReadyTwice",
                {DEVICE_MODEL_Huawei},
                {LteNetwork + "State=Ready", LteNetwork + "State=Ready"},
                {"Scanning", LteSucceeded, FirstBattery}},
        PollRow{"NoNetworkTwiceThenReady",
                {DEVICE_MODEL_Huawei},
                {LteNetwork + "State=NoNetwork", LteNetwork + "State=NoNetwork", LteNetwork + "State=Ready"},
                {"Scanning", "failed", FirstBattery, "Scanning", LteSucceeded}},
        PollRow{"ScanningAfterNoNetworkIsToldAgain",
                {DEVICE_MODEL_Huawei},
                {LteNetwork + "State=NoNetwork", LteNetwork + "State=Scanning", LteNetwork + "State=Ready"},
                {"Scanning", "failed", FirstBattery, "Scanning", LteSucceeded}},
        PollRow{"ConnectingAfterScanning",
                {DEVICE_MODEL_Huawei},
                {LteNetwork + "State=Ready", LteNetwork + "State=Connecting\nConnectingPhase=ObtainingIP"},
                {"Scanning", LteSucceeded, FirstBattery, "Connecting", LteSucceeded}},
        PollRow{"WimaxObtainingAnAddress",
                {DEVICE_MODEL_Gct},
                {WimaxNetwork + "State=Ready", WimaxNetwork + "State=Connecting\nConnectingPhase=ObtainingIP"},
                {"Scanning", WimaxSucceeded, FirstBattery, "ObtainingIp", WimaxSucceeded}},
        PollRow{"WimaxEarlierPhases",
                {DEVICE_MODEL_Gct},
                {WimaxNetwork + "State=Connecting\nConnectingPhase=DSX", WimaxNetwork + "State=Connecting\nConnectingPhase=REG"},
                {"Connecting", FirstBattery}},
        PollRow{"ConnectErrorRepeated",
                {DEVICE_MODEL_Huawei},
                {LteNetwork + "State=Ready", LteNetwork + "State=ConnectError", LteNetwork + "State=ConnectError"},
                {"Scanning", LteSucceeded, FirstBattery, "Ready", LteSucceeded, ConnectionFailedUnknown}},
        PollRow{"WimaxConnectErrorCarriesThePhase",
                {DEVICE_MODEL_Gct},
                {WimaxNetwork + "State=ConnectError\nConnectingPhase=PKM"},
                {"Ready", "connection failed " + Device::CONNECTING_PHASE_Auth, FirstBattery}},
        PollRow{"AddressesOutsideAConnectionAreOnlyRemembered",
                {DEVICE_MODEL_Huawei},
                {LteNetwork + "State=Ready\nIP=10.0.0.5", LteNetwork + "State=Connected\nIP=10.0.0.5\nSessionID=1",
                 LteNetwork + "State=Connected\nIP=10.0.0.6", LteNetwork + "State=Connected\nIP="},
                {"Scanning", LteSucceeded, FirstBattery, "Connected", LteSucceeded, "ip 10.0.0.6", "ip "}},
        PollRow{"SimStates",
                {DEVICE_MODEL_Huawei},
                {LteModem + "State=No SIM", LteModem + "State=PinRequired", LteModem + "State=PukRequired",
                 LteModem + "State=Off", LteModem + "State=Waiting"},
                {"SimAbsent", FirstBattery, "PasswordRequired", "PasswordResetRequired", "SoftwareOff",
                 "WaitAutoconnect"}},
        PollRow{"BatteryReportedEachPoll",
                {DEVICE_MODEL_Huawei},
                {LteModem + "State=Off\nBatteryState=Discharging\nBatteryLevel=80",
                 LteModem + "State=Off\nBatteryState=Charging\nBatteryLevel=81", LteModem + "State=Off\nBatteryState="},
                {"SoftwareOff", "battery 1 80", "battery 0 81"}},
        PollRow{"FirmwareDownloadOfAGctRouter",
                {DEVICE_MODEL_Gct},
                {WimaxModem + "State=Off\nUpdateState=Downloading\nUpdateProgress=10",
                 WimaxModem + "State=Off\nUpdateState=Downloading\nUpdateProgress=10",
                 WimaxModem + "State=Off\nUpdateState=Downloading\nUpdateProgress=20",
                 WimaxModem + "State=Off\nUpdateState=InstallFail", WimaxModem + "State=Off\nUpdateState=OK"},
                {"SoftwareOff", "downloading 10", FirstBattery, "downloading 20", "update completed Success"}},
        PollRow{"FirmwareStatesOfAnLteModemAreIgnored",
                {DEVICE_MODEL_Gct},
                {LteModem + "State=Off\nUpdateState=Downloading\nUpdateProgress=10", LteModem + "State=Off\nUpdateState=OK"},
                {"SoftwareOff", FirstBattery}}),
    [](testing::TestParamInfo<PollRow> const& info) { return std::string(info.param.name); });

TEST_F(HttpBasedDeviceTest, ANewSessionResetsTheTrafficBaselinesAndTheSameSessionKeepsThem)
{
    Attach({LteModem + "State=Connected\nSessionID=7\nReceivedBytes=1000\nSentBytes=100",
            LteModem + "State=Connected\nSessionID=7\nReceivedBytes=3000\nSentBytes=300"});
    WaitForPolls(2);
    EXPECT_EQ(7u, device_->GetCurrentConnectionId());
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(3000, statistics.GetTotalBytesReceived());
    Answer(LteModem + "State=Connected\nSessionID=8\nReceivedBytes=500\nSentBytes=50");
    EXPECT_EQ(8u, device_->GetCurrentConnectionId());
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(3500, statistics.GetTotalBytesReceived());
    EXPECT_EQ(350, statistics.GetTotalBytesSent());
}

TEST_F(HttpBasedDeviceTest, LeavingASimStateReadsTheDescriptionAgainFirst)
{
    Attach({LteModem + "State=SimMissing", LteModem + "State=Ready\nDeviceName=Huawei E5s"});
    WaitForPolls(2);
    EXPECT_EQ(2, log_.ReadAll().count("HttpBasedDevice::InitializeAttachedDevice()"));
    EXPECT_EQ("Huawei E5s", device_->GetDeviceName());
    EXPECT_EQ(QStringList({"SimAbsent", FirstBattery, "Scanning", "succeeded   0 0 0 0"}), Take());
}

TEST_F(HttpBasedDeviceTest, AnUnknownStateIsLoggedAndTracedAndTheModemStaysAttached)
{
    Attach({LteModem + "State=Ready", LteModem + "State=Hibernating", LteModem + "State="});
    WaitForPolls(3);
    EXPECT_EQ(QStringList({"Scanning", "succeeded   0 0 0 0", FirstBattery, "Absent"}), Take());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("HttpBasedDevice: Unknown state: Hibernating"));
    EXPECT_GE(log.count("HttpBasedDevice: Unknown state: "), 2);
    EXPECT_GE(hilink_->Calls("trace").size(), 2);
}

TEST_F(HttpBasedDeviceTest, AnImsiThatAppearsIsMergedAndOneThatChangesClosesTheModem)
{
    Attach({LteModem + "State=Ready", LteModem + "State=Ready\n3GPP.IMSI=262011", LteModem + "State=Ready\n3GPP.IMSI=262022"});
    ASSERT_TRUE(WaitForEvent("Absent"));
    // Detection starts again and takes the modem that now answers.
    ASSERT_TRUE(hilink_->WaitForCalls("fetch short", 2));
    QStringList const events = Take();
    EXPECT_EQ(QStringList({"Scanning", "succeeded   0 0 0 0", FirstBattery, "Absent"}), events.mid(0, 4));
}

TEST_F(HttpBasedDeviceTest, AnswerWithoutAnInterfaceTypeOrWithAnotherOneIsRefused)
{
    Register({DEVICE_MODEL_Gct}, {"DeviceName=Box\nState=Ready", "InterfaceType=umts\nState=Ready"});
    manager_.Start();
    ASSERT_TRUE(WaitForLog("HttpBasedDevice: Missed InterfaceType property"));
    ASSERT_TRUE(WaitForLog("HttpBasedDevice: Unknown value for InterfaceType property: umts"));
    EXPECT_TRUE(maker_->Calls("fetch long").isEmpty());
    EXPECT_EQ(DEVICE_STATE_Absent, device_->GetDeviceState());
}

TEST_F(HttpBasedDeviceTest, EveryPollWithNewMessagesFetchesThem)
{
    Attach({LteModem + "State=Ready\nNewSmsAvailable=1"});
    ASSERT_TRUE(hilink_->WaitForCalls("read long", 3));
    WaitForPolls(4);
    QStringList const journal = hilink_->Journal().filter(QRegExp("^(fetch long|read)"));
    // Each poll is followed by its fetch of the messages.
    EXPECT_EQ(QStringList({"fetch long", "read long", "fetch long", "read long"}), journal.mid(1, 4));
}

TEST_F(HttpBasedDeviceTest, PollsWithoutNewMessagesFetchNone)
{
    Attach({LteModem + "State=Ready\nNewSmsAvailable=0", LteModem + "State=Ready"});
    WaitForPolls(3);
    EXPECT_TRUE(hilink_->Calls("read").isEmpty());
}

} // namespace

#include "tests/ModemLink/Network/Private/ComPortDeviceFixture.h"

#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

namespace {

using Zorv::Network::Private::Facilities::AtCommandController;

// The Alcatel LTE modem's data link is its network interface; here the
// loopback plays it, so the link's address is 127.0.0.1.
class ComPortLinkTest : public ComPortDeviceTest
{
protected:
    // The ready pass rescans at its end: a connect starts after it.
    void PlugAndAwaitFirstPoll(FakeModemProcess& modem)
    {
        ASSERT_TRUE(Plug(modem));
        ASSERT_TRUE(Await("succeeded"));
    }

    void PlugLoopbackAlcatel(FakeModemProcess& modem)
    {
        AddInterface("lo", "cdc_ether");
        PlugAndAwaitFirstPoll(modem);
    }

    void ConnectLoopbackAlcatel(FakeModemProcess& modem)
    {
        PlugLoopbackAlcatel(modem);
        device_->StartConnecting(QString());
        ASSERT_TRUE(Await("Connected"));
        ASSERT_TRUE(modem.Await("AT\\+ECM=0,1,.*"));
    }
};

// Connecting is asked for four times: with no port, in SoftwareOff, while scanning and while
// already connecting. Only the third may start, hence one Connecting word in the end and no
// failure word for the other three.
TEST_F(ComPortLinkTest, ConnectingIsRefusedSilentlyWhereItCannotStart)
{
    // A pppd that hangs keeps the device in Connecting long enough for the last request to meet
    // that state.
    SetPppdScenario("hang");
    FakeModemProcess modem("huawei");
    Settings::SetGlobalString("ExtraSerialPorts", QString());
    manager_.Start();
    device_->StartConnecting(QString());
    EXPECT_FALSE(device_->StartDisconnecting());

    Settings::SetGlobalString("ExtraSerialPorts", modem.GetPortPath("at") + ";" + modem.GetPortPath("modem"));
    device_->Refresh(false);
    ASSERT_TRUE(Await("succeeded"));
    ASSERT_TRUE(device_->TurnOff());
    ASSERT_TRUE(Await("SoftwareOff"));
    device_->StartConnecting(QString());
    int const scans = Count("Scanning");
    ASSERT_TRUE(device_->TurnOn());
    ASSERT_TRUE(Await("Scanning", scans + 1));
    device_->StartConnecting(QString());
    ASSERT_TRUE(Await("Connecting"));
    device_->StartConnecting(QString());
    EXPECT_EQ(Count("Connecting"), 1);
    EXPECT_EQ(States().filter("ConnectionFailed").size(), 0);
    EXPECT_TRUE(device_->RetrieveDefaultGateway().isEmpty());
}

// A password with a framing character makes the dialer refuse at once.
TEST_F(ComPortLinkTest, RefusedConnectReportsTheFailureThenScans)
{
    NetworkProfile profile;
    profile.password = "pa\"ss";
    device_->SetNetworkProfile(profile);
    FakeModemProcess modem("huawei");
    PlugAndAwaitFirstPoll(modem);
    int const start = States().size();
    int const scans = Count("Scanning");
    device_->StartConnecting(QString());
    ASSERT_TRUE(Await("ConnectionFailed Unknown"));
    ASSERT_TRUE(Await("Scanning", scans + 1));
    // Leaves out words such as succeeded, which may fall in between, and still proves the order
    // and that none of the three came twice.
    EXPECT_EQ(StatesFrom(start).filter(QRegExp("^(Connecting|ConnectionFailed .*|Scanning)$")),
              (QStringList{"Connecting", "ConnectionFailed Unknown", "Scanning"}));
    EXPECT_FALSE(PppdJournal().contains("argv"));
}

TEST_F(ComPortLinkTest, LinkWithARoutableAddressIsConnectedAndEachAddressIsToldOnce)
{
    FakeModemProcess modem("alcatel-lte-onetouch");
    PlugLoopbackAlcatel(modem);
    // While scanning the address is only remembered.
    device_->ProcessGlobalIpAddressChanged();
    device_->StartConnecting(QString());
    ASSERT_TRUE(Await("Connected"));
    EXPECT_EQ(device_->RetrieveIpAddress(), "127.0.0.1");
    device_->StartConnecting(QString());
    device_->ProcessGlobalIpAddressChanged();
    int const scans = Count("Scanning");
    EXPECT_TRUE(device_->StartDisconnecting());
    ASSERT_TRUE(Await("Scanning", scans + 1));
    EXPECT_TRUE(modem.Await("AT\\+ECM=0,0"));
    EXPECT_EQ(Count("Connecting"), 1);
    EXPECT_EQ(States().filter(QRegExp("^ip ")).size(), 0);
}

// The first poll has not handed the profile over yet: the connect does.
TEST_F(ComPortLinkTest, ConnectRightAfterOpeningDialsWithTheProfile)
{
    NetworkProfile profile;
    // The refused password serves as a probe: the failure shows that the profile reached the
    // dialer before the dial. Waiting for Scanning instead of succeeded below lets the connect
    // start without the first poll's result.
    profile.password = "pa\"ss";
    device_->SetNetworkProfile(profile);
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("Scanning"));
    device_->StartConnecting(QString());
    ASSERT_TRUE(Await("ConnectionFailed Unknown"));
    EXPECT_FALSE(PppdJournal().contains("argv"));
}

struct ComPortTrafficCase
{
    char const* family;
    char const* adapter;
    char const* driver;
    char const* pppdScenario;
    // The state that ends a successful connect; ObtainingIp also marks the dialer case, whose
    // counters are checked before the link exists.
    DEVICE_STATE connectedState;
};

void PrintTo(ComPortTrafficCase const& trafficCase, std::ostream* out)
{
    *out << trafficCase.family;
}

class ComPortTrafficTest : public ComPortLinkTest, public testing::WithParamInterface<ComPortTrafficCase>
{
};

// A connect through the stand-in pppd takes about 2 s: far below this, which
// leaves the test's shard the time to report a wrong state within CTest's limit.
std::chrono::seconds const ComPortTrafficConnectBound(30);

// The Alcatel LTE modem counts on its interface, the dialer on its ppp link;
// nothing is counted before the link has an interface or once the device is gone.
TEST_P(ComPortTrafficTest, TrafficComesFromTheFamilysCounters)
{
    ComPortTrafficCase const& c = GetParam();
    SetPppdScenario(c.pppdScenario);
    if (*c.driver != '\0')
        AddInterface(c.adapter, c.driver);
    SetCounters(c.adapter, 5000000000LL, 3000);
    FakeModemProcess modem(c.family);
    PlugAndAwaitFirstPoll(modem);
    NetworkStatistics statistics;
    // The counter file already holds 5000000000, yet the dialer must report 0 because it has no
    // link yet. The other case is left out, as its interface is there from the start.
    if (c.connectedState == DEVICE_STATE_ObtainingIp)
    {
        device_->UpdateNetworkStatisticsTraffic(statistics);
        EXPECT_EQ(statistics.GetTotalBytesReceived(), 0);
    }
    device_->StartConnecting(QString());
    ASSERT_TRUE(Await(DeviceStateHelper::DEVICE_STATE_ToString(c.connectedState).remove("DEVICE_STATE_"), 1,
                      ComPortTrafficConnectBound));
    device_->UpdateNetworkStatisticsTraffic(statistics);
    // The first reading gives the low 32 bits of the counter: 5000000000 - 4294967296 = 705032704.
    // After 700 more bytes the total is 705033404, and sent goes from 3000 to 3100, not 6100, so a
    // repeated update adds just the difference.
    EXPECT_EQ(statistics.GetTotalBytesReceived(), 5000000000LL & 0xffffffffLL);
    EXPECT_EQ(statistics.GetTotalBytesSent(), 3000);
    SetCounters(c.adapter, 5000000000LL + 700, 3100);
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(statistics.GetTotalBytesReceived(), (5000000000LL & 0xffffffffLL) + 700);
    EXPECT_EQ(statistics.GetTotalBytesSent(), 3100);

    // Still listed, the modem would be opened again within a device second.
    Unplug();
    ASSERT_TRUE(device_->TryClose());
    // Raised after the close: the sent total must stay at 3100 and not follow to 3300.
    SetCounters(c.adapter, 5000000000LL + 900, 3300);
    ASSERT_TRUE(AwaitFullSearchPass());
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(statistics.GetTotalBytesSent(), 3100);
}

INSTANTIATE_TEST_SUITE_P(
    Families, ComPortTrafficTest,
    testing::Values(ComPortTrafficCase{"alcatel-lte-onetouch", "lo", "cdc_ether", "up", DEVICE_STATE_Connected},
                    ComPortTrafficCase{"huawei", "velanta-ppp", "", "up", DEVICE_STATE_ObtainingIp}),
    [](testing::TestParamInfo<ComPortTrafficCase> const& info) {
        // googletest accepts only letters, digits and underscores in a parameter name, so
        // alcatel-lte-onetouch becomes alcatellteonetouch.
        return QString(info.param.family).remove('-').toStdString();
    });

// 120 device seconds of 20 ms: the stand-in pppd never comes up.
TEST_F(ComPortLinkTest, ConnectThatNeverComesUpEndsAtTheTimeLimit)
{
    SetPppdScenario("hang");
    FakeModemProcess modem("huawei");
    PlugAndAwaitFirstPoll(modem);
    device_->StartConnecting(QString());
    ASSERT_TRUE(Await("Connecting"));
    ASSERT_TRUE(Await("ConnectionFailed Unknown"));
    ASSERT_TRUE(AwaitLog("ComPortDevice::Connector_Disconnected()"));
    EXPECT_TRUE(PppdJournal().contains(QRegExp("exit 5 signal 15")));
    EXPECT_EQ(Count("ConnectionFailed Unknown"), 1);
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Scanning);
    EXPECT_FALSE(device_->GetConnector()->IsConnected());
}

TEST_F(ComPortLinkTest, NetworkNameMustStayMissingForTenSecondsToEndTheLink)
{
    // The clock is replaced before the modem is plugged, so that the times of the whole search and
    // link come from the same counter. It moves by one millisecond a reading, apart from the jumps
    // below.
    Zorv::System::Environment::SetTickCountSource(&ComPortDeviceTicks);
    FakeModemProcess modem("alcatel-lte-onetouch");
    ConnectLoopbackAlcatel(modem);
    ASSERT_TRUE(modem.Do("fault AT+COPS=3,2 error"));
    // Waits for four more polls before the clock jumps, so the missing name is first noted at the
    // old time. Noted after the jump, the 9000 ms would not count.
    ASSERT_TRUE(AwaitControllerPolls(modem));
    ASSERT_TRUE(AwaitControllerPolls(modem));
    comPortDeviceNow += 9000;
    ASSERT_TRUE(AwaitControllerPolls(modem));
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Connected);
    EXPECT_FALSE(modem.GetJournal().contains("AT+ECM=0,0"));
    // 9000 + 1000 reaches the ten seconds, where 9000 plus the few milliseconds of the readings
    // did not.
    comPortDeviceNow += 1000;
    ASSERT_TRUE(Await("Scanning", 2));
    EXPECT_TRUE(modem.Await("AT\\+ECM=0,0"));
    EXPECT_EQ(Count("Connecting"), 1);
}

TEST_F(ComPortLinkTest, TurnOffWhileConnectedEndsInSoftwareOffAndTurnOnScansAgain)
{
    FakeModemProcess modem("alcatel-lte-onetouch");
    ConnectLoopbackAlcatel(modem);
    int const start = States().size();
    int const scans = Count("Scanning");
    EXPECT_TRUE(device_->TurnOff());
    ASSERT_TRUE(Await("SoftwareOff"));
    // Read without waiting: the link-down command has to be sent before SoftwareOff is reported.
    EXPECT_TRUE(modem.GetJournal().contains("AT+ECM=0,0"));
    // Unlike StartDisconnecting, turning off must not pass through Scanning; words before start
    // are left out because the first search recorded one.
    EXPECT_FALSE(StatesFrom(start).contains("Scanning"));
    EXPECT_TRUE(device_->TurnOn());
    ASSERT_TRUE(Await("Scanning", scans + 1));
}

// The controller is this modem's connector: its state event runs a ready pass.
TEST_F(ComPortLinkTest, ReadyPassWhileConnectedKeepsTheLink)
{
    FakeModemProcess modem("alcatel-lte-onetouch");
    ConnectLoopbackAlcatel(modem);
    int const passes = log_.ReadAll().count("ComPortDevice::Invoker_InitializeDeviceStep2()");
    int const start = States().size();
    auto const controller = device_->GetConnector().dynamicCast<AtCommandController>();
    ASSERT_FALSE(controller.isNull());
    controller->AtOperationStateChanged();
    ASSERT_TRUE(AwaitLog("ComPortDevice::Invoker_InitializeDeviceStep2()", passes + 1));
    // Two polls after the pass give a wrongly dropped link time to show up in the states.
    ASSERT_TRUE(AwaitControllerPolls(modem));
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Connected);
    EXPECT_FALSE(StatesFrom(start).contains("Scanning"));
}

} // namespace

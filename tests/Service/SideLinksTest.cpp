/*
 * Drives the service with reports from a scripted Wi-Fi device, fixed-link changes put straight on
 * its queue and requests from a fake agent, then compares the calls that come out. The expected
 * lists are ordered, so they fix the sequence as well as the content. Every test begins with
 * StartWithWifi, because wifi_ is null until then and is used unchecked. Reports made early in a
 * test set the state that later ones are judged against, so their order matters.
 */
#include "tests/Service/ConnectionControlFixture.h"

#include "Service/Communication/LoginSessions.h"
#include "tests/support/AssertRecorder.h"

namespace ConnectionControlTesting {

namespace {

// One desktop session, active on its seat.
class SideLinksSessions : public Communication::LoginSessions
{
public:
    // The process id is ignored: every process is in session "4", the one session that
    // IsActiveOnSeat accepts. The two literals have to stay equal.
    QByteArray GetSessionName(pid_t) const override { return "4"; }
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == "4"; }
};

class SideLinksTest : public ConnectionControlFixture
{
protected:
    void SetUp() override
    {
        ConnectionControlFixture::SetUp();
        Communication::LoginSessions::Replace(std::make_shared<SideLinksSessions>());
    }

    void TearDown() override
    {
        // The base fixture is torn down while the replaced sessions are still in place; they are
        // taken away last.
        ConnectionControlFixture::TearDown();
        Communication::LoginSessions::Replace(nullptr);
    }

    void StartWithWifi()
    {
        Start();
        wifi_ = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_Airport);
    }

    // The Wi-Fi device's report and what the service made of it.
    QStringList WifiReports(DEVICE_STATE state)
    {
        // Report and Drain share one CallsOf, so that what the report sets off is counted here and
        // does not turn up in the next helper's list.
        return CallsOf([this, state] {
            wifi_->Report(state);
            wifi_->Drain();
        });
    }

    QStringList AgentSends(QString const& call)
    {
        // ASSERT_TRUE leaves just the lambda: a refused line marks the test as failed, but CallsOf
        // still returns and the test goes on.
        return CallsOf([this, call] {
            ASSERT_TRUE(agent_->RunLine("request " + call));
        });
    }

    QStringList FixedReports(DEVICE_STATE state)
    {
        // No fixed device takes part. The state change is invoked on the service itself with the
        // Null kind, unlike the Wi-Fi reports, which come from a device object.
        return CallsOf([this, state] {
            OnQueue([state](MainService* service) {
                service->Invoker_ProcessFixedDeviceStateChanged(Network::DEVICE_KIND_Null, state);
            });
        });
    }

    // Looked up by StartWithWifi and not deleted here.
    ScriptedDevice* wifi_ = nullptr;
};

} // namespace

TEST_F(SideLinksTest, EachWifiDeviceStateShowsItsLinkStateEveryTime)
{
    struct Case
    {
        DEVICE_STATE device;
        QString shown;
    };
    // Ready stands twice in a row, and Connecting and ObtainingIp both show 0, so a service that
    // left out unchanged link states would fail on the second of each pair.
    Case const cases[] = {
        {Network::DEVICE_STATE_Ready, "SetWifiState(1)"},     {Network::DEVICE_STATE_Ready, "SetWifiState(1)"},
        {Network::DEVICE_STATE_Scanning, "SetWifiState(2)"},  {Network::DEVICE_STATE_Connecting, "SetWifiState(0)"},
        {Network::DEVICE_STATE_ObtainingIp, "SetWifiState(0)"}, {Network::DEVICE_STATE_SoftwareOff, "SetWifiState(6)"},
        {Network::DEVICE_STATE_HardwareOff, "SetWifiState(7)"},
    };
    StartWithWifi();
    // Starting from SoftwareOff makes the first Ready a real change; the calls of this report are
    // not looked at.
    WifiReports(Network::DEVICE_STATE_SoftwareOff);
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(WifiReports(c.device), QStringList{c.shown});
    }
    EXPECT_EQ(service_->GetWifiState(), Network::WIFI_STATE_HardwareOff);
}

TEST_F(SideLinksTest, ARepeatedConnectedResendsTheRecordButKeepsItsTime)
{
    StartWithWifi();
    wifi_->SetIpAddress("192.168.7.20");
    wifi_->SetNetworkName("Cafe");
    WifiReports(Network::DEVICE_STATE_Ready);
    // The assignment yields the new clock value, so connected is the very second at which the
    // device reports, and the first expected call is built from it.
    qint64 const connected = clockSeconds += 5;
    EXPECT_EQ(WifiReports(Network::DEVICE_STATE_Connected),
              (QStringList{"SetWifiConnectedTime(" + QString::number(connected) + ")",
                           "SetNetworkStatisticsWifi(ip=\"192.168.7.20\" network=\"Cafe\" pinTries=-1)",
                           "SetWifiState(3)"}));
    clockSeconds += 5;
    // Five seconds later the record and the state come again, but no SetWifiConnectedTime: the
    // link keeps the time of its first Connected. Briefs cuts each call down to its name.
    EXPECT_EQ(Briefs(WifiReports(Network::DEVICE_STATE_Connected)),
              (QStringList{"SetNetworkStatisticsWifi", "SetWifiState"}));
}

TEST_F(SideLinksTest, TheFixedLinkHasItsOwnTable)
{
    StartWithWifi();
    // The same device states map differently here: Scanning shows 1 and HardwareOff 0, where the
    // Wi-Fi link shows 2 and 7.
    EXPECT_EQ(FixedReports(Network::DEVICE_STATE_Scanning), QStringList{"SetFixedState(1)"});
    EXPECT_EQ(FixedReports(Network::DEVICE_STATE_Ready), QStringList{"SetFixedState(0)"});
    EXPECT_EQ(FixedReports(Network::DEVICE_STATE_HardwareOff), QStringList{"SetFixedState(0)"});
    EXPECT_EQ(Briefs(FixedReports(Network::DEVICE_STATE_ObtainingIp)),
              (QStringList{"SetNetworkStatisticsFixed", "SetFixedState"}));
    // The state is the third call on the first Connected, while the repeat below has just two. On
    // a shorter list value(2) gives an empty string, so a missing call fails the comparison
    // without an index out of range.
    EXPECT_EQ(FixedReports(Network::DEVICE_STATE_Connected).value(2), "SetFixedState(3)");
    EXPECT_EQ(Briefs(FixedReports(Network::DEVICE_STATE_Connected)),
              (QStringList{"SetNetworkStatisticsFixed", "SetFixedState"}));
    // Without a fixed device a turn-on shows TurningOn and then the state before.
    FixedReports(Network::DEVICE_STATE_Absent);
    EXPECT_EQ(AgentSends("TurnOnFixed"), (QStringList{"SetFixedState(5)", "SetFixedState(0)"}));
}

TEST_F(SideLinksTest, PreferWifiDropsAMobileLinkAndTellsOnlyTheConsoleAgent)
{
    StartWithWifi();
    QString otherText;
    QTextStream otherOutput(&otherText);
    std::unique_ptr<Testing::FakeAgentClient> const second = ConnectAgent(otherOutput);
    ASSERT_TRUE(second);
    Testing::FakeAgentClient& other = *second;
    syncPreferWifi_ = true;
    SyncAgent();
    Network::DeviceInfo information;
    information.supportedNetworkTechnologies = Network::NETWORK_TECHNOLOGY_3g;
    modem_->SetDeviceInfo(information);
    AdoptModem(Network::DEVICE_STATE_Connected);
    // Cleared after the modem is adopted, so a StartDisconnecting found later was caused by the
    // Wi-Fi link coming up.
    modem_->ClearRequests();
    WifiReports(Network::DEVICE_STATE_Ready);
    QStringList const calls = WifiReports(Network::DEVICE_STATE_Connected);
    EXPECT_TRUE(calls.contains("ProcessAutomatic2g3gDisconnection (0 bytes)")) << qPrintable(calls.join('\n'));
    EXPECT_TRUE(modem_->Requests().contains("StartDisconnecting"));
    // The second agent completes a request of its own before its calls are read. An absence
    // checked too early could pass merely because nothing had arrived yet.
    ASSERT_TRUE(other.RunLine("request SetPreferWifi b:true"));
    EXPECT_FALSE(other.GetSeen().contains("ProcessAutomatic2g3gDisconnection (0 bytes)"));

    // A main device without a mobile technology is left alone.
    information.supportedNetworkTechnologies = Network::NETWORK_TECHNOLOGY_Wimax;
    // The same steps run again with WiMAX in place of 3G. Wi-Fi goes back to Ready first, so that
    // the next Connected is again a change.
    modem_->SetDeviceInfo(information);
    AdoptModem(Network::DEVICE_STATE_Connected);
    WifiReports(Network::DEVICE_STATE_Ready);
    modem_->ClearRequests();
    EXPECT_FALSE(WifiReports(Network::DEVICE_STATE_Connected).contains("ProcessAutomatic2g3gDisconnection (0 bytes)"));
    EXPECT_FALSE(modem_->Requests().contains("StartDisconnecting"));
}

TEST_F(SideLinksTest, TurnOnIsSkippedForALiveLinkAndARefusalRestoresTheState)
{
    StartWithWifi();
    WifiReports(Network::DEVICE_STATE_Ready);
    wifi_->ClearRequests();
    // Ready already counts as a live link: the agent hears nothing, and the device gets no TurnOn.
    EXPECT_EQ(AgentSends("TurnOnWifi"), QStringList());
    EXPECT_FALSE(wifi_->Requests().contains("TurnOn"));

    WifiReports(Network::DEVICE_STATE_SoftwareOff);
    // With turnsOn false the device refuses. The expected 5 announces the attempt, the first 6
    // puts back SoftwareOff, and the second 6 comes from the renewed report.
    wifi_->turnsOn = false;
    // The device is asked to report again after its refusal.
    EXPECT_EQ(AgentSends("TurnOnWifi"), (QStringList{"SetWifiState(5)", "SetWifiState(6)", "SetWifiState(6)"}));
    EXPECT_TRUE(wifi_->Requests().contains("TurnOn"));

    WifiReports(Network::DEVICE_STATE_Connected);
    EXPECT_EQ(Briefs(AgentSends("TurnOffWifi")), (QStringList{"SetNetworkStatisticsWifi", "SetWifiState"}));
    EXPECT_EQ(service_->GetWifiState(), Network::WIFI_STATE_TurningOff);
}

TEST_F(SideLinksTest, AMainDeviceTurnOnWaitsForTheExclusiveWifiDeviceToBeOff)
{
    StartWithWifi();
    WifiReports(Network::DEVICE_STATE_Ready);
    AdoptModem(Network::DEVICE_STATE_SoftwareOff);
    devices_->AddExclusivePair(modem_, wifi_);
    modem_->ClearRequests();
    wifi_->ClearRequests();
    // The calls to the agent are ignored here; what counts is which device was asked. Wi-Fi gets
    // its TurnOff at once, while the modem's TurnOn is held back until Wi-Fi reports SoftwareOff.
    AgentSends("TurnOnDevice");
    EXPECT_TRUE(wifi_->Requests().contains("TurnOff"));
    EXPECT_FALSE(modem_->Requests().contains("TurnOn"));
    WifiReports(Network::DEVICE_STATE_SoftwareOff);
    Settle();
    EXPECT_TRUE(modem_->Requests().contains("TurnOn"));
}

TEST_F(SideLinksTest, WhenTheWifiDeviceGoesTheNullDeviceIsDescribed)
{
    StartWithWifi();
    WifiReports(Network::DEVICE_STATE_Connected);
    EXPECT_EQ(Briefs(WifiReports(Network::DEVICE_STATE_Absent)),
              (QStringList{"SetDeviceCapabilities", "SetDeviceInfoWifi", "SetWifiState"}));
    EXPECT_EQ(service_->GetWifiState(), Network::WIFI_STATE_DeviceAbsent);
}

TEST_F(SideLinksTest, ASideDeviceChangeOfTheWrongFamilyIsReportedAndDropped)
{
    StartWithWifi();
    WifiReports(Network::DEVICE_STATE_Ready);
    // The recorder has to exist before the two changes, since their asserts are looked up in it
    // afterwards.
    Testing::AssertRecorder asserts;
    EXPECT_EQ(CallsOf([this] {
                  devices_->CurrentWifiDeviceChanged(Network::DEVICE_KIND_ComPort);
                  devices_->CurrentFixedDeviceChanged(Network::DEVICE_KIND_Airport);
              }),
              QStringList());
    EXPECT_EQ(service_->GetCurrentWifiDevice(), wifi_);
    // The filter looks for the text of the failed condition, so rewording that condition in the
    // service means changing it here too. A size of 1 demands exactly one report for each wrong
    // family.
    EXPECT_EQ(asserts.GetReports().filter("!(DeviceKindHelper::IsWifiDeviceKind(deviceKind) || deviceKind == "
                                          "DEVICE_KIND_Null)").size(), 1);
    EXPECT_EQ(asserts.GetReports().filter("!(DeviceKindHelper::IsFixedDeviceKind(deviceKind) || deviceKind == "
                                          "DEVICE_KIND_Null)").size(), 1);
}

} // namespace ConnectionControlTesting

/*
 * Raises the events of a scripted modem one at a time and checks what the service makes of them:
 * state reports, scan results, connection failures, addresses, battery levels and device
 * information, along with the gaps between its wakeup checks. A typical test starts the service,
 * adopts the modem, forces a starting state, raises one event inside CallsOf and compares the
 * agent calls, the service's state and, where it matters, the modem's requests or the log.
 * SetState has to follow AdoptModem, because adoption moves the state itself: a modem adopted as
 * Ready leaves the service in Scanning. The tests move the shared tick clock by hand to play out
 * delays.
 */
#include "tests/Service/ConnectionControlFixture.h"

#include "tests/support/AssertRecorder.h"

namespace ConnectionControlTesting {

namespace {

class MainDeviceEventsTest : public ConnectionControlFixture
{
protected:
    // The name Velanta comes back in the statistics, the connect request and the log, so a change
    // here has to be followed in those expectations.
    void Succeed()
    {
        modem_->TryRaiseOnScanningSucceeded("Velanta", "BS-7", 20, -70, -10.5, -80, 65);
    }
};

// One row: with the service in `from`, the modem reports `report`, and the service must end in
// `next` after sending exactly `agentCalls`. The calls are in brief form, which drops the
// arguments but keeps the number of SetState.
struct DeviceReport
{
    char const* name;
    STATE from;
    DEVICE_STATE report;
    STATE next;
    QStringList agentCalls;
};

} // namespace

TEST_F(MainDeviceEventsTest, StateReportsOfTheMainDeviceAsATable)
{
    // A report that brings no change of state sends nothing, while a change sends the statistics
    // first and then the new state. Ready depends on the state before: it leaves a Connected
    // service alone but takes a SoftwareOff one to Scanning.
    DeviceReport const reports[] = {
        {"ReadyWhileConnected", Network::STATE_Connected, Network::DEVICE_STATE_Ready, Network::STATE_Connected, {}},
        {"ReadyWhileSoftwareOff", Network::STATE_SoftwareOff, Network::DEVICE_STATE_Ready, Network::STATE_Scanning,
         {"SetNetworkStatisticsMain", "SetState(1)"}},
        {"ConnectedTwiceWhileConnected", Network::STATE_Connected, Network::DEVICE_STATE_Connected,
         Network::STATE_Connected, {}},
        {"ConnectingWhileConnecting", Network::STATE_Connecting, Network::DEVICE_STATE_Connecting,
         Network::STATE_Connecting, {}},
        {"SimAbsentWhileScanning", Network::STATE_Scanning, Network::DEVICE_STATE_SimAbsent, Network::STATE_SimAbsent,
         {"SetNetworkStatisticsMain", "SetState(14)"}},
        {"ObtainingIpWhileConnecting", Network::STATE_Connecting, Network::DEVICE_STATE_ObtainingIp,
         Network::STATE_ObtainingIp, {"SetNetworkStatisticsMain", "SetState(6)"}},
    };
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    for (DeviceReport const& report : reports)
    {
        SCOPED_TRACE(report.name);
        // Each row sets its own start, so no row depends on where the last one ended.
        SetState(report.from);
        EXPECT_EQ(Briefs(CallsOf([this, &report] { modem_->Report(report.report); })), report.agentCalls);
        EXPECT_EQ(service_->GetState(), report.next);
    }
}

TEST_F(MainDeviceEventsTest, AScanReportIsHeldBackForFiveSecondsAfterAScanFailure)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    for (uint32_t const wait : {3000u, 6000u})
    {
        SCOPED_TRACE(wait);
        SetState(Network::STATE_Scanning);
        modem_->OnScanningFailed();
        // The event is handled on the service's queue, so the state may be read only after Settle.
        Settle();
        ASSERT_EQ(service_->GetState(), Network::STATE_NoNetwork);
        // A failure while already in NoNetwork does not move the mark.
        clockTicks += 2000;
        modem_->OnScanningFailed();
        // The wait counts from the first failure. With 3000 the report comes 2000 + 1000 ticks
        // after it and is held back; with 6000 it comes 2000 + 4000 ticks after it and passes,
        // though only 4000 have gone by since the second failure.
        clockTicks += wait - 2000;
        modem_->Report(Network::DEVICE_STATE_Scanning);
        Settle();
        EXPECT_EQ(service_->GetState(), wait < 5000 ? Network::STATE_NoNetwork : Network::STATE_Scanning);
    }
}

TEST_F(MainDeviceEventsTest, AScanSuccessUpdatesTheRecordAndConnectsOnlyWhenWanted)
{
    struct Case
    {
        char const* name;
        STATE from;
        bool autoConnect;
        bool disconnected;
        STATE next;
        QStringList modemCalls;
    };
    // Keep the row with the user's disconnect last: the loop has no step that takes the disconnect
    // back.
    Case const cases[] = {
        {"AutoConnect", Network::STATE_Scanning, true, false, Network::STATE_Scanning, {"StartConnecting(Velanta)"}},
        {"NoAutoConnect", Network::STATE_Scanning, false, false, Network::STATE_ReadyToConnect, {}},
        // The automatic connect that follows is not forced: the countdown holds it.
        {"InWaitAutoconnect", Network::STATE_WaitAutoconnect, true, false, Network::STATE_WaitAutoconnect, {}},
        {"AfterTheUsersDisconnect", Network::STATE_Scanning, true, true, Network::STATE_ReadyToConnect, {}},
    };
    Start();
    // Without this flag a success leaves the state in Scanning, as the next test shows, and the
    // rows expecting ReadyToConnect would fail.
    modem_->readyToConnect = true;
    AdoptModem(Network::DEVICE_STATE_Ready);
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ServiceSettings::SetAutoConnect(c.autoConnect);
        if (c.disconnected)
            OnQueue(&MainService::Invoker_StartDisconnecting);
        SetState(c.from);
        // Drops the requests left from adoption, the disconnect and earlier rows, so that only
        // those caused by the success are compared.
        modem_->ClearRequests();
        QStringList const calls = CallsOf([this] { Succeed(); });
        // The record is updated in every row, whether or not a connect follows. If no call came,
        // value(0) gives an empty string and the check fails without reading past the end.
        EXPECT_EQ(calls.value(0), "SetNetworkStatisticsMain(ip=\"\" network=\"Velanta\" pinTries=3)");
        EXPECT_EQ(service_->GetState(), c.next);
        EXPECT_EQ(modem_->Requests(), c.modemCalls);
    }
    // Outside the scanning states a success is dropped.
    SetState(Network::STATE_Connected);
    EXPECT_EQ(CallsOf([this] { Succeed(); }), QStringList());
}

TEST_F(MainDeviceEventsTest, AScanSuccessFromADeviceWithoutReadyToConnectOnlyUpdatesTheRecord)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    EXPECT_EQ(Briefs(CallsOf([this] { Succeed(); })), QStringList{"SetNetworkStatisticsMain"});
    EXPECT_EQ(service_->GetState(), Network::STATE_Scanning);
    EXPECT_TRUE(log_.ReadAll().contains("MainService::Invoker_ProcessScanningSucceeded(device = ScriptedDevice, "
                                        "networkName = Velanta, baseStationId = BS-7, signalQuality = 20, "
                                        "signalStrength = -70, referenceSignalQuality = -10.5, "
                                        "referenceSignalStrength = -80, signalQualityPercent = 65)"));
}

TEST_F(MainDeviceEventsTest, AConnectionFailureCountsOnlyWhileConnecting)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    // The same failure is raised in two states: ObtainingIp ignores it, Connecting answers with
    // state 5.
    SetState(Network::STATE_ObtainingIp);
    EXPECT_EQ(CallsOf([this] { modem_->OnConnectionFailed("DHCP"); }), QStringList());
    SetState(Network::STATE_Connecting);
    EXPECT_EQ(Briefs(CallsOf([this] { modem_->OnConnectionFailed("DHCP"); })),
              (QStringList{"SetNetworkStatisticsMain", "SetState(5)"}));
    // The failure of a device that is not current is dropped.
    SetState(Network::STATE_Connecting);
    // The state is back in Connecting, where a failure counts, so the empty list can only be due
    // to the device.
    EXPECT_EQ(CallsOf([this] { second_->OnConnectionFailed("DHCP"); }), QStringList());
}

TEST_F(MainDeviceEventsTest, AnyNewAddressOfTheMainDeviceIsStoredAndSent)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Connected);
    // An ordinary address, a link-local one and an empty one are all passed on as they are, and
    // none of them moves the state.
    for (QString const address : {"10.1.2.3", "169.254.3.7", ""})
    {
        EXPECT_EQ(CallsOf([this, address] { modem_->OnIpAddressChanged(address); }),
                  QStringList{"SetNetworkStatisticsMain(ip=\"" + address + "\" network=\"\" pinTries=3)"});
    }
    EXPECT_EQ(service_->GetState(), Network::STATE_Connected);
}

TEST_F(MainDeviceEventsTest, BatteryAndInformationOfTheMainDeviceReachTheAgents)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    EXPECT_EQ(CallsOf([this] { modem_->OnBatteryStatusChanged(true, 40); }), QStringList{"SetBatteryStatus(true, 40)"});
    EXPECT_EQ(CallsOf([this] { second_->OnBatteryStatusChanged(true, 40); }), QStringList());
    // The change event carries no data, so the information has to be set on the modem before the
    // event is raised. Only the first call is compared, since a new home network can bring profile
    // calls after it.
    Network::DeviceInfo information;
    information.imsi = "001019876543210";
    modem_->SetDeviceInfo(information);
    EXPECT_EQ(Briefs(CallsOf([this] { modem_->OnDeviceInfoChanged(); })).value(0), "SetDeviceInfoMain");
}

// The digits are read as a number, so leading zeros are lost: "00101" gives 101. Fewer than five
// digits are taken as they stand, while an empty text or a non-digit among the first five, as in
// "2500x", gives 0.
TEST_F(MainDeviceEventsTest, TheHomeNetworkIsTheImsisFirstFiveDigits)
{
    EXPECT_EQ(MainService::HomeNetworkCode("001019876543210"), 101u);
    EXPECT_EQ(MainService::HomeNetworkCode("25001"), 25001u);
    EXPECT_EQ(MainService::HomeNetworkCode("250"), 250u);
    EXPECT_EQ(MainService::HomeNetworkCode(""), 0u);
    EXPECT_EQ(MainService::HomeNetworkCode("2500x123"), 0u);
}

TEST_F(MainDeviceEventsTest, AGapOfMoreThanTwentySecondsBetweenChecksIsAPossibleWakeup)
{
    Start();
    auto const wakeups = [this] { return log_.ReadAll().count("MainService: A possible wakeup is detected"); };
    // Sets the mark from which the first gap is measured.
    OnQueue(&MainService::Invoker_CheckWakeup);
    // The last gap wraps the tick counter: the unsigned difference counts.
    for (uint32_t const gap : {20000u, 20001u, 25000u})
    {
        if (gap == 25000u)
        {
            // 0xFFFFF000 lies 4096 below the wrap, so adding 25000 leaves the counter at 20904,
            // and the unsigned difference is still 25000. The check that follows makes this value
            // the new mark; the jump may log a wakeup of its own, so the count is taken only
            // afterwards.
            clockTicks = 0xFFFFF000u;
            OnQueue(&MainService::Invoker_CheckWakeup);
        }
        int const before = wakeups();
        clockTicks += gap;
        OnQueue(&MainService::Invoker_CheckWakeup);
        EXPECT_EQ(wakeups() - before, gap == 20000u ? 0 : 1) << gap;
    }
}

TEST_F(MainDeviceEventsTest, AStateOutsideTheEnumerationIsReportedAndChangesNothing)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    // Has to exist before the report is raised, so that the assertion is recorded.
    Testing::AssertRecorder asserts;
    EXPECT_EQ(CallsOf([this] { modem_->Report(static_cast<DEVICE_STATE>(99)); }), QStringList());
    EXPECT_EQ(service_->GetState(), Network::STATE_Scanning);
    EXPECT_TRUE(asserts.GetReports().filter("Unexpected switch value: 99").size() > 0);
}

} // namespace ConnectionControlTesting

/*
 * Drives the service's main link through failures, countdowns, connected entries and password
 * requests, and checks what the agents are told, what the modem is asked and which state results.
 * The failure tests compare two states: the real one from GetState and the shown one, which a
 * failure display can hold back. Work is posted with OnQueue or arrives as a modem report, and
 * CallsOf gathers the agent calls that follow. Time is the fixture's clockSeconds, while timers
 * that must really run are shortened through StartWith, which also starts the service.
 */
#include "tests/Service/ConnectionControlFixture.h"

#include "Basis/System/Settings.h"
#include "tests/support/RunUntil.h"

#include <vector>

namespace ConnectionControlTesting {

namespace {

class ConnectionEntryActionsTest : public ConnectionControlFixture
{
protected:
    // The second is an absolute clock value, not a step, and is set before the failure is queued
    // so that the failure is recorded at that time.
    void FailAt(qint64 second)
    {
        clockSeconds = second;
        OnQueue(&MainService::Invoker_GotoConnectionFailState);
    }

    // An automatic connect waits for the countdown only when relaxation is required.
    bool RelaxationRequired()
    {
        // The probe is a real automatic connect: without relaxation it asks the device to connect,
        // with it the service enters WaitAutoconnect instead. Requests are cleared first so that
        // the caller can read from the modem what this probe alone caused.
        modem_->ClearRequests();
        OnQueue([](MainService* service) { service->Invoker_StartConnecting(false); });
        return service_->GetState() == Network::STATE_WaitAutoconnect;
    }

    QString Time(qint64 seconds) { return QString::number(seconds); }
};

struct FailureHistory
{
    char const* name;
    // Seconds after a common start, not gaps between failures: {0, 30} is two failures half a
    // minute apart.
    std::vector<qint64> failures;
    bool goodSignal;
    bool relaxation;
};

} // namespace

TEST_F(ConnectionEntryActionsTest, RepeatedFailuresWithinFourMinutesRequireRelaxation)
{
    // Without a good signal six failures in different seconds are needed, with one two are enough.
    // When the last failure comes at 240, the one at 0 still counts and makes six; at 241 it drops
    // out and five remain. In {0, 1, 2, 3, 4, 4} the repeated second adds nothing, so that history
    // also stops at five.
    FailureHistory const histories[] = {
        {"FiveFailures", {0, 1, 2, 3, 4}, false, false},
        {"SixFailures", {0, 1, 2, 3, 4, 5}, false, true},
        {"TheOldestExactly240SecondsOldStays", {0, 1, 2, 3, 4, 240}, false, true},
        {"TheOldest241SecondsOldGoes", {0, 1, 2, 3, 4, 241}, false, false},
        {"TwoInOneSecondCountOnce", {0, 1, 2, 3, 4, 4}, false, false},
        {"OneFailureOnAGoodSignal", {0}, true, false},
        {"TwoFailuresOnAGoodSignal", {0, 30}, true, true},
    };
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    // Taken once, so the clock jumps back to the same second for the next history; only the
    // emptied failure history keeps the runs apart.
    qint64 const start = clockSeconds;
    for (FailureHistory const& history : histories)
    {
        SCOPED_TRACE(history.name);
        // A new main device starts with an empty history.
        OnQueue([](MainService* service) { service->Invoker_ProcessCurrentMainDeviceChanged(Network::DEVICE_KIND_ComPort); });
        modem_->goodSignal = history.goodSignal;
        for (qint64 offset : history.failures)
            FailAt(start + offset);
        EXPECT_EQ(RelaxationRequired(), history.relaxation);
        EXPECT_EQ(modem_->Requests(), history.relaxation ? QStringList() : QStringList{"StartConnecting()"});
    }
}

TEST_F(ConnectionEntryActionsTest, WhileAFailureIsShownEveryStateSentIsConnectionFailUntilTheDisplayEnds)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    EXPECT_EQ(Briefs(CallsOf([this] { FailAt(clockSeconds); })), (QStringList{"SetNetworkStatisticsMain", "SetState(5)"}));
    // A second failure shows the failure anew.
    EXPECT_EQ(Briefs(CallsOf([this] { FailAt(clockSeconds + 1); })),
              (QStringList{"SetNetworkStatisticsMain", "SetState(5)"}));
    // The real state moves on to Disconnecting, yet the agents are sent 5 again because the
    // failure is still on show.
    EXPECT_EQ(Briefs(CallsOf([this] { OnQueue(&MainService::Invoker_StartDisconnecting); })), QStringList{"SetState(5)"});
    EXPECT_EQ(service_->GetState(), Network::STATE_Disconnecting);
    // Scanning during the display is entered quietly.
    EXPECT_EQ(CallsOf([this] { modem_->Report(Network::DEVICE_STATE_Scanning); }), QStringList());
    EXPECT_EQ(service_->GetState(), Network::STATE_Scanning);
    EXPECT_EQ(service_->GetShownState(), Network::STATE_ConnectionFail);
    // Called by hand in place of the timer; the Scanning held back until now reaches the agents as
    // 1.
    EXPECT_EQ(CallsOf([this] { OnQueue(&MainService::Invoker_NotifyConnectionFailTimeoutTimerRoutine); }),
              QStringList{"SetState(1)"});
    EXPECT_EQ(service_->GetShownState(), Network::STATE_Scanning);
}

TEST_F(ConnectionEntryActionsTest, TheDisplayEndingInConnectionFailRereadsTheDevice)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    FailAt(clockSeconds);
    modem_->ClearRequests();
    // No newer state has replaced ConnectionFail, so there is nothing else to show: the service
    // asks the device for its state and goes on showing the failure.
    OnQueue(&MainService::Invoker_NotifyConnectionFailTimeoutTimerRoutine);
    EXPECT_EQ(modem_->Requests(), QStringList{"RefreshDeviceState"});
    EXPECT_EQ(service_->GetShownState(), Network::STATE_ConnectionFail);
}

TEST_F(ConnectionEntryActionsTest, TheDisplayTimerEndsTheDisplayOnItsOwn)
{
    StartWith(&ConnectionTimings::connectionFailDisplay, 1);
    AdoptModem(Network::DEVICE_STATE_Ready);
    int const mark = AgentMark();
    // Set without a report, so the service learns of Scanning only from the refresh it asks for
    // when the display ends.
    modem_->SetDeviceState(Network::DEVICE_STATE_Scanning);
    FailAt(clockSeconds);
    // The refreshed device's Scanning report is what the agents see next.
    EXPECT_TRUE(AgentReceives("SetState(1)", mark));
}

TEST_F(ConnectionEntryActionsTest, AWaitAutoconnectEntryKeepsItsFirstCountdown)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    qint64 const now = clockSeconds;
    QStringList const first = CallsOf(
        [this] { OnQueue([](MainService* service) { service->Invoker_GotoWaitAutoconnectState(System::TimeSpan(60)); }); });
    // The countdown is sent as the clock time at which it ends, ahead of the state. value(0) gives
    // an empty string for an empty list, so a missing call fails the comparison instead of
    // stopping the run.
    EXPECT_EQ(first.value(0), "SetTimeToStartConnecting(" + Time(now + 60) + ")");
    EXPECT_EQ(Briefs(first.mid(1)), (QStringList{"SetNetworkStatisticsMain", "SetState(18)"}));
    // Five seconds in, a new delay of 30 would end at now + 35 instead of now + 60; the silence
    // shows that the agents keep the first end time.
    clockSeconds = now + 5;
    EXPECT_EQ(CallsOf([this] {
                  OnQueue([](MainService* service) { service->Invoker_GotoWaitAutoconnectState(System::TimeSpan(30)); });
              }),
              QStringList());
}

TEST_F(ConnectionEntryActionsTest, TheCountdownOfTheDevicesDelayEndsInAForcedConnect)
{
    // The device's 60 seconds pass in 60 ms.
    StartWith(&ConnectionTimings::waitAutoconnectSecond, 1);
    AdoptModem(Network::DEVICE_STATE_Ready);
    int const mark = AgentMark();
    modem_->Report(Network::DEVICE_STATE_WaitAutoconnect);
    EXPECT_TRUE(AgentReceives("SetState(4)", mark));
    // The state goes out before the device is asked: let the entry finish.
    Settle();
    EXPECT_TRUE(modem_->Requests().contains("StartConnecting()"));
}

TEST_F(ConnectionEntryActionsTest, TheConnectedTimeIsNowAfterConnectingAndTheDevicesWhenFoundConnected)
{
    struct Case
    {
        char const* name;
        DEVICE_STATE before;
        qint64 deviceOffset;
        qint64 expectedOffset;
    };
    // The device gives a time 100 seconds back or ahead. After Connecting it is ignored in favour
    // of the current time. When the link is found connected a past time is kept, but a future one
    // is cut to now.
    Case const cases[] = {
        {"AfterConnecting", Network::DEVICE_STATE_Connecting, -100, 0},
        {"FoundConnected", Network::DEVICE_STATE_Ready, -100, -100},
        {"FoundConnectedWithATimeAhead", Network::DEVICE_STATE_Ready, 100, 0},
    };
    Start();
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        AdoptModem(c.before);
        // The clock moves on for each case, so a connected time left over from the case before
        // would not match.
        qint64 const now = clockSeconds += 10;
        modem_->SetConnectedTime(System::DateTime(now + c.deviceOffset));
        QStringList const calls = CallsOf([this] { modem_->Report(Network::DEVICE_STATE_Connected); });
        EXPECT_TRUE(calls.contains("SetConnectedTime(" + Time(now + c.expectedOffset) + ")")) << qPrintable(calls.join('\n'));
        // Both entries refresh the records at once.
        EXPECT_EQ(Briefs(calls).mid(calls.size() - 11),
                  (QStringList{"SetNetworkStatisticsMain", "SetState(7)", "SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed", "SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed",
                               "SetConnectedTime", "SetNetworkStatisticsMain", "SetState(8)"}));
        // Leaves Connected again, so that the next case does not begin with the link up.
        modem_->Report(Network::DEVICE_STATE_Ready);
        OnQueue([](MainService* service) { service->Invoker_SetState(Network::STATE_SoftwareOff); });
    }
}

TEST_F(ConnectionEntryActionsTest, WithAThresholdServerAConnectionRefreshesTheThresholdsAfterItsDelay)
{
    ServiceSettings::InitializeSettings();
    System::Settings::SetGlobalBoolean("ThresholdServerSupported", true);
    Testing::LogCapture log;
    StartWith(&ConnectionTimings::signalThresholdsDelay, 1);
    AdoptModem(Network::DEVICE_STATE_Connecting);
    modem_->Report(Network::DEVICE_STATE_Connected);
    // The download follows on a timer after the report, so the log is polled; the leading spaces
    // are part of the text looked for.
    EXPECT_TRUE(Testing::RunUntil(
        [&log] { return log.ReadAll().contains("     SignalThresholdManager::DownloadSignalThresholds()"); }));
}

TEST_F(ConnectionEntryActionsTest, APasswordRequestSendsTheRemainingTries)
{
    Start();
    // Set before the report, because entering the state sends the count with the statistics, ahead
    // of the state itself.
    modem_->pinTries = 2;
    QStringList const calls = CallsOf([this] { modem_->Report(Network::DEVICE_STATE_PasswordRequired); });
    EXPECT_TRUE(calls.contains("SetNetworkStatisticsMain(ip=\"\" network=\"\" pinTries=2)")) << qPrintable(calls.join('\n'));
    EXPECT_EQ(calls.last(), "SetState(15)");
}

} // namespace ConnectionControlTesting

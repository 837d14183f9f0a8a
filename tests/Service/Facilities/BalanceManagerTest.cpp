/*
 * Plays the modem, the network and the agent around one BalanceManager and checks when it asks,
 * what it makes of the replies and what it tells the agent. Most tests begin with Arrive, which
 * leaves the modem present, the phone number known and the recorded lists empty, and go on with
 * RefreshBalance and a reply. Time limits are tested by moving the tick clock and calling
 * CheckTimeLimits, so no test waits for real time. The constants and Balance spell the agent calls
 * as the fake agent prints them.
 */
#include "tests/Service/Facilities/BalanceManagerFixture.h"

namespace BalanceTesting {

namespace {

using Network::DEVICE_STATE_Absent;
using Network::DEVICE_STATE_Connected;
using Network::DEVICE_STATE_Connecting;
using Network::DEVICE_STATE_Ready;

// The manager sends this and NoNumber together at an arrival and at a removal, to clear what the
// agent shows.
QString const NoBalance = "SetBalance(\"\", 259201)";
QString const NoNumber = "SetPhoneNumber(\"\")";
QString const Failed = "ProcessBalanceRequestFailed (0 bytes)";

// Reads the clock when the expectation is built, not when the call was made, so clockSeconds must
// not move in between. The time-limit tests move clockTicks, which is separate.
QString Balance(QString const& text)
{
    return "SetBalance(\"" + text + "\", " + QString::number(clockSeconds.load()) + ")";
}

class BalanceManagerTest : public BalanceManagerFixture
{
protected:
    // The modem present, its automatic phone-number request answered.
    void Arrive(QByteArray const& commands = DevelopmentNetworkCommands)
    {
        StartManager(commands);
        Report(DEVICE_STATE_Ready);
        Answer("*111#", "Your number 79991234567");
        TakeAgentCalls();
    }

    // An update of the labelled chat that adds no reply.
    void MarkChatRead(QString const& label)
    {
        Network::MessageManager* const store = ServiceFacade::GetMessageManager();
        for (QSharedPointer<Network::Message> const& message : store->GetMessages())
        {
            // The flag is flipped rather than set, so the store has a real change to report
            // whichever state the message was in.
            if (message->GetLabel() == label)
                store->UpdateMessageUnread(message->GetMessageId(), !message->IsUnread());
        }
        Settle();
    }

    // The saved preference belongs to the device, unlike the phone number, which is stored under
    // the IMSI.
    QString SavedPreferenceKey() const { return modem_->GetDeviceInfo().GetDeviceId(); }

    // Clears the whole request list, not just the preference requests it returns, so other
    // requests made up to this point are lost to a later look.
    QStringList PreferenceRequests()
    {
        Settle();
        QStringList const requests = modem_->Requests().filter("SetConnectionModePreference");
        modem_->ClearRequests();
        return requests;
    }
};

} // namespace

TEST_F(BalanceManagerTest, ArrivalAsksForTheNumberAndTheFirstScanForTheBalance)
{
    StartManager();
    // Drops whatever the agent was sent at the start, so that the next look shows the arrival
    // alone.
    TakeAgentCalls();
    Report(DEVICE_STATE_Ready);
    EXPECT_EQ(TakeSent(), QStringList{"*111#"});
    EXPECT_EQ(TakeAgentCalls(), QStringList({NoBalance, NoNumber}));
    // The modem holds one USSD session: the balance waits for the number's reply.
    Scan();
    EXPECT_EQ(TakeSent(), QStringList());
    // A scan asks for the number as well as for the balance. The number's request is still open,
    // so its repetition is refused with a warning, while the balance is put off.
    EXPECT_TRUE(Testing::BalanceManagerWarnings(log_.ReadAll())
                    .contains("WARN RefreshMsisdn was called while a request is in progress"));
    // A second scan during the wait adds nothing: after the number's reply a single *100# goes
    // out.
    Scan();
    Answer("*111#", "Your number 79991234567");
    EXPECT_EQ(TakeSent(), QStringList{"*100#"});
    Answer("*100#", "Balance 12,5");
    // The replies are normalised: 79991234567 gains a plus sign, and 12,5 becomes 12.50 with a
    // point and two decimals before it is put into the result pattern.
    EXPECT_EQ(TakeAgentCalls(), QStringList({"SetPhoneNumber(\"+79991234567\")", Balance("12.50 rub")}));
    EXPECT_EQ(ServiceSettings::GetPhoneNumber(Imsi), "+79991234567");
    EXPECT_EQ(ServiceSettings::GetPhoneNumberLastUpdateTime(Imsi).GetSeconds(), clockSeconds.load());
    EXPECT_EQ(manager_->GetCachedBalance(), "12.50 rub");
    // The service's chats are gone from the user's store.
    EXPECT_EQ(Stored(), QStringList());
}

TEST_F(BalanceManagerTest, SixUnmatchedRepliesMakeSixRequestsAndOneFailure)
{
    Arrive();
    manager_->RefreshBalance(true, -1);
    // Refused because the first is still open. It must neither send a second request nor add to
    // the number of repeats.
    manager_->RefreshBalance(true, -1);
    EXPECT_EQ(Testing::BalanceManagerWarnings(log_.ReadAll()),
              QStringList{"WARN RefreshBalance was called while a request is in progress"});
    // One request and five repeats. Five unmatched replies each lead to the next send without a
    // word to the agent; the sixth uses up the budget, and the failure is told once.
    for (int send = 0; send < 6; ++send)
    {
        SCOPED_TRACE(send);
        // Must come before Answer, which would take the send off the list unseen.
        ASSERT_EQ(TakeSent(), QStringList{"*100#"});
        EXPECT_EQ(TakeAgentCalls(), QStringList());
        Answer("*100#", "Unknown request");
    }
    EXPECT_EQ(TakeSent(), QStringList());
    EXPECT_EQ(TakeAgentCalls(), QStringList{Failed});

    // A fresh budget; two failures then a result leave three repeats for the next request.
    manager_->RefreshBalance(true, -1);
    Answer("*100#", "Unknown request");
    Answer("*100#", "Unknown request");
    Answer("*100#", "Balance 3");
    EXPECT_EQ(TakeAgentCalls(), QStringList{Balance("3.00 rub")});
    // Not a user's request, and a balance result does not refill the budget, so this one starts
    // with what the last one left.
    manager_->RefreshBalance(false, -1);
    int sends = 0;
    // Ends at the first look that does not show exactly one new request. TakeSent also notes the
    // chat id that Answer needs.
    for (; TakeSent() == QStringList{"*100#"}; ++sends)
        Answer("*100#", "Unknown request");
    // The request itself plus the repeats left over: five, less the two spent before the result,
    // makes three, so four sends in all.
    EXPECT_EQ(sends, 4);
    // The user's mark stays until a failure is told, even past a result.
    EXPECT_EQ(TakeAgentCalls(), QStringList{Failed});
}

TEST_F(BalanceManagerTest, OnlyTheFirstReplyLineOfTheChatIsReadAndAnOpenSessionIsCancelled)
{
    Arrive();
    manager_->RefreshBalance(true, -1);
    // Both lines would match, and 7 is the one told. The status leaves the session open at the
    // network, so the manager has to close it even though the result is in.
    Answer("*100#", "Balance 7\nBalance 8", Network::Messages::USSD_STATUS_ActionRequired);
    EXPECT_EQ(TakeSent(), QStringList{"cancel"});
    EXPECT_EQ(TakeAgentCalls(), QStringList{Balance("7.00 rub")});

    manager_->RefreshBalance(true, -1);
    // The second line would match, but the first one decides, so the reply counts as unmatched.
    Answer("*100#", "Dear subscriber\nBalance 8");
    // Not understood: asked again, and no cancel for a closed session; only the new request's chat is left.
    EXPECT_EQ(TakeSent(), QStringList{"*100#"});
    EXPECT_EQ(Stored(), QStringList{BalanceManager::BALANCE_MANAGER_REQUEST_BALANCE_LABEL + "|*100#"});
}

TEST_F(BalanceManagerTest, AChatWithoutAReplyLine)
{
    Arrive();
    manager_->RefreshBalance(true, -1);
    TakeSent();
    // The balance chat counts as an empty reply: asked again, removed, its session cancelled.
    MarkChatRead(BalanceManager::BALANCE_MANAGER_REQUEST_BALANCE_LABEL);
    // The order is part of the check: the new request goes out before the cancel for the old
    // chat's session.
    EXPECT_EQ(TakeSent(), QStringList({"*100#", "cancel"}));
    // Ends the balance request, because the phone number could not be asked for while it is open.
    Answer("*100#", "Balance 1");

    // Arrive has just stored a fresh number; with its time set back to 0 it counts as old, and
    // RefreshMsisdn really sends.
    ServiceSettings::SetPhoneNumberLastUpdateTime(Imsi, System::DateTime(0));
    manager_->RefreshMsisdn(-1);
    // Takes the expected *111# off the list, so that the last check can show that nothing more was
    // sent.
    TakeSent();
    MarkChatRead(BalanceManager::BALANCE_MANAGER_REQUEST_MSISDN_LABEL);
    // The phone-number chat waits for its reply.
    EXPECT_TRUE(Stored().contains(BalanceManager::BALANCE_MANAGER_REQUEST_MSISDN_LABEL + "|*111#"))
        << Stored().join(", ").toStdString();
    EXPECT_EQ(TakeSent(), QStringList());
}

TEST_F(BalanceManagerTest, AnAnnouncedSmsIsTakenOnlyFromItsSender)
{
    Arrive();
    manager_->RefreshBalance(true, -1);
    Answer("*100#", "Your balance will be sent by SMS");
    // The text would match the balance expression, so it is the sender alone that keeps this
    // message from being taken.
    Receive("Friend", "Balance 99");
    EXPECT_EQ(TakeAgentCalls(), QStringList());
    // The spaces around the name show that the sender is trimmed before it is compared with
    // ^Velanta$.
    Receive(" Velanta ", "Balance 12,5");
    EXPECT_EQ(TakeAgentCalls(), QStringList{Balance("12.50 rub")});
    // The balance SMS has been removed from the store, while the friend's message stays without a
    // label.
    EXPECT_EQ(Stored(), QStringList{"|Balance 99"});
    // The wait is over: the sender's next SMS is the user's.
    Receive("Velanta", "Balance 1");
    EXPECT_EQ(TakeAgentCalls(), QStringList());
    EXPECT_EQ(Stored().size(), 2);
}

TEST_F(BalanceManagerTest, AnEmptySenderExpressionEndsTheWaitAtTheNextSms)
{
    // Works on a copy, so the shared commands keep their sender expression for the other tests.
    Arrive(QByteArray(DevelopmentNetworkCommands).replace("^Velanta$", ""));
    manager_->RefreshBalance(true, -1);
    Answer("*100#", "Your balance will be sent by SMS");
    Receive("Velanta", "Balance 5");
    Receive("Velanta", "Balance 6");
    // As a regular expression, an empty pattern would match any sender. Here neither message is
    // taken as the balance, and the end of the wait is not told as a failure.
    EXPECT_EQ(TakeAgentCalls(), QStringList());
    EXPECT_EQ(Stored(), QStringList({"|Balance 5", "|Balance 6"}));
}

TEST_F(BalanceManagerTest, ALabelledSmsWithoutAResultStaysUnlabelled)
{
    Arrive();
    manager_->RefreshBalance(true, -1);
    Answer("*100#", "Your balance will be sent by SMS");
    // The sender is right, so the message is labelled first; as its text gives no balance, the
    // label is taken off again and the user keeps the message.
    Receive("Velanta", "Thank you for calling");
    EXPECT_TRUE(Stored().contains("|Thank you for calling")) << Stored().join(", ").toStdString();
    EXPECT_EQ(Testing::BalanceManagerWarnings(log_.ReadAll()),
              QStringList{"WARN a labelled SMS gave no result and stays in the store"});
    // It counted as a reply without a match.
    EXPECT_EQ(TakeSent(), QStringList{"*100#"});
}

TEST_F(BalanceManagerTest, StoredNumbersFreshAndStale)
{
    struct Case
    {
        char const* name;
        qint64 age;
        QStringList sent;
    };
    // The limit is one day, itself included: at 86400 seconds the stored number is still used
    // without asking, one second later it is asked for again.
    Case const cases[] = {{"Fresh", 86400, {}}, {"Stale", 86401, {"*111#"}}};
    StartManager();
    for (Case const& freshness : cases)
    {
        SCOPED_TRACE(freshness.name);
        ServiceSettings::SetPhoneNumber(Imsi, "+7000");
        ServiceSettings::SetPhoneNumberLastUpdateTime(Imsi, System::DateTime(clockSeconds.load() - freshness.age));
        // Drops the calls caused by the removal at the end of the previous round.
        TakeAgentCalls();
        Report(DEVICE_STATE_Ready);
        EXPECT_EQ(TakeSent(), freshness.sent);
        // The stored number is told in both cases, after the clearing calls; a stale one is shown
        // while the new one is being asked for.
        EXPECT_EQ(TakeAgentCalls(), QStringList({NoBalance, NoNumber, "SetPhoneNumber(\"+7000\")"}));
        // Makes the next Ready an arrival again, since the stored number is looked at when the
        // device arrives.
        Report(DEVICE_STATE_Absent);
    }
}

TEST_F(BalanceManagerTest, OnLteTheNumberIsAskedForIn2gAndThePreferenceGivenBack)
{
    // The mode and the preference are set before the arrival, because the manager decides there
    // whether to switch before asking.
    modem_->connectionMode = Network::DEVICE_CONNECTION_MODE_Lte;
    modem_->connectionModePreference = Network::DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred;
    StartManager();
    Report(DEVICE_STATE_Ready);
    EXPECT_EQ(TakeSent(), QStringList());
    EXPECT_EQ(PreferenceRequests(), QStringList{"SetConnectionModePreference(1)"});
    // The old preference is kept in the settings and not just in memory, so it can still be given
    // back after the device has gone.
    EXPECT_EQ(ServiceSettings::GetSavedConnectionModePreference(SavedPreferenceKey()),
              Network::DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred);
    // Still LTE: the change waits.
    manager_->ProcessDeviceConnectionModeChange(Network::DEVICE_KIND_ComPort, Network::DEVICE_CONNECTION_MODE_Lte);
    EXPECT_EQ(TakeSent(), QStringList());
    // The device's own mode is changed along with the notice, so the two agree whichever the
    // manager reads.
    modem_->connectionMode = Network::DEVICE_CONNECTION_MODE_Edge;
    manager_->ProcessDeviceConnectionModeChange(Network::DEVICE_KIND_ComPort, Network::DEVICE_CONNECTION_MODE_Edge);
    EXPECT_EQ(TakeSent(), QStringList{"*111#"});
    Answer("*111#", "Your number 79991234567");
    EXPECT_EQ(PreferenceRequests(), QStringList{"SetConnectionModePreference(6)"});
    // Unknown means that nothing is owed to the device any more; the entry is cleared once the
    // preference has been given back.
    EXPECT_EQ(ServiceSettings::GetSavedConnectionModePreference(SavedPreferenceKey()),
              Network::DEVICE_CONNECTION_MODE_PREFERENCE_Unknown);
}

TEST_F(BalanceManagerTest, TheConstructorsTrueSwitchesNothing)
{
    modem_->connectionMode = Network::DEVICE_CONNECTION_MODE_Lte;
    modem_->connectionModePreference = Network::DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred;
    StartManager(DevelopmentNetworkCommands, true);
    Report(DEVICE_STATE_Ready);
    // Although the modem is on LTE, the request goes out at once and without a preference request,
    // unlike with the default argument.
    EXPECT_EQ(TakeSent(), QStringList{"*111#"});
    Answer("*111#", "Your number 79991234567");
    EXPECT_EQ(PreferenceRequests(), QStringList());
    EXPECT_FALSE(log_.ReadAll().contains("BalanceManager::FinishConnectionModeChange()"));
}

// However the change ends, the device gets its preference back.
TEST_F(BalanceManagerTest, The2gOnlySwitchAlwaysEnds)
{
    struct Case
    {
        char const* name;
        // How the switch is brought to an end in this row. The row's last field lists the requests
        // expected directly after it; for a removed device there are none, as it cannot be
        // reached.
        std::function<void()> end;
        QStringList atOnce;
    };
    Case const cases[] = {
        {"TimeLimit",
         [this] {
             clockTicks += ServiceSettings::GetConnectionModeChangeTimeLimit() * 1000;
             manager_->CheckTimeLimits();
         },
         {"SetConnectionModePreference(6)"}},
        {"DeviceChangeWhilePresent", [this] { manager_->ClearData(); }, {"SetConnectionModePreference(6)"}},
        {"DeviceRemoved", [this] { Report(DEVICE_STATE_Absent); }, {}},
    };
    modem_->connectionMode = Network::DEVICE_CONNECTION_MODE_Lte;
    modem_->connectionModePreference = Network::DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred;
    StartManager();
    for (Case const& ending : cases)
    {
        SCOPED_TRACE(ending.name);
        // Removal before arrival gives each round a new presence, and with it a new switch,
        // whatever state the previous round left behind.
        Report(DEVICE_STATE_Absent);
        Report(DEVICE_STATE_Ready);
        // value(0) gives an empty string for an empty list, so a missing request fails the check
        // instead of reading past the end.
        ASSERT_EQ(PreferenceRequests().value(0), "SetConnectionModePreference(1)");
        // The limit is in seconds and the tick clock in milliseconds. One millisecond short of it
        // nothing may happen, so what follows is due to the row's own ending.
        clockTicks += ServiceSettings::GetConnectionModeChangeTimeLimit() * 1000 - 1;
        manager_->CheckTimeLimits();
        EXPECT_EQ(PreferenceRequests(), QStringList());
        ending.end();
        EXPECT_EQ(PreferenceRequests(), ending.atOnce);
    }
    // The removed device gets it at its return, before the next switch of that presence.
    EXPECT_EQ(ServiceSettings::GetSavedConnectionModePreference(SavedPreferenceKey()),
              Network::DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred);
    // Giving back comes first, then the new switch. In the other order the switched value would be
    // read as the device's own and saved in place of the real preference.
    Report(DEVICE_STATE_Ready);
    EXPECT_EQ(PreferenceRequests(),
              QStringList({"SetConnectionModePreference(6)", "SetConnectionModePreference(1)"}));
}

TEST_F(BalanceManagerTest, AReplyThatNeverComesCountsAsUnmatchedAfterTheTimeLimit)
{
    Arrive();
    manager_->RefreshBalance(true, -1);
    EXPECT_EQ(TakeSent(), QStringList{"*100#"});
    // The limit is exact: one millisecond before it the manager still waits, and at the limit
    // itself it sends again.
    clockTicks += ServiceSettings::GetBalanceReplyTimeLimit() * 1000 - 1;
    manager_->CheckTimeLimits();
    EXPECT_EQ(TakeSent(), QStringList());
    clockTicks += 1;
    manager_->CheckTimeLimits();
    // The missing reply uses up one repeat, as a reply that is not understood does, so the failure
    // is not told yet.
    EXPECT_EQ(TakeSent(), QStringList{"*100#"});
    EXPECT_TRUE(Testing::BalanceManagerWarnings(log_.ReadAll())
                    .contains("WARN no balance reply came in time; it counts as a reply without a match"));
}

TEST_F(BalanceManagerTest, TheSmsWaitEndsAfterItsTimeLimit)
{
    Arrive();
    manager_->RefreshBalance(true, -1);
    Answer("*100#", "Your balance will be sent by SMS");
    clockTicks += ServiceSettings::GetBalanceSmsWaitTimeLimit() * 1000;
    manager_->CheckTimeLimits();
    // Once an SMS has been announced there are no repeats: the end of the wait is told as a
    // failure after a single request.
    EXPECT_EQ(TakeAgentCalls(), QStringList{Failed});
    // Comes too late to be the announced one, so it is left to the user although sender and text
    // fit.
    Receive("Velanta", "Balance 5");
    EXPECT_EQ(TakeAgentCalls(), QStringList());
    EXPECT_EQ(Stored(), QStringList{"|Balance 5"});
}

TEST_F(BalanceManagerTest, RemovalClearsTheAgentsAndOtherDevicesChangeNothing)
{
    Arrive();
    manager_->RefreshBalance(false, -1);
    Answer("*100#", "Balance 4");
    TakeAgentCalls();
    for (Network::DEVICE_STATE state : {DEVICE_STATE_Ready, DEVICE_STATE_Absent})
        wifi_->Report(state);
    // The Wi-Fi device is reported to directly, without the Settle that the Report helper adds.
    Settle();
    EXPECT_EQ(TakeAgentCalls(), QStringList());
    EXPECT_EQ(manager_->GetCachedBalance(), "4.00 rub");

    Report(DEVICE_STATE_Absent);
    Report(DEVICE_STATE_Absent);
    // A second removal in a row is not filtered out; each one sends both clearing calls.
    EXPECT_EQ(TakeAgentCalls(), QStringList({NoBalance, NoNumber, NoBalance, NoNumber}));
    EXPECT_EQ(manager_->GetCachedBalance(), QString());
}

TEST_F(BalanceManagerTest, AConnectionEndAsksForTheBalance)
{
    Arrive();
    // An attempt that never reached Connected used no traffic worth asking about, so going back to
    // Ready sends nothing; only the step from Connected to Ready does.
    Report(DEVICE_STATE_Connecting);
    Report(DEVICE_STATE_Ready);
    EXPECT_EQ(TakeSent(), QStringList());
    Report(DEVICE_STATE_Connected);
    Report(DEVICE_STATE_Ready);
    EXPECT_EQ(TakeSent(), QStringList{"*100#"});
}

TEST_F(BalanceManagerTest, ANetworkWithoutABalanceCommandFailsOnlyTheUsersRequest)
{
    StartManager();
    // These leading digits name a network for which the loaded commands have no entry.
    SetImsi("262011234567890");
    Report(DEVICE_STATE_Ready);
    TakeAgentCalls();
    // The first argument tells whether the user asked. Without a command the automatic request
    // ends silently, and the user's is answered with a failure at once; neither sends anything to
    // the modem.
    manager_->RefreshBalance(false, -1);
    EXPECT_EQ(TakeAgentCalls(), QStringList());
    manager_->RefreshBalance(true, -1);
    EXPECT_EQ(TakeAgentCalls(), QStringList{Failed});
    EXPECT_EQ(TakeSent(), QStringList());
}

TEST_F(BalanceManagerTest, AfterStopNothingIsHandled)
{
    Arrive();
    manager_->RefreshBalance(false, -1);
    Answer("*100#", "Balance 4");
    manager_->Stop();
    // Takes away the call for the balance of 4, so the next look would show just what came after
    // Stop.
    TakeAgentCalls();
    Report(DEVICE_STATE_Absent);
    Report(DEVICE_STATE_Ready);
    EXPECT_EQ(TakeAgentCalls(), QStringList());
    EXPECT_EQ(TakeSent(), QStringList());
    // A handled removal would have emptied this, so the kept value shows that the event did not
    // get through.
    EXPECT_EQ(manager_->GetCachedBalance(), "4.00 rub");
    // Destroys the stopped manager while the service is still there and leaves TearDown nothing to
    // stop a second time.
    manager_.reset();
}

} // namespace BalanceTesting

/*
 * Follows SIM codes and network requests from the agent through the service to a scripted modem,
 * and the modem's completions back to the agents. What went down is read from the modem's
 * Requests, and what came back from CallsOf or from an agent's GetSeen. Tests that need a main
 * device adopt the modem after Start; one leaves it out to get the immediate failure. The trace
 * log is checked as well, because codes must not show up in it.
 */
#include "tests/Service/ConnectionControlFixture.h"

namespace ConnectionControlTesting {

namespace {

class SimAndNetworkListTest : public ConnectionControlFixture
{
protected:
    // Sends the agent's call and waits until the service has handed it on.
    void Send(QString const& line)
    {
        // A failed ASSERT_TRUE returns from Send before SyncAgent, but the calling test goes on.
        ASSERT_TRUE(agent_->RunLine("request " + line));
        SyncAgent();
    }
};

} // namespace

TEST_F(SimAndNetworkListTest, SecretsReachTheDeviceButTheTraceShowsOnlyStars)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_PasswordRequired);
    modem_->ClearRequests();
    Send("EnterDevicePassword s:7359");
    Send("ResetDevicePassword s:80114477 s:2468");
    Send("EnterDeviceCardUnlockCode s:99887766");
    Send("EnterDevicePassword s:1111");
    // The whole list is compared, which works because requests from the adoption were cleared. It
    // also shows that the codes arrive unmasked and in the order they were sent.
    EXPECT_EQ(modem_->Requests(), (QStringList{"EnterPassword(7359)", "ResetPassword(80114477, 2468)",
                                               "EnterCardUnlockCode(99887766)", "EnterPassword(1111)"}));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("MainService::Invoker_EnterDevicePassword(password = ***)"));
    EXPECT_TRUE(log.contains("MainService::Invoker_ResetDevicePassword(masterPassword = ***, newPassword = ***)"));
    EXPECT_TRUE(log.contains("MainService::Invoker_EnterDeviceCardUnlockCode(code = ***)"));
    // The complete log is searched, not just the three lines above. A new secret must therefore be
    // a value that no other log text, such as a time or a number, could contain.
    for (char const* secret : {"7359", "80114477", "2468", "99887766", "1111"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

// A malformed code would cost the SIM a try: the device never sees one.
TEST_F(SimAndNetworkListTest, MalformedCodesNeverReachTheDeviceAndTheAgentHearsTheFailure)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_PasswordRequired);
    modem_->ClearRequests();
    // Just one thing is wrong with each code: 5000 digits are too long, 8011447 is one digit short
    // of the 80114477 accepted in the test above, and the g in 99g7 is not a hexadecimal digit.
    EXPECT_EQ(CallsOf([this] { ASSERT_TRUE(agent_->RunLine("request EnterDevicePassword s:" + QString(5000, '7'))); }),
              QStringList{"ProcessEnterDevicePasswordFailed (0 bytes)"});
    EXPECT_EQ(CallsOf([this] { ASSERT_TRUE(agent_->RunLine("request ResetDevicePassword s:8011447 s:2468")); }),
              QStringList{"ProcessResetDevicePasswordFailed (0 bytes)"});
    EXPECT_EQ(CallsOf([this] { ASSERT_TRUE(agent_->RunLine("request EnterDeviceCardUnlockCode s:99g7")); }),
              QStringList{"ProcessEnterDeviceCardUnlockCodeFailed (0 bytes)"});
    EXPECT_EQ(modem_->Requests(), QStringList());
    // The counterpart to 99g7: hexadecimal letters in either case pass, and the code is handed on
    // as typed. It comes after the check for no requests, which it would otherwise spoil.
    Send("EnterDeviceCardUnlockCode s:99aF");
    EXPECT_EQ(modem_->Requests(), QStringList{"EnterCardUnlockCode(99aF)"});
    EXPECT_FALSE(log_.ReadAll().contains("8011447"));
}

TEST_F(SimAndNetworkListTest, ACompletionSendsTheRefreshedRecordThenTheOutcomeToEveryAgent)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_PasswordRequired);
    QString otherText;
    QTextStream otherOutput(&otherText);
    std::unique_ptr<Testing::FakeAgentClient> const second = ConnectAgent(otherOutput);
    ASSERT_TRUE(second);
    Testing::FakeAgentClient& other = *second;
    // Set on the device before the completion, so the 2 in the expected record proves that the
    // service read the device again before it passed on the outcome.
    modem_->pinTries = 2;
    QStringList const calls = CallsOf([this] { modem_->OnEnterPasswordCompleted(false); });
    EXPECT_EQ(calls, (QStringList{"SetNetworkStatisticsMain(ip=\"\" network=\"\" pinTries=2)",
                                  "ProcessEnterDevicePasswordFailed (0 bytes)"}));
    // The outcome must have reached the second agent before GetSeen is read, or the search below
    // would find nothing.
    ASSERT_TRUE(other.RunLine("expect ProcessEnterDevicePasswordFailed"));
    QStringList const seen = other.GetSeen();
    // The second agent has seen earlier calls too, so just the neighbour of the outcome is
    // checked. If the outcome is missing, indexOf gives -1 and value(-2) an empty string, which
    // fails the comparison.
    int const outcome = seen.indexOf("ProcessEnterDevicePasswordFailed (0 bytes)");
    EXPECT_EQ(seen.value(outcome - 1), "SetNetworkStatisticsMain(ip=\"\" network=\"\" pinTries=2)")
        << qPrintable(seen.join('\n'));

    modem_->connectionMode = Network::DEVICE_CONNECTION_MODE_Lte;
    EXPECT_EQ(Briefs(CallsOf([this] { modem_->OnConnectionModePreferenceChangeCompleted(true); })),
              (QStringList{"SetNetworkStatisticsMain", "ProcessConnectionModePreferenceChangeSucceeded"}));
    Send("SetConnectionModePreference i:3");
    EXPECT_EQ(modem_->Requests().last(), "SetConnectionModePreference(3)");
    // The device gets the number 3, whereas the trace shows an enumerator's name. The text stops
    // at the common prefix, so the test does not depend on which name it is.
    EXPECT_TRUE(log_.ReadAll().contains(
        "MainService::Invoker_SetConnectionModePreference(value = DEVICE_CONNECTION_MODE_PREFERENCE_"));
}

TEST_F(SimAndNetworkListTest, WithoutAMainDeviceTheListFailsAtOnce)
{
    Start();
    // No modem was adopted, so no completion can come from one: the service itself answers, with
    // false and an empty list.
    EXPECT_EQ(CallsOf([this] { ASSERT_TRUE(agent_->RunLine("request RetrieveNetworkList")); }),
              (QStringList{"ProcessNetworkListRetrievalCompleted(false, {})"}));
    EXPECT_EQ(CallsOf([this] { ASSERT_TRUE(agent_->RunLine("request SelectNetwork u:26201")); }),
              (QStringList{"ProcessNetworkSelectionCompleted(false)"}));
}

TEST_F(SimAndNetworkListTest, TheMainDevicesListArrivesInAscendingOrderAndOtherKindsAreDropped)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    // With a main device the request alone brings the agent nothing; the answer waits for the
    // device's completion.
    EXPECT_EQ(CallsOf([this] { ASSERT_TRUE(agent_->RunLine("request RetrieveNetworkList")); }), QStringList());
    EXPECT_TRUE(modem_->Requests().contains("StartNetworkListRetrieval"));
    Network::DeviceEventSet::NetworkMap networks;
    // The keys go in as third, first, second, so the ascending order expected below cannot come
    // from the order of insertion.
    networks.insert(26203, "Third");
    networks.insert(26201, "First");
    networks.insert(26202, "Second");
    EXPECT_EQ(CallsOf([&] { modem_->OnNetworkListRetrievalCompleted(true, networks); }),
              (QStringList{"ProcessNetworkListRetrievalCompleted(true, {26201=\"First\", 26202=\"Second\", "
                           "26203=\"Third\"})"}));
    ScriptedDevice* wifi = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_Airport);
    EXPECT_EQ(CallsOf([&] {
                  // The Wi-Fi device reports the same completions with success, yet nothing may
                  // reach the agent. Drain is part of the measured step, so that the empty list is
                  // not just a matter of reports still waiting.
                  wifi->OnNetworkListRetrievalCompleted(true, networks);
                  wifi->OnNetworkSelectionCompleted(true);
                  wifi->Drain();
              }),
              QStringList());

    EXPECT_EQ(CallsOf([this] { ASSERT_TRUE(agent_->RunLine("request SelectNetwork u:26202")); }), QStringList());
    EXPECT_EQ(modem_->Requests().last(), "StartNetworkSelection(26202)");
    EXPECT_EQ(CallsOf([this] { modem_->OnNetworkSelectionCompleted(true); }),
              (QStringList{"ProcessNetworkSelectionCompleted(true)"}));
    // Automatic selection reports no outcome.
    EXPECT_EQ(CallsOf([this] { ASSERT_TRUE(agent_->RunLine("request SetAutoNetworkSelection")); }), QStringList());
    EXPECT_EQ(modem_->Requests().last(), "SetAutoNetworkSelection");
}

} // namespace ConnectionControlTesting

/*
 * Runs the controller's PIN, PUK and PIN protection operations against a fake modem and checks the
 * answers. A test that needs another SIM state sets it through modem_ before Open, because the
 * opening takes the operation state from it. After a call, events_ shows what was raised and in
 * which order, controller_ shows the stored state and tries, and the modem's journal shows what
 * was sent. Accepted operations are awaited, while refused ones must have answered before the call
 * returns.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// ZjtMarlo modems report their tries, so a spent try shows.
class PinRoadTest : public AtControllerTest
{
protected:
    PinRoadTest() : AtControllerTest("pexa-zjtmarlo") {}

    // Picks from the modem's journal the commands that carry a code. The patterns reach as far as
    // "=" or the mode digit, so queries stay out: neither AT+CPIN? nor AT+CLCK="SC",2, which asks
    // for the lock's state, matches. An empty list means that no code was sent.
    QStringList CodeCommands()
    {
        QStringList commands;
        for (QString const& command : modem_.GetJournal())
        {
            if (command.startsWith("AT+CPIN=") || command.startsWith("AT+CLCK=\"SC\",1") ||
                command.startsWith("AT+CLCK=\"SC\",0") || command.startsWith("AT+CPWD") ||
                command.startsWith("AT^CARDLOCK="))
                commands.append(command);
        }
        return commands;
    }
};

TEST_F(PinRoadTest, RightPinReachesReadyAfterAWrongOne)
{
    ASSERT_TRUE(modem_.Do("set sim pin"));
    // A long, unusual code gives the searches of the log and trace below their meaning; a short
    // one could turn up by chance inside another number.
    ASSERT_TRUE(modem_.Do("set pin 60718293"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    ASSERT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_PinRequired);
    EXPECT_EQ(controller_->GetPinTries(), 3);

    controller_->EnterPin("1111");
    ASSERT_TRUE(events_.Await("AtOperationStateChanged"));
    // The answer comes before the state event, and that event is raised although the state stays
    // PinRequired: only the tries went from 3 to 2.
    EXPECT_EQ(events_.Get(), (QStringList{"EnterPinCompleted(false)", "AtOperationStateChanged"}));
    EXPECT_EQ(controller_->GetPinTries(), 2);
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_PinRequired);

    // Await leaves events in the list, so without this the comparison below would start with the
    // answer to the first try.
    events_.Clear();
    controller_->EnterPin("60718293");
    ASSERT_TRUE(events_.Await("AtOperationStateChanged"));
    QStringList const raised = events_.Get();
    // Only the first two events are compared, as more may follow once the controller is ready.
    EXPECT_EQ(raised.mid(0, 2), (QStringList{"EnterPinCompleted(true)", "AtOperationStateChanged"}));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
    EXPECT_EQ(controller_->GetPinTries(), 3);
    // The code reached the modem and nothing else: not the log, not the trace.
    EXPECT_FALSE(log_.ReadAll().contains("60718293"));
    EXPECT_TRUE(Trace().filter("60718293").isEmpty());
    // The command itself is in the trace, so the code is absent because it was left out and not
    // because the exchange went untraced.
    EXPECT_TRUE(Trace().join('\n').contains("AT+CPIN="));
}

TEST_F(PinRoadTest, PukAndNewPin)
{
    ASSERT_TRUE(modem_.Do("set sim puk"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    ASSERT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_PukRequired);
    controller_->ResetPin("12345678", "4321");
    ASSERT_TRUE(events_.Await("ResetPinCompleted(true)"));
    ASSERT_TRUE(events_.Await("AtOperationStateChanged"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
    // Asks the modem and not the controller, which proves that the second argument of ResetPin
    // arrived as the new PIN.
    EXPECT_EQ(modem_.Control("get pin").value(0), QString("4321"));
}

TEST_F(PinRoadTest, PinProtectionAndChange)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    controller_->EnablePin("0000");
    ASSERT_TRUE(events_.Await("EnablePinCompleted(false)"));
    // The follow-up reads ran before the answer: the spent try shows.
    EXPECT_EQ(controller_->GetPinTries(), 2);
    EXPECT_EQ(controller_->GetPinEnabled(), PASSWORD_PROTECTION_MODE_Off);
    controller_->EnablePin("1234");
    ASSERT_TRUE(events_.Await("EnablePinCompleted(true)"));
    EXPECT_EQ(controller_->GetPinEnabled(), PASSWORD_PROTECTION_MODE_On);
    controller_->ChangePin("1234", "87654321");
    ASSERT_TRUE(events_.Await("ChangePinCompleted(true)"));
    // Uses the PIN set just before, so a true answer also shows that the change took effect, here
    // with a code of eight digits.
    controller_->DisablePin("87654321");
    ASSERT_TRUE(events_.Await("DisablePinCompleted(true)"));
    EXPECT_EQ(controller_->GetPinEnabled(), PASSWORD_PROTECTION_MODE_Off);
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
}

// A code of the wrong form, or an operation the state does not allow: the
// answer false at once on the caller's thread, nothing sent, no try spent.
TEST_F(PinRoadTest, RefusedOperationsAnswerAtOnce)
{
    ASSERT_TRUE(modem_.Do("set sim pin"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    // The three wrong forms are a letter, nine digits where eight are still accepted, and a quote,
    // which would end the quoted string in the command.
    controller_->EnterPin("12a4");
    controller_->EnterPin("123456789");
    controller_->EnterPin("12\"4");
    // From here on the state is the reason for the refusal: the SIM waits for its PIN, and the log
    // check below expects that warning for these five operations.
    controller_->ResetPin("12345678", "1234");
    controller_->EnterCardUnlockCode("1");
    controller_->EnablePin("1234");
    controller_->DisablePin("1234");
    controller_->ChangePin("1234", "4321");
    // Read without waiting, and compared as a whole list: eight calls give eight answers in call
    // order and no state event.
    EXPECT_EQ(events_.Get(),
              (QStringList{"EnterPinCompleted(false)", "EnterPinCompleted(false)", "EnterPinCompleted(false)",
                           "ResetPinCompleted(false)", "EnterCardUnlockCodeCompleted(false)",
                           "EnablePinCompleted(false)", "DisablePinCompleted(false)", "ChangePinCompleted(false)"}));
    EXPECT_TRUE(CodeCommands().isEmpty());
    EXPECT_EQ(controller_->GetPinTries(), 3);
    QString const log = log_.ReadAll();
    EXPECT_EQ(log.count("WARN  AtCommandController: EnterPin was called with a code of the wrong form"), 3);
    for (char const* operation : {"ResetPin", "EnterCardUnlockCode", "EnablePin", "DisablePin", "ChangePin"})
        EXPECT_TRUE(log.contains(QString("WARN  AtCommandController: %1 was called when the device did not expect it")
                                     .arg(operation)))
            << operation;
    EXPECT_FALSE(log.contains("12a4"));
}

TEST_F(PinRoadTest, EnterPinWhenReadyIsRefused)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    controller_->EnterPin("1234");
    EXPECT_EQ(events_.Get(), QStringList{"EnterPinCompleted(false)"});
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AtCommandController: EnterPin was called when the device did not expect it"));
    EXPECT_TRUE(CodeCommands().isEmpty());
}

} // namespace

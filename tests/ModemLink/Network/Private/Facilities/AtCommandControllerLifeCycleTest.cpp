/*
 * Checks what opening, closing, disposing and unplugging do to the controller's state, its events
 * and the commands the modem receives. Each test starts with a closed controller from the fixture
 * and judges the outcome by getters, recorded events, the log and the modem's journal. Where a
 * fault must strike in mid-command, the test first waits for that command in the journal, so the
 * order of those steps matters.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"

#include "Basis/System/GlobalCriticalSection.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RunUntil.h"

#include <QFileInfo>

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// Runs both on a new controller and after a synchronous close, so a value that CloseDevice fails
// to reset shows up here. A getter with a construction value of its own belongs in this list too.
void ExpectConstructionValues(AtCommandController& controller)
{
    EXPECT_EQ(controller.GetOperationState(), AT_DEVICE_OPERATION_STATE_Closed);
    EXPECT_FALSE(controller.IsInitialized());
    EXPECT_EQ(controller.GetModel(), AT_DEVICE_MODEL_Unknown);
    for (QString const& text : {controller.GetModelName(), controller.GetImsi(), controller.GetImei(),
                                controller.GetFirmwareVersion(), controller.GetIccid(), controller.GetNetworkName(),
                                controller.GetBsid(), controller.GetLac(), controller.GetAdapterId()})
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    EXPECT_EQ(controller.GetRegistrationStatus(), DEVICE_REGISTRATION_STATUS_Unknown);
    EXPECT_EQ(controller.GetNetworkId(), 0u);
    EXPECT_EQ(controller.GetConnectionMode(), DEVICE_CONNECTION_MODE_Unknown);
    EXPECT_EQ(controller.GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_Unknown);
    EXPECT_EQ(controller.GetPinEnabled(), PASSWORD_PROTECTION_MODE_Unknown);
    // 127 stands for a signal reading that has not come. Zero could not serve, since 0 is a proper
    // SINR value for an LTE report.
    EXPECT_EQ(controller.GetRssi(), 127);
    EXPECT_EQ(controller.GetSinr(), 127);
    EXPECT_EQ(controller.GetRsrp(), 127);
    EXPECT_EQ(controller.GetRsrq(), 127.0);
    EXPECT_EQ(controller.GetPinTries(), -1);
    EXPECT_EQ(controller.GetPukTries(), -1);
    EXPECT_EQ(controller.GetCardUnlockTries(), -1);
    EXPECT_TRUE(controller.IsAutoNetworkSelection());
    EXPECT_FALSE(controller.IsHuaweiNdisModeSupported());
    EXPECT_FALSE(controller.IsConnected());
    unsigned int received = 0;
    unsigned int sent = 0;
    EXPECT_FALSE(controller.TryGetConnectionStatistics(received, sent));
}

TEST_F(AtControllerTest, GettersReturnConstructionValuesBeforeOpeningAndAfterClosing)
{
    ExpectConstructionValues(*controller_);
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->CloseDevice(true);
    ExpectConstructionValues(*controller_);
    EXPECT_FALSE(controller_->IsPortOperationPermitted());
}

TEST_F(AtControllerTest, SecondOpenIsRefused)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    // Taken before the second Open and compared after it: a refused open must send the modem
    // nothing, and must leave the model Unknown instead of taking over Huawei.
    QStringList const journal = modem_.GetJournal();
    EXPECT_FALSE(Open(AT_DEVICE_MODEL_Huawei));
    EXPECT_TRUE(log_.ReadAll().contains("ERROR AtCommandController: Opening an already opened device"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
    EXPECT_EQ(controller_->GetModel(), AT_DEVICE_MODEL_Unknown);
    EXPECT_EQ(modem_.GetJournal(), journal);
}

TEST_F(AtControllerTest, PortHeldByAnotherProcess)
{
    // The lock is named after the last part of the port path: /dev/pts/3 would give ZorvLCK_3. The
    // name has to match the one the controller locks, or Open would not be refused.
    QString const lockName = "ZorvLCK_" + QFileInfo(modem_.GetPortPath()).fileName();
    ForkedChild holder([&lockName](ChildChannel& channel) {
        Zorv::System::GlobalCriticalSection lock(lockName);
        channel.Send(lock.TryLock() ? 'L' : 'B');
        // Keeps the child, and with it the lock, alive until the parent sends its byte or 60
        // seconds pass. The lock is released when the lambda returns.
        channel.Receive(60000);
        return 0;
    });
    // Open may be tried only after the child reports the lock as taken; otherwise the two
    // processes would race for it.
    ASSERT_EQ(holder.GetChannel().Receive(), 'L');
    EXPECT_FALSE(Open(AT_DEVICE_MODEL_Unknown));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Closed);
    EXPECT_FALSE(controller_->IsPortOperationPermitted());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("ERROR AtCommandController: AtHelper did not open COM port: " + modem_.GetPortPath()));
    EXPECT_TRUE(log.contains("ERROR AtCommandController: COM port initialization failed"));
    EXPECT_TRUE(modem_.GetJournal().isEmpty());
    holder.GetChannel().Send('q');
    EXPECT_EQ(holder.Wait(), 0);
}

TEST_F(AtControllerTest, ClosingCancelsTheHeldUssdChat)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->RestrictUssdToChatId("chat-7");
    controller_->CloseDevice(false);
    EXPECT_EQ(events_.Get(), QStringList{"UssdCanceled(chat-7)"});
    // The restriction stays until it is lifted.
    controller_->CloseDevice(true);
    // The device is already closed here, yet the second close raises the event again, because it
    // depends on the restriction and not on an open port.
    EXPECT_EQ(events_.Get(), (QStringList{"UssdCanceled(chat-7)", "UssdCanceled(chat-7)"}));
    controller_->UnrestrictUssd();
    controller_->CloseDevice(true);
    EXPECT_EQ(events_.Get().size(), 2);
}

TEST_F(AtControllerTest, ReopenRightAfterAnAsynchronousClose)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    controller_->CloseDevice(false);
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
    // One ATZ for each open: the second session is initialised from the start, and the pending
    // close does not take the new session down.
    EXPECT_EQ(modem_.GetJournal().count("ATZ"), 2);
}

// The first operation hangs on a silent modem when the owner disposes: it ends
// at its next round, the queued one at its first write, and both answer.
TEST_F(AtControllerTest, DisposeEndsQueuedOperationsAtTheirFirstExchange)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    ASSERT_TRUE(modem_.Do("fault AT+CLCK=* silence"));
    controller_->EnablePin("1234");
    controller_->DisablePin("1234");
    // Makes sure the first operation is already waiting for its answer, with the second queued
    // behind it, before Dispose is called.
    ASSERT_TRUE(modem_.Await("^AT\\+CLCK=\"SC\",1"));
    controller_->Dispose();
    // Read without waiting, so both answers must have been raised by the time Dispose returns.
    EXPECT_EQ(events_.Get(), (QStringList{"EnablePinCompleted(false)", "DisablePinCompleted(false)"}));
    // The digit after "SC" is 1 for EnablePin and 0 for DisablePin. One match in total means that
    // the queued DisablePin was answered without its command being sent.
    EXPECT_EQ(modem_.GetJournal().filter(QRegularExpression("^AT\\+CLCK=\"SC\",[01]")).size(), 1);
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Closed);
    // Nothing reaches the worker any more.
    controller_->EnablePin("1234");
    // The count goes from two to three: a request after Dispose is still answered, and before the
    // call returns.
    EXPECT_EQ(events_.Get().size(), 3);
    EXPECT_FALSE(Open(AT_DEVICE_MODEL_Unknown));
}

TEST_F(AtControllerTest, ReadFailureWithoutSubscriberOnlyWarns)
{
    AtTimeBase::Default = AtTimeBase(50, 500);
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    ASSERT_TRUE(modem_.Do("fault AT+CPIN? silence"));
    // Without this the wait below could match an AT+CPIN? sent before the fault was set. The
    // unplug has to come while the controller waits for a reply, so that reading fails and not
    // writing.
    ASSERT_TRUE(modem_.Do("journal-clear"));
    ASSERT_TRUE(modem_.Await("^AT\\+CPIN\\?$"));
    ASSERT_TRUE(modem_.Do("unplug"));
    // The read thread notices the unplug on its own time; a close before that ends the read quietly.
    EXPECT_TRUE(RunUntil([this] { return log_.ReadAll().contains("WARN  AtCommandController: PortReadFailed event is empty"); }));
    // The worker goes on: a close and an open still work.
    controller_->CloseDevice(true);
    ASSERT_TRUE(modem_.Do("plug"));
    // Opening asks for the PIN state again, so the modem must answer AT+CPIN? once more.
    ASSERT_TRUE(modem_.Do("clear-faults"));
    EXPECT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
}

// The device maps its models to families itself; a value outside them stops
// that step with a report, and the worker goes on.
TEST_F(AtControllerTest, FamilyOutsideTheEnumerationIsReported)
{
    // Must exist before Open, which is the call that raises the report.
    AssertRecorder asserts;
    Open(static_cast<AT_DEVICE_MODEL>(9));
    ASSERT_FALSE(asserts.GetReports().isEmpty());
    EXPECT_TRUE(asserts.GetReports().first().contains("Unexpected switch value: 9"));
    // The result of the odd Open is left unchecked. Closing in either case matters, since an open
    // on an opened device is refused.
    controller_->CloseDevice(true);
    EXPECT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
}

TEST_F(AtControllerTest, UnpluggedModemReachesTheSubscriber)
{
    ControllerEvents* events = &events_;
    // Both events record the same entry, so the wait ends whichever of them the unplug causes.
    // They are attached before Open so that no failure can come ahead of its subscriber.
    controller_->PortWriteFailed.Add([events]() { events->Record("PortFailed"); });
    controller_->PortReadFailed.Add([events]() { events->Record("PortFailed"); });
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    ASSERT_TRUE(modem_.Do("unplug"));
    // The poll finds the port gone, writing or in the middle of a reply.
    EXPECT_TRUE(events_.Await("PortFailed"));
    // The text is the common end of the warnings for a read or a write failure without a
    // subscriber, so one check covers both.
    EXPECT_FALSE(log_.ReadAll().contains("Failed event is empty"));
}

} // namespace

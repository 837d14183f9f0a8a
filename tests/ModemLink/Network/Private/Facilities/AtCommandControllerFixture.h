/*
 * Runs an AtCommandController against a fake modem process and turns its callbacks into text that
 * a test can compare. SetUp sets the short time base, builds the controller and attaches the
 * recorders; a test then opens the port, steers the modem with control lines and waits on
 * ControllerEvents. Events and trace lines go into two stores, both under a mutex, because
 * callbacks may come from a thread other than the test's. TearDown disposes of the controller
 * before the time base is set back.
 */
#pragma once

#include "ModemLink/Network/Private/Facilities/AtCommandController.h"
#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"
#include "tests/support/FakeModemProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace Zorv {
namespace Testing {

using Network::Private::Facilities::AT_DEVICE_MODEL;
using Network::Private::Facilities::AT_DEVICE_OPERATION_STATE;
using Network::Private::Facilities::AtCommandController;
using Network::Private::Facilities::AtTimeBase;

// The controller's events as "Name" or "Name(arguments)", in the order raised.
class ControllerEvents
{
public:
    void Record(QString const& entry)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        entries_.append(entry);
        changed_.notify_all();
    }

    // Waits until the entry has been raised; a generous limit only guards against a hang.
    bool Await(QString const& entry, int limitSeconds = 30)
    {
        // The predicate is tested before the first wait, so an entry raised earlier is found at
        // once. The match is on the whole entry and removes nothing: to wait for a second
        // identical event, call Clear first.
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(limitSeconds),
                                 [&]() { return entries_.contains(entry); });
    }

    QStringList Get() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return entries_;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QStringList entries_;
};

// A controller on the fake modem of a family, every event recorded. A second
// of the time base lasts 500 ms: a silent command costs 1.5 s, a poll comes
// twice a second.
class AtControllerTest : public testing::Test
{
protected:
    explicit AtControllerTest(QString const& family = "generic") : modem_(family) {}

    void SetUp() override
    {
        // Default is static and outlives the test, so TearDown has to set it again. A test that
        // wants another pace overwrites it before Open.
        AtTimeBase::Default = AtTimeBase(50, 500);
        ASSERT_TRUE(modem_.IsReady());
        controller_.reset(new AtCommandController([this](QString line) { Trace(line); }));
        Subscribe();
    }

    void TearDown() override
    {
        // events_ and trace_ are declared after controller_ and would be destroyed before it.
        // Ending the controller here keeps its callbacks from reaching members that are gone.
        controller_->Dispose();
        controller_.reset();
        AtTimeBase::Default = AtTimeBase(500, 1000);
    }

    bool Open(AT_DEVICE_MODEL model) { return controller_->OpenDevice(modem_.GetPortPath(), model); }

    // Returns once a whole poll has run after the call.
    void AwaitPoll()
    {
        // The first AT+CSQ may belong to a poll that was already under way at the call; the second
        // can only follow a full round. Clearing the journal keeps an older entry from matching.
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(modem_.Do("journal-clear"));
            ASSERT_TRUE(modem_.Await("^AT\\+CSQ$"));
        }
    }

    QStringList Trace() const
    {
        std::lock_guard<std::mutex> guard(traceMutex_);
        return trace_;
    }

    LogCapture log_;
    FakeModemProcess modem_;
    std::unique_ptr<AtCommandController> controller_;
    ControllerEvents events_;

private:
    void Trace(QString const& line)
    {
        std::lock_guard<std::mutex> guard(traceMutex_);
        trace_.append(line);
    }

    void Subscribe()
    {
        AtCommandController& c = *controller_;
        ControllerEvents* events = &events_;
        auto flag = [events](char const* name) {
            // Holds the bare name pointer, so flag must be given string literals. A true value
            // gives, for example, "EnterPinCompleted(true)".
            return [events, name](bool value) { events->Record(QString("%1(%2)").arg(name, value ? "true" : "false")); };
        };
        c.EnterPinCompleted.Add(flag("EnterPinCompleted"));
        c.ResetPinCompleted.Add(flag("ResetPinCompleted"));
        c.ChangePinCompleted.Add(flag("ChangePinCompleted"));
        c.EnablePinCompleted.Add(flag("EnablePinCompleted"));
        c.DisablePinCompleted.Add(flag("DisablePinCompleted"));
        c.EnterCardUnlockCodeCompleted.Add(flag("EnterCardUnlockCodeCompleted"));
        c.AtOperationStateChanged.Add([events]() { events->Record("AtOperationStateChanged"); });
        c.SmsReceived.Add([events](QString pdu) { events->Record("SmsReceived(" + pdu + ")"); });
        c.CbsReceived.Add([events](QString pdu) { events->Record("CbsReceived(" + pdu + ")"); });
        c.UssdCanceled.Add([events](QString chat) { events->Record("UssdCanceled(" + chat + ")"); });
    }

    mutable std::mutex traceMutex_;
    QStringList trace_;
};

} // namespace Testing
} // namespace Zorv

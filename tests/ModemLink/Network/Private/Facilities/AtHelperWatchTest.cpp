// What the modem sends between exchanges is read by the transport's own thread
// once it is idle, without waiting for the next command.
#include "tests/ModemLink/Network/Private/Facilities/AtHelperFixture.h"

#include "Basis/System/EventHandle.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>

using namespace Zorv::Testing;
using Zorv::System::Delegate;
using Zorv::System::EventHandle;
using Zorv::System::SingleThreadSynchronizeInvoke;

namespace {

class AtHelperWatchTest : public AtHelperTest
{
protected:
    // The transport made on the worker, whose event loop then idles.
    void OpenOnWorker(Delegate<bool()> const& permitted = Delegate<bool()>())
    {
        worker_.InvokeNowOrSync(Delegate<void()>([this, permitted] {
            Open(permitted);
            helper_->UnsolicitedStringRead.Add([this](QString line) {
                QMutexLocker guard(&linesLock_);
                lines_ << line;
                arrived_.Set();
            });
        }));
    }

    void CloseOnWorker()
    {
        worker_.InvokeNowOrSync(Delegate<void()>([this] { helper_.reset(); }));
    }

    // Waits for the count of lines read between exchanges.
    QStringList AwaitLines(int count)
    {
        for (;;)
        {
            {
                QMutexLocker guard(&linesLock_);
                if (lines_.size() >= count)
                    return lines_;
            }
            if (!arrived_.WaitOne(10000))
                return {};
        }
    }

    SingleThreadSynchronizeInvoke worker_{"AtHelperWatchTest"};
    QMutex linesLock_;
    QStringList lines_;
    EventHandle arrived_ = EventHandle::CreateAutoResetEvent();
};

TEST_F(AtHelperWatchTest, AResultCodeIsReadWithoutAnExchangeAfterIt)
{
    OpenOnWorker();
    ASSERT_TRUE(helper_->IsPortOpen());
    int const commands = modem_.GetJournal().size();
    ASSERT_TRUE(modem_.Do("send +CMTI: \"SM\",3"));
    EXPECT_EQ(AwaitLines(1), QStringList{"+CMTI: \"SM\",3"});
    EXPECT_EQ(modem_.GetJournal().size(), commands);

    // Exchanges still take their own replies, and the watch goes on after them.
    bool answered = false;
    worker_.InvokeNowOrSync(
        Delegate<void()>([&] { answered = helper_->DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All); }));
    EXPECT_TRUE(answered);
    ASSERT_TRUE(modem_.Do("send +CMTI: \"SM\",4"));
    EXPECT_EQ(AwaitLines(2), QStringList({"+CMTI: \"SM\",3", "+CMTI: \"SM\",4"}));
    CloseOnWorker();
}

// While reading is not permitted nothing is read, and the watch does not spin.
TEST_F(AtHelperWatchTest, NothingIsReadWhileReadingIsNotPermitted)
{
    std::atomic<bool> permitted{true};
    OpenOnWorker(Delegate<bool()>([&permitted] { return permitted.load(); }));
    permitted = false;
    ASSERT_TRUE(modem_.Do("send +CMTI: \"SM\",5"));
    // A queued entry runs only after the loop handled the readiness.
    worker_.InvokeNowOrSync(Delegate<void()>([] {}));
    worker_.InvokeNowOrSync(Delegate<void()>([] {}));
    {
        QMutexLocker guard(&linesLock_);
        EXPECT_TRUE(lines_.isEmpty());
    }
    permitted = true;
    bool answered = false;
    worker_.InvokeNowOrSync(
        Delegate<void()>([&] { answered = helper_->DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All); }));
    EXPECT_TRUE(answered);
    // The exchange read the waiting line as unsolicited.
    EXPECT_EQ(AwaitLines(1), QStringList{"+CMTI: \"SM\",5"});
    CloseOnWorker();
}

} // namespace

/*
 * Tests the queues that carry delegates to one thread, either a worker the queue runs itself or
 * the thread that created it, where Qt events deliver the calls. A typical test holds the worker
 * still with a gate, queues calls behind it, opens the gate and compares the journal with the
 * expected order. A synchronous call often serves as a barrier, because it returns after
 * everything queued before it. Further tests cover disposal from either side, exceptions, timers
 * and many threads posting at once.
 */
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Basis/System/ThreadName.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Zorv::System;

namespace {

// A log of what ran, safe to write from any thread.
class Journal
{
public:
    void Write(QString const& line)
    {
        CriticalSectionLock guard(lock_);
        lines_ << line;
    }
    QStringList Lines()
    {
        CriticalSectionLock guard(lock_);
        return lines_;
    }
    // The delegate holds a pointer to this journal and a copy of the line, so the journal has to
    // outlive each queue that may still run it.
    Delegate<void()> Writer(QString const& line)
    {
        return Delegate<void()>([this, line] { Write(line); });
    }

private:
    CriticalSection lock_;
    QStringList lines_;
};

// A handle that tests open from another thread to hold the worker still.
class Gate
{
public:
    // Auto-reset: one Open lets one Wait through, and an Open that comes first is remembered until
    // somebody waits.
    Gate() : handle_(EventHandle::CreateAutoResetEvent()) {}
    ~Gate() { handle_.Dispose(); }
    void Open() { handle_.Set(); }
    // Returns false when the time runs out, so a lost wake-up shows as a failed check and not as a
    // test that hangs.
    bool Wait(int milliseconds = 10000) { return handle_.WaitOne(milliseconds); }

private:
    EventHandle handle_;
};

using Entry0 = SynchronizeInvoke::ThreadMethodEntryT0<void>;

QString const WorkerName = "SynchronizeInvokeTest::Invoker";

class WorkerQueueTest : public testing::Test
{
protected:
    Journal journal_;
    // Declared after the journal and therefore destroyed before it, so an entry still queued at
    // the end cannot write to a journal that is gone.
    SingleThreadSynchronizeInvoke queue_{WorkerName};

    // Keeps the worker busy until the returned gate opens.
    void HoldWorker(Gate& release)
    {
        Gate entered;
        queue_.InvokeNowOrAsync(Delegate<void()>([&entered, &release] {
            entered.Open();
            release.Wait();
        }));
        // Returns once the worker is inside the call, so whatever is queued next waits behind it.
        // The release gate is used by reference and has to live until the worker has passed it.
        ASSERT_TRUE(entered.Wait());
    }
};

TEST_F(WorkerQueueTest, SynchronousCallRunsOnTheNamedWorkerAndReturnsItsResult)
{
    Delegate<QString(int, QString)> whoAmI([](int number, QString text) {
        return ThreadName::GetCurrent() + "/" + QString::number(number) + text;
    });
    EXPECT_TRUE(queue_.InvokeRequired());
    // The delegate returns the name of the thread it runs on, so the result shows the place of the
    // call as well as the passing of its arguments.
    EXPECT_EQ(queue_.InvokeNowOrSync(whoAmI, 7, QString("x")), WorkerName + "/7x");
}

TEST_F(WorkerQueueTest, EightArgumentsTravelThroughAnEntry)
{
    // The numbers 1 to 8 add up to 36, so a lost argument changes the sum; the last one travels as
    // a QString to include a type that is not a plain number.
    Delegate<int(int, int, int, int, int, int, int, QString)> sum(
        [](int a, int b, int c, int d, int e, int f, int g, QString h) { return a + b + c + d + e + f + g + h.toInt(); });
    EXPECT_EQ(queue_.InvokeNowOrSync(sum, 1, 2, 3, 4, 5, 6, 7, QString("8")), 36);
}

// Linux allows 15 characters and a terminating zero for a thread name. The end of the name is kept
// because it tells the threads apart best: here "keTest::Invoker".
TEST_F(WorkerQueueTest, KernelNameKeepsTheLastFifteenCharacters)
{
    Delegate<QString()> kernelName([] {
        char name[16] = {0};
        pthread_getname_np(pthread_self(), name, sizeof name);
        return QString::fromLatin1(name);
    });
    EXPECT_EQ(queue_.InvokeNowOrSync(kernelName), WorkerName.right(15));
}

TEST_F(WorkerQueueTest, AsynchronousAndBegunCallsRunInTheOrderQueued)
{
    Gate release;
    HoldWorker(release);
    for (int i = 0; i < 50; ++i)
        queue_.InvokeNowOrAsync(journal_.Writer(QString::number(i)));
    // Queued behind the fifty asynchronous calls. Because EndInvoke waits for this one, the whole
    // journal can be compared without another barrier.
    QSharedPointer<AsyncResult<bool>> begun =
        queue_.InvokeBegin(Delegate<bool()>([this] { journal_.Write("begun"); return true; }));
    EXPECT_TRUE(journal_.Lines().isEmpty());
    release.Open();
    EXPECT_TRUE(begun->EndInvoke());
    QStringList expected;
    for (int i = 0; i < 50; ++i)
        expected << QString::number(i);
    EXPECT_EQ(journal_.Lines(), expected << "begun");
}

TEST_F(WorkerQueueTest, ABegunResultDroppedBeforeItRunsIsSafe)
{
    Gate release;
    HoldWorker(release);
    // Drops the caller's reference while the entry is still waiting, so the queue must keep what
    // it needs to run the call and store its result.
    queue_.InvokeBegin(journal_.Writer("begun")).clear();
    release.Open();
    // Acts as a barrier: when it returns, the begun call queued before it has run.
    queue_.InvokeNowOrSync(journal_.Writer("after"));
    EXPECT_EQ(journal_.Lines(), QStringList({"begun", "after"}));
}

TEST_F(WorkerQueueTest, DisposeFromAnotherThreadRunsPendingEntriesWhateverTheFlag)
{
    for (bool processPending : {false, true})
    {
        SCOPED_TRACE(processPending);
        SingleThreadSynchronizeInvoke queue("Dispose::Invoker");
        Journal journal;
        Gate release;
        queue.InvokeNowOrAsync(Delegate<void()>([&release] { release.Wait(); }));
        queue.InvokeNowOrAsync(journal.Writer("1"));
        queue.InvokeNowOrAsync(journal.Writer("2"));
        // Opened before the disposal, because Dispose waits for the worker and the worker is
        // waiting at this gate.
        release.Open();
        queue.Dispose(processPending);
        EXPECT_EQ(journal.Lines(), QStringList({"1", "2"}));
        // Disposed: no owner thread any more; a second Dispose does nothing.
        EXPECT_FALSE(queue.InvokeRequired());
        queue.Dispose(processPending);
        // On a disposed queue an asynchronous entry is discarded without running, while
        // InvokeNowOrSync runs its call on the calling thread, as the journal below shows.
        queue.InvokeEntry(new Entry0(SynchronizeInvoke::Asynchronous, journal.Writer("dropped")));
        queue.InvokeNowOrSync(journal.Writer("inline"));
        EXPECT_EQ(journal.Lines(), QStringList({"1", "2", "inline"}));
    }
}

// A synchronous entry that tells when its caller has queued it and waits.
class ObservedEntry : public SynchronizeInvoke::ThreadMethodEntryTN<bool>
{
public:
    ObservedEntry(Delegate<bool()> const& delegate, Gate& queued)
        : ThreadMethodEntryTN<bool>(SynchronizeInvoke::Synchronous, delegate), queued_(queued)
    {
    }
    // The handle is asked for when the caller is about to wait for the entry, so opening the gate
    // here tells the test that the entry is already in the queue.
    EventHandle& GetEntryWaitHandle() override
    {
        queued_.Open();
        return ThreadMethodEntryTN<bool>::GetEntryWaitHandle();
    }

private:
    Gate& queued_;
};

// When the worker disposes its own queue, the flag decides about the entries behind the running
// call. With true they run inside Dispose, before "dispose" is written; with false they are
// settled without running, and their waiters are still released.
TEST_F(WorkerQueueTest, DisposeOnTheWorkerSettlesLaterEntriesByTheFlag)
{
    struct Case
    {
        bool processPending;
        QStringList expected;
        // The result both waiters get: true when their delegate ran, and the default false when
        // they were released without a run.
        bool waitersRead;
    };
    for (Case const& c : {Case{false, {"dispose"}, false}, Case{true, {"later", "waited", "begun", "dispose"}, true}})
    {
        SCOPED_TRACE(c.processPending);
        SingleThreadSynchronizeInvoke queue("Dispose::Invoker");
        Journal journal;
        Gate release;
        Gate disposed;
        queue.InvokeNowOrAsync(Delegate<void()>([&] {
            release.Wait();
            queue.Dispose(c.processPending);
            journal.Write("dispose");
            disposed.Open();
        }));
        queue.InvokeNowOrAsync(journal.Writer("later"));
        Gate queued;
        ObservedEntry entry(Delegate<bool()>([&journal] {
                                journal.Write("waited");
                                return true;
                            }),
                            queued);
        // A thread of its own, because this call blocks until the entry is settled, and the test
        // has to go on to open the gate.
        std::thread waiter([&] { queue.InvokeEntry(&entry); });
        // Makes sure "waited" is queued before "begun", as the expected order requires.
        ASSERT_TRUE(queued.Wait());
        QSharedPointer<AsyncResult<bool>> begun = queue.InvokeBegin(Delegate<bool()>([&journal] {
            journal.Write("begun");
            return true;
        }));
        release.Open();
        waiter.join();
        EXPECT_EQ(entry.GetResult(), c.waitersRead);
        EXPECT_EQ(begun->EndInvoke(), c.waitersRead);
        // The waiters are released inside the worker's Dispose, before it writes its line.
        ASSERT_TRUE(disposed.Wait());
        // The queue is declared before the journal and the gates and so is destroyed after them;
        // it is disposed here while the objects its calls refer to still exist.
        queue.Dispose(false);
        EXPECT_EQ(journal.Lines(), c.expected);
    }
}

// Keeps a thread on one processor: the wake-up posters of a round then lose it
// at any instruction, and a round never takes more than that processor.
bool PinToProcessor(pthread_t thread, int processor)
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    CPU_SET(processor, &processors);
    // The function returns an error number and does not set errno; zero means success.
    return pthread_setaffinity_np(thread, sizeof processors, &processors) == 0;
}

// Wake-ups posted from other threads while the queue is disposed, from another
// thread and on its worker: a post the worker's end overtakes wakes a dispatcher
// being destroyed, which crashes the process.
TEST_F(WorkerQueueTest, WakeupsRacingADisposeNeverReachTheWorkersEndedLoop)
{
    // Rounds and posters enough for a post left half done to meet the worker's
    // end within a few rounds when posting and the worker's end are not ordered.
    // Each post is an event the worker handles before its end: the posters
    // start together once all are there, not while a loaded processor is slow
    // to take the last of them, and each posts at most a bounded number, so
    // that a round's work stays the same however long the dispose waits.
    int const rounds = 60;
    int const posters = 8;
    int const postsPerPoster = 4096;
    // The processor this thread runs on now is one the process may use, so pinning the other
    // threads to it can be expected to work.
    int const processor = sched_getcpu();
    ASSERT_GE(processor, 0);
    for (int round = 0; round < rounds; ++round)
    {
        for (bool fromTheWorker : {false, true})
        {
            SingleThreadSynchronizeInvoke queue("Wakeup::Invoker");
            Delegate<bool()> pinWorker([processor] { return PinToProcessor(pthread_self(), processor); });
            ASSERT_TRUE(queue.InvokeNowOrSync(pinWorker));
            std::atomic<bool> stop{false};
            std::promise<void> start;
            // A shared future lets all eight posters wait for the same start signal.
            std::shared_future<void> const started = start.get_future().share();
            std::atomic<int> ready{0};
            std::atomic<int> posting{0};
            Gate allReady;
            Gate allPosting;
            std::vector<std::thread> threads;
            bool pinned = true;
            for (int p = 0; p < posters; ++p)
            {
                threads.emplace_back([&] {
                    // The increment returns each number once, so exactly one thread, the last to
                    // arrive, opens the gate.
                    if (++ready == posters)
                        allReady.Open();
                    started.wait();
                    // Each poster posts once before it reports, so the disposal begins when all
                    // eight have begun posting.
                    queue.WakeupInvocationThread();
                    if (++posting == posters)
                        allPosting.Open();
                    // Counts from 1 because one post is already done, which makes 4096 posts the
                    // most for one thread.
                    for (int post = 1; post < postsPerPoster && !stop; ++post)
                        queue.WakeupInvocationThread();
                });
                // The call stands before the flag in the condition, so the remaining threads are
                // pinned as well after one has failed.
                pinned = PinToProcessor(threads.back().native_handle(), processor) && pinned;
            }
            // A failed pinning is asserted only after the joins: leaving the scope with threads
            // not yet joined would end the process through the std::thread destructor. Stopping
            // here cuts the posters to one post each.
            if (!pinned)
                stop = true;
            EXPECT_TRUE(allReady.Wait());
            start.set_value();
            EXPECT_TRUE(allPosting.Wait());
            if (fromTheWorker)
                queue.InvokeNowOrSync(Delegate<void()>([&queue] { queue.Dispose(false); }));
            else
                queue.Dispose(false);
            stop = true;
            for (std::thread& thread : threads)
                thread.join();
            ASSERT_TRUE(pinned);
        }
    }
}

// An exception must not end the worker or leave the caller waiting. It is logged with the thread's
// name, and the result is the default value of its type, 0 for an int.
TEST_F(WorkerQueueTest, ThrowingTargetIsLoggedAndItsWaiterReadsADefaultResult)
{
    Zorv::Testing::LogCapture log;
    Delegate<int()> failing([]() -> int { throw std::runtime_error("disk on fire"); });
    EXPECT_EQ(queue_.InvokeNowOrSync(failing), 0);
    EXPECT_EQ(queue_.InvokeBegin(failing)->EndInvoke(), 0);
    // The thrown int has no message of its own, so the log names its type and value.
    queue_.InvokeNowOrAsync(Delegate<void()>([] { throw 0; }));
    // Shows that the worker still serves calls, and makes sure the asynchronous failure has been
    // handled before the log is read.
    EXPECT_EQ(queue_.InvokeNowOrSync(Delegate<int()>([] { return 5; })), 5);
    QString const text = log.ReadAll();
    EXPECT_EQ(text.count("ERROR Exception escaped a call run on thread \"" + WorkerName + "\": disk on fire"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(WorkerName + "\": int 0"));
}

TEST_F(WorkerQueueTest, ManyThreadsPostingKeepEachThreadsOrder)
{
    int const threads = 8;
    int const posts = 2000;
    // Sized before the threads start, and appended to on the worker alone, so the lists need no
    // lock.
    QVector<QVector<int>> seen(threads);
    Delegate<void(int, int)> record([&seen](int thread, int number) { seen[thread].append(number); });
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
    {
        posters.emplace_back([&, t] {
            for (int i = 0; i < posts; ++i)
            {
                // Each hundredth post is synchronous, 20 of the 2000 from each thread. It must not
                // overtake the asynchronous posts its own thread made before it.
                if (i % 100 == 99)
                    queue_.InvokeNowOrSync(record, t, i);
                else
                    queue_.InvokeNowOrAsync(record, t, i);
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    // Waits for whatever is still queued, after which the lists can be read from this thread.
    queue_.InvokeNowOrSync(Delegate<void()>([] {}));
    for (int t = 0; t < threads; ++t)
    {
        ASSERT_EQ(seen[t].size(), posts);
        for (int i = 0; i < posts; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

// Waits for a timer callback to have counted up to a number.
class TickCounter
{
public:
    TickCounter() : tick_(EventHandle::CreateAutoResetEvent()) {}
    ~TickCounter() { tick_.Dispose(); }
    Delegate<void()> Callback(QString const& name)
    {
        return Delegate<void()>([this, name] {
            {
                CriticalSectionLock guard(lock_);
                names_ << name;
            }
            // Set after the name is stored, so a woken waiter finds it, and after the lock is
            // released, so that waiter can take the lock at once.
            tick_.Set();
        });
    }
    // The event is auto-reset, so ticks close together can merge into one signal. A successful
    // wait means at least one tick, which is why the tests compare counts with "at least".
    bool WaitForTick() { return tick_.WaitOne(10000); }
    QStringList Names()
    {
        CriticalSectionLock guard(lock_);
        return names_;
    }

private:
    CriticalSection lock_;
    EventHandle tick_;
    QStringList names_;
};

TEST_F(WorkerQueueTest, TimerIdsStartAtOneAndUnknownIdsRunNothing)
{
    EXPECT_EQ(queue_.CreateTimer(), 1u);
    unsigned int const disposed = queue_.CreateTimer();
    EXPECT_EQ(disposed, 2u);
    queue_.DisposeTimer(disposed);
    TickCounter ticks;
    // Run-now is requested, so a valid id would call back at once. Both the disposed id and one
    // that was not handed out must stay silent.
    for (unsigned int id : {disposed, 99u})
        queue_.StartTimer(id, ticks.Callback("never"), 1, true);
    // Lets the worker finish whatever the two start requests may have queued before the names are
    // checked.
    queue_.InvokeNowOrSync(Delegate<void()>([] {}));
    EXPECT_TRUE(ticks.Names().isEmpty());
}

TEST_F(WorkerQueueTest, RestartedTimerFiresOnlyItsNewCallbacksAndStopsFromAnotherThread)
{
    TickCounter ticks;
    unsigned int const id = queue_.CreateTimer();
    // With an interval of 100 seconds the only tick within the test is the immediate one, so "old"
    // must appear exactly once.
    queue_.StartTimer(id, ticks.Callback("old"), 100000, true);
    ASSERT_TRUE(ticks.WaitForTick());
    queue_.StartTimer(id, ticks.Callback("new"), 1, false);
    ASSERT_TRUE(ticks.WaitForTick());
    ASSERT_TRUE(ticks.WaitForTick());
    queue_.StopTimer(id);
    // Read on the worker, behind the stop request, so no callback can be running while the names
    // are copied.
    QStringList const stopped = queue_.InvokeNowOrSync(Delegate<QStringList()>([&ticks] { return ticks.Names(); }));
    EXPECT_EQ(stopped.first(), QString("old"));
    EXPECT_EQ(stopped.count("old"), 1);
    EXPECT_GE(stopped.count("new"), 2);
    // Stopped, not disposed: the id starts again.
    queue_.StartTimer(id, ticks.Callback("again"), 100000, true);
    QStringList const restarted = queue_.InvokeNowOrSync(Delegate<QStringList()>([&ticks] { return ticks.Names(); }));
    // Skips the names recorded before the restart. A single "again" remains, which also shows that
    // "new" has not fired since the stop.
    EXPECT_EQ(restarted.mid(stopped.size()), QStringList({"again"}));
}

TEST_F(WorkerQueueTest, ThrowingTimerCallbackIsLoggedAndTheTimerKeepsFiring)
{
    Zorv::Testing::LogCapture log;
    TickCounter ticks;
    unsigned int const id = queue_.CreateTimer();
    Delegate<void()> callbacks = ticks.Callback("tick");
    // The recording delegate comes first and the throwing one second, so each firing signals a
    // tick before it fails; the second tick shows that the timer outlived the first exception.
    callbacks.Add(Delegate<void()>([] { throw std::runtime_error("tick failed"); }));
    queue_.StartTimer(id, callbacks, 1, false);
    ASSERT_TRUE(ticks.WaitForTick());
    ASSERT_TRUE(ticks.WaitForTick());
    // Ends the callbacks before the counter they refer to goes out of scope.
    queue_.DisposeAllTimers();
    EXPECT_TRUE(log.ReadAll().contains("\": tick failed"));
}

// A queue bound to the test's own thread, delivered by processing events.
class OwnerQueueTest : public testing::Test
{
protected:
    Journal journal_;
    SynchronizeInvoke queue_;
};

// On the owner thread a synchronous or begun entry given to the queue first runs what was queued
// before it, then itself. InvokeNowOrSync and InvokeNowOrAsync call the delegate directly and
// leave the queue alone, and an asynchronous entry waits for the event loop.
TEST_F(OwnerQueueTest, CallsOnTheOwnerThreadRunTheQueueFirstOnlyThroughInvokeEntry)
{
    struct Case
    {
        char const* name;
        SynchronizeInvoke::INVOKE_TYPE second;
        bool throughEntry;
        // The journal right after the second call, before any events are delivered.
        QStringList afterCall;
    };
    Case const cases[] = {
        {"synchronous entry", SynchronizeInvoke::Synchronous, true, {"async", "second"}},
        {"begun entry", SynchronizeInvoke::Begin, true, {"async", "second"}},
        {"asynchronous entry", SynchronizeInvoke::Asynchronous, true, {}},
        {"InvokeNowOrSync", SynchronizeInvoke::Synchronous, false, {"second"}},
        {"InvokeNowOrAsync", SynchronizeInvoke::Asynchronous, false, {"second"}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Journal journal;
        SynchronizeInvoke queue;
        EXPECT_FALSE(queue.InvokeRequired());
        queue.InvokeEntry(new Entry0(SynchronizeInvoke::Asynchronous, journal.Writer("async")));
        EXPECT_TRUE(journal.Lines().isEmpty());
        QSharedPointer<AsyncResult<void>> begun;
        if (!c.throughEntry && c.second == SynchronizeInvoke::Synchronous)
            queue.InvokeNowOrSync(journal.Writer("second"));
        else if (!c.throughEntry)
            queue.InvokeNowOrAsync(journal.Writer("second"));
        else if (c.second == SynchronizeInvoke::Begin)
            begun = queue.InvokeBegin(journal.Writer("second"));
        else if (c.second == SynchronizeInvoke::Asynchronous)
            queue.InvokeEntry(new Entry0(SynchronizeInvoke::Asynchronous, journal.Writer("second")));
        else
        {
            Entry0 entry(SynchronizeInvoke::Synchronous, journal.Writer("second"));
            queue.InvokeEntry(&entry);
        }
        EXPECT_EQ(journal.Lines(), c.afterCall);
        // Delivers what is still queued for this one object, so that both calls have run in each
        // case.
        QCoreApplication::sendPostedEvents(&queue);
        QStringList all = journal.Lines();
        // The order differs from case to case by now; the check is that each call ran exactly
        // once.
        all.sort();
        EXPECT_EQ(all, QStringList({"async", "second"}));
    }
}

TEST_F(OwnerQueueTest, StartTimerWithRunNowCallsAtOnceOnTheOwnerThread)
{
    unsigned int const id = queue_.CreateTimer();
    queue_.StartTimer(id, journal_.Writer("tick"), 1, true);
    // Run-now on the owner thread calls the delegate inside StartTimer, before any event is
    // processed.
    EXPECT_EQ(journal_.Lines(), QStringList({"tick"}));
    QElapsedTimer elapsed;
    elapsed.start();
    // Later ticks need the event loop, so events are processed here until three are recorded, the
    // immediate one and two from the timer, or ten seconds have passed.
    while (journal_.Lines().size() < 3 && elapsed.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    queue_.StopTimer(id);
    int const count = journal_.Lines().size();
    EXPECT_GE(count, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(journal_.Lines().size(), count);
}

TEST_F(OwnerQueueTest, DestroyedQueueReleasesItsWaitersWithoutRunningThem)
{
    auto* queue = new SynchronizeInvoke();
    QSharedPointer<AsyncResult<bool>> begun;
    // Begun from another thread, because on the owner thread the call would run at once and leave
    // no waiter. The join makes sure it is queued before the queue is deleted.
    std::thread([&] { begun = queue->InvokeBegin(Delegate<bool()>([] { return true; })); }).join();
    delete queue;
    // The delegate would have returned true, so false shows that the waiter was released with the
    // default result and the call did not run.
    EXPECT_FALSE(begun->EndInvoke());
}

} // namespace

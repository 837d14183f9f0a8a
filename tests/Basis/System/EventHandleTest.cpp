/*
 * Checks the auto-reset event and the recursive lock that threads synchronise with. An event
 * stores at most one signal, which a successful wait consumes; WaitAll does the same over several
 * events. Threads here capture local objects by reference, so each is joined before those objects
 * go out of scope.
 */
#include "Basis/System/EventHandle.h"

#include <gtest/gtest.h>
#include <thread>

using Zorv::System::CriticalSection;
using Zorv::System::EventHandle;

TEST(EventHandleTest, AutoResetConsumesOneSignal)
{
    EventHandle handle = EventHandle::CreateAutoResetEvent();
    ASSERT_TRUE(static_cast<bool>(handle));
    handle.Set();
    // Signals don't add up: the second Set finds the event already set, so only one wait succeeds.
    handle.Set();
    EXPECT_TRUE(handle.WaitOne(0));
    EXPECT_FALSE(handle.WaitOne(10));
    handle.Set();
    handle.Reset();
    EXPECT_FALSE(handle.WaitOne(0));
    handle.Dispose();
    EXPECT_FALSE(static_cast<bool>(handle));
    EXPECT_TRUE(!handle);
}

TEST(EventHandleTest, WaitAcrossThreads)
{
    EventHandle handle = EventHandle::CreateAutoResetEvent();
    std::thread setter([&] { handle.Set(); });
    // Works whether Set comes before or after the wait begins, since the signal is kept until it
    // is consumed.
    EXPECT_TRUE(handle.WaitOne());
    setter.join();
}

TEST(EventHandleTest, TimedWaitRunsOutWithoutSignal)
{
    EventHandle handle = EventHandle::CreateAutoResetEvent();
    auto const start = std::chrono::steady_clock::now();
    EXPECT_FALSE(handle.WaitOne(150));
    // Only the lower bound is checked, because a busy machine may wake the thread much later.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST(EventHandleTest, WaitAllSharesOneTimeout)
{
    EventHandle a = EventHandle::CreateAutoResetEvent();
    EventHandle b = EventHandle::CreateAutoResetEvent();
    a.Set();
    std::thread lateSetter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        b.Set();
    });
    // a is ready at once and b after about 60 ms, well within the 2000 ms.
    EXPECT_TRUE(EventHandle::WaitAll(a, b, 2000));
    lateSetter.join();

    // b is set too late: the call fails and b's later signal stays pending.
    a.Set();
    EXPECT_FALSE(EventHandle::WaitAll(a, b, 30));
    b.Set();
    EXPECT_TRUE(b.WaitOne(0));

    QVector<EventHandle*> none;
    // With nothing to wait for, the call succeeds even with a timeout of zero.
    EXPECT_TRUE(EventHandle::WaitAll(none, 0));
}

TEST(EventHandleTest, WaitAllWithoutTimeoutConsumesEverySignal)
{
    QVector<EventHandle> handles{EventHandle::CreateAutoResetEvent(), EventHandle::CreateAutoResetEvent()};
    // Iterates by reference: a copied handle has its own state, so setting a copy would leave the
    // stored events unsignalled.
    for (EventHandle& h : handles)
        h.Set();
    EXPECT_TRUE(EventHandle::WaitAll(handles));
    EXPECT_FALSE(handles[0].WaitOne(0));
    EXPECT_FALSE(handles[1].WaitOne(0));
}

TEST(EventHandleTest, CopyIsIndependent)
{
    EventHandle source = EventHandle::CreateAutoResetEvent();
    source.Set();
    // The copy takes over the pending signal as its own, so both waits below succeed.
    EventHandle copy(source);
    EXPECT_TRUE(copy.WaitOne(0));
    EXPECT_TRUE(source.WaitOne(0));

    EventHandle assigned;
    assigned = source;
    // source was emptied by the wait above before it was assigned, and a later Set on it doesn't
    // reach assigned.
    source.Set();
    EXPECT_FALSE(assigned.WaitOne(0));
}

TEST(CriticalSectionTest, IsRecursiveAndExcludesOtherThreads)
{
    CriticalSection section;
    section.Lock();
    section.Lock();
    int counter = 0;
    std::thread other([&] {
        Zorv::System::CriticalSectionLock guard(section);
        counter = 2;
    });
    counter = 1;
    // Two locks need two unlocks: after this first one the other thread is still kept out, so
    // counter must still be 1.
    section.Unlock();
    EXPECT_EQ(counter, 1);
    section.Unlock();
    other.join();
    // Read after the join, so the other thread's write is complete and visible without the lock.
    EXPECT_EQ(counter, 2);
}

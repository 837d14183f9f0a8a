/*
 * Checks that the semaphore holds at most one pending signal: a second post before any wait
 * returns -1, and a wait takes the pending one.
 */
#include "DongleKit/Public/Semaphore.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(KitSemaphoreTest, ASignalWaitsForItsWaiterAndASecondSignalFails)
{
    vad_sem_t semaphore = nullptr;
    ASSERT_EQ(vad_sem_init(&semaphore, 0, 0), 0);
    EXPECT_EQ(vad_sem_post(semaphore), 0);
    EXPECT_EQ(vad_sem_post(semaphore), -1);
    EXPECT_EQ(vad_sem_wait(semaphore), 0);

    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        vad_sem_wait(semaphore);
        woken = true;
    });
    // May run before the thread reaches its wait; the signal then stays pending and the wait
    // returns at once.
    EXPECT_EQ(vad_sem_post(semaphore), 0);
    waiter.join();
    EXPECT_TRUE(woken);
    // Destroying frees the semaphore (the leak checker watches).
    EXPECT_EQ(vad_sem_destroy(semaphore), 0);
    EXPECT_EQ(vad_sem_init(nullptr, 0, 0), -1);
}

} // namespace

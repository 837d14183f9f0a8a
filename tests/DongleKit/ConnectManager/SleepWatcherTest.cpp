// The sleep watcher against a private system bus with a login manager of the
// test's own: a sleep notice stops the session once, then frees the sleep.
#include "DongleKit/ConnectManager/Linux/SleepWatcher.h"
#include "tests/support/EnvironmentSetting.h"
#include "tests/support/PrivateBus.h"

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>

namespace {

// At file level because the watcher takes a plain function pointer, which has no room for a
// context. Atomic, so that the callback may run on a thread other than the test's.
std::atomic<int> stopCalls{0};
// The number of stops seen when the inhibitor was let go. -1 means that WaitForRelease has not got
// that far, which 0 would not tell apart from a release without a stop.
std::atomic<int> stopCallsAtRelease{-1};

void StopSession()
{
    ++stopCalls;
}

// org.freedesktop.login1 on the private bus: hands out delay inhibitors (a
// pipe whose other end it watches) and sends PrepareForSleep when asked.
class FakeLoginManager
{
public:
    // The thread starts here and uses the other members at once, so thread_ must stay the last one
    // declared. The address is copied because the caller's string may not live as long as the
    // thread.
    explicit FakeLoginManager(std::string const& address) : thread_([this, address] { Serve(address); }) {}

    ~FakeLoginManager()
    {
        // The thread must have ended before the descriptors are closed: it adds to the list, and
        // after the join no lock is needed.
        stopping_ = true;
        thread_.join();
        for (int end : inhibitorEnds_)
            close(end);
    }

    bool WaitForInhibitors(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return inhibitorEnds_.size() >= count; });
    }

    // Only raises a flag. The serving thread sends the signal, because an sd-bus connection must
    // not be used from two threads at once.
    void AnnounceSleep() { announce_ = true; }

    // Waits until the holder of the first inhibitor has let it go.
    bool WaitForRelease()
    {
        // Call WaitForInhibitors first: front() on an empty list is undefined.
        int end = -1;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            end = inhibitorEnds_.front();
        }
        // Nothing is written to the pipe, so the poll ends with a hang-up once the last copy of
        // the write end is closed. The lock is already free, so the serving thread is not held up
        // meanwhile.
        pollfd watched{end, POLLIN, 0};
        bool const released = poll(&watched, 1, 30000) == 1 && (watched.revents & POLLHUP);
        stopCallsAtRelease = stopCalls.load();
        return released;
    }

    // Waits until it owns its name on the bus.
    bool WaitUntilReady()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A failed setup ends the wait at once instead of after 30 seconds, and still returns
        // false.
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return ready_ || failed_; }) && ready_;
    }

private:
    // Runs on the serving thread, from sd_bus_process. A negative result makes sd-bus answer the
    // caller with that error.
    static int Inhibit(sd_bus_message* call, void* self, sd_bus_error*)
    {
        char const *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
        if (sd_bus_message_read(call, "ssss", &what, &who, &why, &mode) < 0)
            return -EINVAL;
        if (std::string(what) != "sleep" || std::string(mode) != "delay")
            return -EINVAL;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return -errno;
        int const result = sd_bus_reply_method_return(call, "h", ends[1]);
        // sd-bus put a duplicate of the descriptor in the reply. If this copy stayed open, the
        // pipe would never hang up and WaitForRelease would time out.
        close(ends[1]);
        auto* manager = static_cast<FakeLoginManager*>(self);
        std::lock_guard<std::mutex> lock(manager->mutex_);
        manager->inhibitorEnds_.push_back(ends[0]);
        manager->changed_.notify_all();
        return result;
    }

    void Serve(std::string const& address)
    {
        static sd_bus_vtable const table[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Inhibit", "ssss", "h", &FakeLoginManager::Inhibit, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_SIGNAL("PrepareForSleep", "b", 0),
            SD_BUS_VTABLE_END,
        };
        sd_bus* bus = nullptr;
        // The order matters: address, client mode and descriptor passing are set before the start,
        // and the object is added before the name is requested, so whoever sees the name can
        // already call Inhibit.
        if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, address.c_str()) < 0 ||
            sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_negotiate_fds(bus, 1) < 0 || sd_bus_start(bus) < 0 ||
            sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                     table, this) < 0 ||
            sd_bus_request_name(bus, "org.freedesktop.login1", 0) < 0)
        {
            sd_bus_unref(bus);
            std::lock_guard<std::mutex> lock(mutex_);
            failed_ = true;
            changed_.notify_all();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ready_ = true;
            changed_.notify_all();
        }
        while (!stopping_)
        {
            // The exchange clears the flag as it reads it, so one announcement sends one signal.
            // The argument 1 says that sleep is about to begin, not that it is over.
            if (announce_.exchange(false))
                sd_bus_emit_signal(bus, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                   "PrepareForSleep", "b", 1);
            // Handles one piece of work per call, so the loop goes round until nothing is left
            // before it waits.
            if (sd_bus_process(bus, nullptr) > 0)
                continue;
            sd_bus_wait(bus, 20000); // microseconds: the stop flag is looked at this often
        }
        sd_bus_flush_close_unref(bus);
    }

    std::atomic<bool> stopping_{false};
    std::atomic<bool> announce_{false};
    // mutex_ guards ready_, failed_ and inhibitorEnds_, which the serving thread changes and the
    // test's thread waits on through changed_.
    bool ready_ = false;
    bool failed_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> inhibitorEnds_;
    std::thread thread_;
};

class KitSleepWatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The counters are global and outlast a test, so each one starts them afresh.
        stopCalls = 0;
        stopCallsAtRelease = -1;
        ASSERT_FALSE(bus_.GetAddress().isEmpty()) << bus_.GetError().toStdString();
        address_ = bus_.GetAddress().toStdString();
        // Must be set before the watcher registers: sd-bus reads this variable when it opens the
        // system bus, and would otherwise reach the machine's own.
        systemBus_ = std::make_unique<Zorv::Testing::EnvironmentSetting>("DBUS_SYSTEM_BUS_ADDRESS",
                                                                         QByteArray::fromStdString(address_));
    }

    Zorv::Testing::PrivateBus bus_{"system"};
    std::string address_;
    std::unique_ptr<Zorv::Testing::EnvironmentSetting> systemBus_;
};

TEST_F(KitSleepWatcherTest, ASleepNoticeStopsTheSessionOnceThenReleasesTheInhibitor)
{
    FakeLoginManager manager(address_);
    // The watcher needs the login manager on the bus before it can take an inhibitor.
    ASSERT_TRUE(manager.WaitUntilReady());
    ASSERT_TRUE(registerSystemPowerNotif(&StopSession));
    ASSERT_TRUE(manager.WaitForInhibitors(1));
    manager.AnnounceSleep();
    EXPECT_TRUE(manager.WaitForRelease());
    // One stop had already been counted when the inhibitor was let go, so the session ended before
    // the sleep was freed. The count after unregistering shows that no second stop follows.
    EXPECT_EQ(stopCallsAtRelease, 1);
    unRegisterSystemPowerNotif();
    EXPECT_EQ(stopCalls, 1);
}

TEST_F(KitSleepWatcherTest, WithoutALoginManagerNothingIsRegistered)
{
    // The bus is there but no one owns the login manager's name, so registering has to fail.
    // Unregistering after that must not call the stop either.
    EXPECT_FALSE(registerSystemPowerNotif(&StopSession));
    unRegisterSystemPowerNotif();
    EXPECT_EQ(stopCalls, 0);
}

} // namespace

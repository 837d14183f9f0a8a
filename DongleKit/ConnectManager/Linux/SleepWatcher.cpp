#include "DongleKit/ConnectManager/Linux/SleepWatcher.h"

#include "DongleKit/Public/KitLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>

namespace {

char const* const kLoginManager = "org.freedesktop.login1";
char const* const kLoginManagerPath = "/org/freedesktop/login1";
char const* const kLoginManagerInterface = "org.freedesktop.login1.Manager";

class Watcher
{
public:
    explicit Watcher(SleepStopTarget stopTarget) : stopTarget_(stopTarget) {}

    ~Watcher()
    {
        if (thread_.joinable()) {
            char const stop = 0;
            ssize_t const written = write(wake_[1], &stop, 1);
            (void)written; // the thread also ends when the pipe closes below
            thread_.join();
        }
        ReleaseInhibitor();
        for (int end : wake_) {
            if (end >= 0) {
                close(end);
            }
        }
        sd_bus_slot_unref(match_);
        sd_bus_flush_close_unref(bus_);
    }

    bool Start()
    {
        if (pipe2(wake_, O_CLOEXEC) != 0 || sd_bus_open_system(&bus_) < 0 ||
            sd_bus_match_signal(bus_, &match_, kLoginManager, kLoginManagerPath, kLoginManagerInterface,
                                "PrepareForSleep", &Watcher::OnPrepareForSleep, this) < 0 ||
            !TakeInhibitor()) {
            return false;
        }
        thread_ = std::thread(&Watcher::Run, this);
        return true;
    }

private:
    bool TakeInhibitor()
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        int descriptor = -1;
        bool const taken = sd_bus_call_method(bus_, kLoginManager, kLoginManagerPath, kLoginManagerInterface,
                                              "Inhibit", &error, &reply, "ssss", "sleep", "Velanta Internet",
                                              "The mobile data session ends before the computer sleeps",
                                              "delay") >= 0 &&
                           sd_bus_message_read(reply, "h", &descriptor) >= 0;
        // The reply owns its descriptor: keep a copy of our own.
        inhibitor_ = taken ? fcntl(descriptor, F_DUPFD_CLOEXEC, 3) : -1;
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        if (inhibitor_ < 0) {
            ZTLOG_OUTPUTINFO("registerSystemPowerNotif FAILED, no sleep inhibitor");
        }
        return inhibitor_ >= 0;
    }

    void ReleaseInhibitor()
    {
        if (inhibitor_ >= 0) {
            close(inhibitor_);
            inhibitor_ = -1;
        }
    }

    static int OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*)
    {
        int goingToSleep = 0;
        if (sd_bus_message_read(message, "b", &goingToSleep) < 0) {
            return 0;
        }
        auto* watcher = static_cast<Watcher*>(self);
        if (goingToSleep) {
            ZTLOG_OUTPUTINFO("---PrepareForSleep,should stop datasession----");
            if (watcher->stopTarget_) {
                watcher->stopTarget_();
            }
            watcher->ReleaseInhibitor();
        } else if (watcher->inhibitor_ < 0) {
            watcher->TakeInhibitor();
        }
        return 0;
    }

    // How long the bus may wait before it must be processed again (a call's time-out); -1 for no limit.
    int MillisecondsToBusDeadline()
    {
        uint64_t deadline = 0;
        if (sd_bus_get_timeout(bus_, &deadline) <= 0 || deadline == UINT64_MAX) {
            return -1;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t const nowMicroseconds = static_cast<uint64_t>(now.tv_sec) * 1000000u + now.tv_nsec / 1000;
        if (deadline <= nowMicroseconds) {
            return 0;
        }
        return static_cast<int>(std::min<uint64_t>((deadline - nowMicroseconds + 999) / 1000, INT32_MAX));
    }

    void Run()
    {
        for (;;) {
            int processed = 0;
            while ((processed = sd_bus_process(bus_, nullptr)) > 0) {
            }
            if (processed < 0) {
                ZTLOG_OUTPUTINFO("the sleep watcher lost the system bus");
                return;
            }
            pollfd watched[2] = {{sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0},
                                 {wake_[0], POLLIN, 0}};
            if (poll(watched, 2, MillisecondsToBusDeadline()) < 0 && errno != EINTR) {
                return;
            }
            if (watched[1].revents != 0) {
                return;
            }
        }
    }

    SleepStopTarget stopTarget_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* match_ = nullptr;
    int inhibitor_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

std::mutex registrationLock;
std::unique_ptr<Watcher> registration;

} // namespace

bool registerSystemPowerNotif(SleepStopTarget stopTarget)
{
    std::lock_guard<std::mutex> lock(registrationLock);
    if (registration) {
        return true;
    }
    std::unique_ptr<Watcher> watcher(new Watcher(stopTarget));
    if (!watcher->Start()) {
        return false;
    }
    registration = std::move(watcher);
    ZTLOG_OUTPUTINFO("registerSystemPowerNotif SUCCESS");
    return true;
}

void unRegisterSystemPowerNotif()
{
    std::unique_ptr<Watcher> ending;
    {
        std::lock_guard<std::mutex> lock(registrationLock);
        ending = std::move(registration);
    }
}

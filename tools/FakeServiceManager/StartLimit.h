#pragma once

#include <chrono>
#include <string>

namespace Zorv {
namespace Tools {

// systemd's start rate limit of a unit: at most Burst starts within Interval,
// whoever asks for them (a crash restart, a job, the boot); the one past it is
// refused, and after the interval the count begins again.
class StartLimit
{
public:
    using Clock = std::chrono::steady_clock;

    // systemd's defaults (DefaultStartLimitIntervalSec=10s, DefaultStartLimitBurst=5).
    StartLimit() = default;
    // The unit file's StartLimitIntervalSec= and StartLimitBurst= (of [Unit],
    // or the older StartLimitInterval= of [Service]), the defaults for what it
    // leaves out; false with the reason when it cannot be read.
    bool Read(std::string const& unitFile, std::string* problem);

    // Counts a start; false when it is past the limit.
    bool Allows(Clock::time_point now);
    // reset-failed: the count begins again.
    void Reset() { count_ = 0; }

    std::string Describe() const;

private:
    Clock::duration interval_ = std::chrono::seconds(10);
    unsigned burst_ = 5;
    Clock::time_point begin_{};
    unsigned count_ = 0;
};

} // namespace Tools
} // namespace Zorv

#pragma once

#include "tools/FakeServiceManager/UnitProcesses.h"

#include <string>
#include <vector>

namespace Zorv {
namespace Tools {

// What systemd makes of a systemctl call on the one unit it runs: each job
// carried out to its end before the answer; calls on other units change
// nothing that runs and are answered 0.
class UnitJobs
{
public:
    UnitJobs(std::string unit, std::vector<std::string> command, int stopTimeLimitMilliseconds,
             UnitProcesses& processes);

    // The exit code systemctl gets for its arguments.
    int Carry(std::vector<std::string> const& words);

    // False when the main process cannot be started.
    bool Start();
    void Stop();

private:
    std::string unit_;
    std::vector<std::string> command_;
    int stopTimeLimit_;
    UnitProcesses& processes_;
};

} // namespace Tools
} // namespace Zorv

#include "tools/FakeServiceManager/UnitJobs.h"

#include <algorithm>
#include <utility>

namespace Zorv {
namespace Tools {

UnitJobs::UnitJobs(std::string unit, std::vector<std::string> command, int stopTimeLimitMilliseconds,
                   UnitProcesses& processes)
    : unit_(std::move(unit)),
      command_(std::move(command)),
      stopTimeLimit_(stopTimeLimitMilliseconds),
      processes_(processes)
{
}

bool UnitJobs::Start()
{
    processes_.Reap();
    return processes_.IsMainRunning() || processes_.StartMain(command_);
}

void UnitJobs::Stop()
{
    processes_.EndAll(stopTimeLimit_);
}

int UnitJobs::Carry(std::vector<std::string> const& words)
{
    if (words.empty())
        return 1;
    std::string const& verb = words.front();
    bool const now = std::find(words.begin(), words.end(), "--now") != words.end();
    if (std::find(words.begin() + 1, words.end(), unit_) == words.end())
        return 0;
    if (verb == "stop" || verb == "restart" || (verb == "disable" && now))
        Stop();
    if (verb == "start" || verb == "restart" || (verb == "enable" && now))
        return Start() ? 0 : 1;
    return 0;
}

} // namespace Tools
} // namespace Zorv

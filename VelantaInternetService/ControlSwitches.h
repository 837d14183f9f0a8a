#pragma once

#include <QStringList>
#include <string>

namespace Zorv {

// The program's command line: the first switch of the table that appears among
// the arguments (letter case ignored) picks a one-job run on the service's unit;
// with none of them, or with "/app", the service runs until SIGTERM.
class ControlSwitches
{
public:
    ControlSwitches() = delete;

    // The job's result, the program's exit code.
    static int Run(QStringList const& arguments);
    // True when the arguments pick a one-job run, false when the service runs.
    static bool PicksJob(QStringList const& arguments);
    // The answer to "--help": the switches and what the program does.
    static std::string GetUsage();
};

} // namespace Zorv

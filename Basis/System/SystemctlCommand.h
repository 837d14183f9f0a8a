#pragma once

#include "Basis/System/TimedCommand.h"
#include <QStringList>

#include <chrono>

namespace Zorv {
namespace System {

// One run of the service manager's command-line tool, started at construction
// with the arguments as separate words (no shell). The program is replaceable so
// tests can record what would have been run.
class SystemctlCommand
{
public:
    using Clock = std::chrono::steady_clock;

    // Ended at the deadline at the latest, else at the tool's own time limit.
    explicit SystemctlCommand(QStringList const& arguments, Clock::time_point deadline = Clock::time_point::max());
    SystemctlCommand(SystemctlCommand const&) = delete;
    SystemctlCommand& operator=(SystemctlCommand const&) = delete;

    // The tool's exit code; -1 when it did not start, crashed or overran its time
    // limit (it is then killed).
    int WaitForExit();
    // True when WaitForExit ended the tool at its deadline or time limit.
    bool Overran() const { return command_.Overran(); }

    // Starts and waits.
    static int Run(QStringList const& arguments, Clock::time_point deadline = Clock::time_point::max());

    static QString GetProgram();
    // Empty restores RuntimePaths' systemctl.
    static void SetProgram(QString const& program);

private:
    TimedCommand command_;
};

} // namespace System
} // namespace Zorv

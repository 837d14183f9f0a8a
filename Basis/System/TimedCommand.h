#pragma once

#include "Basis/System/ChildProcess.h"

#include <QStringList>

namespace Zorv {
namespace System {

// One run of an outside program, started at construction with the arguments as
// separate words (no shell), its output forwarded and no input; waited for no
// longer than the time limit.
class TimedCommand
{
public:
    TimedCommand(QString const& program, QStringList const& arguments, int timeLimitMilliseconds,
                 QString const& workingDirectory = QString());
    TimedCommand(TimedCommand const&) = delete;
    TimedCommand& operator=(TimedCommand const&) = delete;

    // The program's exit code; -1 when it did not start, crashed or overran its
    // time limit (it is then killed).
    int WaitForExit();

private:
    ChildProcess process_;
    int timeLimit_;
};

} // namespace System
} // namespace Zorv

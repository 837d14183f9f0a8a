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
    // True when WaitForExit killed the program at its time limit.
    bool Overran() const { return overran_; }

private:
    ChildProcess process_;
    int timeLimit_;
    bool overran_ = false;
};

} // namespace System
} // namespace Zorv

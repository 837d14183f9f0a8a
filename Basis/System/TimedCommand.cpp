#include "Basis/System/TimedCommand.h"

namespace Zorv {
namespace System {

TimedCommand::TimedCommand(QString const& program, QStringList const& arguments, int timeLimitMilliseconds,
                           QString const& workingDirectory)
    : timeLimit_(timeLimitMilliseconds)
{
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    if (!workingDirectory.isEmpty())
        process_.setWorkingDirectory(workingDirectory);
    process_.start(program, arguments, QIODevice::ReadOnly);
}

int TimedCommand::WaitForExit()
{
    if (!process_.waitForFinished(timeLimit_))
    {
        // Not started, or still running past the limit.
        if (process_.state() != QProcess::NotRunning)
        {
            overran_ = true;
            process_.kill();
            process_.waitForFinished(-1);
        }
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

} // namespace System
} // namespace Zorv

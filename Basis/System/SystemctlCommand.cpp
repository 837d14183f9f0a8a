#include "Basis/System/SystemctlCommand.h"

#include "Basis/System/OverridableText.h"
#include "Basis/System/RuntimePaths.h"

namespace Zorv {
namespace System {

namespace {

// Stopping a unit may take systemd's whole stop time-out (90 s) before the start
// job can run; beyond that the tool is taken as hanging.
int const TimeLimitMilliseconds = 200000;

OverridableText& Program()
{
    static OverridableText program((QString()));
    return program;
}

} // namespace

QString SystemctlCommand::GetProgram()
{
    QString const program = Program().Get();
    return program.isEmpty() ? RuntimePaths::GetSystemctlPath() : program;
}

void SystemctlCommand::SetProgram(QString const& program)
{
    Program().Set(program);
}

SystemctlCommand::SystemctlCommand(QStringList const& arguments)
{
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.start(GetProgram(), arguments, QIODevice::ReadOnly);
}

int SystemctlCommand::WaitForExit()
{
    if (!process_.waitForFinished(TimeLimitMilliseconds))
    {
        // Not started, or still running past the limit.
        if (process_.state() != QProcess::NotRunning)
        {
            process_.kill();
            process_.waitForFinished(-1);
        }
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

int SystemctlCommand::Run(QStringList const& arguments)
{
    SystemctlCommand command(arguments);
    return command.WaitForExit();
}

} // namespace System
} // namespace Zorv

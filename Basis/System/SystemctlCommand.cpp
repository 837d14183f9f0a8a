#include "Basis/System/SystemctlCommand.h"

#include "Basis/System/OverridableText.h"
#include "Basis/System/RuntimePaths.h"

#include <algorithm>

namespace Zorv {
namespace System {

namespace {

// Stopping a unit may take systemd's whole stop time-out (90 s) before the start
// job can run; beyond that the tool is taken as hanging.
int const TimeLimitMilliseconds = 200000;

int TimeLimit(SystemctlCommand::Clock::time_point deadline)
{
    auto const now = SystemctlCommand::Clock::now();
    if (deadline - now >= std::chrono::milliseconds(TimeLimitMilliseconds))
        return TimeLimitMilliseconds;
    return static_cast<int>(
        std::max<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count(), 0));
}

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

SystemctlCommand::SystemctlCommand(QStringList const& arguments, Clock::time_point deadline)
    : command_(GetProgram(), arguments, TimeLimit(deadline))
{
}

int SystemctlCommand::WaitForExit()
{
    return command_.WaitForExit();
}

int SystemctlCommand::Run(QStringList const& arguments, Clock::time_point deadline)
{
    SystemctlCommand command(arguments, deadline);
    return command.WaitForExit();
}

} // namespace System
} // namespace Zorv

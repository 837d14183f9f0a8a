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
    : command_(GetProgram(), arguments, TimeLimitMilliseconds)
{
}

int SystemctlCommand::WaitForExit()
{
    return command_.WaitForExit();
}

int SystemctlCommand::Run(QStringList const& arguments)
{
    SystemctlCommand command(arguments);
    return command.WaitForExit();
}

} // namespace System
} // namespace Zorv

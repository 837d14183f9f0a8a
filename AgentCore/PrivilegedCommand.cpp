/*
 * Runs a command line through a launcher and hands back its exit code; the launcher is looked up
 * at each run, so a replacement takes effect from the next one.
 */
#include "AgentCore/PrivilegedCommand.h"

#include "Basis/System/OverridableText.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/TimedCommand.h"

namespace Zorv {

namespace {

System::OverridableText& Program()
{
    // The extra parentheses keep this a variable; without them the line would declare a function.
    static System::OverridableText program((QString()));
    return program;
}

} // namespace

int PrivilegedCommand::Run(QStringList const& programAndArguments, int timeLimitMilliseconds)
{
    System::TimedCommand command(GetProgram(), programAndArguments, timeLimitMilliseconds);
    return command.WaitForExit();
}

QString PrivilegedCommand::GetProgram()
{
    QString const program = Program().Get();
    return program.isEmpty() ? System::RuntimePaths::GetPkexecPath() : program;
}

void PrivilegedCommand::SetProgram(QString const& program)
{
    Program().Set(program);
}

} // namespace Zorv

#pragma once

#include <QStringList>

namespace Zorv {

// Runs a program as root through pkexec, which asks the user for the right:
// the program and its arguments go as separate words, never through a shell,
// and the run is waited for no longer than the time limit. The launcher is
// replaceable so tests can record what would have been run.
class PrivilegedCommand
{
public:
    // The exit code; -1 when pkexec did not start, crashed or overran the limit.
    static int Run(QStringList const& programAndArguments, int timeLimitMilliseconds);

    static QString GetProgram();
    // Empty restores RuntimePaths' pkexec.
    static void SetProgram(QString const& program);
};

} // namespace Zorv

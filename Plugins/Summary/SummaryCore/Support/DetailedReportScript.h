#pragma once

#include <QString>
#include <atomic>

namespace Zorv {
namespace Support {

// One run of the detailed-report script. The interpreter reads the script on
// its standard input ("-s -- OUTPUT OPERATOR REFERENCE"), so no script file
// ever stands on disk; it runs with umask 077 and writes "netinfo" N ".txt"
// in the report's private folder, under an overall time limit.
class DetailedReportScript
{
public:
    struct Options
    {
        QString interpreter = "/bin/bash";
        // Host names only: anything else is left out and the script takes
        // its own default.
        QString operatorHost;
        QString referenceHost;
        int timeLimitMilliseconds = 120000;
    };

    DetailedReportScript(QString const& folder, Options const& options);
    DetailedReportScript(DetailedReportScript const&) = delete;
    DetailedReportScript& operator=(DetailedReportScript const&) = delete;

    // The output decoded with the local 8-bit codec; a null text, with a WARN
    // line, when the script did not start, crashed, was cancelled or overran
    // the time limit, or when its output cannot be read. Blocks the caller.
    QString Run(QString const& scriptText, int outputIndex);
    // From any thread: a running script is killed, a later Run starts none.
    void Cancel();

    QString OutputPath(int outputIndex) const;
    // Letters, digits, '-' and '.' in labels that start with neither '-' nor
    // '.': a dotted IPv4 address is one too.
    static bool IsHostName(QString const& text);

private:
    QString folder_;
    Options options_;
    std::atomic<bool> canceled_{false};
};

} // namespace Support
} // namespace Zorv

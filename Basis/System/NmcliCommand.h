#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

namespace Zorv {
namespace System {

// One run of NetworkManager's command-line tool ("$VELANTA_ROOT/usr/bin/nmcli"
// under a test root) with the arguments as separate words (no shell), the C
// locale and a minimal environment. Nothing secret may go on its command line:
// secrets travel in a private file the arguments name.
class NmcliCommand
{
public:
    enum class Outcome
    {
        Exited,
        NotStarted,
        Crashed,
        // Ended by the caller's time limit, its stop flag or an endless output;
        // what it printed until then is kept.
        TimedOut,
        Stopped,
        TooMuchOutput
    };

    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        int exitCode = -1;
        QByteArray output;
        // Why it did not start.
        QString error;

        bool Succeeded() const { return outcome == Outcome::Exited && exitCode == 0; }
    };

    // Output beyond this is never read: the longest listing NetworkManager gives
    // (a few hundred networks of a crowded place) is far below it.
    static constexpr int MAX_OUTPUT_BYTES = 1048576;

    enum class Channels
    {
        // Standard output alone, for parsing; the tool's complaints are dropped.
        Output,
        // Both channels in one, for a failure line in the log.
        Merged
    };

    static QString GetToolPath();

    // Waits for the tool no longer than the time limit, nor past the moment a
    // stop flag is set; it is killed then.
    static Result Run(QStringList const& arguments, int timeLimitMilliseconds, Channels channels = Channels::Output,
                      std::atomic<bool> const* stop = nullptr);

    // The fields of one line of terse output: ':' separates them, and a
    // backslash escapes ':' and itself inside a value.
    static QStringList SplitTerseLine(QString const& line);

    // The tool's output as text: UTF-8, each byte of no UTF-8 sequence kept
    // apart as U+DC80 to U+DCFF (a lone surrogate, which no UTF-8 text
    // gives), so names that differ in such bytes stay different.
    static QString DecodeOutput(QByteArray const& output);
    // Its records, non-empty: a record ends with "\n" alone, since CR, tab
    // and the other controls inside a value are printed as they are.
    static QStringList SplitRecords(QByteArray const& output);
};

} // namespace System
} // namespace Zorv

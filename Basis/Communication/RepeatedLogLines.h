#pragma once

#include "Basis/System/EventHandle.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <cstdint>
#include <functional>

namespace Zorv {
namespace Communication {

// Lines a connection could otherwise write once per frame or per queued send.
// By default the first line of each text is written, later ones are only
// counted, and Flush writes the counts (when the connection ends). Lines kept
// per source (a peer's uid) instead come the first few in full; later ones
// are counted by kind (their text with its numbers left out) and one line per
// interval and kind says how many there were, so that no kind hides another.
class RepeatedLogLines
{
public:
    RepeatedLogLines() = default;
    // Per source: fullLines lines in full within each interval, the rest counted.
    RepeatedLogLines(int fullLines, uint32_t intervalMilliseconds);
    RepeatedLogLines(RepeatedLogLines const&) = delete;
    RepeatedLogLines& operator=(RepeatedLogLines const&) = delete;

    // Where the lines go instead of the log (empty: the log itself).
    using LineWriter = std::function<void(char const* level, QString const& text)>;
    void SetWriter(LineWriter const& writer);

    // level as the log macros give it ("ERROR", "WARN ", "     "); the text is its own source.
    void Write(char const* level, QString const& text);
    // A line counted with the other lines of its source.
    void Write(QString const& source, char const* level, QString const& text);
    // One line for each source that had lines counted, with how many; then starts afresh.
    void Flush();
    // Starts afresh without writing the counts.
    void Forget();

private:
    // A source's counts are kept apart for this many kinds of line (a peer's
    // handshake, its refused calls, its closings, its ends, with room to
    // spare); the lines of any further kind are counted together.
    static constexpr int KindsPerSource = 8;
    // A line's own sentence with a peer's text already cut fits well within;
    // the bound is for text no caller cut.
    static constexpr int KeptLineLength = 1024;

    struct Kind
    {
        // Empty for the lines of further kinds.
        QString key;
        char const* level;
        QString lastText;
        int counted;
    };

    struct Repeats
    {
        int written;
        uint32_t since;
        QList<Kind> kinds;
    };

    // The lines of a source's counts, one per kind that has any.
    QList<QPair<char const*, QString>> DescribeCounted(QString const& source, Repeats const& repeats) const;
    static void Count(Repeats& repeats, char const* level, QString const& text);
    void WriteLine(char const* level, QString const& text) const;

    int const fullLines_ = 1;
    // 0: counted until Flush.
    uint32_t const intervalMilliseconds_ = 0;
    mutable System::CriticalSection lock_;
    QMap<QString, Repeats> seen_;
    LineWriter writer_;
};

} // namespace Communication
} // namespace Zorv

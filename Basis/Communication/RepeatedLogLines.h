#pragma once

#include "Basis/System/EventHandle.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>

namespace Zorv {
namespace Communication {

// Lines a connection could otherwise write once per frame or per queued send.
// By default the first line of each text is written, later ones are only
// counted, and Flush writes the counts (when the connection ends). Lines kept
// per source (a peer's uid) instead come the first few in full; later ones
// are counted and one line per interval says how many there were.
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
    struct Repeats
    {
        char const* level;
        QString lastText;
        int written;
        int counted;
        uint32_t since;
    };

    QString DescribeCounted(QString const& source, Repeats const& repeats) const;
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

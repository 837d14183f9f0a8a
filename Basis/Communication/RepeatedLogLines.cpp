/*
 * Holds back repeated log lines: Write files each line under its source, passes the first
 * fullLines_ of them and counts the rest by kind. No timer runs here, so the counts of a passed
 * interval come out at the next Write from whichever source, or at Flush. lock_ guards seen_ and
 * writer_ and is released before a line is written.
 */
#include "Basis/Communication/RepeatedLogLines.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;

RepeatedLogLines::RepeatedLogLines(int fullLines, uint32_t intervalMilliseconds)
    : fullLines_(fullLines), intervalMilliseconds_(intervalMilliseconds)
{
}

void RepeatedLogLines::SetWriter(LineWriter const& writer)
{
    CriticalSectionLock guard(lock_);
    writer_ = writer;
}

void RepeatedLogLines::WriteLine(char const* level, QString const& text) const
{
    LineWriter writer;
    {
        CriticalSectionLock guard(lock_);
        // Calling a copy lets the writer run outside lock_, even if SetWriter replaces it
        // meanwhile.
        writer = writer_;
    }
    if (writer)
        writer(level, text);
    else
        ZORV_LOG(level, text);
}

void RepeatedLogLines::Write(char const* level, QString const& text)
{
    // With the default settings, three writes of one text give one full line, and Flush then adds
    // "(2 more times)".
    Write(text, level, text);
}

void RepeatedLogLines::Write(QString const& source, char const* level, QString const& fullText)
{
    // What is kept of a line waits for its count's line, once per kind and source.
    QString const text = System::CutForLog(fullText, KeptLineLength);
    QString const from = System::CutForLog(source, KeptLineLength);
    QList<QPair<char const*, QString>> summaries;
    bool full = false;
    {
        CriticalSectionLock guard(lock_);
        uint32_t const now = System::Environment::GetTickCount();
        if (intervalMilliseconds_ > 0)
        {
            // Every source whose interval has passed says its count now.
            for (auto repeats = seen_.begin(); repeats != seen_.end();)
            {
                // Unsigned subtraction stays right when the tick count wraps: now 5 and since
                // 4294967290 give 11 milliseconds.
                if (now - repeats->since < intervalMilliseconds_)
                {
                    ++repeats;
                    continue;
                }
                summaries += DescribeCounted(repeats.key(), *repeats);
                repeats = seen_.erase(repeats);
            }
        }
        auto repeats = seen_.find(from);
        // A source erased just above comes back here with a fresh allowance. since is set at its
        // first line and not moved by later ones, so steady writing cannot put off the summary.
        if (repeats == seen_.end())
            repeats = seen_.insert(from, Repeats{0, now, {}});
        full = repeats->written < fullLines_;
        if (full)
            ++repeats->written;
        else
            Count(*repeats, level, text);
    }
    // Written ahead of the new line, so the counts of the past interval come before it in the log.
    for (auto const& summary : summaries)
        WriteLine(summary.first, summary.second);
    if (full)
        WriteLine(level, text);
}

void RepeatedLogLines::Flush()
{
    QMap<QString, Repeats> seen;
    {
        CriticalSectionLock guard(lock_);
        // Lines that arrive while the counts are being written go into the emptied map and are
        // counted afresh.
        seen.swap(seen_);
    }
    for (auto repeats = seen.cbegin(); repeats != seen.cend(); ++repeats)
    {
        for (auto const& summary : DescribeCounted(repeats.key(), *repeats))
            WriteLine(summary.first, summary.second);
    }
}

void RepeatedLogLines::Forget()
{
    CriticalSectionLock guard(lock_);
    seen_.clear();
}

void RepeatedLogLines::Count(Repeats& repeats, char const* level, QString const& text)
{
    // Numbers (uids, counts, sizes) vary within one kind of line.
    QString key = QString(level) + ' ';
    bool inNumber = false;
    // Each run of digits becomes one '#', so "uid 1000 sent 52" and "uid 7 sent 4096" share the
    // key part "uid # sent #".
    for (QChar const c : text)
    {
        if (!c.isDigit() || !inNumber)
            key += c.isDigit() ? QChar('#') : c;
        inNumber = c.isDigit();
    }
    int kind = 0;
    // Stops at the matching kind, at the shared entry with the empty key, or at the end of the
    // list. A real key is never empty, as it starts with the level and a space.
    while (kind < repeats.kinds.size() && repeats.kinds[kind].key != key && !repeats.kinds[kind].key.isEmpty())
        ++kind;
    // With KindsPerSource at 8, the first seven kinds get their own key and the eighth entry gets
    // the empty one, which takes every further kind, so the list never grows past eight.
    if (kind == repeats.kinds.size())
        repeats.kinds.append(Kind{kind < KindsPerSource - 1 ? key : QString(), level, QString(), 0});
    Kind& counted = repeats.kinds[kind];
    // Just the pointer is kept, so level must outlive the count, as a string literal does.
    counted.level = level;
    counted.lastText = text;
    ++counted.counted;
}

QList<QPair<char const*, QString>> RepeatedLogLines::DescribeCounted(QString const& source,
                                                                    Repeats const& repeats) const
{
    QList<QPair<char const*, QString>> lines;
    for (Kind const& kind : repeats.kinds)
    {
        if (intervalMilliseconds_ == 0)
        {
            lines.append({kind.level, QString("%1 (%2 more times)").arg(source).arg(kind.counted)});
            continue;
        }
        lines.append({kind.level, QString("%1 (%2 more %3 of %4 from %5 within %6 s)")
                                      .arg(kind.lastText)
                                      .arg(kind.counted)
                                      .arg(kind.counted == 1 ? "line" : "lines")
                                      .arg(kind.key.isEmpty() ? "other kinds" : "this kind")
                                      .arg(source)
                                      .arg(intervalMilliseconds_ / 1000)});
    }
    return lines;
}

} // namespace Communication
} // namespace Zorv

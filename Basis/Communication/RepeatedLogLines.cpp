#include "Basis/Communication/RepeatedLogLines.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"

#include <QList>
#include <QPair>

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
        writer = writer_;
    }
    if (writer)
        writer(level, text);
    else
        ZORV_LOG(level, text);
}

void RepeatedLogLines::Write(char const* level, QString const& text)
{
    Write(text, level, text);
}

void RepeatedLogLines::Write(QString const& source, char const* level, QString const& text)
{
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
                if (now - repeats->since < intervalMilliseconds_)
                {
                    ++repeats;
                    continue;
                }
                if (repeats->counted > 0)
                    summaries.append({repeats->level, DescribeCounted(repeats.key(), *repeats)});
                repeats = seen_.erase(repeats);
            }
        }
        auto repeats = seen_.find(source);
        if (repeats == seen_.end())
            repeats = seen_.insert(source, Repeats{level, QString(), 0, 0, now});
        full = repeats->written < fullLines_;
        if (full)
        {
            ++repeats->written;
        }
        else
        {
            ++repeats->counted;
            repeats->level = level;
            repeats->lastText = text;
        }
    }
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
        seen.swap(seen_);
    }
    for (auto repeats = seen.cbegin(); repeats != seen.cend(); ++repeats)
    {
        if (repeats->counted > 0)
            WriteLine(repeats->level, DescribeCounted(repeats.key(), *repeats));
    }
}

void RepeatedLogLines::Forget()
{
    CriticalSectionLock guard(lock_);
    seen_.clear();
}

QString RepeatedLogLines::DescribeCounted(QString const& source, Repeats const& repeats) const
{
    if (intervalMilliseconds_ == 0)
        return QString("%1 (%2 more times)").arg(source).arg(repeats.counted);
    return QString("%1 (%2 more lines of %3 within %4 s)")
        .arg(repeats.lastText)
        .arg(repeats.counted)
        .arg(source)
        .arg(intervalMilliseconds_ / 1000);
}

} // namespace Communication
} // namespace Zorv

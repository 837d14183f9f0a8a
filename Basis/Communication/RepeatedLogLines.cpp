#include "Basis/Communication/RepeatedLogLines.h"

#include "Basis/System/Logger.h"

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;

void RepeatedLogLines::Write(char const* level, QString const& text)
{
    {
        CriticalSectionLock guard(lock_);
        auto const seen = seen_.find(text);
        if (seen != seen_.end())
        {
            ++seen->count;
            return;
        }
        seen_.insert(text, Repeats{level, 0});
    }
    ZORV_LOG(level, text);
}

void RepeatedLogLines::Flush()
{
    QMap<QString, Repeats> seen;
    {
        CriticalSectionLock guard(lock_);
        seen.swap(seen_);
    }
    for (auto line = seen.cbegin(); line != seen.cend(); ++line)
    {
        if (line->count > 0)
            ZORV_LOG(line->level, line.key() << " (" << line->count << " more times)");
    }
}

} // namespace Communication
} // namespace Zorv

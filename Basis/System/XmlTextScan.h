#pragma once

#include <QLatin1String>
#include <QString>

namespace Zorv {
namespace System {
namespace XmlTextScan {

// What the scans of XML text return for a construct that has no end.
int const NoEnd = -1;

inline bool MarkAt(QString const& text, int position, QLatin1String mark)
{
    return text.midRef(position, mark.size()) == mark;
}

// The position after the first end mark at or after from.
inline int AfterMark(QString const& text, int from, QLatin1String end)
{
    int const at = text.indexOf(end, from);
    return at < 0 ? NoEnd : at + end.size();
}

// " at line N" for a fault at position, as the readers number their lines.
inline QString AtLineOf(QString const& text, int position)
{
    return " at line " + QString::number(text.leftRef(position).count('\n') + 1);
}

} // namespace XmlTextScan
} // namespace System
} // namespace Zorv

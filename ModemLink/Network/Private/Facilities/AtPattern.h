#pragma once

#include <QRegularExpression>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// Reply patterns are compiled once, ignore case and keep no match state, so
// any number of threads may use one pattern at the same time.
namespace AtPattern {

inline QRegularExpression Make(QString const& text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
}

// An empty pattern stands for "no pattern" and matches nothing.
inline bool Matches(QRegularExpression const& pattern, QString const& line)
{
    return !pattern.pattern().isEmpty() && pattern.match(line).hasMatch();
}

// The line with the pattern's match taken out: the reply's fields.
inline QString Strip(QString const& line, QRegularExpression const& pattern)
{
    return QString(line).remove(pattern);
}

} // namespace AtPattern

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

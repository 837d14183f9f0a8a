#pragma once

#include <QRegularExpression>
#include <QStringList>

namespace Zorv {
namespace Testing {

// The given capture of every match of the pattern in a log text, in order.
inline QStringList CapturedInLog(QString const& log, QString const& pattern, int capture)
{
    QStringList captured;
    QRegularExpressionMatchIterator matches = QRegularExpression(pattern).globalMatch(log);
    while (matches.hasNext())
        captured << matches.next().captured(capture);
    return captured;
}

} // namespace Testing
} // namespace Zorv

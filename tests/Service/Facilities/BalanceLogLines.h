#pragma once

#include <QRegularExpression>
#include <QStringList>

namespace Zorv {
namespace Testing {

// The manager's WARN and ERROR lines in order, as "WARN text" or "ERROR text".
inline QStringList BalanceManagerWarnings(QString const& log)
{
    QStringList lines;
    QRegularExpressionMatchIterator matches =
        QRegularExpression("(WARN|ERROR)[^\\n]*?BalanceManager: ([^\\n]*)").globalMatch(log);
    while (matches.hasNext())
    {
        QRegularExpressionMatch const match = matches.next();
        lines << match.captured(1) + ' ' + match.captured(2);
    }
    return lines;
}

} // namespace Testing
} // namespace Zorv

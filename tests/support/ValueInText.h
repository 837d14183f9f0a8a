#pragma once

#include <QRegularExpression>
#include <QString>

namespace Zorv {
namespace Testing {

// True when the text holds the value as a value of its own: a log line's head
// (thread ids, times, addresses) may hold the same digits inside a longer run.
inline bool HoldsValue(QString const& text, QString const& value)
{
    return text.contains(QRegularExpression("(?<![0-9A-Za-z])" + QRegularExpression::escape(value) + "(?![0-9A-Za-z])"));
}

} // namespace Testing
} // namespace Zorv

#pragma once

#include "Basis/System/EventHandle.h"

#include <QMap>
#include <QString>

namespace Zorv {
namespace Communication {

// Lines a connection could otherwise write once per frame or per queued send:
// the first line of each text is written, later ones are only counted, and
// Flush writes the counts (when the connection ends).
class RepeatedLogLines
{
public:
    RepeatedLogLines() = default;
    RepeatedLogLines(RepeatedLogLines const&) = delete;
    RepeatedLogLines& operator=(RepeatedLogLines const&) = delete;

    // level as the log macros give it ("ERROR", "WARN ", "     ").
    void Write(char const* level, QString const& text);
    // One line for each text that came again, with how often; then starts afresh.
    void Flush();

private:
    struct Repeats
    {
        char const* level;
        int count;
    };

    System::CriticalSection lock_;
    QMap<QString, Repeats> seen_;
};

} // namespace Communication
} // namespace Zorv

#pragma once

#include "Basis/System/StringBuilder.h"
#include "Basis/System/TimeSpan.h"

#include <QString>

namespace Zorv {
namespace Support {

class ReportProperties;

// Writes a diagnostic report's text. The body and its formatting keep no
// state, so the report run may call them on its own thread.
class SummaryGenerator
{
public:
    // The report's common text, from the report time to the maker's line,
    // from a copy of the App properties (ReportProperties::TakeFromApp on the
    // GUI thread) and the os-release file. Never logged: it holds the
    // subscriber's identities. A "MainState" outside 0 to 19 while the agent
    // runs is reported and throws int 0 before anything is written.
    static void AppendCommonReportBody(System::StringBuilder& builder, ReportProperties const& properties);
    // " N.   Label:   value" with the value from the 39th column; number 0
    // leaves the number out.
    static void AppendProperty(System::StringBuilder& builder, int number, QString const& label, QString const& value);
    // "1 234 567"; 999 and below, negatives too, without groups.
    static QString IntToStringWithGroups(long long value);
    // "hh:mm:ss" with unbounded hours, "-" in front of a negative span.
    static QString DurationToString(System::TimeSpan const& span);
};

} // namespace Support
} // namespace Zorv

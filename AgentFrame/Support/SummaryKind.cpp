#include "AgentFrame/Support/SummaryKind.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Support {

QString SUMMARY_KIND_ToString(SUMMARY_KIND kind)
{
    switch (kind)
    {
    case SUMMARY_KIND_Notepad:
        return "SUMMARY_KIND_Notepad";
    case SUMMARY_KIND_DiagnosticReport:
        return "SUMMARY_KIND_DiagnosticReport";
    case SUMMARY_KIND_Internal:
        return "SUMMARY_KIND_Internal";
    }
    UNEXPECTED_SWITCH_VALUE(kind);
}

} // namespace Support
} // namespace Zorv

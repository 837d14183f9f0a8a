#pragma once

#include <QString>

namespace Zorv {
namespace Support {

// The kind of a diagnostic summary; travels as a 32-bit integer.
enum SUMMARY_KIND : int
{
    SUMMARY_KIND_Notepad = 0,
    SUMMARY_KIND_DiagnosticReport = 1,
    SUMMARY_KIND_Internal = 2
};

// "SUMMARY_KIND_Notepad" and so on; any other value reports and throws int 0.
QString SUMMARY_KIND_ToString(SUMMARY_KIND kind);

} // namespace Support
} // namespace Zorv

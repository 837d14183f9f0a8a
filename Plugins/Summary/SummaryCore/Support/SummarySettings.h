#pragma once

#include <QString>

namespace Zorv {
namespace Support {

// The diagnostic report's global settings, with the operator's defaults.
class SummarySettings
{
public:
    // "DiagnosticsUploadUrl": the https endpoint the reports go to.
    static QString GetUploadUrl();
    // "DiagnosticsOperatorSiteUrl": the operator's web site that the summary
    // form's link opens.
    static QString GetOperatorSiteUrl();
    // "DiagnosticsOperatorHost": the host the script pings and traces; by
    // default the operator's web site's.
    static QString GetOperatorHost();
    // "DiagnosticsReferenceHost": the public host the script compares with.
    static QString GetReferenceHost();
    // "DiagnosticsScriptTimeLimitSeconds": the whole script's run.
    static int GetScriptTimeLimitMilliseconds();
};

} // namespace Support
} // namespace Zorv

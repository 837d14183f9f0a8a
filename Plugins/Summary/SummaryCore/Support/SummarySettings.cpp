#include "Plugins/Summary/SummaryCore/Support/SummarySettings.h"

#include "AgentFrame/Localization/OperatorContacts.h"
#include "Basis/System/Settings.h"

#include <QUrl>
#include <algorithm>

namespace Zorv {
namespace Support {

namespace {

// A placeholder under the operator's reserved domain until it gives its own.
char const* const DefaultUploadUrl = "https://diagnostics.velanta.invalid/diag/";
char const* const DefaultReferenceHost = "example.com";
// Twelve checks of at most 10 s each, with room to spare.
uint32_t const DefaultScriptTimeLimitSeconds = 120;
// A longer run is a hung one: the user waits with the form open.
uint32_t const MaxScriptTimeLimitSeconds = 600;

} // namespace

QString SummarySettings::GetUploadUrl()
{
    return System::Settings::GetGlobalString("DiagnosticsUploadUrl", DefaultUploadUrl);
}

QString SummarySettings::GetOperatorSiteUrl()
{
    return System::Settings::GetGlobalString("DiagnosticsOperatorSiteUrl",
                                             Localization::OperatorContacts::OperatorSiteUrl);
}

QString SummarySettings::GetOperatorHost()
{
    return System::Settings::GetGlobalString("DiagnosticsOperatorHost", QUrl(GetOperatorSiteUrl()).host());
}

QString SummarySettings::GetReferenceHost()
{
    return System::Settings::GetGlobalString("DiagnosticsReferenceHost", DefaultReferenceHost);
}

int SummarySettings::GetScriptTimeLimitMilliseconds()
{
    uint32_t const seconds =
        System::Settings::GetGlobalDword("DiagnosticsScriptTimeLimitSeconds", DefaultScriptTimeLimitSeconds);
    return static_cast<int>(std::min(seconds, MaxScriptTimeLimitSeconds)) * 1000;
}

} // namespace Support
} // namespace Zorv

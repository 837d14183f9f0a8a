#pragma once

#include "Widgetry/Localization/LocalizationManagerBase.h"

namespace Zorv {
namespace Localization {

// The summary plug-in's texts: one public property per key, defined with its
// English text, and the key's static Get<Key>Key and Get<Key>Value
// functions, generated from the skin's summary table. The skin derives it
// and keeps the current manager; this library reaches it through the
// forwarders below.
class SummaryLocalizationManager : public LocalizationManagerBase
{
public:
    explicit SummaryLocalizationManager(LANGUAGE language);
    ~SummaryLocalizationManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void ResetInstance(LANGUAGE language);
    static SummaryLocalizationManager* GetInstance();

#include "Plugins/Summary/SummaryFrame/Localization/GenericTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv

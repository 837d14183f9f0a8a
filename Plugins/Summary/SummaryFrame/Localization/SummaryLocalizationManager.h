#pragma once

#include "Widgetry/Localization/LocalizationManagerBase.h"

namespace Zorv {
namespace Localization {

// The summary skin's texts: the skin derives it and keeps the current manager;
// this library reaches it through the forwarders below. Its keys come with
// the summary skin.
class SummaryLocalizationManager : public LocalizationManagerBase
{
public:
    explicit SummaryLocalizationManager(LANGUAGE language);
    ~SummaryLocalizationManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void ResetInstance(LANGUAGE language);
    static SummaryLocalizationManager* GetInstance();
};

} // namespace Localization
} // namespace Zorv

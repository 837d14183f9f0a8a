#pragma once

#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"

namespace Zorv {
namespace Localization {

// The summary texts in Russian: redefinitions generated from the Russian
// summary table; the two titles keep their English texts.
class RussianSummaryLocalizationManager : public SummaryLocalizationManager
{
public:
    RussianSummaryLocalizationManager();
    ~RussianSummaryLocalizationManager() override;

#include "Plugins/Summary/SummarySkin/Localization/RussianTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv

#pragma once

#include "Plugins/Summary/SummarySkin/Localization/VltSummaryLocalizationManager.h"

namespace Zorv {
namespace Localization {

// The skin's manager for Russian: its properties share the Russian
// manager's texts, as it is built after it.
class VltRussianSummaryLocalizationManager : public VltSummaryLocalizationManager
{
public:
    VltRussianSummaryLocalizationManager();
    ~VltRussianSummaryLocalizationManager() override;
};

} // namespace Localization
} // namespace Zorv

/*
 * Fixes the skin's text manager to Russian; the class keeps no state of its own beside its base's.
 */
#include "Plugins/Summary/SummarySkin/Localization/VltRussianSummaryLocalizationManager.h"

namespace Zorv {
namespace Localization {

VltRussianSummaryLocalizationManager::VltRussianSummaryLocalizationManager()
    : VltSummaryLocalizationManager(LANGUAGE_Russian)
{
}

VltRussianSummaryLocalizationManager::~VltRussianSummaryLocalizationManager() = default;

} // namespace Localization
} // namespace Zorv

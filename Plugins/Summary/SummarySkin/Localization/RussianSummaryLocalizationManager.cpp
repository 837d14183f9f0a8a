/*
 * Builds the summary text manager for Russian by handing the fixed language to the base class.
 */
#include "Plugins/Summary/SummarySkin/Localization/RussianSummaryLocalizationManager.h"

namespace Zorv {
namespace Localization {

RussianSummaryLocalizationManager::RussianSummaryLocalizationManager() : SummaryLocalizationManager(LANGUAGE_Russian) {}

RussianSummaryLocalizationManager::~RussianSummaryLocalizationManager() = default;

} // namespace Localization
} // namespace Zorv

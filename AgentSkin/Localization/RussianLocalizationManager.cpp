#include "AgentSkin/Localization/RussianLocalizationManager.h"

namespace Zorv {
namespace Localization {

RussianLocalizationManager::RussianLocalizationManager() : LocalizationManager(LANGUAGE_Russian)
{
}

RussianLocalizationManager::~RussianLocalizationManager() = default;

} // namespace Localization
} // namespace Zorv

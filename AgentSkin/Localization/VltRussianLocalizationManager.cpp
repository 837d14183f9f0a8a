#include "AgentSkin/Localization/VltRussianLocalizationManager.h"

namespace Zorv {
namespace Localization {

VltRussianLocalizationManager::VltRussianLocalizationManager() : VltLocalizationManager(LANGUAGE_Russian)
{
}

VltRussianLocalizationManager::~VltRussianLocalizationManager() = default;

} // namespace Localization
} // namespace Zorv

#include "Plugins/Update/UpdateSkin/Localization/VltRussianUpdateLocalizationManager.h"

namespace Zorv {
namespace Localization {

VltRussianUpdateLocalizationManager::VltRussianUpdateLocalizationManager()
    : VltUpdateLocalizationManager(LANGUAGE_Russian)
{
}

VltRussianUpdateLocalizationManager::~VltRussianUpdateLocalizationManager() = default;

} // namespace Localization
} // namespace Zorv

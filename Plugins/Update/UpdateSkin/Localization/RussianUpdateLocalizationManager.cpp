#include "Plugins/Update/UpdateSkin/Localization/RussianUpdateLocalizationManager.h"

namespace Zorv {
namespace Localization {

RussianUpdateLocalizationManager::RussianUpdateLocalizationManager() : UpdateLocalizationManager(LANGUAGE_Russian) {}

RussianUpdateLocalizationManager::~RussianUpdateLocalizationManager() = default;

} // namespace Localization
} // namespace Zorv

#include "Plugins/Messages/MessagesSkin/Localization/VltRussianMessagesLocalizationManager.h"

namespace Zorv {
namespace Localization {

VltRussianMessagesLocalizationManager::VltRussianMessagesLocalizationManager()
    : VltMessagesLocalizationManager(LANGUAGE_Russian)
{
}

VltRussianMessagesLocalizationManager::~VltRussianMessagesLocalizationManager() = default;

} // namespace Localization
} // namespace Zorv

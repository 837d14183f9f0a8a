#include "Plugins/Messages/MessagesSkin/Localization/RussianMessagesLocalizationManager.h"

namespace Zorv {
namespace Localization {

RussianMessagesLocalizationManager::RussianMessagesLocalizationManager()
    : MessagesLocalizationManager(LANGUAGE_Russian)
{
}

RussianMessagesLocalizationManager::~RussianMessagesLocalizationManager() = default;

} // namespace Localization
} // namespace Zorv

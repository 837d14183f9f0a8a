#pragma once

#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"

namespace Zorv {
namespace Localization {

// The messages plug-in's generic texts in Russian: redefinitions generated
// from the generic Russian messages table.
class RussianMessagesLocalizationManager : public MessagesLocalizationManager
{
public:
    RussianMessagesLocalizationManager();
    ~RussianMessagesLocalizationManager() override;

#include "Plugins/Messages/MessagesSkin/Localization/RussianTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv

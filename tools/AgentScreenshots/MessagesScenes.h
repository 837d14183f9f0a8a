#pragma once

#include "tools/AgentScreenshots/Scenes.h"

namespace Zorv {
namespace Tools {

// The messages tab filled with one message of each look, the USSD form with a
// dialogue, the new-SMS window typed in and an incoming SMS opened, all
// reached through the messages core's events.
QList<Scene> MessagesScenes(Localization::LANGUAGE language);

} // namespace Tools
} // namespace Zorv

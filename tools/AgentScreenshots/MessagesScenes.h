#pragma once

#include "tools/AgentScreenshots/Scenes.h"

namespace Zorv {
namespace Tools {

// The messages tab filled with one message of each look, and the USSD form
// with a dialogue, both reached through the messages core's events.
QList<Scene> MessagesScenes(Localization::LANGUAGE language);

} // namespace Tools
} // namespace Zorv

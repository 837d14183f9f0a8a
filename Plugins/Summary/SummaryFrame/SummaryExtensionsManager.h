#pragma once

#include "AgentFrame/PluginExtensionsManager.h"

namespace Zorv {

DECLARE_PLUGIN_EXTENSIONS_MANAGER(Summary)

} // namespace Zorv

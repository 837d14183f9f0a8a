#pragma once

#include "AgentFrame/PluginExtensionsManager.h"

namespace Zorv {

DECLARE_PLUGIN_EXTENSIONS_MANAGER(Update)

} // namespace Zorv

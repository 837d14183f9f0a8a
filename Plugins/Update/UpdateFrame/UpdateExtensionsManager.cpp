#include "Plugins/Update/UpdateFrame/UpdateExtensionsManager.h"

namespace Zorv {

DEFINE_PLUGIN_EXTENSIONS_MANAGER(Update)

} // namespace Zorv

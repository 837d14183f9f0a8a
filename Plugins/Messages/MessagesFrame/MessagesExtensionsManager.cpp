/*
 * Expands the macro that defines the Messages plugin's extensions manager.
 */
#include "Plugins/Messages/MessagesFrame/MessagesExtensionsManager.h"

namespace Zorv {

DEFINE_PLUGIN_EXTENSIONS_MANAGER(Messages)

} // namespace Zorv

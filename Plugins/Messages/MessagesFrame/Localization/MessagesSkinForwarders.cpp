// The constructors, destructors and forwarding accessors of the messages skin's managers.
#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesResourceManager.h"
#include "Plugins/Messages/MessagesFrame/MessagesExtensionsManager.h"

namespace Zorv {
namespace Localization {

DEFINE_PLUGIN_SKIN_MANAGERS(Messages)

} // namespace Localization
} // namespace Zorv

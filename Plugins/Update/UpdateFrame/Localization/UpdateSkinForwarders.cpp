// The constructors, destructors and forwarding accessors of the update skin's managers.
#include "Plugins/Update/UpdateFrame/UpdateExtensionsManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"

namespace Zorv {
namespace Localization {

DEFINE_PLUGIN_SKIN_MANAGERS(Update)

} // namespace Localization
} // namespace Zorv

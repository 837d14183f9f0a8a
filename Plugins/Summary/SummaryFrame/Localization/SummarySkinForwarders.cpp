// The constructors, destructors and forwarding accessors of the summary skin's managers.
#include "Plugins/Summary/SummaryFrame/SummaryExtensionsManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"

namespace Zorv {
namespace Localization {

DEFINE_PLUGIN_SKIN_MANAGERS(Summary)

} // namespace Localization
} // namespace Zorv

#include "Plugins/Summary/SummaryFrame/SummaryExtensionsManager.h"

namespace Zorv {

DEFINE_PLUGIN_EXTENSIONS_MANAGER(Summary)

} // namespace Zorv

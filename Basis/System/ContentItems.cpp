#include "Basis/System/ContentItems.h"

namespace Zorv {
namespace System {

char const* const ContentItems::NETWORK_CONFIG = "NetworkConfig";
char const* const ContentItems::NETWORK_CONFIG_COMMANDS = "commandConfigs.xml";
char const* const ContentItems::FIX_ASSIST_DATA = "FixAssistData";
char const* const ContentItems::FIX_ASSIST_ACTIONS = "actions.ini";

QStringList ContentItems::RequiredFiles(QString const& id)
{
    if (id == QLatin1String(NETWORK_CONFIG))
        return {NETWORK_CONFIG_COMMANDS};
    if (id == QLatin1String(FIX_ASSIST_DATA))
        return {FIX_ASSIST_ACTIONS};
    return {};
}

} // namespace System
} // namespace Zorv

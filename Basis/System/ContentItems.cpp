#include "Basis/System/ContentItems.h"

namespace Zorv {
namespace System {

char const* const ContentItems::NETWORK_CONFIG = "NetworkConfig";
char const* const ContentItems::NETWORK_CONFIG_COMMANDS = "commandConfigs.xml";
char const* const ContentItems::FIX_ASSIST_DATA = "FixAssistData";
char const* const ContentItems::FIX_ASSIST_ACTIONS = "actions.ini";
char const* const ContentItems::PREFERRED_WIFI_NETWORKS = "PreferredWifiNetworks";
char const* const ContentItems::PREFERRED_WIFI_NETWORKS_LIST = "PreferredWifiNetworks.csv";

QStringList ContentItems::RequiredFiles(QString const& id)
{
    if (id == QLatin1String(NETWORK_CONFIG))
        return {NETWORK_CONFIG_COMMANDS};
    if (id == QLatin1String(FIX_ASSIST_DATA))
        return {FIX_ASSIST_ACTIONS};
    if (id == QLatin1String(PREFERRED_WIFI_NETWORKS))
        return {PREFERRED_WIFI_NETWORKS_LIST};
    return {};
}

} // namespace System
} // namespace Zorv

#include "Service/ServerConfiguration.h"

#include "Service/ServiceSettings.h"

namespace Zorv {

// The build passes the addresses (placeholders unless an operator build names its servers).
QString ServerConfiguration::GetUpdateServerUrl()
{
    return QStringLiteral(VELANTA_UPDATE_SERVER_URL);
}

QString ServerConfiguration::GetStatisticsServerUrl()
{
    return QStringLiteral(VELANTA_STATISTICS_SERVER_URL);
}

bool ServerConfiguration::IsNetworkStatusServerSupported()
{
    return ServiceSettings::IsNetworkStatusServerSupported();
}

QString ServerConfiguration::GetDefaultNetworkStatusServerUrl()
{
    return ServiceSettings::GetDefaultNetworkStatusServerUrl();
}

bool ServerConfiguration::IsThresholdServerSupported()
{
    return ServiceSettings::IsThresholdServerSupported();
}

QString ServerConfiguration::GetThresholdServerUrl()
{
    return ServiceSettings::GetThresholdServerUrl();
}

} // namespace Zorv

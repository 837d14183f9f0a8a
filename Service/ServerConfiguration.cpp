#include "Service/ServerConfiguration.h"

#include "Service/ServiceSettings.h"

namespace Zorv {

namespace {

// A setting overrides the address the build passes.
QString SettingOrBuilt(QString const& setting, QString const& built)
{
    return setting.isEmpty() ? built : setting;
}

} // namespace

// The build passes the addresses (placeholders unless an operator build names its servers).
QString ServerConfiguration::GetUpdateServerUrl()
{
    return SettingOrBuilt(ServiceSettings::GetUpdateServerUrl(), QStringLiteral(VELANTA_UPDATE_SERVER_URL));
}

QString ServerConfiguration::GetStatisticsServerUrl()
{
    return SettingOrBuilt(ServiceSettings::GetStatisticsServerUrl(), QStringLiteral(VELANTA_STATISTICS_SERVER_URL));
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

#include "Service/ServerConfiguration.h"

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

} // namespace Zorv

/*
 * Turns a technology flag and a double into the texts that reports carry.
 */
#include "Service/Statistics/ReportValueFormat.h"

namespace Zorv {
namespace Statistics {

QString GetNetworkTechnologyName(Network::NETWORK_TECHNOLOGY technology)
{
    switch (static_cast<long long>(technology))
    {
    case 0:
        return QString();
    case 1:
        return "WiMAX";
    case 2:
        return "LTE";
    case 4:
        return "2G";
    case 8:
        return "3G";
    case 16:
        return "CDMA2000";
    case 32:
        return "Wi-Fi";
    case 64:
        return "Ethernet";
    // A set of flags such as 3 lands here.
    default:
        UNEXPECTED_SWITCH_VALUE(technology);
    }
}

QString FormatReportDouble(double value)
{
    // Six significant digits turn 1234567.0 into "1.23457e+06" and leave 0.5 as "0.5".
    return QString::number(value, 'g', 6);
}

} // namespace Statistics
} // namespace Zorv

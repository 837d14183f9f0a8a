/*
 * Scales a byte count by steps of 1024 and puts the result into the text format of the chosen
 * unit.
 */
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TrafficText.h"

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

QString FormatTraffic(long long bytes, TrafficUnitFormats const& formats)
{
    long long const kilo = 1024;
    // 1022976 bytes still read as 999 kilobytes; one byte more goes on to megabytes and reads
    // 0.98.
    if (bytes <= 999 * kilo)
        return formats.kilobytes.arg(bytes / kilo);
    QString const* const larger[] = {&formats.megabytes, &formats.gigabytes, &formats.terabytes, &formats.petabytes};
    long long unit = kilo * kilo;
    for (QString const* format : larger)
    {
        if (bytes <= 999 * unit)
            return format->arg(FormatTwoDecimals(static_cast<double>(bytes) / static_cast<double>(unit)));
        unit *= kilo;
    }
    // Exabytes stay outside the loop because 999 times 2^60 would overflow; the largest count
    // reads 8.00.
    return formats.exabytes.arg(FormatTwoDecimals(static_cast<double>(bytes) / static_cast<double>(unit)));
}

QString FormatTwoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

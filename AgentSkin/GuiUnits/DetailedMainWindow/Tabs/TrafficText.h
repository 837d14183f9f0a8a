#pragma once

#include <QString>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// The "%1"-formats of the six traffic units, kilobytes to exabytes.
struct TrafficUnitFormats
{
    QString kilobytes;
    QString megabytes;
    QString gigabytes;
    QString terabytes;
    QString petabytes;
    QString exabytes;
};

// A byte count in the largest unit whose value stays above 999 of the next
// smaller unit: whole kilobytes (truncated, so 0 and negative counts land
// there), larger units with two decimals and a point whatever the locale.
QString FormatTraffic(long long bytes, TrafficUnitFormats const& formats);

// Speeds and large traffic figures: two decimals and a point.
QString FormatTwoDecimals(double value);

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

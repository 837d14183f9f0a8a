#pragma once

#include <QString>

namespace Zorv {
namespace Network {

// The driver's own report on an interface (the ethtool driver-information request).
struct AdapterDriverInfo
{
    QString driverVersion;
    QString firmwareVersion;

    // False when the interface is unknown or its driver gives no report.
    static bool TryRead(QString const& name, AdapterDriverInfo& info);
};

} // namespace Network
} // namespace Zorv

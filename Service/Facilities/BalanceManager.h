#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/DeviceKind.h"
#include "Basis/System/DateTime.h"

#include <QString>

namespace Zorv {
namespace Facilities {

// The balance and USSD command configurations. Placeholder: the operations
// the service calls, without behaviour, until the operator facilities exist.
class BalanceManager
{
public:
    explicit BalanceManager(bool) {}

    void LoadCommandConfigs(QString const&) {}
    void Start() {}
    void Stop() {}
    QString GetCachedBalance() const { return QString(); }
    System::DateTime GetCachedBalanceTime() const { return System::DateTime::MinValue; }
    void ProcessDeviceConnectionModeChange(Network::DEVICE_KIND, Network::DEVICE_CONNECTION_MODE) {}
    void RefreshBalance(bool, int) {}
};

} // namespace Facilities
} // namespace Zorv

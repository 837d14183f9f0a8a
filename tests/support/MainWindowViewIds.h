#pragma once

#include <QStringList>

namespace Zorv {
namespace Testing {

// The ids of each main window's views, in the order the skin adds them.
inline QStringList MainViewIds()
{
    return {"InitView", "HardwareOffView", "DeviceAbsentView", "ServiceStoppedView", "ConnectionFailView",
            "SoftwareOffView", "ConnectedView", "ConnectingView", "ObtainingIpView", "DisconnectingView",
            "ScanningView", "TurningOnView", "TurningOffView", "ReadyToConnectView", "WaitAutoconnectView",
            "NoNetworkView", "ApplicationCorruptedView", "SimAbsentView", "PasswordRequiredView",
            "CardUnlockCodeRequiredView", "PasswordResetRequiredView", "PermissionDeniedView", "SimNotSupportedView"};
}

inline QStringList WifiViewIds()
{
    return {"WifiReadyToConnectView", "WifiNoNetworkView", "WifiConnectedView", "WifiTurningOffView",
            "WifiTurningOnView", "WifiSoftwareOffView", "WifiHardwareOffView"};
}

} // namespace Testing
} // namespace Zorv

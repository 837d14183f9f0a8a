/*
 * Holds a table of expected results: each row pairs a set of input states with the view, group and
 * mode-button outcome they must give. It has no logic of its own. A test applies a row's states
 * after the common starting point and compares the outcome, so every expectation depends on that
 * start.
 */
#pragma once

#include <QVariant>

namespace Zorv {
namespace Testing {

// The view decision that both main windows make, row by row.
struct DecisionRow
{
    int appState;
    int mainState;
    int wifiState;
    // For main state 17 the values 1, 5 and -1 expect CardUnlockCodeRequiredView, while 0, -2 and
    // an invalid QVariant expect SimNotSupportedView. A plain int could not tell "not set" from 0.
    QVariant tries;
    char const* mainView;
    // Rows with Wi-Fi state 0 still expect WifiConnectedView, the view of the starting state.
    char const* wifiView;
    char const* group;
    // True in exactly the rows that expect WifiViews, which are those with app state 3 and a
    // nonzero Wi-Fi state.
    bool modeButtons;
};

// Each row starts from a running modem and Wi-Fi with the user on the Wi-Fi group.
inline DecisionRow const DecisionRows[] = {
    {0, 8, 3, QVariant(), "InitView", "WifiConnectedView", "MainViews", false},
    {1, 8, 3, QVariant(), "ServiceStoppedView", "WifiConnectedView", "MainViews", false},
    {2, 8, 3, QVariant(), "ApplicationCorruptedView", "WifiConnectedView", "MainViews", false},
    {7, 1, 3, QVariant(), "ScanningView", "WifiConnectedView", "MainViews", false},
    {3, 0, 0, QVariant(), "DeviceAbsentView", "WifiConnectedView", "MainViews", false},
    {3, 6, 0, QVariant(), "ObtainingIpView", "WifiConnectedView", "MainViews", false},
    {3, 7, 0, QVariant(), "ObtainingIpView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(1), "CardUnlockCodeRequiredView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(5), "CardUnlockCodeRequiredView", "WifiConnectedView", "MainViews", false},
    // A device that gives no count.
    {3, 17, 0, QVariant(-1), "CardUnlockCodeRequiredView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(0), "SimNotSupportedView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(-2), "SimNotSupportedView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(), "SimNotSupportedView", "WifiConnectedView", "MainViews", false},
    {3, 19, 0, QVariant(), "PermissionDeniedView", "WifiConnectedView", "MainViews", false},
    {3, 13, 0, QVariant(), "HardwareOffView", "WifiConnectedView", "MainViews", false},
    {3, 8, 1, QVariant(), "ConnectedView", "WifiReadyToConnectView", "WifiViews", true},
    {3, 2, 7, QVariant(), "ReadyToConnectView", "WifiHardwareOffView", "WifiViews", true},
    {3, 18, 6, QVariant(3), "WaitAutoconnectView", "WifiSoftwareOffView", "WifiViews", true},
};

} // namespace Testing
} // namespace Zorv

#include "AgentSkin/GuiUnits/MainWindow/MainViewDecision.h"

#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/Assert.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {

namespace {

char const* const MainViews[] = {
    "DeviceAbsentView",  "ScanningView",          "ReadyToConnectView",        "NoNetworkView",
    "ConnectingView",    "ConnectionFailView",    "ObtainingIpView",           "ObtainingIpView",
    "ConnectedView",     "DisconnectingView",     "TurningOffView",            "TurningOnView",
    "SoftwareOffView",   "HardwareOffView",       "SimAbsentView",             "PasswordRequiredView",
    "PasswordResetRequiredView", "CardUnlockCodeRequiredView", "WaitAutoconnectView", "PermissionDeniedView"};
int const CardUnlockCodeRequiredState = 17;

char const* const WifiViews[] = {"WifiReadyToConnectView", "WifiNoNetworkView",   "WifiConnectedView",
                                 "WifiTurningOffView",     "WifiTurningOnView",   "WifiSoftwareOffView",
                                 "WifiHardwareOffView"};

// A device that gives no count still takes the code: only a known count of 0
// or below (or none at all) means the card cannot be unlocked here.
bool CanEnterUnlockCode(ViewStates const& states)
{
    return states.hasCardUnlockTries && (states.cardUnlockTriesRemained >= 1 ||
                                         states.cardUnlockTriesRemained == Network::NetworkStatistics::TRIES_REMAINED_UNDEFINED);
}

} // namespace

ViewStates ReadViewStates()
{
    ViewStates states;
    auto const* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    if (properties == nullptr)
        return states;
    states.appState = properties->GetProperty<int>("AppState");
    states.mainState = properties->GetProperty<int>("MainState");
    states.wifiState = properties->GetProperty<int>("WifiState");
    states.hasCardUnlockTries = properties->HasProperty("CardUnlockTriesRemained");
    states.cardUnlockTriesRemained = properties->GetProperty<int>("CardUnlockTriesRemained");
    return states;
}

QString MainViewOfAppState(int appState)
{
    switch (appState)
    {
    case 0:
        return QStringLiteral("InitView");
    case 1:
        return QStringLiteral("ServiceStoppedView");
    case 2:
        return QStringLiteral("ApplicationCorruptedView");
    default:
        return QString();
    }
}

QString MainViewOfMainState(ViewStates const& states)
{
    int const count = static_cast<int>(sizeof(MainViews) / sizeof(MainViews[0]));
    if (states.mainState < 0 || states.mainState >= count)
        UNEXPECTED_SWITCH_VALUE(states.mainState);
    if (states.mainState == CardUnlockCodeRequiredState && !CanEnterUnlockCode(states))
        return QStringLiteral("SimNotSupportedView");
    return QLatin1String(MainViews[states.mainState]);
}

QString WifiViewOfWifiState(int wifiState)
{
    int const count = static_cast<int>(sizeof(WifiViews) / sizeof(WifiViews[0]));
    if (wifiState < 0 || wifiState > count)
        UNEXPECTED_SWITCH_VALUE(wifiState);
    return wifiState == 0 ? QString() : QLatin1String(WifiViews[wifiState - 1]);
}

} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

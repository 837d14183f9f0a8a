/*
 * Fills a main window's tree with its connection views from one constant table. A row names the
 * parent node, the view's id and a factory, and AttachConnectionViews walks the rows from first to
 * last, makes a unit with the row's factory and adds it to the named node. Two small templates
 * give units with different constructors the same factory signature, so the loop needs no special
 * cases. The order of the rows is therefore the order in which the children are added.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewTable.h"

#include "AgentSkin/GuiUnits/MainWindow/Views/ConnectionTroubleViewUnits.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/InformationViewUnits.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ProgressViewUnits.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/SimCodeEntryViewUnit.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/VltConnectedViewUnit.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/VltPasswordResetRequiredViewUnit.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/VltReadyToConnectViewUnit.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/VltWaitAutoconnectViewUnit.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/WifiLinkViewUnits.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

namespace {

using Factory = ViewUnit* (*)(QString const& id, bool detailedWindow);

// Fits a unit whose constructor takes just the id to the Factory type. The window flag is dropped
// here, so such a unit is built alike for both kinds of window.
template <typename Unit>
ViewUnit* Make(QString const& id, bool)
{
    return new Unit(id);
}

// For units that must know which window they serve, as the password and card unlock views do. A
// row that picks Make for such a class loses the flag or fails to compile, depending on its
// constructors.
template <typename Unit>
ViewUnit* MakeForWindow(QString const& id, bool detailedWindow)
{
    return new Unit(id, detailedWindow);
}

// Holds only literals and function pointers, so the table owns nothing and builds no QString
// before it is used.
struct ViewRow
{
    char const* group;
    char const* id;
    Factory factory;
};

// The windows' order of the views.
ViewRow const ViewRows[] = {
    {"MainViews", "InitView", &Make<VltInitViewUnit>},
    {"MainViews", "HardwareOffView", &Make<VltHardwareOffViewUnit>},
    {"MainViews", "DeviceAbsentView", &Make<VltDeviceAbsentViewUnit>},
    {"MainViews", "ServiceStoppedView", &Make<VltServiceStoppedViewUnit>},
    {"MainViews", "ConnectionFailView", &Make<VltConnectionFailViewUnit>},
    {"MainViews", "SoftwareOffView", &Make<VltSoftwareOffViewUnit>},
    {"MainViews", "ConnectedView", &Make<VltConnectedViewUnit>},
    {"MainViews", "ConnectingView", &Make<VltConnectingViewUnit>},
    {"MainViews", "ObtainingIpView", &Make<VltObtainingIpViewUnit>},
    {"MainViews", "DisconnectingView", &Make<VltDisconnectingViewUnit>},
    {"MainViews", "ScanningView", &Make<VltScanningViewUnit>},
    {"MainViews", "TurningOnView", &Make<VltTurningOnViewUnit>},
    {"MainViews", "TurningOffView", &Make<VltTurningOffViewUnit>},
    {"MainViews", "ReadyToConnectView", &Make<VltReadyToConnectViewUnit>},
    {"MainViews", "WaitAutoconnectView", &Make<VltWaitAutoconnectViewUnit>},
    {"MainViews", "NoNetworkView", &Make<VltNoNetworkViewUnit>},
    {"MainViews", "ApplicationCorruptedView", &Make<VltApplicationCorruptedViewUnit>},
    {"MainViews", "SimAbsentView", &Make<VltSimAbsentViewUnit>},
    {"MainViews", "PasswordRequiredView", &MakeForWindow<VltPasswordRequiredViewUnit>},
    {"MainViews", "CardUnlockCodeRequiredView", &MakeForWindow<VltCardUnlockCodeRequiredViewUnit>},
    {"MainViews", "PasswordResetRequiredView", &Make<VltPasswordResetRequiredViewUnit>},
    {"MainViews", "PermissionDeniedView", &Make<VltPermissionDeniedViewUnit>},
    {"MainViews", "SimNotSupportedView", &Make<VltSimNotSupportedViewUnit>},
    {"WifiViews", "WifiReadyToConnectView", &Make<VltWifiReadyToConnectViewUnit>},
    {"WifiViews", "WifiNoNetworkView", &Make<VltWifiNoNetworkViewUnit>},
    {"WifiViews", "WifiConnectedView", &Make<VltWifiConnectedViewUnit>},
    {"WifiViews", "WifiTurningOffView", &Make<VltWifiTurningOffViewUnit>},
    {"WifiViews", "WifiTurningOnView", &Make<VltWifiTurningOnViewUnit>},
    {"WifiViews", "WifiSoftwareOffView", &Make<VltWifiSoftwareOffViewUnit>},
    {"WifiViews", "WifiHardwareOffView", &Make<VltWifiHardwareOffViewUnit>},
};

} // namespace

// Each call makes new units, so two windows never share one. Nothing here looks for views already
// attached: call it once for each window path.
void AttachConnectionViews(QString const& windowPath, bool detailedWindow)
{
    GuiUnitsTreeNode& window = GuiUnitsTree::Root()[windowPath];
    // For example, the row "WifiViews", "WifiConnectedView" makes a VltWifiConnectedViewUnit with
    // that id and adds it below the window's "WifiViews" node.
    for (ViewRow const& row : ViewRows)
        window[QLatin1String(row.group)].AddChildUnit(row.factory(QLatin1String(row.id), detailedWindow));
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

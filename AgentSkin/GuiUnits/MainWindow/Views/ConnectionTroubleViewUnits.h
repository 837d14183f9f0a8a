#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/ConnectionTroubleViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewDressing.h"
#include "Basis/Network/LinkEnums.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// No network was found; Refresh, where the device can search on request,
// asks for a new search.
class VltNoNetworkViewUnit : public TypedViewUnit<GUI::DetailedMainWindow::Views::VltDetailedNoNetworkView>
{
public:
    using TypedViewUnit::TypedViewUnit;

    void Init() override;
    void updateLocalization() override;
    void ManualScanSupported_Changed(QString const& propertyName, bool supported);
    void RefreshButton_Clicked();

protected:
    void InitWidget() override;
};

// The last attempt to connect failed; the picture follows the signal.
class VltConnectionFailViewUnit
    : public TypedViewUnit<GUI::DetailedMainWindow::Views::VltDetailedConnectionFailView>
{
public:
    using TypedViewUnit::TypedViewUnit;

    void Init() override;
    void updateLocalization() override;
    void SignalLevel_Changed(QString const& propertyName, Network::SIGNAL_LEVEL level);

protected:
    void InitWidget() override;
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

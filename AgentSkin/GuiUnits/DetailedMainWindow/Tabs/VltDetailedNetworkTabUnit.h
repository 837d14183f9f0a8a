#pragma once

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {
class VltDetailedNetworkTab;
} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI

namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// The Network sub-tab: the figures of the main and the Wi-Fi link side by
// side, recomputed in full on every change of a watched property.
class VltDetailedNetworkTabUnit : public DetailedTabUnit
{
public:
    explicit VltDetailedNetworkTabUnit(QString const& id);

    void Init() override;
    void updateLocalization() override;

    void States_Changed();
    void Statistics_Changed();
    void UpdateStatistics();

    // With the generic traffic texts of the current language.
    static QString FormatTraffic(long long bytes);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    GUI::DetailedMainWindow::Tabs::VltDetailedNetworkTab* Tab();
    void UpdateMainStatistics();
    void UpdateWifiStatistics();
    void UpdateEmptyStatistics();
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

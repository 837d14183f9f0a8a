#pragma once

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"

#include <QPointer>

namespace Zorv {
namespace GUI {
class Button;
namespace DetailedMainWindow {
namespace Tabs {
class VltDetailedOptionsTab;
} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI

namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// The tab that holds the Network and Statistics sub-tabs, one shown at a time
// under its two header buttons; the current sub-tab's button is disabled.
class VltDetailedOptionsTabUnit : public DetailedTabUnit
{
public:
    explicit VltDetailedOptionsTabUnit(QString const& id);
    ~VltDetailedOptionsTabUnit() override;

    void Init() override;
    void updateLocalization() override;

    void App_Initialized();
    void NetworkTabButton_Clicked();
    void StatisticsTabButton_Clicked();
    // "NetworkTab" or "StatisticsTab"; ignored until the widget exists.
    void SwitchToTab(QString const& tabId);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    GUI::DetailedMainWindow::Tabs::VltDetailedOptionsTab* Tab();
    void UpdateTabButtons(QWidget* current);
    void SetCurrentTab(QString const& tabId);

    QPointer<QWidget> currentTab_;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

#pragma once

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {
class VltDetailedAboutTab;
} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI

namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// The product and device facts of the detailed window. The values show only
// while the agent runs; the update and summary plug-ins decide its buttons.
class VltDetailedAboutTabUnit : public DetailedTabUnit
{
public:
    explicit VltDetailedAboutTabUnit(QString const& id);

    void Init() override;
    void updateLocalization() override;

    void App_Initialized();
    void AppState_Changed();
    void DriverVersion_Changed(QString const& name, QString const& value);
    void ModelName_Changed(QString const& name, QString const& value);
    void FirmwareVersion_Changed(QString const& name, QString const& value);
    void PhoneNumber_Changed(QString const& name, QString const& value);
    void DeviceId_Changed();
    // Kept while the widget does not exist and applied to a new one.
    void ShowUpdateButton(bool visible);
    void ShowSummaryButton(bool visible);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    // Null while the widget does not exist.
    GUI::DetailedMainWindow::Tabs::VltDetailedAboutTab* Tab();

    bool showUpdateButton_;
    bool showSummaryButton_;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

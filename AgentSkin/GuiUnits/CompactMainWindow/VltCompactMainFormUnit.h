#pragma once

#include "AgentSkin/GuiUnits/MainWindow/MainFormUnit.h"

namespace Zorv {
namespace GUI {
namespace CompactMainWindow {
class VltCompactMainForm;
}
} // namespace GUI

namespace GuiUnits {
namespace CompactMainWindow {

// "App.CompactForm": the smaller main window. It shows the current view of one
// view group, switches between the modem and the Wi-Fi group and hands over
// to the detailed window.
class VltCompactMainFormUnit : public MainWindow::MainFormUnit
{
public:
    explicit VltCompactMainFormUnit(QString const& id);

    void Init() override;
    void Show() override;
    void updateLocalization() override;

    void SwitchToViewGroup(QString const& group) override;
    void SwitchToDetailedMainForm();

    void DetailedModeButton_Clicked();
    void SettingsButton_Clicked();
    void TamvoButton_Clicked();

    // Top right of the available area of the first screen that has panels.
    static void adjustFormDefaultPosition(QWidget* form);

protected:
    QWidget* CreateWidget() override;
    void DressWindow() override;
    void ConnectWindowButtons() override;
    void MoveToDefaultPosition() override;
    MainWindow::MainWindowWidgets Widgets() override;

private:
    GUI::CompactMainWindow::VltCompactMainForm* Form();
};

} // namespace CompactMainWindow
} // namespace GuiUnits
} // namespace Zorv

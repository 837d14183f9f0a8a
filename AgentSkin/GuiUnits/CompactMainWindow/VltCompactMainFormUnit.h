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
    void Close() override;
    void updateLocalization() override;

    void SwitchToViewGroup(QString const& group) override;
    void Show3gWifiModesButtons(bool show) override;
    void SwitchToDetailedMainForm();
    // Sets the window title and both title labels.
    void SetWindowTitile(QString const& title);

    void App_LockRaised(bool locked);
    void App_HideAllFormsRaised();
    void App_Initialized();

    void MinimizeButton_Clicked();
    void DetailedModeButton_Clicked();
    void CloseButton_Clicked();
    void SettingsButton_Clicked();
    void TamvoButton_Clicked();
    void Switch2g3gButton_Clicked();
    void SwitchWifiButton_Clicked();
    void UrlLabel_LinkActivated(QString const& link);

    // Top right of the available area of the first screen that has panels.
    static void adjustFormDefaultPosition(QWidget* form);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    QWidget* ViewPlaceholder(QString const& group) override;

private:
    GUI::CompactMainWindow::VltCompactMainForm* Form();
    void DressButtons(GUI::CompactMainWindow::VltCompactMainForm* form);
    void ConnectButtons(GUI::CompactMainWindow::VltCompactMainForm* form);
};

} // namespace CompactMainWindow
} // namespace GuiUnits
} // namespace Zorv

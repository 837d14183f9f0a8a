#pragma once

#include "Widgetry/GuiUnits/GuiFormUnit.h"

namespace Zorv {
namespace GUI {
class AgentForm;
class Button;
class Label;
class SmartButton;
} // namespace GUI

namespace GuiUnits {
namespace MainWindow {

// The widgets both main windows have under the same names.
struct MainWindowWidgets
{
    GUI::AgentForm* form;
    QWidget* viewPlaceholder;
    QWidget* wifiViewPlaceholder;
    GUI::Button* switch2g3gButton;
    GUI::Button* switchWifiButton;
    QWidget* fillerHoriz;
    GUI::Label* urlLabel;
    GUI::Label* titleLabel;
    GUI::Label* titleLabelBg;
    GUI::SmartButton* minimizeButton;
    GUI::SmartButton* closeButton;
};

template <typename Form>
MainWindowWidgets WidgetsOf(Form* form)
{
    auto& ui = form->ui;
    return {form,         ui.ViewPlaceholder, ui.WifiViewPlaceholder, ui.Switch2g3gButton, ui.SwitchWifiButton,
            ui.filler_horiz, ui.UrlLabel,     ui.TitleLabel,          ui.TitleLabelBg,     ui.MinimizeButton,
            ui.CloseButton};
}

// What both main windows share: the view decision over the App states, the
// switch of a group's current view with the views' hooks around it, the
// view groups and their mode buttons, which both windows keep alike, and the
// hand-over between the two windows.
class MainFormUnit : public GuiFormUnit
{
public:
    MainFormUnit(QString const& id, QString const& otherWindowPath);

    // Does nothing until the window's form exists.
    void States_Changed();
    void SetCurrentView(QString const& group, QString const& view);

    virtual void SwitchToViewGroup(QString const& group);
    void Show3gWifiModesButtons(bool show);
    // Quits the application; the close button only hides the window.
    void Close() override;
    // Sets the window title and both title labels.
    void SetWindowTitle(QString const& title);

    void App_LockRaised(bool locked);
    void App_HideAllFormsRaised();
    void App_Initialized();

    void MinimizeButton_Clicked();
    void CloseButton_Clicked();
    void Switch2g3gButton_Clicked();
    void SwitchWifiButton_Clicked();
    void UrlLabel_LinkActivated(QString const& link);

protected:
    // The App events, the states and the "SwitchToViewGroup" action.
    void AddWindowVocabulary();
    // Makes the other window the main form, shows it and hides this one.
    void HandOverToOtherWindow(bool detailedIsMain);
    // The shared start of a new form; the hooks add what each window has of its own.
    void InitWidget() override;
    virtual void DressWindow() = 0;
    virtual void ConnectWindowButtons() = 0;
    virtual void MoveToDefaultPosition() = 0;
    virtual MainWindowWidgets Widgets() = 0;
    // The window's own properties unit, or null.
    GuiPropertiesUnit* WindowProperties();
    // A live button takes clicks; a dead one shows its disabled look and lets clicks through.
    static void SetButtonLive(QWidget* button, bool live);

private:
    QWidget* ViewPlaceholder(QString const& group);

    QString otherWindowPath_;
};

} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

#pragma once

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"
#include "Basis/Network/LinkEnums.h"

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {
class VltDetailedSettingsTab;
} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI

namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// Connection profile, connection mode, automatic connection, the Wi-Fi
// preference, network selection and the PIN buttons. It keeps no state: every
// control is rebuilt from "App.Properties", and only the user's own picks and
// clicks leave as actions.
class VltDetailedSettingsTabUnit : public DetailedTabUnit
{
public:
    explicit VltDetailedSettingsTabUnit(QString const& id);

    void Init() override;
    void updateLocalization() override;

    void App_Initialized();
    void States_Changed();
    void SupportedNetworkTechnologies_Changed();
    void ReadyToConnectSupported_Changed(QString const& name, bool value);
    void AutoConnectEnabled_Changed(QString const& name, bool value);
    void PreferWifiEnabled_Changed(QString const& name, bool value);
    void NetworkProfiles_Changed();
    void PasswordProtectionMode_Changed(QString const& name, Network::PASSWORD_PROTECTION_MODE mode);
    void IsAutoNetworkSelection_Changed();

    void LanguageComboBox_CurrentIndexChanged(int index);
    void ConnectionModeComboBox_CurrentIndexChanged(int index);
    void AutoConnectCheckBox_StateChanged(int state);
    void PreferWifiCheckBox_StateChanged(int state);
    void EditButton_Clicked();
    void DeleteButton_Clicked();
    void ProfileComboBox_CurrentIndexChanged(int index);
    void ProfileComboBox_Activated(int index);
    void EnableDisablePasswordButton_Clicked();
    void ChangePasswordButton_Clicked();
    void NetworkSelectionModeEditButton_Clicked();
    void NetworkSelectionModeComboBox_CurrentIndexChanged(int index);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    // Null while the widget does not exist.
    GUI::DetailedMainWindow::Tabs::VltDetailedSettingsTab* Tab();

    void UpdateDesciption();
    void UpdateNetworkSelectionControls(bool isAuto);
    // The selected profile's position in "NetworkProfiles"; -1 for none or "Create profile...".
    int GetCurrentProfileIndex();
    // Opens the profile form on the profile at the position, or on a new one when negative.
    void ChangeProfile(int profileIndex);
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

// The status menu: its items, their conditions and what choosing one does.
#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "AgentSkin/GuiUnits/TrayAppState.h"
#include "AgentSkin/GuiUnits/VltGuiTrayIconUnit.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiMenuItemUnit.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace Zorv {
namespace GuiUnits {

namespace {

using Localization::LocalizationManager;
using Condition = GuiMenuItemUnit::Condition;

void CountClick(void (Statistics::AgentStatisticsManager::*counter)())
{
    Statistics::AgentStatisticsManager* statistics = Statistics::AgentStatisticsManager::GetInstance();
    if (statistics != nullptr && statistics->IsEnabled())
        (statistics->*counter)();
}

bool IsRunning()
{
    return TrayAppProperty<int>("AppState") == Network::APP_STATE_Running;
}

int MainState()
{
    return TrayAppProperty<int>("MainState");
}

int WifiState()
{
    return TrayAppProperty<int>("WifiState");
}

} // namespace

void VltGuiTrayIconUnit::CreateMenu()
{
    GuiUnitsTreeNode& node = *GetNode();
    node.AddChildUnit(GuiMenuItemUnit::CreateSubMenu(
        "Menu", Condition(this, &VltGuiTrayIconUnit::IsMenuVisible_Condition), Condition(), Condition()));
    GuiUnitsTree::Root()[GetPathForLog() + ".Menu.Events.ItemChanged"].AddChildUnit(
        new GuiActionUnit(this, System::Delegate<void()>(this, &VltGuiTrayIconUnit::Menu_ItemChanged)));

    Condition const visible(this, &VltGuiTrayIconUnit::IsMenuVisible_Condition);
    auto item = [](QString const& name, Condition const& visible, Condition const& checked) {
        return GuiMenuItemUnit::CreateSimpleItem(name, visible, Condition(), checked, GuiMenuItemUnit::Weight(),
                                                 GuiMenuItemUnit::CustomProperties());
    };
    auto separator = [](QString const& name) {
        return GuiMenuItemUnit::CreateSeparator(name, Condition(), Condition(), Condition());
    };
    using Handler = System::Delegate<void()>;
    AddMenuItem("Open", item("Open", visible, Condition()), LocalizationManager::GetMainMenu_OpenTextKey(),
                "Velanta Internet", Handler(this, &VltGuiTrayIconUnit::Menu_OpenRaised));
    AddMenuItem("SelfCare", item("SelfCare", visible, Condition()), LocalizationManager::GetMainMenu_SelfCareTextKey(),
                QString(), Handler(this, &VltGuiTrayIconUnit::Menu_SelfCareRaised));
    GuiUnitBase* separator1 = separator("Separator1");
    separator1->SetOrder("SelfCare", QString());
    AddMenuItem("Separator1", separator1, QString(), QString(), Handler());
    AddMenuItem("Connect", item("Connect", Condition(this, &VltGuiTrayIconUnit::IsConnectItemVisible_Condition), Condition()),
                QString(), QString(), Handler(this, &VltGuiTrayIconUnit::Menu_ConnectRaised));
    AddMenuItem("Disconnect",
                item("Disconnect", Condition(this, &VltGuiTrayIconUnit::IsDisconnectItemVisible_Condition), Condition()),
                QString(), QString(), Handler(this, &VltGuiTrayIconUnit::Menu_DisconnectRaised));
    AddMenuItem("Separator2", separator("Separator2"), QString(), QString(), Handler());
    Condition const wifiVisible(this, &VltGuiTrayIconUnit::IsTwoStateWifiDeviceItemVisible_Condition);
    AddMenuItem("TwoStateTurnOnWifiDevice",
                item("TwoStateTurnOnWifiDevice", wifiVisible,
                     Condition(this, &VltGuiTrayIconUnit::IsTwoStateTurnOnWifiDeviceItemChecked_Condition)),
                LocalizationManager::GetMainMenu_TwoState_TurnOnWifiDeviceTextKey(), QString(),
                Handler(this, &VltGuiTrayIconUnit::Menu_TurnOnWifiDeviceRaised));
    AddMenuItem("TwoStateTurnOffWifiDevice",
                item("TwoStateTurnOffWifiDevice", wifiVisible,
                     Condition(this, &VltGuiTrayIconUnit::IsTwoStateTurnOffWifiDeviceItemChecked_Condition)),
                LocalizationManager::GetMainMenu_TwoState_TurnOffWifiDeviceTextKey(), QString(),
                Handler(this, &VltGuiTrayIconUnit::Menu_TurnOffWifiDeviceRaised));
    Condition const threeStateVisible(this, &VltGuiTrayIconUnit::IsThreeStateItemVisible_Condition);
    AddMenuItem("ThreeStateTurnOnMainDevice",
                item("ThreeStateTurnOnMainDevice", threeStateVisible,
                     Condition(this, &VltGuiTrayIconUnit::IsThreeStateTurnOnMainDeviceItemChecked_Condition)),
                QString(), QString(), Handler(this, &VltGuiTrayIconUnit::Menu_TurnOnMainDeviceRaised));
    AddMenuItem("ThreeStateTurnOnWifiDevice",
                item("ThreeStateTurnOnWifiDevice", threeStateVisible,
                     Condition(this, &VltGuiTrayIconUnit::IsThreeStateTurnOnWifiDeviceItemChecked_Condition)),
                LocalizationManager::GetMainMenu_ThreeState_TurnOnWifiDeviceTextKey(), QString(),
                Handler(this, &VltGuiTrayIconUnit::Menu_TurnOnWifiDeviceRaised));
    AddMenuItem("ThreeStateTurnOffAllDevices",
                item("ThreeStateTurnOffAllDevices", threeStateVisible,
                     Condition(this, &VltGuiTrayIconUnit::IsThreeStateTurnOffAllDevicesItemChecked_Condition)),
                LocalizationManager::GetMainMenu_ThreeState_TurnOffAllDevicesTextKey(), QString(),
                Handler(this, &VltGuiTrayIconUnit::Menu_TurnOffAllDevicesRaised));
    AddMenuItem("Separator3", separator("Separator3"), QString(), QString(), Handler());
    AddMenuItem("Exit", item("Exit", visible, Condition()), LocalizationManager::GetMainMenu_ExitTextKey(), QString(),
                Handler(this, &VltGuiTrayIconUnit::Menu_ExitRaised));
}

void VltGuiTrayIconUnit::AddMenuItem(QString const& name, GuiUnitBase* item, QString const& textKey,
                                     QString const& argument, System::Delegate<void()> const& triggered)
{
    GuiUnitsTreeNode& items = (*GetNode())["Menu.Items"];
    items.AddChildUnit(item);
    if (triggered.IsEmpty())
        return;
    auto* text = new GuiLocalizationUnit("Text", textKey);
    if (!argument.isEmpty())
        text->SetId(textKey, argument);
    items[name].AddChildUnit(text);
    items[name + ".Events.Triggered"].AddChildUnit(new GuiActionUnit(this, triggered));
}

bool VltGuiTrayIconUnit::IsMenuVisible_Condition()
{
    return !TrayAppProperty<bool>("IsAppLocked");
}

bool VltGuiTrayIconUnit::IsConnectItemVisible_Condition()
{
    return IsRunning() && IsMenuVisible_Condition() &&
           (MainState() == Network::STATE_ReadyToConnect || MainState() == Network::STATE_WaitAutoconnect);
}

bool VltGuiTrayIconUnit::IsDisconnectItemVisible_Condition()
{
    return IsRunning() && IsMenuVisible_Condition() && MainState() == Network::STATE_Connected;
}

bool VltGuiTrayIconUnit::IsTwoStateWifiDeviceItemVisible_Condition()
{
    return IsRunning() && IsMenuVisible_Condition() && TrayAppProperty<bool>("IsWifiTurnOffSupported") &&
           WifiState() != Network::WIFI_STATE_DeviceAbsent && WifiState() != Network::WIFI_STATE_HardwareOff;
}

bool VltGuiTrayIconUnit::IsTwoStateTurnOnWifiDeviceItemChecked_Condition()
{
    return WifiState() != Network::WIFI_STATE_SoftwareOff;
}

bool VltGuiTrayIconUnit::IsTwoStateTurnOffWifiDeviceItemChecked_Condition()
{
    return WifiState() == Network::WIFI_STATE_SoftwareOff;
}

bool VltGuiTrayIconUnit::IsThreeStateItemVisible_Condition()
{
    return false;
}

bool VltGuiTrayIconUnit::IsThreeStateTurnOnMainDeviceItemChecked_Condition()
{
    return MainState() != Network::STATE_SoftwareOff && WifiState() == Network::WIFI_STATE_SoftwareOff;
}

bool VltGuiTrayIconUnit::IsThreeStateTurnOnWifiDeviceItemChecked_Condition()
{
    return WifiState() != Network::WIFI_STATE_SoftwareOff && MainState() == Network::STATE_SoftwareOff;
}

bool VltGuiTrayIconUnit::IsThreeStateTurnOffAllDevicesItemChecked_Condition()
{
    return WifiState() == Network::WIFI_STATE_SoftwareOff && MainState() == Network::STATE_SoftwareOff;
}

void VltGuiTrayIconUnit::Menu_OpenRaised()
{
    Executable::Execute("App.Actions.ShowDefaultForm");
    CountClick(&Statistics::AgentStatisticsManager::ProcessMenuItemClick_MainMenu_Open);
}

void VltGuiTrayIconUnit::Menu_SelfCareRaised()
{
    Executable::Execute("App.Actions.OpenUrl", Localization::ResourceManager::GetInstance()->SelfCareUrlValue());
    CountClick(&Statistics::AgentStatisticsManager::ProcessMenuItemClick_MainMenu_SelfCare);
}

void VltGuiTrayIconUnit::Menu_ConnectRaised()
{
    Executable::Execute("App.Actions.Connect");
}

void VltGuiTrayIconUnit::Menu_DisconnectRaised()
{
    Executable::Execute("App.Actions.StartDisconnecting");
}

void VltGuiTrayIconUnit::Menu_TurnOnWifiDeviceRaised()
{
    if (IsRunning() && WifiState() == Network::WIFI_STATE_SoftwareOff)
        Executable::Execute("App.Actions.TurnOnWifiDevice");
    CountClick(&Statistics::AgentStatisticsManager::ProcessMenuItemClick_MainMenu_WifiOn);
}

void VltGuiTrayIconUnit::Menu_TurnOffWifiDeviceRaised()
{
    if (IsRunning() && WifiState() != Network::WIFI_STATE_SoftwareOff)
        Executable::Execute("App.Actions.TurnOffWifiDevice");
}

void VltGuiTrayIconUnit::Menu_TurnOnMainDeviceRaised()
{
    if (IsRunning() && MainState() == Network::STATE_SoftwareOff)
        Executable::Execute("App.Actions.TurnOnMainDevice");
    CountClick(&Statistics::AgentStatisticsManager::ProcessMenuItemClick_MainMenu_WimaxOn);
}

void VltGuiTrayIconUnit::Menu_TurnOffAllDevicesRaised()
{
    if (IsRunning())
    {
        if (WifiState() != Network::WIFI_STATE_SoftwareOff)
            Executable::Execute("App.Actions.TurnOffWifiDevice");
        if (MainState() != Network::STATE_SoftwareOff)
            Executable::Execute("App.Actions.TurnOffMainDevice");
    }
    CountClick(&Statistics::AgentStatisticsManager::ProcessMenuItemClick_MainMenu_WifiWimaxOff);
}

void VltGuiTrayIconUnit::Menu_ExitRaised()
{
    CountClick(&Statistics::AgentStatisticsManager::ProcessMenuItemClick_MainMenu_Exit);
    if (!IsConnectionAvailable(TrayAppProperty<int>("AppState"), MainState()))
    {
        Quit();
        return;
    }
    if (!AskToDisconnect())
    {
        Quit();
        return;
    }
    Executable::Execute("App.Actions.StartDisconnecting");
    isExitPending_ = true;
    // The chosen exit happens even when the disconnection never starts.
    pendingExitLimit_.start(pendingExitTimeLimit_);
}

bool VltGuiTrayIconUnit::AskToDisconnect()
{
    LocalizationManager* texts = LocalizationManager::GetInstance();
    QMessageBox box(QMessageBox::Question, "Velanta Internet",
                    Localization::VltLocalizationManager::GetInstance()->DisconnectConfirmation_Text.GetData()->value,
                    QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(texts->MessageBox_YesButtonText.GetData()->value);
    box.button(QMessageBox::No)->setText(texts->MessageBox_NoButtonText.GetData()->value);
    return box.exec() == QMessageBox::Yes;
}

void VltGuiTrayIconUnit::Menu_ItemChanged()
{
    auto* menu = dynamic_cast<Menuable*>((*GetNode())["Menu"].GetUnit());
    if (menu == nullptr)
        return;
    menu->UpdateState();
    if (QMenu* widget = menu->GetMenu())
        widget->updateGeometry();
}

} // namespace GuiUnits
} // namespace Zorv

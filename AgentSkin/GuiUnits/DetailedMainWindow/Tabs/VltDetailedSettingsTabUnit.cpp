#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedSettingsTabUnit.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/ComboBoxLook.h"
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedSettingsTab.h"
#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/System/Logger.h"
#include "Basis/System/VariantConverter.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

using GUI::DetailedMainWindow::Tabs::VltDetailedSettingsTab;
using Network::NetworkProfile;
using System::Delegate;

namespace {

using Profiles = QVector<NetworkProfile>;

Localization::VltLocalizationManager* SkinTexts()
{
    return Localization::VltLocalizationManager::GetInstance();
}

Profiles NetworkProfiles()
{
    return AppProperty<Profiles>("NetworkProfiles");
}

bool IsRunning()
{
    int const mainState = AppProperty<int>("MainState");
    return AppProperty<int>("AppState") == 3 && mainState != 0 && mainState != 19;
}

bool PinButtonsAllowed()
{
    static int const blockingStates[] = {0, 13, 14, 15, 16, 17, 19};
    int const mainState = AppProperty<int>("MainState");
    return AppProperty<int>("AppState") == 3 &&
           std::find(std::begin(blockingStates), std::end(blockingStates), mainState) == std::end(blockingStates);
}

// A position of the list that the selection names; outside it the caller does nothing.
bool IsListed(Profiles const& profiles, int position)
{
    if (position < profiles.size())
        return true;
    LOG_WARN("SettingsTab: profile position " << position << " outside " << profiles.size() << " profiles");
    return false;
}

void SetChecked(QCheckBox* box, bool checked)
{
    QSignalBlocker const blocker(box);
    box->setChecked(checked);
}

} // namespace

VltDetailedSettingsTabUnit::VltDetailedSettingsTabUnit(QString const& id) : DetailedTabUnit(id) {}

void VltDetailedSettingsTabUnit::Init()
{
    using Unit = VltDetailedSettingsTabUnit;
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    root["App.Events.Initialized"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &Unit::App_Initialized)));
    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    auto const onChange = [this, &changes](char const* property, Delegate<void()> const& handler) {
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, property, handler));
    };
    Delegate<void()> const techs(this, &Unit::SupportedNetworkTechnologies_Changed);
    Delegate<void()> const states(this, &Unit::States_Changed);
    Delegate<void()> const profiles(this, &Unit::NetworkProfiles_Changed);
    onChange("SupportedNetworkTechnologies", techs);
    for (char const* property : {"AppState", "MainState", "WifiState", "ConnectionMode"})
        onChange(property, states);
    changes.AddChildUnit(new GuiPropertyChangeUnit(this, "IsReadyToConnectSupported",
                                                   Delegate<void(QString const&, bool)>(this, &Unit::ReadyToConnectSupported_Changed)));
    changes.AddChildUnit(new GuiPropertyChangeUnit(this, "IsAutoConnectEnabled",
                                                   Delegate<void(QString const&, bool)>(this, &Unit::AutoConnectEnabled_Changed)));
    changes.AddChildUnit(new GuiPropertyChangeUnit(this, "IsPreferWifiEnabled",
                                                   Delegate<void(QString const&, bool)>(this, &Unit::PreferWifiEnabled_Changed)));
    onChange("ConnectionModePreference", techs);
    onChange("NetworkProfiles", profiles);
    onChange("CurrentNetworkProfileId", profiles);
    changes.AddChildUnit(new GuiPropertyChangeUnit(
        this, "PasswordProtectionMode",
        Delegate<void(QString const&, Network::PASSWORD_PROTECTION_MODE)>(this, &Unit::PasswordProtectionMode_Changed)));
    onChange("IsAutoNetworkSelection", Delegate<void()>(this, &Unit::IsAutoNetworkSelection_Changed));
    root["App.Events.SetConnectionModePreferenceFailed"].AddChildUnit(new GuiActionUnit(this, techs));
    root["App.Events.SetConnectionModePreferenceSucceeded"].AddChildUnit(new GuiActionUnit(this, techs));
    if (ALARM_IF(!HasNode()))
        return;
    GuiUnitsTreeNode& node = *GetNode();
    node.AddChildUnit(new GuiLocalizationUnit("TabName", "Form_SettingsTabText"));
    node.AddChildUnit(new GuiPropertiesUnit("Properties"));
}

void VltDetailedSettingsTabUnit::App_Initialized()
{
    if (ALARM_IF(!HasNode()))
        return;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    SetTabIconUrls(this, {resources->SettingsTab_Icon_Url_Normal(), resources->SettingsTab_Icon_Url_Hover(),
                          resources->SettingsTab_Icon_Url_Pressed(), resources->SettingsTab_Icon_Url_Disabled()});
}

QWidget* VltDetailedSettingsTabUnit::CreateWidget()
{
    return new VltDetailedSettingsTab();
}

VltDetailedSettingsTab* VltDetailedSettingsTabUnit::Tab()
{
    return WidgetIfCreated<VltDetailedSettingsTab>(this);
}

void VltDetailedSettingsTabUnit::InitWidget()
{
    VltDetailedSettingsTab* tab = Tab();
    Ui_VltDetailedSettingsTabClass& ui = tab->ui;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    for (GUI::Button* edit : {ui.EditButton, ui.NetworkSelectionModeEditButton})
        edit->setImage(resources->SettingsTab_EditButtonPixmap_Normal(), resources->SettingsTab_EditButtonPixmap_Hover(),
                       resources->SettingsTab_EditButtonPixmap_Pressed(),
                       resources->SettingsTab_EditButtonPixmap_Disabled());
    ui.DeleteButton->setImage(
        resources->SettingsTab_DeleteButtonPixmap_Normal(), resources->SettingsTab_DeleteButtonPixmap_Hover(),
        resources->SettingsTab_DeleteButtonPixmap_Pressed(), resources->SettingsTab_DeleteButtonPixmap_Disabled());
    // The style and the delegates are the tab's children, so they go with it.
    auto* style = new GUI::DetailedMainWindow::Tabs::NoFocusProxyStyle();
    style->setParent(tab);
    QComboBox* const combos[] = {ui.LanguageComboBox, ui.ProfileComboBox, ui.ConnectionModeComboBox,
                                 ui.NetworkSelectionModeComboBox};
    for (QComboBox* combo : combos)
        combo->setItemDelegate(new QStyledItemDelegate(tab));
    for (QComboBox* combo : combos)
        combo->setStyle(style);
    DressGrayBigButton(ui.EnableDisablePasswordButton);
    DressGrayBigButton(ui.ChangePasswordButton);
    ui.LanguagePlaceholder->hide();

    using Unit = VltDetailedSettingsTabUnit;
    new CurrentIndexChangedSignalAdapterDelegate(ui.LanguageComboBox,
                                                 Delegate<void(int)>(this, &Unit::LanguageComboBox_CurrentIndexChanged));
    new CurrentIndexChangedSignalAdapterDelegate(
        ui.ConnectionModeComboBox, Delegate<void(int)>(this, &Unit::ConnectionModeComboBox_CurrentIndexChanged));
    new StateChangedSignalAdapterDelegate(ui.AutoConnectCheckBox,
                                          Delegate<void(int)>(this, &Unit::AutoConnectCheckBox_StateChanged));
    new StateChangedSignalAdapterDelegate(ui.PreferWifiCheckBox,
                                          Delegate<void(int)>(this, &Unit::PreferWifiCheckBox_StateChanged));
    new ClickedSignalAdapterDelegate(ui.EditButton, Delegate<void()>(this, &Unit::EditButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.DeleteButton, Delegate<void()>(this, &Unit::DeleteButton_Clicked));
    new CurrentIndexChangedSignalAdapterDelegate(ui.ProfileComboBox,
                                                 Delegate<void(int)>(this, &Unit::ProfileComboBox_CurrentIndexChanged));
    new ActivatedSignalAdapterDelegate(ui.ProfileComboBox, Delegate<void(int)>(this, &Unit::ProfileComboBox_Activated));
    new ClickedSignalAdapterDelegate(ui.EnableDisablePasswordButton,
                                     Delegate<void()>(this, &Unit::EnableDisablePasswordButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.ChangePasswordButton,
                                     Delegate<void()>(this, &Unit::ChangePasswordButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.NetworkSelectionModeEditButton,
                                     Delegate<void()>(this, &Unit::NetworkSelectionModeEditButton_Clicked));
    new CurrentIndexChangedSignalAdapterDelegate(
        ui.NetworkSelectionModeComboBox, Delegate<void(int)>(this, &Unit::NetworkSelectionModeComboBox_CurrentIndexChanged));
    updateLocalization();
    States_Changed();
}

void VltDetailedSettingsTabUnit::States_Changed()
{
    VltDetailedSettingsTab* tab = Tab();
    if (tab == nullptr)
        return;
    UpdateDesciption();
    ReadyToConnectSupported_Changed(QStringLiteral("IsReadyToConnectSupported"),
                                    AppProperty<bool>("IsReadyToConnectSupported"));
    SetChecked(tab->ui.AutoConnectCheckBox, AppProperty<bool>("IsAutoConnectEnabled"));
    SetChecked(tab->ui.PreferWifiCheckBox, AppProperty<bool>("IsPreferWifiEnabled"));
    PasswordProtectionMode_Changed(QStringLiteral("PasswordProtectionMode"),
                                   Network::PASSWORD_PROTECTION_MODE(AppProperty<int>("PasswordProtectionMode")));
    SupportedNetworkTechnologies_Changed();
}

void VltDetailedSettingsTabUnit::UpdateDesciption()
{
    if (VltDetailedSettingsTab* tab = Tab())
        tab->ui.DescriptionLabel->setVisible(!IsRunning());
}

void VltDetailedSettingsTabUnit::ReadyToConnectSupported_Changed(QString const&, bool value)
{
    if (VltDetailedSettingsTab* tab = Tab())
        tab->ui.AutoConnectPlaceholder->setVisible(IsRunning() && value);
}

void VltDetailedSettingsTabUnit::AutoConnectEnabled_Changed(QString const&, bool value)
{
    if (VltDetailedSettingsTab* tab = Tab())
        SetChecked(tab->ui.AutoConnectCheckBox, value);
}

void VltDetailedSettingsTabUnit::PreferWifiEnabled_Changed(QString const&, bool value)
{
    if (VltDetailedSettingsTab* tab = Tab())
        SetChecked(tab->ui.PreferWifiCheckBox, value);
}

void VltDetailedSettingsTabUnit::SupportedNetworkTechnologies_Changed()
{
    VltDetailedSettingsTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_VltDetailedSettingsTabClass& ui = tab->ui;
    Network::NETWORK_TECHNOLOGIES const techs =
        AppProperty<Network::NETWORK_TECHNOLOGIES>("SupportedNetworkTechnologies");
    bool const hasLte = techs.testFlag(Network::NETWORK_TECHNOLOGY_Lte);
    bool const mobile =
        IsRunning() && (hasLte || techs.testFlag(Network::NETWORK_TECHNOLOGY_3g) || techs.testFlag(Network::NETWORK_TECHNOLOGY_2g));
    int const mainState = AppProperty<int>("MainState");
    ui.ProfilePlaceholder->setVisible(mobile);
    ui.ConnectionModePlaceholder->setVisible(mobile);
    ui.NetworkSelectionModePlaceholder->setVisible(mobile && (mainState < 14 || mainState > 17));
    ui.PreferWifiPlaceholder->setVisible(mobile && AppProperty<int>("WifiState") != 0);

    QComboBox* combo = ui.ConnectionModeComboBox;
    QSignalBlocker const blocker(combo);
    combo->clear();
    int preference = AppProperty<int>("ConnectionModePreference");
    Localization::VltLocalizationManager* texts = SkinTexts();
    int const autoValue = hasLte ? Network::DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred
                                 : Network::DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred;
    combo->addItem(texts->SettingsTab_NetworkMode_AutoActionText.GetData()->value, autoValue);
    if (hasLte)
        combo->addItem(texts->SettingsTab_NetworkMode_LteOnlyActionText.GetData()->value,
                       int(Network::DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly));
    if (techs.testFlag(Network::NETWORK_TECHNOLOGY_3g))
        combo->addItem(texts->SettingsTab_NetworkMode_3gOnlyActionText.GetData()->value,
                       int(Network::DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly));
    if (techs.testFlag(Network::NETWORK_TECHNOLOGY_2g))
        combo->addItem(texts->SettingsTab_NetworkMode_2gOnlyActionText.GetData()->value,
                       int(Network::DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly));
    if (combo->findData(preference) < 0)
        preference = autoValue;
    combo->setCurrentIndex(combo->findData(preference));
    FixComboboxListWidth(combo);
}

void VltDetailedSettingsTabUnit::NetworkProfiles_Changed()
{
    VltDetailedSettingsTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_VltDetailedSettingsTabClass& ui = tab->ui;
    Profiles const profiles = NetworkProfiles();
    QString const currentId = AppProperty<QString>("CurrentNetworkProfileId");
    Localization::VltLocalizationManager* texts = SkinTexts();
    QComboBox* combo = ui.ProfileComboBox;
    QSignalBlocker const blocker(combo);
    combo->clear();
    combo->addItem(texts->SettingsTab_NewProfileText.GetData()->value, -1);
    combo->setCurrentIndex(0);
    for (int i = 0; i < profiles.size(); ++i)
    {
        NetworkProfile const& profile = profiles[i];
        QString text = profile.name;
        if (profile.IsAuto())
            text = profile.name.isEmpty()
                       ? texts->SettingsTab_AutoNetworkProfileText.GetData()->value
                       : texts->SettingsTab_AutoNetworkProfileFormatText.GetData()->value.arg(profile.name);
        combo->addItem(text, i);
        if (profile.id == currentId)
        {
            combo->setCurrentIndex(i + 1);
            ui.DeleteButton->setEnabled(!profile.IsAuto());
        }
    }
    FixComboboxListWidth(combo);
}

void VltDetailedSettingsTabUnit::PasswordProtectionMode_Changed(QString const&, Network::PASSWORD_PROTECTION_MODE mode)
{
    VltDetailedSettingsTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_VltDetailedSettingsTabClass& ui = tab->ui;
    bool const visible = PinButtonsAllowed() && (mode == Network::PASSWORD_PROTECTION_MODE_On ||
                                                 mode == Network::PASSWORD_PROTECTION_MODE_Off);
    if (visible)
    {
        Localization::VltLocalizationManager* texts = SkinTexts();
        bool const off = mode == Network::PASSWORD_PROTECTION_MODE_Off;
        SetGrayButtonText(ui.EnableDisablePasswordButton,
                          (off ? texts->SettingsTab_EnablePasswordButtonText : texts->SettingsTab_DisablePasswordButtonText)
                              .GetData()
                              ->value);
        ui.EnableDisablePasswordButton->setToolTip((off ? texts->SettingsTab_EnablePasswordButtonTooltipText
                                                        : texts->SettingsTab_DisablePasswordButtonTooltipText)
                                                       .GetData()
                                                       ->value);
    }
    GUI::FitGrayButtonRow({ui.EnableDisablePasswordButton, ui.ChangePasswordButton});
    ui.EnableDisablePasswordButton->setVisible(visible);
    ui.ChangePasswordButton->setVisible(visible && mode == Network::PASSWORD_PROTECTION_MODE_On);
}

void VltDetailedSettingsTabUnit::IsAutoNetworkSelection_Changed()
{
    if (Tab() != nullptr)
        UpdateNetworkSelectionControls(AppProperty<bool>("IsAutoNetworkSelection"));
}

void VltDetailedSettingsTabUnit::UpdateNetworkSelectionControls(bool isAuto)
{
    Ui_VltDetailedSettingsTabClass& ui = Tab()->ui;
    Localization::VltLocalizationManager* texts = SkinTexts();
    QComboBox* combo = ui.NetworkSelectionModeComboBox;
    QSignalBlocker const blocker(combo);
    combo->clear();
    combo->addItem((isAuto ? texts->SettingsTab_AutoMode_AutoText : texts->SettingsTab_ManualMode_AutoText).GetData()->value,
                   true);
    combo->addItem(
        (isAuto ? texts->SettingsTab_AutoMode_ManualText : texts->SettingsTab_ManualMode_ManualText).GetData()->value,
        false);
    combo->setCurrentIndex(isAuto ? 0 : 1);
    ui.NetworkSelectionModeEditButton->setEnabled(!isAuto);
    FixComboboxListWidth(combo);
}

int VltDetailedSettingsTabUnit::GetCurrentProfileIndex()
{
    int const currentIndex = GetWidget<VltDetailedSettingsTab>()->ui.ProfileComboBox->currentIndex();
    if (ALARM_IF(currentIndex < 0))
        return -1;
    return GetWidget<VltDetailedSettingsTab>()->ui.ProfileComboBox->itemData(currentIndex).toInt();
}

void VltDetailedSettingsTabUnit::ProfileComboBox_CurrentIndexChanged(int index)
{
    if (index == 0)
        return;
    Profiles const profiles = NetworkProfiles();
    int const profileIndex = GetCurrentProfileIndex();
    if (ALARM_IF(profileIndex < 0) || !IsListed(profiles, profileIndex))
        return;
    NetworkProfile const& profile = profiles[profileIndex];
    GetWidget<VltDetailedSettingsTab>()->ui.DeleteButton->setEnabled(!profile.IsAuto());
    Executable::Execute("App.Actions.ActivateNetworkProfile", profile.id);
}

void VltDetailedSettingsTabUnit::ProfileComboBox_Activated(int index)
{
    if (index != 0)
        return;
    NetworkProfiles_Changed();
    ChangeProfile(-1);
}

void VltDetailedSettingsTabUnit::EditButton_Clicked()
{
    int const profileIndex = GetCurrentProfileIndex();
    if (ALARM_IF(profileIndex < 0))
        return;
    ChangeProfile(profileIndex);
}

void VltDetailedSettingsTabUnit::ChangeProfile(int profileIndex)
{
    if (ALARM_IF(!HasNode()))
        return;
    Profiles const profiles = NetworkProfiles();
    if (profileIndex < 0)
    {
        NetworkProfile profile;
        for (NetworkProfile const& listed : profiles)
        {
            if (!listed.IsAuto())
                continue;
            profile.apn = listed.apn;
            profile.number = listed.number;
            profile.userName = listed.userName;
            profile.password = listed.password;
            break;
        }
        Executable::Execute("App.NetworkProfileForm.Actions.SetProfile", profile);
    }
    else if (IsListed(profiles, profileIndex))
        Executable::Execute("App.NetworkProfileForm.Actions.SetProfile", profiles[profileIndex]);
    else
        return;
    Executable::Execute("App.NetworkProfileForm.Actions.Show");
}

void VltDetailedSettingsTabUnit::DeleteButton_Clicked()
{
    Profiles const profiles = NetworkProfiles();
    int const profileIndex = GetCurrentProfileIndex();
    if (ALARM_IF(profileIndex < 0) || !IsListed(profiles, profileIndex))
        return;
    NetworkProfile const& profile = profiles[profileIndex];
    if (ALARM_IF(profile.IsAuto()))
        return;
    Executable::Execute("App.Actions.RemoveNetworkProfile", profile.id);
}

void VltDetailedSettingsTabUnit::ConnectionModeComboBox_CurrentIndexChanged(int index)
{
    QComboBox* combo = GetWidget<VltDetailedSettingsTab>()->ui.ConnectionModeComboBox;
    Executable::Execute("App.Actions.SetConnectionModePreference", combo->itemData(index).toInt());
}

void VltDetailedSettingsTabUnit::AutoConnectCheckBox_StateChanged(int state)
{
    Executable::Execute("App.Actions.SetAutoConnect", state == Qt::Checked);
}

void VltDetailedSettingsTabUnit::PreferWifiCheckBox_StateChanged(int state)
{
    Executable::Execute("App.Actions.SetPreferWifi", state == Qt::Checked);
}

void VltDetailedSettingsTabUnit::LanguageComboBox_CurrentIndexChanged(int index)
{
    QComboBox* combo = GetWidget<VltDetailedSettingsTab>()->ui.LanguageComboBox;
    Executable::Execute("App.Actions.ChangeLanguage", combo->itemData(index).toInt());
}

void VltDetailedSettingsTabUnit::EnableDisablePasswordButton_Clicked()
{
    Executable::Execute("App.PasswordProtectionModeForm.Actions.ShowModal");
}

void VltDetailedSettingsTabUnit::ChangePasswordButton_Clicked()
{
    Executable::Execute("App.PasswordChangeForm.Actions.ShowModal");
}

void VltDetailedSettingsTabUnit::NetworkSelectionModeEditButton_Clicked()
{
    Executable::Execute("App.NetworkSelectionForm.Actions.ShowModal");
}

void VltDetailedSettingsTabUnit::NetworkSelectionModeComboBox_CurrentIndexChanged(int index)
{
    QComboBox* combo = GetWidget<VltDetailedSettingsTab>()->ui.NetworkSelectionModeComboBox;
    if (combo->itemData(index).toBool())
    {
        Executable::Execute("App.Actions.SetAutoNetworkSelection");
        UpdateNetworkSelectionControls(true);
        return;
    }
    {
        QSignalBlocker const blocker(combo);
        combo->setCurrentIndex(0);
    }
    Executable::Execute("App.NetworkSelectionForm.Actions.ShowModal");
}

void VltDetailedSettingsTabUnit::updateLocalization()
{
    VltDetailedSettingsTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_VltDetailedSettingsTabClass& ui = tab->ui;
    Localization::VltLocalizationManager* texts = SkinTexts();
    ui.TitleLabel->setText(texts->SettingsTab_TitleText.GetData()->value);
    ui.DescriptionLabel->setText(texts->SettingsTab_DescriptionText.GetData()->value);
    ui.LanguageLabel->setText(texts->SettingsTab_LanguageText.GetData()->value);
    ui.ConnectionModeLabel->setText(texts->SettingsTab_NetworkModeText.GetData()->value);
    ui.AutoConnectCheckBox->setText(texts->SettingsTab_AutoConnectText.GetData()->value);
    ui.PreferWifiCheckBox->setText(texts->SettingsTab_PreferWifiText.GetData()->value);
    ui.ProfileLabel->setText(texts->SettingsTab_ProfileText.GetData()->value);
    ui.NetworkSelectionModeLabel->setText(texts->SettingsTab_NetworkSelectionModeLabel.GetData()->value);
    SetGrayButtonText(ui.ChangePasswordButton, texts->SettingsTab_ChangePasswordButtonText.GetData()->value);
    ui.EditButton->setToolTip(texts->SettingsTab_EditButton_TooltipText.GetData()->value);
    ui.DeleteButton->setToolTip(texts->SettingsTab_DeleteButton_TooltipText.GetData()->value);
    ui.NetworkSelectionModeEditButton->setToolTip(
        texts->SettingsTab_NetworkSelectionModeEditButton_TooltipText.GetData()->value);
    {
        QComboBox* combo = ui.LanguageComboBox;
        QSignalBlocker const blocker(combo);
        combo->clear();
        combo->addItem(texts->SettingsTab_Language_RussianText.GetData()->value, int(Localization::LANGUAGE_Russian));
        combo->addItem(texts->SettingsTab_Language_EnglishText.GetData()->value, int(Localization::LANGUAGE_English));
        combo->setCurrentIndex(combo->findData(int(texts->GetLanguage())));
        FixComboboxListWidth(combo);
    }
    ui.ProfileComboBox->setItemText(0, texts->SettingsTab_NewProfileText.GetData()->value);
    PasswordProtectionMode_Changed(QStringLiteral("PasswordProtectionMode"),
                                   Network::PASSWORD_PROTECTION_MODE(AppProperty<int>("PasswordProtectionMode")));
    SupportedNetworkTechnologies_Changed();
    NetworkProfiles_Changed();
    IsAutoNetworkSelection_Changed();
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

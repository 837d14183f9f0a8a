/*
 * Shows product and device facts in labels that follow the "App.Properties" values, and offers two
 * buttons whose clicks are passed to the unit tree. Init subscribes to the properties, and a
 * change then reaches one label, or the caption and value of the device id. The values live in the
 * properties and not in this unit, so a new widget or a new AppState is served by replaying them
 * through the same handlers. Only the visibility of the two buttons is remembered here, since it
 * arrives as an action and could not be read back.
 */
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedAboutTabUnit.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedAboutTab.h"
#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/System/ProductVersion.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

using GUI::DetailedMainWindow::Tabs::VltDetailedAboutTab;
using System::Delegate;

namespace {

using ValueHandler = void (VltDetailedAboutTabUnit::*)(QString const&, QString const&);

// Ties a property name to the handler that shows it, so that subscribing and replaying work from
// the same list.
struct AboutValueRow
{
    char const* property;
    ValueHandler handler;
};

// A new row is picked up both by Init and by AppState_Changed; its handler has to cope with a
// widget that does not exist yet.
AboutValueRow const AboutValueRows[] = {
    {"DriverVersion", &VltDetailedAboutTabUnit::DriverVersion_Changed},
    {"ModelName", &VltDetailedAboutTabUnit::ModelName_Changed},
    {"FirmwareVersion", &VltDetailedAboutTabUnit::FirmwareVersion_Changed},
    {"PhoneNumber", &VltDetailedAboutTabUnit::PhoneNumber_Changed},
};

void SetValueWhileRunning(GUI::Label* label, QString const& value)
{
    // With any AppState other than 3 the label is emptied, and a missing AppState reads as 0, so
    // it empties the label too.
    label->setText(AppProperty<int>("AppState") == 3 ? value : QString());
}

} // namespace

VltDetailedAboutTabUnit::VltDetailedAboutTabUnit(QString const& id)
    : DetailedTabUnit(id), showUpdateButton_(false), showSummaryButton_(false)
{}

void VltDetailedAboutTabUnit::Init()
{
    using Unit = VltDetailedAboutTabUnit;
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    root["App.Events.Initialized"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &Unit::App_Initialized)));
    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    changes.AddChildUnit(new GuiPropertyChangeUnit(this, "AppState", Delegate<void()>(this, &Unit::AppState_Changed)));
    // These handlers are given the name and the new value, while the ones without parameters read
    // the properties themselves.
    for (AboutValueRow const& row : AboutValueRows)
        changes.AddChildUnit(new GuiPropertyChangeUnit(
            this, row.property, Delegate<void(QString const&, QString const&)>(this, row.handler)));
    // The three share a handler because the supported technologies decide which of the two ids is
    // shown, so a change of one can change the meaning of the others.
    for (char const* property : {"SupportedNetworkTechnologies", "MacAddress", "Iccid"})
        changes.AddChildUnit(
            new GuiPropertyChangeUnit(this, property, Delegate<void()>(this, &Unit::DeviceId_Changed)));
    // The subscriptions above hang on shared nodes and are made even without a node of its own;
    // what follows needs one.
    if (ALARM_IF(!HasNode()))
        return;
    GuiUnitsTreeNode& node = *GetNode();
    node.AddChildUnit(new GuiLocalizationUnit("TabName", "Form_AboutTabText"));
    node["Actions"].AddChildUnit(
        new GuiActionUnit("ShowUpdateButton", Delegate<void(bool)>(this, &Unit::ShowUpdateButton)));
    node["Actions"].AddChildUnit(
        new GuiActionUnit("ShowSummaryButton", Delegate<void(bool)>(this, &Unit::ShowSummaryButton)));
    // SetTabIconUrls writes into this unit, so it has to be added before App_Initialized runs.
    node.AddChildUnit(new GuiPropertiesUnit("Properties"));
}

void VltDetailedAboutTabUnit::App_Initialized()
{
    if (ALARM_IF(!HasNode()))
        return;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    SetTabIconUrls(this, {resources->AboutTab_Icon_Url_Normal(), resources->AboutTab_Icon_Url_Hover(),
                          resources->AboutTab_Icon_Url_Pressed(), resources->AboutTab_Icon_Url_Disabled()});
}

QWidget* VltDetailedAboutTabUnit::CreateWidget()
{
    return new VltDetailedAboutTab();
}

VltDetailedAboutTab* VltDetailedAboutTabUnit::Tab()
{
    return WidgetIfCreated<VltDetailedAboutTab>(this);
}

void VltDetailedAboutTabUnit::InitWidget()
{
    // Tab() is used unchecked, so this must run only once the widget counts as created.
    Ui_VltDetailedAboutTabClass& ui = Tab()->ui;
    DressGrayBigButton(ui.UpdateButton);
    DressGrayBigButton(ui.SummaryButton);
    ui.PexaAccessVersionValueLabel->setText(ProductVersion::MARKED);
    for (GUI::Label* value : {ui.PexaAccessVersionValueLabel, ui.DriverVersionValueLabel, ui.ModelNameValueLabel,
                              ui.FirmwareVersionValueLabel, ui.PhoneNumberValueLabel, ui.DeviceIdValueLabel})
        value->setSelectable(true);
    // Property changes that came before the widget existed had no label to go to; this fetches the
    // present values.
    AppState_Changed();
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    // The lambdas hold their own copy of the path, as they run long after this method has
    // returned.
    QString const path = GetNode()->GetNodePath();
    new ClickedSignalAdapterDelegate(ui.UpdateButton, Delegate<void()>([path] {
                                         Executable::ExecuteChildren(path + ".Controls.UpdateButton.Events.Clicked");
                                     }));
    new ClickedSignalAdapterDelegate(ui.SummaryButton, Delegate<void()>([path] {
                                         Executable::ExecuteChildren(path + ".Controls.SummaryButton.Events.Clicked");
                                     }));
    // ShowUpdateButton and ShowSummaryButton may have run before there was a widget. Both flags
    // start as false, so a button stays hidden until its action asks for it.
    ui.UpdateButton->setVisible(showUpdateButton_);
    ui.SummaryButton->setVisible(showSummaryButton_);
}

void VltDetailedAboutTabUnit::DriverVersion_Changed(QString const&, QString const& value)
{
    // A change without a widget is dropped here, because InitWidget reads the property again. The
    // three handlers below work the same way.
    if (VltDetailedAboutTab* tab = Tab())
        SetValueWhileRunning(tab->ui.DriverVersionValueLabel, value);
}

void VltDetailedAboutTabUnit::ModelName_Changed(QString const&, QString const& value)
{
    if (VltDetailedAboutTab* tab = Tab())
        SetValueWhileRunning(tab->ui.ModelNameValueLabel, value);
}

void VltDetailedAboutTabUnit::FirmwareVersion_Changed(QString const&, QString const& value)
{
    if (VltDetailedAboutTab* tab = Tab())
        SetValueWhileRunning(tab->ui.FirmwareVersionValueLabel, value);
}

void VltDetailedAboutTabUnit::PhoneNumber_Changed(QString const&, QString const& value)
{
    if (VltDetailedAboutTab* tab = Tab())
        SetValueWhileRunning(tab->ui.PhoneNumberValueLabel, value);
}

void VltDetailedAboutTabUnit::AppState_Changed()
{
    if (Tab() == nullptr)
        return;
    // Each handler gets the value stored now. When AppState leaves 3 the labels go blank, and when
    // it returns to 3 the same values reappear without a new change event for them.
    for (AboutValueRow const& row : AboutValueRows)
        (this->*row.handler)(QLatin1String(row.property), AppProperty<QString>(row.property));
    DeviceId_Changed();
}

void VltDetailedAboutTabUnit::DeviceId_Changed()
{
    VltDetailedAboutTab* tab = Tab();
    if (tab == nullptr)
        return;
    Localization::LocalizationManager* texts = Localization::LocalizationManager::GetInstance();
    // This caption and an empty value remain when AppState is not 3 or when none of the
    // technologies tested below is supported.
    QString caption = texts->InformationalWindow_AboutTab_DeviceIdEmptyText.GetData()->value;
    QString value;
    if (AppProperty<int>("AppState") == 3)
    {
        Network::NETWORK_TECHNOLOGIES const technologies =
            AppProperty<Network::NETWORK_TECHNOLOGIES>("SupportedNetworkTechnologies");
        // Wimax is tested first, so a device that supports both Wimax and Lte shows its MacAddress
        // and not its Iccid.
        if (technologies.testFlag(Network::NETWORK_TECHNOLOGY_Wimax))
        {
            caption = texts->InformationalWindow_AboutTab_DeviceIdWimaxText.GetData()->value;
            value = AppProperty<QString>("MacAddress");
        }
        else if (technologies &
                 (Network::NETWORK_TECHNOLOGY_Lte | Network::NETWORK_TECHNOLOGY_2g | Network::NETWORK_TECHNOLOGY_3g))
        {
            caption = texts->InformationalWindow_AboutTab_DeviceId3gppText.GetData()->value;
            value = AppProperty<QString>("Iccid");
        }
    }
    tab->ui.DeviceIdLabel->setText(caption);
    tab->ui.DeviceIdValueLabel->setText(value);
}

void VltDetailedAboutTabUnit::ShowUpdateButton(bool visible)
{
    // Stored before the widget is looked up, so the wish survives when there is none yet.
    showUpdateButton_ = visible;
    if (VltDetailedAboutTab* tab = Tab())
        tab->ui.UpdateButton->setVisible(visible);
}

void VltDetailedAboutTabUnit::ShowSummaryButton(bool visible)
{
    showSummaryButton_ = visible;
    if (VltDetailedAboutTab* tab = Tab())
        tab->ui.SummaryButton->setVisible(visible);
}

void VltDetailedAboutTabUnit::updateLocalization()
{
    VltDetailedAboutTab* tab = Tab();
    if (tab == nullptr)
        return;
    Localization::LocalizationManager* texts = Localization::LocalizationManager::GetInstance();
    Localization::VltLocalizationManager* skinTexts = Localization::VltLocalizationManager::GetInstance();
    Ui_VltDetailedAboutTabClass& ui = tab->ui;
    SetGrayButtonText(ui.UpdateButton, skinTexts->DetailedForm_UpdateButtonText.GetData()->value);
    SetGrayButtonText(ui.SummaryButton, skinTexts->DetailedForm_SummaryButtonText.GetData()->value);
    // Comes after both texts are set, so that the row is fitted to the new captions and not to the
    // former ones.
    GUI::FitGrayButtonRow({ui.SummaryButton, ui.UpdateButton});
    ui.TitleLabel->setText(skinTexts->AboutTab_TitleText.GetData()->value);
    ui.PexaAccessVersionLabel->setText(texts->InformationalWindow_AboutTab_PexaAccessVersionText.GetData()->value.arg(
        QStringLiteral("Velanta Internet")));
    ui.DriverVersionLabel->setText(texts->InformationalWindow_AboutTab_DriverVersionText.GetData()->value);
    ui.ModelNameLabel->setText(texts->InformationalWindow_AboutTab_ModelNameText.GetData()->value);
    ui.FirmwareVersionLabel->setText(texts->InformationalWindow_AboutTab_FirmwareVersionText.GetData()->value);
    ui.PhoneNumberLabel->setText(skinTexts->AboutTab_PhoneNumberText.GetData()->value);
    // The device id caption depends on the device as well as on the language, so it is chosen
    // there and not set here.
    DeviceId_Changed();
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedOptionsTabUnit.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedOptionsTab.h"
#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedNetworkTabUnit.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedStatisticsTabUnit.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

using GUI::DetailedMainWindow::Tabs::VltDetailedOptionsTab;
using System::Delegate;

namespace {

QString const NetworkTabId = QStringLiteral("NetworkTab");
QString const StatisticsTabId = QStringLiteral("StatisticsTab");

} // namespace

VltDetailedOptionsTabUnit::VltDetailedOptionsTabUnit(QString const& id) : DetailedTabUnit(id) {}

VltDetailedOptionsTabUnit::~VltDetailedOptionsTabUnit() = default;

void VltDetailedOptionsTabUnit::Init()
{
    using Unit = VltDetailedOptionsTabUnit;
    GuiUnitsTree::Root()["App.Events.Initialized"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &Unit::App_Initialized)));
    if (ALARM_IF(!HasNode()))
        return;
    GuiUnitsTreeNode& node = *GetNode();
    node["Tabs"].AddChildUnit(new VltDetailedNetworkTabUnit(NetworkTabId));
    node["Tabs"].AddChildUnit(new VltDetailedStatisticsTabUnit(StatisticsTabId));
    node["Actions"].AddChildUnit(
        new GuiActionUnit("SwitchToTab", Delegate<void(QString const&)>(this, &Unit::SwitchToTab)));
    node.AddChildUnit(new GuiLocalizationUnit("TabName", "Form_OptionsTabText"));
    node.AddChildUnit(new GuiPropertiesUnit("Properties"));
}

void VltDetailedOptionsTabUnit::App_Initialized()
{
    if (ALARM_IF(!HasNode()))
        return;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    SetTabIconUrls(this, {resources->OptionsTab_Icon_Url_Normal(), resources->OptionsTab_Icon_Url_Hover(),
                          resources->OptionsTab_Icon_Url_Pressed(), resources->OptionsTab_Icon_Url_Disabled()});
}

QWidget* VltDetailedOptionsTabUnit::CreateWidget()
{
    return new VltDetailedOptionsTab();
}

VltDetailedOptionsTab* VltDetailedOptionsTabUnit::Tab()
{
    return WidgetIfCreated<VltDetailedOptionsTab>(this);
}

void VltDetailedOptionsTabUnit::InitWidget()
{
    using Unit = VltDetailedOptionsTabUnit;
    Ui_VltDetailedOptionsTabClass& ui = Tab()->ui;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    ui.NetworkTabButton->setBorders(4, 4, 4, 4);
    ui.NetworkTabButton->setImage(
        resources->OptionsTab_NetworkButtonPixmap_Normal(), resources->OptionsTab_NetworkButtonPixmap_Hover(),
        resources->OptionsTab_NetworkButtonPixmap_Pressed(), resources->OptionsTab_NetworkButtonPixmap_Disabled());
    ui.StatisticsTabButton->setBorders(4, 4, 4, 4);
    ui.StatisticsTabButton->setImage(resources->OptionsTab_StatisticsButtonPixmap_Normal(),
                                     resources->OptionsTab_StatisticsButtonPixmap_Hover(),
                                     resources->OptionsTab_StatisticsButtonPixmap_Pressed(),
                                     resources->OptionsTab_StatisticsButtonPixmap_Disabled());
    updateLocalization();
    new ClickedSignalAdapterDelegate(ui.NetworkTabButton, Delegate<void()>(this, &Unit::NetworkTabButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.StatisticsTabButton,
                                     Delegate<void()>(this, &Unit::StatisticsTabButton_Clicked));
    NetworkTabButton_Clicked();
}

void VltDetailedOptionsTabUnit::updateLocalization()
{
    VltDetailedOptionsTab* tab = Tab();
    if (tab == nullptr)
        return;
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    Localization::VltLocalizationManager* texts = Localization::VltLocalizationManager::GetInstance();
    // The disabled button is the current sub-tab's: it reads as pressed.
    QColor const normal(resources->GrayButtonTextColor1_Normal());
    QColor const hover(resources->GrayButtonTextColor1_Hover());
    QColor const pressed(resources->GrayButtonTextColor1_Pressed());
    tab->ui.NetworkTabButton->setText(texts->OptionsTab_NetworkTabButtonText.GetData()->value, normal, hover, pressed,
                                      pressed);
    tab->ui.StatisticsTabButton->setText(texts->OptionsTab_StatisticsTabButtonText.GetData()->value, normal, hover,
                                         pressed, pressed);
    // The header buttons touch, and their strip holds them whole.
    GUI::FitGrayButtonRow({tab->ui.NetworkTabButton, tab->ui.StatisticsTabButton}, Qt::AlignLeft, 0);
    tab->ui.TabHeaderPlaceholder->resize(tab->ui.StatisticsTabButton->geometry().right() + 1,
                                         tab->ui.TabHeaderPlaceholder->height());
}

void VltDetailedOptionsTabUnit::NetworkTabButton_Clicked()
{
    UpdateTabButtons(Tab()->ui.NetworkTabButton);
    SetCurrentTab(NetworkTabId);
}

void VltDetailedOptionsTabUnit::StatisticsTabButton_Clicked()
{
    UpdateTabButtons(Tab()->ui.StatisticsTabButton);
    SetCurrentTab(StatisticsTabId);
}

void VltDetailedOptionsTabUnit::UpdateTabButtons(QWidget* current)
{
    Ui_VltDetailedOptionsTabClass& ui = Tab()->ui;
    for (GUI::Button* button : {ui.NetworkTabButton, ui.StatisticsTabButton})
        button->setEnabled(button != current);
}

void VltDetailedOptionsTabUnit::SwitchToTab(QString const& tabId)
{
    if (Tab() == nullptr)
        return;
    if (tabId == NetworkTabId)
        NetworkTabButton_Clicked();
    else if (tabId == StatisticsTabId)
        StatisticsTabButton_Clicked();
    else
        ALARM_TEXT("Unknown tabId: " + tabId);
}

void VltDetailedOptionsTabUnit::SetCurrentTab(QString const& tabId)
{
    VltDetailedOptionsTab* tab = Tab();
    if (tab == nullptr)
        return;
    if (!currentTab_.isNull())
        currentTab_->hide();
    auto* unit = (*GetNode())["Tabs." + tabId].GetUnit<GuiFactoryUnit>();
    if (ALARM_IF(unit == NULL))
        return;
    QWidget* widget = unit->GetWidget();
    if (widget->parentWidget() == nullptr)
        widget->setParent(tab->ui.OptionsTabsPlaceholder);
    widget->show();
    widget->setFocus(Qt::OtherFocusReason);
    currentTab_ = widget;
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

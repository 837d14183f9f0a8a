#include "AgentFrame/GuiUnits/TabHelper.h"

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"
#include "Basis/System/Assert.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/OverlayedWidget.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {

namespace {

using DetailedMainWindow::Tabs::DetailedTabUnit;

QString const CurrentTabProperty = "CurrentTab";

// Fires the "…ing" event, runs the tab's two hooks and fires the "…ed" event.
void SwitchTab(QString const& formPath, QSharedPointer<GuiUnitBase> const& unit, bool activate)
{
    QString const eventsPath = formPath + ".Events.TabUnit" + (activate ? "Activat" : "Deactivat");
    QString const tabPath = unit->GetNode()->GetNodePath();
    Executable::ExecuteChildren<QString>(eventsPath + "ing", tabPath);
    if (auto* tab = dynamic_cast<DetailedTabUnit*>(unit.data()))
    {
        if (activate)
        {
            tab->OnActivating();
            tab->OnActivated();
        }
        else
        {
            tab->OnDeactivating();
            tab->OnDeactivated();
        }
    }
    Executable::ExecuteChildren<QString>(eventsPath + "ed", tabPath);
}

// The tab's unit, reported when missing; the share keeps it alive should a
// listener take it off the tree meanwhile.
QSharedPointer<GuiUnitBase> FindTab(GuiUnitsTreeNode& form, QString const& id)
{
    QSharedPointer<GuiUnitBase> share = form["Tabs"][id].GetUnitShare();
    GuiUnitBase const* unit = share.data();
    ALARM_IF(unit == NULL);
    return share;
}

} // namespace

TabHelper::TabInfo::TabInfo() : IsTabButtonCreated(false), IsNotificationVisible(false)
{
}

TabHelper::TabHelper() = default;

TabHelper::~TabHelper() = default;

void TabHelper::SetCurrentTab(QString const& formPath, QString const& tabId)
{
    GuiUnitsTreeNode& form = GuiUnitsTree::Root()[formPath];
    auto* properties = form["Properties"].GetUnit<GuiPropertiesUnit>();
    if (ALARM_IF(properties == NULL))
        return;

    QString const oldId = properties->GetProperty<QString>(CurrentTabProperty);
    if (!oldId.isEmpty())
    {
        QSharedPointer<GuiUnitBase> const unit = FindTab(form, oldId);
        if (unit.isNull())
            return;
        SwitchTab(formPath, unit, false);
    }

    properties->SetProperty<QString>(CurrentTabProperty, tabId);
    if (tabId.isEmpty())
        return;

    QSharedPointer<GuiUnitBase> const unit = FindTab(form, tabId);
    if (unit.isNull())
        return;
    SwitchTab(formPath, unit, true);
}

} // namespace GuiUnits
} // namespace Zorv

// The windows the application object shows, hides and locks through the App tree.
#include "AgentCore/AgentApplication.h"

#include "AgentCore/AgentSettings.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"

#include <QMenu>
#include <QWidget>

namespace Zorv {

using GuiUnits::Executable;
using GuiUnits::GuiPropertiesUnit;
using GuiUnits::GuiUnitsTree;

namespace {

bool IsMainFormDetailed()
{
    GuiPropertiesUnit* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr && properties->GetProperty<bool>("IsMainFormDetailed");
}

bool IsFormOpen(char const* propertiesPath)
{
    GuiPropertiesUnit* properties = GuiUnitsTree::Root()[propertiesPath].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr && properties->GetProperty<bool>("IsOpen");
}

// The unit's interface at path when the node holds one; optional units are probed silently.
template <typename T>
T* ProbeUnit(char const* path)
{
    return dynamic_cast<T*>(GuiUnitsTree::Root()[path].GetUnit());
}

} // namespace

bool AgentApplication::tryMainFormAction(char const* action)
{
    QString const form = IsMainFormDetailed() ? "App.DetailedForm" : "App.CompactForm";
    return Executable::TryExecute(form + ".Actions." + action);
}

void AgentApplication::showMainForm()
{
    tryMainFormAction("Show");
}

void AgentApplication::hideMainForm()
{
    tryMainFormAction("Hide");
}

bool AgentApplication::isMainFormOpen() const
{
    return IsFormOpen("App.DetailedForm.Properties") || IsFormOpen("App.CompactForm.Properties");
}

void AgentApplication::showDefaultForm()
{
    auto* flyout = ProbeUnit<GuiUnits::Widgetable>("App.SystemTray.FlyoutForm");
    if (flyout != nullptr && flyout->GetWidget() != nullptr)
    {
        setActiveWindow(flyout->GetWidget());
        Executable::TryExecute("App.SystemTray.FlyoutForm.Actions.Show");
        return;
    }
    if (tryMainFormAction("Show"))
        return;
    auto* menu = ProbeUnit<GuiUnits::Menuable>("App.SystemTray.Menu");
    if (menu != nullptr && menu->GetMenu() != nullptr)
    {
        setActiveWindow(menu->GetMenu());
        Executable::TryExecute("App.SystemTray.Menu.Actions.Show");
    }
}

void AgentApplication::hideAllForms()
{
    Executable::ExecuteChildren("App.Events.HideAllFormsRaised");
}

void AgentApplication::lock(bool locked)
{
    locked_ = locked;
    appProperties()->SetProperty("IsAppLocked", locked);
    Executable::ExecuteChildren("App.Events.LockRaised", locked);
}

void AgentApplication::showTrayIcon(bool show)
{
    AgentSettings::SetShowTrayIcon(show);
    Executable::TryExecute(show ? "App.SystemTray.Actions.Show" : "App.SystemTray.Actions.Hide");
    appProperties()->SetProperty("IsTrayIconShown", show);
}

} // namespace Zorv

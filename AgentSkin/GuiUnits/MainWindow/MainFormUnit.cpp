#include "AgentSkin/GuiUnits/MainWindow/MainFormUnit.h"

#include "AgentFrame/GuiUnits/ViewUnit.h"
#include "AgentSkin/GuiUnits/MainWindow/MainViewDecision.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {

namespace {

QString const MainGroup = QStringLiteral("MainViews");
QString const WifiGroup = QStringLiteral("WifiViews");

} // namespace

MainFormUnit::MainFormUnit(QString const& id) : GuiFormUnit(id) {}

void MainFormUnit::SubscribeToStates()
{
    GuiUnitsTreeNode& changes = GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"];
    for (char const* property :
         {"AppState", "MainState", "WifiState", "CardUnlockTriesRemained", "PinTriesRemained", "PukTriesRemained"})
        changes.AddChildUnit(
            new GuiPropertyChangeUnit(this, property, System::Delegate<void()>(this, &MainFormUnit::States_Changed)));
}

GuiPropertiesUnit* MainFormUnit::WindowProperties()
{
    return HasNode() ? (*GetNode())["Properties"].GetUnit<GuiPropertiesUnit>() : nullptr;
}

void MainFormUnit::States_Changed()
{
    if (!IsWidgetCreated())
        return;
    ViewStates const states = ReadViewStates();
    if (states.appState == 3)
    {
        SetCurrentView(MainGroup, MainViewOfMainState(states));
        QString const wifiView = WifiViewOfWifiState(states.wifiState);
        if (!wifiView.isEmpty())
        {
            // Both groups are live: the group stays as the user left it.
            SetCurrentView(WifiGroup, wifiView);
            Show3gWifiModesButtons(true);
            return;
        }
    }
    else
    {
        QString const view = MainViewOfAppState(states.appState);
        if (!view.isEmpty())
            SetCurrentView(MainGroup, view);
    }
    SwitchToViewGroup(MainGroup);
    Show3gWifiModesButtons(false);
}

void MainFormUnit::SetCurrentView(QString const& group, QString const& view)
{
    if (ALARM_IF(!HasNode()))
        return;
    char const* const property = group == MainGroup ? "CurrentMainView" : group == WifiGroup ? "CurrentWifiView" : nullptr;
    if (property == nullptr)
    {
        ALARM_TEXT("Unsupported view group: " + group);
        return;
    }
    GuiPropertiesUnit* properties = WindowProperties();
    if (ALARM_IF(properties == NULL))
        return;
    GuiUnitsTreeNode& groupNode = (*GetNode())[group];
    QString const old = properties->GetProperty<QString>(property);
    bool const same = old == view;
    if (!old.isEmpty())
    {
        auto* unit = groupNode[old].GetUnit<Views::ViewUnit>();
        if (ALARM_IF(unit == NULL))
            return;
        unit->OnDeactivating();
        if (!same)
            unit->GetWidget()->hide();
        unit->OnDeactivated();
    }
    properties->SetProperty<QString>(property, view);
    if (view.isEmpty())
        return;
    auto* unit = groupNode[view].GetUnit<Views::ViewUnit>();
    if (ALARM_IF(unit == NULL))
        return;
    QWidget* widget = unit->GetWidget();
    if (widget->parentWidget() == nullptr)
        widget->setParent(ViewPlaceholder(group));
    unit->OnActivating();
    if (!same)
        widget->show();
    unit->OnActivated();
}

} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

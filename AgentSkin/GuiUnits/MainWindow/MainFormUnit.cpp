#include "AgentSkin/GuiUnits/MainWindow/MainFormUnit.h"

#include "AgentFrame/AgentForm.h"
#include "AgentFrame/GuiUnits/ViewUnit.h"
#include "AgentFrame/Localization/OperatorContacts.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentSkin/GuiUnits/MainWindow/MainViewDecision.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/DockManager.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/PixmapHelper.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QCoreApplication>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {

namespace {

QString const MainGroup = QStringLiteral("MainViews");
QString const WifiGroup = QStringLiteral("WifiViews");

} // namespace

using System::Delegate;

MainFormUnit::MainFormUnit(QString const& id, QString const& otherWindowPath)
    : GuiFormUnit(id), otherWindowPath_(otherWindowPath)
{
}

void MainFormUnit::AddWindowVocabulary()
{
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    root["App.Events.LockRaised"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void(bool)>(this, &MainFormUnit::App_LockRaised)));
    root["App.Events.HideAllFormsRaised"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &MainFormUnit::App_HideAllFormsRaised)));
    root["App.Events.Initialized"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &MainFormUnit::App_Initialized)));
    GuiUnitsTreeNode& changes = GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"];
    for (char const* property :
         {"AppState", "MainState", "WifiState", "CardUnlockTriesRemained", "PinTriesRemained", "PukTriesRemained"})
        changes.AddChildUnit(
            new GuiPropertyChangeUnit(this, property, Delegate<void()>(this, &MainFormUnit::States_Changed)));
    (*GetNode())["Actions"].AddChildUnit(new GuiActionUnit(
        "SwitchToViewGroup", Delegate<void(QString const&)>(this, &MainFormUnit::SwitchToViewGroup)));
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

QWidget* MainFormUnit::ViewPlaceholder(QString const& group)
{
    MainWindowWidgets const widgets = Widgets();
    return group == MainGroup ? widgets.viewPlaceholder : widgets.wifiViewPlaceholder;
}

void MainFormUnit::InitWidget()
{
    MainWindowWidgets const widgets = Widgets();
    QPixmap const& background = Localization::ResourceManager::GetInstance()->DefaultWindowPixmap();
    // Stretched, not tiled: a tiled shaded frame shows seams.
    widgets.form->setBackground(GUI::PixmapHelper::ResizePixmap(true, background, widgets.form->size(), 5, 5, 44, 5));
    widgets.urlLabel->setAttribute(Qt::WA_NoMousePropagation);
    widgets.urlLabel->setToolTip(QLatin1String(Localization::OperatorContacts::OperatorSiteUrl));
    DressWindow();
    // A bad state ends the decision, not the dressing of the new form.
    Executable::RunGuarded(this, [this] { States_Changed(); });
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    AddAccelerators("App", widgets.form);
    AddAccelerators(GetNode()->GetNodePath(), widgets.form);
    new ClickedSignalAdapterDelegate(widgets.minimizeButton,
                                     Delegate<void()>(this, &MainFormUnit::MinimizeButton_Clicked));
    new ClickedSignalAdapterDelegate(widgets.closeButton, Delegate<void()>(this, &MainFormUnit::CloseButton_Clicked));
    new ClickedSignalAdapterDelegate(widgets.switch2g3gButton,
                                     Delegate<void()>(this, &MainFormUnit::Switch2g3gButton_Clicked));
    new ClickedSignalAdapterDelegate(widgets.switchWifiButton,
                                     Delegate<void()>(this, &MainFormUnit::SwitchWifiButton_Clicked));
    new LinkActivatedSignalAdapterDelegate(widgets.urlLabel,
                                           Delegate<void(QString const&)>(this, &MainFormUnit::UrlLabel_LinkActivated));
    ConnectWindowButtons();
    GuiPropertiesUnit* properties = WindowProperties();
    SwitchToViewGroup(properties != nullptr ? properties->GetProperty<QString>("CurrentViewGroup") : QString());
    SetWindowTitle(QStringLiteral("Velanta Internet"));
    MoveToDefaultPosition();
    GUI::DockManager::GetInstance()->RegisterWindow(widgets.form);
}

void MainFormUnit::SetButtonLive(QWidget* button, bool live)
{
    button->setEnabled(live);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, !live);
}

void MainFormUnit::SwitchToViewGroup(QString const& group)
{
    if (GuiPropertiesUnit* properties = WindowProperties())
        properties->SetPropertyVariant("CurrentViewGroup", group.isEmpty() ? QVariant() : QVariant(group));
    if (!IsWidgetCreated())
        return;
    MainWindowWidgets const widgets = Widgets();
    widgets.viewPlaceholder->setVisible(group == MainGroup);
    SetButtonLive(widgets.switch2g3gButton, group != MainGroup);
    widgets.wifiViewPlaceholder->setVisible(group == WifiGroup);
    SetButtonLive(widgets.switchWifiButton, group != WifiGroup);
    QWidget* const current = group == MainGroup   ? widgets.viewPlaceholder
                             : group == WifiGroup ? widgets.wifiViewPlaceholder
                                                  : nullptr;
    if (current != nullptr)
    {
        current->setFocus(Qt::OtherFocusReason);
        current->lower();
    }
}

void MainFormUnit::Show3gWifiModesButtons(bool show)
{
    MainWindowWidgets const widgets = Widgets();
    for (QWidget* widget : {static_cast<QWidget*>(widgets.switch2g3gButton),
                            static_cast<QWidget*>(widgets.switchWifiButton), widgets.fillerHoriz})
        widget->setVisible(show);
}

void MainFormUnit::SetWindowTitle(QString const& title)
{
    MainWindowWidgets const widgets = Widgets();
    widgets.form->setWindowTitle(title);
    widgets.titleLabel->setText(title);
    widgets.titleLabelBg->setText(title);
}

void MainFormUnit::HandOverToOtherWindow(bool detailedIsMain)
{
    if (auto* app = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>())
        app->SetProperty("IsMainFormDetailed", detailedIsMain);
    Executable::Execute(otherWindowPath_ + ".Actions.Show");
    Hide();
}

void MainFormUnit::Close()
{
    QCoreApplication::quit();
}

void MainFormUnit::App_LockRaised(bool locked)
{
    if (IsWidgetCreated())
    {
        if (auto* form = dynamic_cast<GUI::AgentForm*>(GetWidget()))
            form->lock(locked);
    }
    if (locked)
        Hide();
}

void MainFormUnit::App_HideAllFormsRaised()
{
    Hide();
}

void MainFormUnit::App_Initialized()
{
    if (ALARM_IF(!HasNode()))
        return;
    if (GuiPropertiesUnit* properties = WindowProperties())
        properties->SetProperty<QString>("CurrentViewGroup", MainGroup);
}

void MainFormUnit::MinimizeButton_Clicked()
{
    Minimize();
}

void MainFormUnit::CloseButton_Clicked()
{
    // Only the window goes; the agent stays in the status bar.
    Hide();
}

void MainFormUnit::Switch2g3gButton_Clicked()
{
    SwitchToViewGroup(MainGroup);
    Executable::Execute(otherWindowPath_ + ".Actions.SwitchToViewGroup", MainGroup);
}

void MainFormUnit::SwitchWifiButton_Clicked()
{
    SwitchToViewGroup(WifiGroup);
    Executable::Execute(otherWindowPath_ + ".Actions.SwitchToViewGroup", WifiGroup);
}

void MainFormUnit::UrlLabel_LinkActivated(QString const&)
{
    // The logo always leads to the operator's site, whatever its link says.
    Executable::Execute("App.Actions.OpenUrl", QString::fromLatin1(Localization::OperatorContacts::OperatorSiteUrl));
}

} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

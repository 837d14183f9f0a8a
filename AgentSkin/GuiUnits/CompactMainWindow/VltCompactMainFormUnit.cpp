#include "AgentSkin/GuiUnits/CompactMainWindow/VltCompactMainFormUnit.h"

#include "AgentFrame/Localization/OperatorContacts.h"
#include "AgentSkin/Forms/VltCompactMainForm.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/DockManager.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/PixmapHelper.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace Zorv {
namespace GuiUnits {
namespace CompactMainWindow {

using GUI::CompactMainWindow::VltCompactMainForm;
using System::Delegate;

namespace {

QString const MainGroup = QStringLiteral("MainViews");
QString const WifiGroup = QStringLiteral("WifiViews");

void SetSwitchButtonLive(GUI::Button* button, bool live)
{
    button->setEnabled(live);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, !live);
}

} // namespace

VltCompactMainFormUnit::VltCompactMainFormUnit(QString const& id) : MainFormUnit(id) {}

void VltCompactMainFormUnit::Init()
{
    MainFormUnit::Init();
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    root["App.Events.LockRaised"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void(bool)>(this, &VltCompactMainFormUnit::App_LockRaised)));
    root["App.Events.HideAllFormsRaised"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &VltCompactMainFormUnit::App_HideAllFormsRaised)));
    root["App.Events.Initialized"].AddChildUnit(
        new GuiActionUnit(this, Delegate<void()>(this, &VltCompactMainFormUnit::App_Initialized)));
    SubscribeToStates();
    (*GetNode())["Actions"].AddChildUnit(new GuiActionUnit(
        "SwitchToViewGroup", Delegate<void(QString const&)>(this, &VltCompactMainFormUnit::SwitchToViewGroup)));
    AddFormNodes(false);
}

QWidget* VltCompactMainFormUnit::CreateWidget()
{
    return new VltCompactMainForm(HasNode() ? GetNode()->GetNodePath() : QString());
}

VltCompactMainForm* VltCompactMainFormUnit::Form()
{
    return static_cast<VltCompactMainForm*>(GetWidget());
}

QWidget* VltCompactMainFormUnit::ViewPlaceholder(QString const& group)
{
    return group == MainGroup ? Form()->ui.ViewPlaceholder : Form()->ui.WifiViewPlaceholder;
}

void VltCompactMainFormUnit::InitWidget()
{
    VltCompactMainForm* form = Form();
    QPixmap const& background = Localization::ResourceManager::GetInstance()->DefaultWindowPixmap();
    form->setBackground(GUI::PixmapHelper::ResizePixmap(false, background, form->size(), 5, 5, 44, 5));
    DressButtons(form);
    form->ui.UrlLabel->setAttribute(Qt::WA_NoMousePropagation);
    form->ui.UrlLabel->setToolTip(QLatin1String(Localization::OperatorContacts::OperatorSiteUrl));
    // A bad state ends the decision, not the dressing of the new form.
    Executable::RunGuarded(this, [this] { States_Changed(); });
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    AddAccelerators("App", form);
    AddAccelerators(GetNode()->GetNodePath(), form);
    ConnectButtons(form);
    GuiPropertiesUnit* properties = WindowProperties();
    SwitchToViewGroup(properties != nullptr ? properties->GetProperty<QString>("CurrentViewGroup") : QString());
    SetWindowTitile(QStringLiteral("Velanta Internet"));
    adjustFormDefaultPosition(form);
    GUI::DockManager::GetInstance()->RegisterWindow(form);
}

void VltCompactMainFormUnit::DressButtons(VltCompactMainForm* form)
{
    Localization::ResourceManager* generic = Localization::ResourceManager::GetInstance();
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    Ui_CompactMainFormClass& ui = form->ui;
    ui.MinimizeButton->setRightIcon(skin->MinimizeButtonPixmap_Normal(), skin->MinimizeButtonPixmap_Hover(),
                                    skin->MinimizeButtonPixmap_Pressed(), QPixmap());
    ui.DetailedModeButton->setRightIcon(skin->DetailedModeButtonPixmap_Normal(), skin->DetailedModeButtonPixmap_Hover(),
                                        skin->DetailedModeButtonPixmap_Pressed(), QPixmap());
    ui.CloseButton->setLeftIcon(generic->CloseButtonPixmap_Normal(), generic->CloseButtonPixmap_Hover(),
                                generic->CloseButtonPixmap_Pressed(), QPixmap());
    ui.SettingsButton->setIconIndent(10);
    ui.SettingsButton->setIcon(skin->CompactForm_SettingsButtonIcon_Normal(), skin->CompactForm_SettingsButtonIcon_Hover(),
                               skin->CompactForm_SettingsButtonIcon_Pressed(), QPixmap());
    ui.TamvoButton->setIconIndent(10);
    ui.TamvoButton->setIcon(skin->CompactForm_TamvoIcon_Normal(), skin->CompactForm_TamvoIcon_Hover(),
                            skin->CompactForm_TamvoIcon_Pressed(), QPixmap());
    ui.Switch2g3gButton->setImage(skin->CompactForm_SwithButton2g3gPixmap_Normal(),
                                  skin->CompactForm_SwithButton2g3gPixmap_Hover(),
                                  skin->CompactForm_SwithButton2g3gPixmap_Pressed(),
                                  skin->CompactForm_SwithButton2g3gPixmap_Disabled());
    ui.SwitchWifiButton->setImage(skin->CompactForm_SwithButtonWifiPixmap_Normal(),
                                  skin->CompactForm_SwithButtonWifiPixmap_Hover(),
                                  skin->CompactForm_SwithButtonWifiPixmap_Pressed(),
                                  skin->CompactForm_SwithButtonWifiPixmap_Disabled());
}

void VltCompactMainFormUnit::ConnectButtons(VltCompactMainForm* form)
{
    using Unit = VltCompactMainFormUnit;
    Ui_CompactMainFormClass& ui = form->ui;
    new ClickedSignalAdapterDelegate(ui.MinimizeButton, Delegate<void()>(this, &Unit::MinimizeButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.DetailedModeButton, Delegate<void()>(this, &Unit::DetailedModeButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.CloseButton, Delegate<void()>(this, &Unit::CloseButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.SettingsButton, Delegate<void()>(this, &Unit::SettingsButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.TamvoButton, Delegate<void()>(this, &Unit::TamvoButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.Switch2g3gButton, Delegate<void()>(this, &Unit::Switch2g3gButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.SwitchWifiButton, Delegate<void()>(this, &Unit::SwitchWifiButton_Clicked));
    new LinkActivatedSignalAdapterDelegate(ui.UrlLabel,
                                           Delegate<void(QString const&)>(this, &Unit::UrlLabel_LinkActivated));
}

void VltCompactMainFormUnit::SwitchToViewGroup(QString const& group)
{
    if (GuiPropertiesUnit* properties = WindowProperties())
        properties->SetPropertyVariant("CurrentViewGroup", group.isEmpty() ? QVariant() : QVariant(group));
    if (!IsWidgetCreated())
        return;
    Ui_CompactMainFormClass& ui = Form()->ui;
    ui.ViewPlaceholder->setVisible(group == MainGroup);
    SetSwitchButtonLive(ui.Switch2g3gButton, group != MainGroup);
    ui.WifiViewPlaceholder->setVisible(group == WifiGroup);
    SetSwitchButtonLive(ui.SwitchWifiButton, group != WifiGroup);
    QWidget* const current = group == MainGroup ? ui.ViewPlaceholder : group == WifiGroup ? ui.WifiViewPlaceholder : nullptr;
    if (current != nullptr)
    {
        current->setFocus(Qt::OtherFocusReason);
        current->lower();
    }
    // The white background under the current placeholder.
    ui.ContentBackground->lower();
}

void VltCompactMainFormUnit::Show3gWifiModesButtons(bool show)
{
    Ui_CompactMainFormClass& ui = Form()->ui;
    for (QWidget* widget : {static_cast<QWidget*>(ui.Switch2g3gButton), static_cast<QWidget*>(ui.SwitchWifiButton),
                            ui.filler_horiz})
        widget->setVisible(show);
}

void VltCompactMainFormUnit::SetWindowTitile(QString const& title)
{
    VltCompactMainForm* form = Form();
    form->setWindowTitle(title);
    form->ui.TitleLabel->setText(title);
    form->ui.TitleLabelBg->setText(title);
}

void VltCompactMainFormUnit::adjustFormDefaultPosition(QWidget* form)
{
    QScreen* chosen = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens())
    {
        // The desktop's panels take what the menu bar and the Dock take elsewhere.
        if (screen->geometry() != screen->availableGeometry())
        {
            chosen = screen;
            break;
        }
    }
    if (chosen == nullptr)
        return;
    QRect const available = chosen->availableGeometry();
    form->move(available.left() + available.width() - form->frameGeometry().width(), available.top());
}

void VltCompactMainFormUnit::Show()
{
    GuiPropertiesUnit const* detailed = GuiUnitsTree::Root()["App.DetailedForm.Properties"].GetUnit<GuiPropertiesUnit>();
    if (detailed != nullptr && detailed->GetProperty<bool>("IsOpen"))
        Executable::Execute("App.DetailedForm.Actions.Show");
    MainFormUnit::Show();
}

void VltCompactMainFormUnit::SwitchToDetailedMainForm()
{
    if (auto* app = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>())
        app->SetProperty("IsMainFormDetailed", true);
    Executable::Execute("App.DetailedForm.Actions.Show");
    Hide();
}

void VltCompactMainFormUnit::Close()
{
    QCoreApplication::quit();
}

void VltCompactMainFormUnit::App_LockRaised(bool locked)
{
    if (IsWidgetCreated())
        Form()->lock(locked);
    if (locked)
        Hide();
}

void VltCompactMainFormUnit::App_HideAllFormsRaised()
{
    Hide();
}

void VltCompactMainFormUnit::App_Initialized()
{
    if (ALARM_IF(!HasNode()))
        return;
    if (GuiPropertiesUnit* properties = WindowProperties())
        properties->SetProperty<QString>("CurrentViewGroup", MainGroup);
}

void VltCompactMainFormUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Ui_CompactMainFormClass& ui = Form()->ui;
    Localization::VltLocalizationManager* texts = Localization::VltLocalizationManager::GetInstance();
    ui.MinimizeButton->setToolTip(texts->CompactForm_MinimizeButtonTooltip.GetData()->value);
    ui.DetailedModeButton->setToolTip(texts->CompactForm_DetailedModeButtonTooltip.GetData()->value);
    ui.CloseButton->setToolTip(Localization::LocalizationManager::GetInstance()->MainWindow_CloseButtonToolTip.GetData()->value);
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    QColor const normal = QColor::fromRgba(skin->ServiceButtonColor_Normal());
    QColor const hover = QColor::fromRgba(skin->ServiceButtonColor_Hover());
    QColor const pressed = QColor::fromRgba(skin->ServiceButtonColor_Pressed());
    ui.SettingsButton->setText(texts->CompactForm_SettingsButtonText.GetData()->value, normal, hover, pressed,
                               GUI::DEFAULT_COLOR);
    ui.TamvoButton->setText(texts->CompactForm_TamvoButtonText.GetData()->value, normal, hover, pressed,
                            GUI::DEFAULT_COLOR);
}

void VltCompactMainFormUnit::MinimizeButton_Clicked()
{
    Minimize();
}

void VltCompactMainFormUnit::DetailedModeButton_Clicked()
{
    SwitchToDetailedMainForm();
}

void VltCompactMainFormUnit::CloseButton_Clicked()
{
    // Only the window goes; the agent stays in the status bar.
    Hide();
}

void VltCompactMainFormUnit::SettingsButton_Clicked()
{
    Executable::Execute("App.DetailedForm.Actions.SwitchToTab", QStringLiteral("SettingsTab"));
    SwitchToDetailedMainForm();
}

void VltCompactMainFormUnit::TamvoButton_Clicked()
{
    Executable::Execute("App.DetailedForm.Actions.SwitchToTab", QStringLiteral("AccountTab"));
    SwitchToDetailedMainForm();
}

void VltCompactMainFormUnit::Switch2g3gButton_Clicked()
{
    SwitchToViewGroup(MainGroup);
    Executable::Execute("App.DetailedForm.Actions.SwitchToViewGroup", MainGroup);
}

void VltCompactMainFormUnit::SwitchWifiButton_Clicked()
{
    SwitchToViewGroup(WifiGroup);
    Executable::Execute("App.DetailedForm.Actions.SwitchToViewGroup", WifiGroup);
}

void VltCompactMainFormUnit::UrlLabel_LinkActivated(QString const&)
{
    // The logo always leads to the operator's site, whatever its link says.
    Executable::Execute("App.Actions.OpenUrl", QString::fromLatin1(Localization::OperatorContacts::OperatorSiteUrl));
}

} // namespace CompactMainWindow
} // namespace GuiUnits
} // namespace Zorv

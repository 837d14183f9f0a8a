/*
 * Fills in the hooks that MainFormUnit leaves to the smaller main window: the widget to create,
 * the look of its buttons, their clicks and the default position. Images are set in DressWindow,
 * while tooltips, button texts and text colours come from updateLocalization, which can run again
 * on the same widget. The clicks connected here lead to the detailed window, reached through paths
 * in the unit tree and not through a pointer; two of them first choose a tab there.
 */
#include "AgentSkin/GuiUnits/CompactMainWindow/VltCompactMainFormUnit.h"

#include "AgentSkin/Forms/VltCompactMainForm.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QGuiApplication>
#include <QScreen>

namespace Zorv {
namespace GuiUnits {
namespace CompactMainWindow {

using GUI::CompactMainWindow::VltCompactMainForm;
using System::Delegate;

// The path names the window at the other end of the hand-over, which is why
// SwitchToDetailedMainForm need not name it.
VltCompactMainFormUnit::VltCompactMainFormUnit(QString const& id) : MainFormUnit(id, QStringLiteral("App.DetailedForm"))
{
}

void VltCompactMainFormUnit::Init()
{
    MainFormUnit::Init();
    AddWindowVocabulary();
    AddFormNodes(false);
}

QWidget* VltCompactMainFormUnit::CreateWidget()
{
    // The form gets the unit's tree path, or an empty string when the unit is not in the tree.
    return new VltCompactMainForm(HasNode() ? GetNode()->GetNodePath() : QString());
}

VltCompactMainForm* VltCompactMainFormUnit::Form()
{
    // The cast is unchecked and holds because CreateWidget makes this very class; changing the
    // class there means changing it here.
    return static_cast<VltCompactMainForm*>(GetWidget());
}

MainWindow::MainWindowWidgets VltCompactMainFormUnit::Widgets()
{
    return MainWindow::WidgetsOf(Form());
}

void VltCompactMainFormUnit::DressWindow()
{
    VltCompactMainForm* form = Form();
    Localization::ResourceManager* generic = Localization::ResourceManager::GetInstance();
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    Ui_CompactMainFormClass& ui = form->ui;
    ui.MinimizeButton->setRightIcon(skin->MinimizeButtonPixmap_Normal(), skin->MinimizeButtonPixmap_Hover(),
                                    skin->MinimizeButtonPixmap_Pressed(), QPixmap());
    ui.DetailedModeButton->setRightIcon(skin->DetailedModeButtonPixmap_Normal(), skin->DetailedModeButtonPixmap_Hover(),
                                        skin->DetailedModeButtonPixmap_Pressed(), QPixmap());
    // The close images come from the general resource manager, the other images here from the
    // skin's.
    ui.CloseButton->setLeftIcon(generic->CloseButtonPixmap_Normal(), generic->CloseButtonPixmap_Hover(),
                                generic->CloseButtonPixmap_Pressed(), QPixmap());
    ui.SettingsButton->setIconIndent(10);
    ui.SettingsButton->setIcon(skin->CompactForm_SettingsButtonIcon_Normal(), skin->CompactForm_SettingsButtonIcon_Hover(),
                               skin->CompactForm_SettingsButtonIcon_Pressed(), QPixmap());
    ui.TamvoButton->setIconIndent(10);
    ui.TamvoButton->setIcon(skin->CompactForm_TamvoIcon_Normal(), skin->CompactForm_TamvoIcon_Hover(),
                            skin->CompactForm_TamvoIcon_Pressed(), QPixmap());
    // Only the two switch buttons have a picture for the disabled state; the buttons above pass an
    // empty pixmap as their fourth image.
    ui.Switch2g3gButton->setImage(skin->CompactForm_SwithButton2g3gPixmap_Normal(),
                                  skin->CompactForm_SwithButton2g3gPixmap_Hover(),
                                  skin->CompactForm_SwithButton2g3gPixmap_Pressed(),
                                  skin->CompactForm_SwithButton2g3gPixmap_Disabled());
    ui.SwitchWifiButton->setImage(skin->CompactForm_SwithButtonWifiPixmap_Normal(),
                                  skin->CompactForm_SwithButtonWifiPixmap_Hover(),
                                  skin->CompactForm_SwithButtonWifiPixmap_Pressed(),
                                  skin->CompactForm_SwithButtonWifiPixmap_Disabled());
}

void VltCompactMainFormUnit::ConnectWindowButtons()
{
    using Unit = VltCompactMainFormUnit;
    Ui_CompactMainFormClass& ui = Form()->ui;
    // No pointer to the adapters is kept, so this unit does not delete them. The minimize, close
    // and switch buttons are not connected here.
    new ClickedSignalAdapterDelegate(ui.DetailedModeButton, Delegate<void()>(this, &Unit::DetailedModeButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.SettingsButton, Delegate<void()>(this, &Unit::SettingsButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.TamvoButton, Delegate<void()>(this, &Unit::TamvoButton_Clicked));
}

void VltCompactMainFormUnit::SwitchToViewGroup(QString const& group)
{
    // The base class switches first; lowering the background afterwards puts it beneath its
    // siblings again, whatever the switch did to their stacking.
    MainFormUnit::SwitchToViewGroup(group);
    // The white background under the current placeholder.
    if (IsWidgetCreated())
        Form()->ui.ContentBackground->lower();
}

void VltCompactMainFormUnit::MoveToDefaultPosition()
{
    adjustFormDefaultPosition(Form());
}

void VltCompactMainFormUnit::adjustFormDefaultPosition(QWidget* form)
{
    // The primary screen is the fallback when no screen has panels. It is null when there is no
    // screen at all, and then the form stays where it is.
    QScreen* chosen = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens())
    {
        // The desktop's panels take what the menu bar and the Dock take elsewhere.
        if (screen->geometry() != screen->availableGeometry())
        {
            // The first match in Qt's order wins: a 1920x1080 screen with 1920x1040 available is
            // taken even if it is not the primary one.
            chosen = screen;
            break;
        }
    }
    if (chosen == nullptr)
        return;
    QRect const available = chosen->availableGeometry();
    // Left plus width is used because QRect::right() is one pixel less. The frame width counts the
    // window border: with 1440 available from x = 0 and a frame 300 wide, the form moves to x =
    // 1140.
    form->move(available.left() + available.width() - form->frameGeometry().width(), available.top());
}

void VltCompactMainFormUnit::Show()
{
    GuiPropertiesUnit const* detailed = GuiUnitsTree::Root()["App.DetailedForm.Properties"].GetUnit<GuiPropertiesUnit>();
    // A detailed window marked open gets its Show action before this window is shown. When its
    // properties unit is missing, or IsOpen is false, this step is skipped.
    if (detailed != nullptr && detailed->GetProperty<bool>("IsOpen"))
        Executable::Execute("App.DetailedForm.Actions.Show");
    MainFormUnit::Show();
}

void VltCompactMainFormUnit::SwitchToDetailedMainForm()
{
    HandOverToOtherWindow(true);
}

void VltCompactMainFormUnit::updateLocalization()
{
    // Nothing is lost by leaving early, since the texts are read from the managers anew at each
    // call.
    if (!IsWidgetCreated())
        return;
    Ui_CompactMainFormClass& ui = Form()->ui;
    Localization::VltLocalizationManager* texts = Localization::VltLocalizationManager::GetInstance();
    ui.MinimizeButton->setToolTip(texts->CompactForm_MinimizeButtonTooltip.GetData()->value);
    ui.DetailedModeButton->setToolTip(texts->CompactForm_DetailedModeButtonTooltip.GetData()->value);
    ui.CloseButton->setToolTip(Localization::LocalizationManager::GetInstance()->MainWindow_CloseButtonToolTip.GetData()->value);
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    // fromRgba keeps the alpha part of the stored colour, which the QColor constructor taking a
    // QRgb would ignore.
    QColor const normal = QColor::fromRgba(skin->ServiceButtonColor_Normal());
    QColor const hover = QColor::fromRgba(skin->ServiceButtonColor_Hover());
    QColor const pressed = QColor::fromRgba(skin->ServiceButtonColor_Pressed());
    ui.SettingsButton->setText(texts->CompactForm_SettingsButtonText.GetData()->value, normal, hover, pressed,
                               GUI::DEFAULT_COLOR);
    ui.TamvoButton->setText(texts->CompactForm_TamvoButtonText.GetData()->value, normal, hover, pressed,
                            GUI::DEFAULT_COLOR);
}

void VltCompactMainFormUnit::DetailedModeButton_Clicked()
{
    SwitchToDetailedMainForm();
}

void VltCompactMainFormUnit::SettingsButton_Clicked()
{
    // The tab is chosen before the hand-over, so that the detailed window does not come up on its
    // former tab and then change.
    Executable::Execute("App.DetailedForm.Actions.SwitchToTab", QStringLiteral("SettingsTab"));
    SwitchToDetailedMainForm();
}

void VltCompactMainFormUnit::TamvoButton_Clicked()
{
    // Same order as in SettingsButton_Clicked, with the account tab as the target.
    Executable::Execute("App.DetailedForm.Actions.SwitchToTab", QStringLiteral("AccountTab"));
    SwitchToDetailedMainForm();
}

} // namespace CompactMainWindow
} // namespace GuiUnits
} // namespace Zorv

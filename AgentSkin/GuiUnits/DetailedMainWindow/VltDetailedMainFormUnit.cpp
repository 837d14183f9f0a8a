/*
 * Sets up the larger main window: registers its tab actions in the unit tree, makes the form,
 * gives the buttons pictures, texts and handlers, and embeds the messages view. Init fills the
 * node and needs no form. InitWidget works on the form and ends with the tab header, which is
 * placed inside it. Pictures come from DressWindow and texts from updateLocalization, which does
 * nothing until the window exists and can be run again for new texts. The button handlers lead to
 * the other main window, to SwitchToTab or to an action of the feedback form.
 */
#include "AgentSkin/GuiUnits/DetailedMainWindow/VltDetailedMainFormUnit.h"

#include "AgentSkin/Forms/VltDetailedMainForm.h"
#include "AgentSkin/GuiUnits/GuiScriptableUnitWebViews.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QFrame>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {

using GUI::DetailedMainWindow::VltDetailedMainForm;
using System::Delegate;

namespace {

// The footer buttons' common dress: text on top, icon before it.
void DressFooterButton(GUI::Button* button)
{
    button->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    button->setTextIndent(19);
    button->setBorders(4, 4, 4, 4);
    button->setIconIndent(10);
}

// Colours are in the order normal, hover, pressed, disabled; the array reference makes any other
// count a compile error.
void SetStateColoredText(GUI::Button* button, QString const& text, unsigned const (&colors)[4])
{
    button->setText(text, QColor::fromRgba(colors[0]), QColor::fromRgba(colors[1]), QColor::fromRgba(colors[2]),
                    QColor::fromRgba(colors[3]));
}

} // namespace

// Besides its own id the base class receives the name of the compact window's node.
VltDetailedMainFormUnit::VltDetailedMainFormUnit(QString const& id)
    : MainFormUnit(id, QStringLiteral("App.CompactForm"))
{
}

void VltDetailedMainFormUnit::Init()
{
    MainFormUnit::Init();
    AddWindowVocabulary();
    using Unit = VltDetailedMainFormUnit;
    GuiUnitsTreeNode& actions = (*GetNode())["Actions"];
    using TabAction = Delegate<void(QString const&)>;
    // These actions can run before the window exists. SwitchToTab and the notification methods
    // then work on the node and the records alone, and ReloadTab returns at once.
    actions.AddChildUnit(new GuiActionUnit("SwitchToTab", TabAction(this, &Unit::SwitchToTab)));
    actions.AddChildUnit(new GuiActionUnit("ShowTabNotification", TabAction(this, &Unit::ShowTabNotification)));
    actions.AddChildUnit(new GuiActionUnit("HideTabNotification", TabAction(this, &Unit::HideTabNotification)));
    actions.AddChildUnit(new GuiActionUnit(
        "SetTabNotificationText", Delegate<void(QString const&, QString const&)>(this, &Unit::SetTabNotificationText)));
    actions.AddChildUnit(new GuiActionUnit("ReloadTab", TabAction(this, &Unit::ReloadTab)));
    (*GetNode())["Events.TabUnitActivating"].AddChildUnit(
        new GuiActionUnit(this, TabAction(this, &Unit::OnTabUnitActivating)));
    (*GetNode())["Events.TabUnitDeactivating"].AddChildUnit(
        new GuiActionUnit(this, TabAction(this, &Unit::OnTabUnitDeactivating)));
    AddFormNodes(false);
}

QWidget* VltDetailedMainFormUnit::CreateWidget()
{
    // The form also works outside the tree; it then gets an empty path.
    return new VltDetailedMainForm(HasNode() ? GetNode()->GetNodePath() : QString());
}

// The cast holds because CreateWidget makes this very type. Code that may run without a window
// tests IsWidgetCreated before coming here.
VltDetailedMainForm* VltDetailedMainFormUnit::Form()
{
    return static_cast<VltDetailedMainForm*>(GetWidget());
}

MainWindow::MainWindowWidgets VltDetailedMainFormUnit::Widgets()
{
    return MainWindow::WidgetsOf(Form());
}

// The base class goes first, the header last.
void VltDetailedMainFormUnit::InitWidget()
{
    MainFormUnit::InitWidget();
    // BuildTabHeader raises an alarm when there is no node; testing here lets a unit outside the
    // tree make its window without one.
    if (HasNode())
        BuildTabHeader();
}

// Sets what comes from the two resource managers: the generic one gives the close button's
// pictures and the text shadows, the skin's one the rest. Texts are left to updateLocalization.
void VltDetailedMainFormUnit::DressWindow()
{
    Localization::ResourceManager* generic = Localization::ResourceManager::GetInstance();
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    Ui_DetailedMainFormClass& ui = Form()->ui;
    // The empty last picture means that this button, like the compact mode and close buttons, has
    // none for its fourth state.
    ui.MinimizeButton->setRightIcon(skin->MinimizeButtonPixmap_Normal(), skin->MinimizeButtonPixmap_Hover(),
                                    skin->MinimizeButtonPixmap_Pressed(), QPixmap());
    ui.MinimizeButton->setTextShadow(generic->SmartButton_ShadowOffset(), generic->SmartButton_ShadowColor());
    ui.CompactModeButton->setRightIcon(skin->CompactModeButtonPixmap_Normal(), skin->CompactModeButtonPixmap_Hover(),
                                       skin->CompactModeButtonPixmap_Pressed(), QPixmap());
    ui.CompactModeButton->setTextShadow(generic->SmartButton_ShadowOffset(), generic->SmartButton_ShadowColor());
    ui.CloseButton->setLeftIcon(generic->CloseButtonPixmap_Normal(), generic->CloseButtonPixmap_Hover(),
                                generic->CloseButtonPixmap_Pressed(), QPixmap());
    ui.Switch2g3gButton->setImage(skin->SwithButton2g3gPixmap_Normal(), skin->SwithButton2g3gPixmap_Hover(),
                                  skin->SwithButton2g3gPixmap_Pressed(), skin->SwithButton2g3gPixmap_Disabled());
    ui.SwitchWifiButton->setImage(skin->SwithButtonWifiPixmap_Normal(), skin->SwithButtonWifiPixmap_Hover(),
                                  skin->SwithButtonWifiPixmap_Pressed(), skin->SwithButtonWifiPixmap_Disabled());
    DressFooterButton(ui.MessagesButton);
    ui.MessagesButton->setImage(skin->MessagesButtonPixmap_Normal(), skin->MessagesButtonPixmap_Hover(),
                                skin->MessagesButtonPixmap_Pressed(), skin->MessagesButtonPixmap_Disabled());
    ui.MessagesButton->setIcon(skin->Messages_Icon_Normal(), skin->Messages_Icon_Hover(), skin->Messages_Icon_Pressed(),
                               skin->Messages_Icon_Pressed());
    DressFooterButton(ui.FeedbackButton);
    ui.FeedbackButton->setImage(skin->FeedbackButtonPixmap_Normal(), skin->FeedbackButtonPixmap_Hover(),
                                skin->FeedbackButtonPixmap_Pressed(), skin->FeedbackButtonPixmap_Disabled());
    ui.FeedbackButton->setIcon(skin->Feedback_Icon_Normal(), skin->Feedback_Icon_Hover(), skin->Feedback_Icon_Pressed(),
                               skin->Messages_Icon_Disabled());
    // Decided once: feedback content that comes later shows no button.
    ui.FeedbackButton->setVisible(GuiUnitsTree::Root()["App.FeedbackForm.Content"].GetUnit() != nullptr);
    EmbedMessagesBar();
}

// The messages bar is optional: without a node or a scriptable unit at "MessagesBar" the
// placeholder stays empty.
void VltDetailedMainFormUnit::EmbedMessagesBar()
{
    if (!HasNode())
        return;
    auto* bar = dynamic_cast<GuiScriptableUnit*>((*GetNode())["MessagesBar"].GetUnit());
    if (bar == nullptr)
        return;
    QWidget* view = bar->GetWidget();
    // The view may exist already, made ahead of time for a unit that is not lazy. It is reused
    // then, as a second CreateWidget raises an alarm.
    if (view == nullptr)
        view = bar->CreateWidget<QWebView, QGraphicsWebView>();
    QWidget* placeholder = Form()->ui.MessagesBarPlaceholder;
    // Changing the parent hides the view, so show has to follow. The size is taken from the
    // placeholder at this moment.
    view->setParent(placeholder);
    view->move(0, 0);
    view->resize(placeholder->size());
    view->show();
}

void VltDetailedMainFormUnit::ConnectWindowButtons()
{
    using Unit = VltDetailedMainFormUnit;
    Ui_DetailedMainFormClass& ui = Form()->ui;
    new ClickedSignalAdapterDelegate(ui.CompactModeButton, Delegate<void()>(this, &Unit::CompactModeButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.MessagesButton, Delegate<void()>(this, &Unit::MessagesButton_Clicked));
    new ClickedSignalAdapterDelegate(ui.FeedbackButton, Delegate<void()>(this, &Unit::FeedbackButton_Clicked));
}

void VltDetailedMainFormUnit::MoveToDefaultPosition()
{
    adjustFormDefaultPosition(Form());
}

// Static and open to any form, so a form can be placed without a unit of this class.
void VltDetailedMainFormUnit::adjustFormDefaultPosition(GUI::Form* form)
{
    form->moveToScreenCenter();
}

void VltDetailedMainFormUnit::updateLocalization()
{
    // Stops before GetWidget is called, so that a change of language does not bring up a window by
    // itself.
    if (!IsWidgetCreated())
        return;
    auto* form = dynamic_cast<VltDetailedMainForm*>(GetWidget());
    if (form == nullptr)
        return;
    Ui_DetailedMainFormClass& ui = form->ui;
    Localization::VltLocalizationManager* texts = Localization::VltLocalizationManager::GetInstance();
    ui.MinimizeButton->setToolTip(texts->DetailedForm_MinimizeButtonTooltip.GetData()->value);
    ui.CompactModeButton->setToolTip(texts->DetailedForm_CompactModeButtonTooltip.GetData()->value);
    Localization::LocalizationManager* generic = Localization::LocalizationManager::GetInstance();
    ui.CloseButton->setToolTip(generic->MainWindow_CloseButtonToolTip.GetData()->value);
    ui.UrlLabel->setText(Localization::ResourceManager::GetInstance()->Form_LogoUrlFormat());
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    // MessagesButton serves as the button of a tab, so it gets the same four colours as the
    // header's buttons.
    unsigned const tabColors[4] = {skin->TabButtonTextColor_Normal(), skin->TabButtonTextColor_Hover(),
                                   skin->TabButtonTextColor_Pressed(), skin->TabButtonTextColor_Disabled()};
    SetStateColoredText(ui.MessagesButton, texts->Form_MessagesButtonText.GetData()->value, tabColors);
    unsigned const feedbackColors[4] = {skin->FeedbackButtonColor_Normal(), skin->FeedbackButtonColor_Hover(),
                                        skin->FeedbackButtonColor_Pressed(), skin->FeedbackButtonColor_Disabled()};
    SetStateColoredText(ui.FeedbackButton, texts->Form_FeedbackButtonText.GetData()->value, feedbackColors);
    // Must follow the two footer texts, so that the fitting works with the new ones.
    ui.fitFooter();
    // The form's own texts are renewed even without a node; the tab captions alone depend on the
    // tree.
    if (ALARM_IF(!HasNode()))
        return;
    // Tabs whose button is not made yet are passed over; UpdateTabInfo reads their caption later.
    UpdateTabNames();
}

void VltDetailedMainFormUnit::CompactModeButton_Clicked()
{
    HandOverToOtherWindow(false);
}

// Takes the same way as the header's buttons. SwitchToTab accepts this id although it has no
// record.
void VltDetailedMainFormUnit::MessagesButton_Clicked()
{
    SwitchToTab(QStringLiteral("MessagesTab"));
}

// The form is reached by its path in the tree. DressWindow shows the button only if the form's
// content had a unit at that time.
void VltDetailedMainFormUnit::FeedbackButton_Clicked()
{
    Executable::Execute("App.FeedbackForm.Actions.Show");
}

} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

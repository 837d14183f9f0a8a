#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltUssdFormUnit.h"

#include "AgentSkin/GUI/GrayButtonRow.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesResourceManager.h"
#include "Plugins/Messages/MessagesSkin/Network/GUI/VltUssdForm.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormDressing.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace Zorv {
namespace Network {
namespace GuiUnits {

using GUI::VltUssdForm;
using Localization::VltMessagesLocalizationManager;
using System::Delegate;
using namespace Zorv::GuiUnits;
namespace Dressing = MessagesFormDressing;

VltUssdFormUnit::VltUssdFormUnit(QString const& id) : GuiFactoryUnit(id) {}

void VltUssdFormUnit::Init()
{
    GuiFactoryUnit::Init();
    GuiUnitsTreeNode& changes = GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"];
    for (char const* state : {"AppState", "MainState"})
        changes.AddChildUnit(
            new GuiPropertyChangeUnit(this, state, Delegate<void()>(this, &VltUssdFormUnit::States_Changed)));
    changes.AddChildUnit(new GuiPropertyChangeUnit(
        this, "NetworkTechnology", Delegate<void()>(this, &VltUssdFormUnit::NetworkTechnology_Changed)));
    GuiUnitsTreeNode& node = *GetNode();
    node.AddChildUnit(new GuiPropertiesUnit("Properties"));
    GuiUnitsTreeNode& ownChanges = node["Properties.Events.PropertyChanged"];
    ownChanges.AddChildUnit(
        new GuiPropertyChangeUnit(this, "Content", Delegate<void()>(this, &VltUssdFormUnit::Content_Changed)));
    ownChanges.AddChildUnit(new GuiPropertyChangeUnit(
        this, "ReplyRequired", Delegate<void()>(this, &VltUssdFormUnit::ReplyRequred_Changed)));
}

QWidget* VltUssdFormUnit::CreateWidget()
{
    return new VltUssdForm(HasNode() ? GetNode()->GetNodePath() : GetId());
}

void VltUssdFormUnit::InitWidget()
{
    VltUssdForm* form = Form();
    if (form == nullptr)
        return;
    Ui_UssdFormClass const& ui = form->ui;
    Dressing::DressFrame(form, ui.CloseButton, ui.MinimizeButton);
    if (Localization::VltMessagesResourceManager* resources = Localization::VltMessagesResourceManager::GetInstance())
        Dressing::DressSendButton(ui.SendButton, {resources->UssdForm_SendButtonPixmap_Normal(),
                                                  resources->UssdForm_SendButtonPixmap_Hover(),
                                                  resources->UssdForm_SendButtonPixmap_Pressed(),
                                                  resources->UssdForm_SendButtonPixmap_Disabled()});
    ui.RequestLineEdit->clear();
    ui.ChatPlainTextEdit->clear();
    ui.RequestLineEdit->setFocus(Qt::OtherFocusReason);
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    QString const path = GetNode()->GetNodePath();
    AddAccelerators("App", form);
    AddAccelerators(path, form);
    new ClickedSignalAdapter(path + ".Controls.CloseButton", ui.CloseButton);
    new BeforeHidingSignalAdapter(path, form);
    new BeforeClosingSignalAdapter(path, form);
    new ClickedSignalAdapterDelegate(ui.MinimizeButton,
                                     Delegate<void()>(this, &VltUssdFormUnit::MinimizeButton_Clicked));
    new TextChangedSignalAdapterDelegate(
        ui.RequestLineEdit, Delegate<void(QString const&)>(this, &VltUssdFormUnit::RequestLineEdit_TextChanged));
    new ClickedSignalAdapterDelegate(ui.SendButton, Delegate<void()>(this, &VltUssdFormUnit::SendButton_Clicked));
    form->moveToScreenCenter();
    ValidateControls();
    Content_Changed();
    ReplyRequred_Changed();
}

void VltUssdFormUnit::updateLocalization()
{
    VltUssdForm* form = Form();
    if (form == nullptr)
        return;
    Ui_UssdFormClass const& ui = form->ui;
    Dressing::LocalizeFrame(form, ui.TitleLabel, ui.TitleLabelBg,
                            Dressing::Text(&VltMessagesLocalizationManager::UssdForm_TitleText), ui.CloseButton,
                            ui.MinimizeButton,
                            Dressing::Text(&VltMessagesLocalizationManager::UssdForm_MinimizeButtonTooltip));
    if (Localization::VltMessagesResourceManager* resources = Localization::VltMessagesResourceManager::GetInstance())
        Dressing::SetSendText(ui.SendButton, Dressing::Text(&VltMessagesLocalizationManager::UssdForm_SendButtonText),
                              resources->UssdForm_SendButtonTextColor_Normal(),
                              resources->UssdForm_SendButtonTextColor_Hover(),
                              resources->UssdForm_SendButtonTextColor_Pressed(),
                              resources->UssdForm_SendButtonTextColor_Disabled());
    // Widened leftwards: its right edge stays under the chat's.
    Zorv::GUI::FitGrayButtonRow({ui.SendButton}, Qt::AlignRight);
    ui.RequestLabel->setText(Dressing::Text(&VltMessagesLocalizationManager::UssdForm_RequestLabelText));
    ui.ChatLabel->setText(Dressing::Text(&VltMessagesLocalizationManager::UssdForm_ChatLabelText));
}

void VltUssdFormUnit::States_Changed()
{
    ValidateControls();
}

void VltUssdFormUnit::NetworkTechnology_Changed()
{
    ValidateControls();
}

void VltUssdFormUnit::RequestLineEdit_TextChanged(QString const&)
{
    ValidateControls();
}

void VltUssdFormUnit::Content_Changed()
{
    VltUssdForm* form = Form();
    if (form == nullptr || !HasNode())
        return;
    auto const* properties = (*GetNode())["Properties"].GetUnit<GuiPropertiesUnit>();
    QString const content = properties == nullptr ? QString() : properties->GetPropertyVariant("Content").toString();
    form->ui.RequestLineEdit->clear();
    if (content.isEmpty())
    {
        form->ui.ChatPlainTextEdit->clear();
        return;
    }
    // The whole dialogue each time, its last lines in view.
    form->ui.ChatPlainTextEdit->setPlainText(content);
    form->ui.ChatPlainTextEdit->moveCursor(QTextCursor::End);
}

// Nothing on the window depends on it.
void VltUssdFormUnit::ReplyRequred_Changed() {}

void VltUssdFormUnit::MinimizeButton_Clicked()
{
    if (VltUssdForm* form = Form())
        form->showMinimized();
}

void VltUssdFormUnit::SendButton_Clicked()
{
    VltUssdForm* form = Form();
    if (form == nullptr || ALARM_IF(!HasNode()))
        return;
    Executable::ExecuteChildren(GetNode()->GetNodePath() + ".Events.SendRaised",
                                form->ui.RequestLineEdit->text().trimmed());
    form->ui.RequestLineEdit->clear();
}

void VltUssdFormUnit::ValidateControls()
{
    VltUssdForm* form = Form();
    if (form == nullptr)
        return;
    int const technology = Dressing::AppInteger("NetworkTechnology");
    // USSD is not carried over WiMAX or LTE alone.
    bool const technologyAllows = technology != NETWORK_TECHNOLOGY_Wimax && technology != NETWORK_TECHNOLOGY_Lte;
    form->ui.SendButton->setEnabled(!form->ui.RequestLineEdit->text().isEmpty() && technologyAllows &&
                                    Dressing::StatesAllowSending());
}

VltUssdForm* VltUssdFormUnit::Form()
{
    return IsWidgetCreated() ? GetWidget<VltUssdForm>() : nullptr;
}

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv

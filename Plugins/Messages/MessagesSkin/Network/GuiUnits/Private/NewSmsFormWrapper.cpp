/*
 * Connects the controls of one new-SMS window with its unit: it keeps Send enabled or disabled and
 * raises the send event with what the user entered. Text and state changes all end in
 * ValidateControls, which works out the answer afresh. Apart from the constructor, the methods use
 * the window unchecked, so the key must name an existing one.
 */
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/Private/NewSmsFormWrapper.h"

#include "Basis/System/Assert.h"
#include "Plugins/Messages/MessagesSkin/Network/GUI/VltNewSmsForm.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormDressing.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltNewSmsFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace GuiUnits {
namespace Private {

NewSmsFormWrapper::NewSmsFormWrapper(VltNewSmsFormUnit* unit, QString const& key)
    : unit_(unit), key_(key), form_(nullptr)
{
    ALARM_IF_UNEQUAL(unit_ != NULL, true);
    if (unit_ != nullptr)
        form_ = unit_->GetItem<GUI::VltNewSmsForm>(key_);
    // As a child the wrapper is deleted with its window, and the unit finds it again by searching
    // the window's children.
    setParent(form_);
}

void NewSmsFormWrapper::ValidateControls()
{
    // One digit anywhere is enough: "+49" passes, "+-()" does not. The message text is not tested,
    // so an empty one can be sent.
    static QRegularExpression const digit("\\d");
    bool const hasDigit = form_->ui.PhoneNumberEdit->text().contains(digit);
    form_->ui.SendButton->setEnabled(hasDigit && MessagesFormDressing::StatesAllowSending());
}

void NewSmsFormWrapper::States_Changed()
{
    ValidateControls();
}

void NewSmsFormWrapper::NetworkTechnology_Changed()
{
    ValidateControls();
}

void NewSmsFormWrapper::PhoneNumberEdit_TextChanged(QString const&)
{
    ValidateControls();
}

void NewSmsFormWrapper::SendButton_Clicked()
{
    if (ALARM_IF(!unit_->HasNode()))
        return;
    Ui_NewSmsFormClass const& ui = form_->ui;
    // The event runs before the close, while the controls still hold the values.
    Zorv::GuiUnits::Executable::ExecuteChildren(unit_->GetNode()->GetNodePath() + ".Events.SendRaised", key_,
                                                ui.PhoneNumberEdit->text(), ui.MessageTextEdit->toPlainText(),
                                                ui.DeliveryReportStatusCheckBox->isChecked());
    form_->close();
}

void NewSmsFormWrapper::CloseButton_Clicked()
{
    form_->close();
}

void NewSmsFormWrapper::MinimizeButton_Clicked()
{
    form_->showMinimized();
}

// Called before hiding as well as before closing, so a hidden window is closed too.
void NewSmsFormWrapper::Form_BeforeClosing()
{
    form_->close();
}

} // namespace Private
} // namespace GuiUnits
} // namespace Network
} // namespace Zorv

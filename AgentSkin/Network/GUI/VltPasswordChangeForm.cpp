#include "AgentSkin/Network/GUI/VltPasswordChangeForm.h"

#include "AgentSkin/Network/GUI/NetworkFormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"

#include <QCoreApplication>

namespace NetworkFormLayout = Zorv::Network::GUI::NetworkFormLayout;
using namespace NetworkFormLayout;

// Made bottom to top: the creation order is the stacking order.
void Ui_PasswordChangeFormClass::setupUi(QDialog* dialog)
{
    SetUpDialog(dialog, "PasswordChangeFormClass", 462, 405);
    CancelButton = DialogButton(dialog, "CancelButton", QRect(327, 343, 110, 37));
    OkButton = DialogButton(dialog, "OkButton", QRect(196, 343, 110, 37));
    CurrentPasswordLineEdit = CodeLineEdit(dialog, "CurrentPasswordLineEdit", QRect(25, 96, 412, 37));
    NewPasswordLineEdit = CodeLineEdit(dialog, "NewPasswordLineEdit", QRect(25, 175, 412, 37));
    ConfirmNewPasswordLineEdit = CodeLineEdit(dialog, "ConfirmNewPasswordLineEdit", QRect(25, 254, 412, 37));
    CurrentPasswordLabel = FieldLabel(dialog, "CurrentPasswordLabel", QRect(25, 71, 340, 24));
    NewPasswordLabel = FieldLabel(dialog, "NewPasswordLabel", QRect(25, 150, 340, 24));
    ConfirmNewPasswordLabel = FieldLabel(dialog, "ConfirmNewPasswordLabel", QRect(25, 229, 340, 24));
    TitleBg = NetworkFormLayout::Title(dialog, "TitleBg", true);
    Title = NetworkFormLayout::Title(dialog, "Title", false);
    CloseButton = NetworkFormLayout::CloseButton(dialog);
    CurrentPasswordErrorTooltip = ErrorTooltip(dialog, "CurrentPasswordErrorTooltip", QRect(365, 71, 71, 23));
    ConfirmNewPasswordErrorTooltip = ErrorTooltip(dialog, "ConfirmNewPasswordErrorTooltip", QRect(365, 229, 71, 23));
    TriesCountLabel = FieldLabel(dialog, "TriesCountLabel", QRect(25, 305, 340, 24));

    QWidget::setTabOrder(CurrentPasswordLineEdit, NewPasswordLineEdit);
    QWidget::setTabOrder(NewPasswordLineEdit, ConfirmNewPasswordLineEdit);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_PasswordChangeFormClass::retranslateUi(QDialog* dialog)
{
    char const* const context = "PasswordChangeFormClass";
    RetranslateFrame(dialog, context, Title, TitleBg, CloseButton);
    TriesCountLabel->setText(QCoreApplication::translate(context, "attempts remained: "));
}

namespace Zorv {
namespace Network {
namespace GUI {

VltPasswordChangeForm::VltPasswordChangeForm(QWidget* parent, QString const& id) : DialogForm(parent, id, QString())
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Network
} // namespace Zorv

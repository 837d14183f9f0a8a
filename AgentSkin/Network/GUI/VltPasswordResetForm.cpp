#include "AgentSkin/Network/GUI/VltPasswordResetForm.h"

#include "AgentSkin/Network/GUI/NetworkFormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"

#include <QCoreApplication>

namespace NetworkFormLayout = Zorv::Network::GUI::NetworkFormLayout;
using namespace NetworkFormLayout;

void Ui_PasswordResetFormClass::setupUi(QDialog* dialog)
{
    SetUpDialog(dialog, "PasswordResetFormClass", 462, 405);
    PukPasswordLineEdit = CodeLineEdit(dialog, "PukPasswordLineEdit", QRect(25, 96, 412, 37));
    PinPasswordLineEdit = CodeLineEdit(dialog, "PinPasswordLineEdit", QRect(25, 175, 412, 37));
    PukPasswordLabel = FieldLabel(dialog, "PukPasswordLabel", QRect(25, 71, 340, 24));
    PinPasswordLabel = FieldLabel(dialog, "PinPasswordLabel", QRect(25, 150, 340, 24));
    CloseButton = NetworkFormLayout::CloseButton(dialog);
    TitleLabel = Title(dialog, "TitleLabel", false);
    TitleBg = Title(dialog, "TitleBg", true);
    OkButton = DialogButton(dialog, "OkButton", QRect(196, 343, 110, 37));
    CancelButton = DialogButton(dialog, "CancelButton", QRect(327, 343, 110, 37));
    ConfirmPinPasswordLineEdit = CodeLineEdit(dialog, "ConfirmPinPasswordLineEdit", QRect(25, 254, 412, 37));
    ConfirmPinPasswordLabel = FieldLabel(dialog, "ConfirmPinPasswordLabel", QRect(25, 229, 340, 24));
    PukPasswordErrorTooltip = ErrorTooltip(dialog, "PukPasswordErrorTooltip", QRect(365, 71, 71, 23));
    ConfirmPinPasswordErrorTooltip = ErrorTooltip(dialog, "ConfirmPinPasswordErrorTooltip", QRect(365, 229, 71, 23));
    TriesCountLabel = FieldLabel(dialog, "TriesCountLabel", QRect(25, 305, 340, 24));

    for (QWidget* widget : std::initializer_list<QWidget*>{
             PukPasswordLineEdit, PinPasswordLineEdit, PukPasswordLabel, PinPasswordLabel, CloseButton, TitleBg,
             TitleLabel, OkButton, CancelButton, ConfirmPinPasswordLineEdit, ConfirmPinPasswordLabel,
             PukPasswordErrorTooltip, ConfirmPinPasswordErrorTooltip, TriesCountLabel})
        widget->raise();
    QWidget::setTabOrder(PukPasswordLineEdit, PinPasswordLineEdit);
    QWidget::setTabOrder(PinPasswordLineEdit, ConfirmPinPasswordLineEdit);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_PasswordResetFormClass::retranslateUi(QDialog* dialog)
{
    char const* const context = "PasswordResetFormClass";
    RetranslateFrame(dialog, context, TitleLabel, TitleBg, CloseButton);
    PukPasswordLabel->setText(QCoreApplication::translate(context, "Введите 8-значный PUK-код:"));
    PinPasswordLabel->setText(QCoreApplication::translate(context, "Введите новый PIN-код:"));
    ConfirmPinPasswordLabel->setText(QCoreApplication::translate(context, "Повторите новый PIN-код:"));
    TriesCountLabel->setText(QCoreApplication::translate(context, "attempts remained: "));
}

namespace Zorv {
namespace Network {
namespace GUI {

VltPasswordResetForm::VltPasswordResetForm(QWidget* parent, QString const& id) : DialogForm(parent, id, QString())
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Network
} // namespace Zorv

#include "Plugins/Messages/MessagesSkin/Network/GUI/VltNewSmsForm.h"

#include "Plugins/Messages/MessagesSkin/Network/GUI/MessagesFormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace MessagesFormLayout = Zorv::Network::GUI::MessagesFormLayout;
using namespace MessagesFormLayout;

namespace {

char const* const CheckBoxStyle =
    "QCheckBox\n{\n\tfont: 13px \"MetaNormalLFC\";\n\tcolor: rgb(88, 88, 88);\n\tspacing: 7px;\n}\n"
    "QCheckBox::indicator\n{\n\twidth: 19px;\n\theight: 19px;\n\ttop: -1px;\n}\n"
    "QCheckBox::indicator:checked\n{\n\timage: url(:/Resources/CheckBox_Checked.png);\n}\n"
    "QCheckBox::indicator:unchecked\n{\n\timage: url(:/Resources/CheckBox_Unchecked.png);\n}\n";

} // namespace

// Made bottom to top: the creation order is the stacking order.
void Ui_NewSmsFormClass::setupUi(QWidget* form)
{
    SetUpForm(form, "NewSmsFormClass", 462, 386);
    MinimizeButton = MessagesFormLayout::MinimizeButton(form);
    CloseButton = MessagesFormLayout::CloseButton(form);
    PhoneNumberEdit = LineEdit(form, "PhoneNumberEdit", QRect(25, 96, 412, 37), "LineEdit_Bk.png");
    PhoneNumberEdit->setFrame(false);
    MessageTextEdit = MessagesFormLayout::MessageTextEdit(form, "MessageTextEdit", false);
    MessageTextEdit->setFrameShape(QFrame::NoFrame);
    MessageTextEdit->setFrameShadow(QFrame::Plain);
    MessageTextEdit->setBackgroundVisible(false);
    SendButton = MessagesFormLayout::SendButton(form, QRect(327, 322, 110, 37));
    DeliveryReportStatusCheckBox = new QCheckBox(form);
    DeliveryReportStatusCheckBox->setObjectName(QStringLiteral("DeliveryReportStatusCheckBox"));
    DeliveryReportStatusCheckBox->setGeometry(QRect(25, 331, 287, 20));
    DeliveryReportStatusCheckBox->setFocusPolicy(Qt::NoFocus);
    DeliveryReportStatusCheckBox->setStyleSheet(QLatin1String(CheckBoxStyle));
    PhoneNumberLabel = FieldLabel(form, "PhoneNumberLabel", QRect(26, 71, 408, 24));
    MessageTextLabel = FieldLabel(form, "MessageTextLabel", QRect(26, 150, 408, 24));
    TitleLabelBg = Title(form, true, 329);
    TitleLabel = Title(form, false, 329);
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

// Placeholders: the unit puts the current language's texts on before showing.
void Ui_NewSmsFormClass::retranslateUi(QWidget* form)
{
    char const* const context = "NewSmsFormClass";
    form->setWindowTitle(QCoreApplication::translate(context, "NewSmsFormClass"));
    TitleLabel->setText(QCoreApplication::translate(context, "Новое SMS сообщение"));
    TitleLabelBg->setText(TitleLabel->text());
    DeliveryReportStatusCheckBox->setText(QCoreApplication::translate(context, "Delivery report status"));
    PhoneNumberLabel->setText(QCoreApplication::translate(context, "To:"));
    MessageTextLabel->setText(QCoreApplication::translate(context, "Text:"));
}

namespace Zorv {
namespace Network {
namespace GUI {

VltNewSmsForm::VltNewSmsForm(QString const& unitPath, QString const& key) : AgentForm(nullptr, unitPath, key)
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Network
} // namespace Zorv

#include "Plugins/Messages/MessagesSkin/Network/GUI/VltOpenSmsForm.h"

#include "Plugins/Messages/MessagesSkin/Network/GUI/MessagesFormLayout.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace MessagesFormLayout = Zorv::Network::GUI::MessagesFormLayout;
using namespace MessagesFormLayout;

namespace {

char const* const TimeLabelStyle = "QLabel\n{\n\tcolor: rgb(88, 88, 88);\n\tfont: 13px \"MetaNormalLFC\";\n"
                                   "\tborder:none;\n}\n";

} // namespace

// Made bottom to top: the creation order is the stacking order.
void Ui_OpenSmsFormClass::setupUi(QWidget* form)
{
    SetUpForm(form, "OpenSmsFormClass", 462, 328);
    MessageTextEdit = MessagesFormLayout::MessageTextEdit(form, "MessageTextEdit", true);
    MinimizeButton = MessagesFormLayout::MinimizeButton(form);
    CloseButton = MessagesFormLayout::CloseButton(form);
    PhoneNumberEdit = LineEdit(form, "PhoneNumberEdit", QRect(25, 96, 289, 37), "Ussd_Command_Bk.png");
    PhoneNumberEdit->setReadOnly(true);
    // Right-aligned, it reaches left up to the number field: the skin's font
    // needs a little more than the 110 px of the original layout.
    MessageTimeLabel = FieldLabel(form, "MessageTimeLabel", QRect(314, 96, 123, 37));
    MessageTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MessageTimeLabel->setStyleSheet(QLatin1String(TimeLabelStyle));
    OutgoingMessagePhoneNumberLabel = FieldLabel(form, "OutgoingMessagePhoneNumberLabel", QRect(26, 71, 408, 24));
    IncomingMessagePhoneNumberLabel = FieldLabel(form, "IncomingMessagePhoneNumberLabel", QRect(26, 71, 408, 24));
    TitleLabelBg = Title(form, true, 329);
    MessageTextLabel = FieldLabel(form, "MessageTextLabel", QRect(26, 150, 408, 24));
    TitleLabel = Title(form, false, 329);
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

// Placeholders: the unit puts the current language's texts on before showing.
void Ui_OpenSmsFormClass::retranslateUi(QWidget* form)
{
    char const* const context = "OpenSmsFormClass";
    form->setWindowTitle(QCoreApplication::translate(context, "OpenSmsFormClass"));
    MessageTimeLabel->setText(QCoreApplication::translate(context, "TextLabel"));
    OutgoingMessagePhoneNumberLabel->setText(QCoreApplication::translate(context, "To:"));
    IncomingMessagePhoneNumberLabel->setText(QCoreApplication::translate(context, "From:"));
    MessageTextLabel->setText(QCoreApplication::translate(context, "Text:"));
    CloseButton->setProperty("text", QVariant(QString()));
}

namespace Zorv {
namespace Network {
namespace GUI {

VltOpenSmsForm::VltOpenSmsForm(QString const& unitPath, QString const& key) : AgentForm(nullptr, unitPath, key)
{
    ui.setupUi(this);
}

} // namespace GUI
} // namespace Network
} // namespace Zorv

/*
 * Lays out the USSD window at fixed pixel positions and turns Return and Enter into a click on
 * Send. The constructor runs setupUi, which creates the controls and then puts placeholder texts
 * on them, so the pointers in ui are set as soon as the form exists.
 */
#include "Plugins/Messages/MessagesSkin/Network/GUI/VltUssdForm.h"

#include "Plugins/Messages/MessagesSkin/Network/GUI/MessagesFormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace MessagesFormLayout = Zorv::Network::GUI::MessagesFormLayout;
using namespace MessagesFormLayout;

// Made bottom to top: the creation order is the stacking order.
void Ui_UssdFormClass::setupUi(QWidget* form)
{
    SetUpForm(form, "UssdFormClass", 462, 328);
    MinimizeButton = MessagesFormLayout::MinimizeButton(form);
    CloseButton = MessagesFormLayout::CloseButton(form);
    RequestLineEdit = LineEdit(form, "RequestLineEdit", QRect(25, 96, 289, 37), "Ussd_Command_Bk.png");
    ChatPlainTextEdit = MessagesFormLayout::MessageTextEdit(form, "ChatPlainTextEdit", true);
    // Shares a row with the request line, which ends at x = 25 + 289 = 314: the button starts 13
    // px further right and ends at 327 + 110 = 437.
    SendButton = MessagesFormLayout::SendButton(form, QRect(327, 96, 110, 37));
    RequestLabel = FieldLabel(form, "RequestLabel", QRect(26, 71, 408, 24));
    TitleLabelBg = Title(form, true, 329);
    ChatLabel = FieldLabel(form, "ChatLabel", QRect(26, 150, 408, 24));
    TitleLabel = Title(form, false, 329);
    // Uses the labels and the close button, so it has to follow their creation.
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

// Placeholders: the unit puts the current language's texts on before showing.
void Ui_UssdFormClass::retranslateUi(QWidget* form)
{
    char const* const context = "UssdFormClass";
    form->setWindowTitle(QCoreApplication::translate(context, "UssdFormClass"));
    RequestLabel->setText(QCoreApplication::translate(context, "Number:"));
    ChatLabel->setText(QCoreApplication::translate(context, "Chat:"));
    CloseButton->setProperty("text", QVariant(QString()));
}

namespace Zorv {
namespace Network {
namespace GUI {

VltUssdForm::VltUssdForm(QString const& name) : AgentForm(nullptr, name, QString())
{
    ui.setupUi(this);
}

// The base handler is not called and the event is not ignored, so Qt treats the key as handled and
// does not pass it on to a parent.
void VltUssdForm::keyPressEvent(QKeyEvent* event)
{
    // Qt has two codes: Key_Return for the main key, Key_Enter for the keypad's.
    bool const sending = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (sending && ui.SendButton->isEnabled() && ui.SendButton->isVisible())
        ui.SendButton->click();
}

} // namespace GUI
} // namespace Network
} // namespace Zorv

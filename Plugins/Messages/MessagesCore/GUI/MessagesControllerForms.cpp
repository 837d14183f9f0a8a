// The controller's part in the new-SMS, open-SMS and USSD forms, and the
// current USSD dialogue.
#include "Plugins/Messages/MessagesCore/GUI/MessagesController.h"

#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/System/Logger.h"
#include "Basis/System/VariantConverter.h"
#include "Plugins/Messages/MessagesCore/GUI/MessagesTree.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"

#include <QWidget>

namespace Zorv {
namespace GUI {

using GuiUnits::Executable;
using namespace MessagesTree;

namespace {

// USSD does not run over WiMAX or LTE; the technology is compared whole.
bool UssdRefused()
{
    int const technology = AppInteger("NetworkTechnology");
    if (technology != Network::NETWORK_TECHNOLOGY_Wimax && technology != Network::NETWORK_TECHNOLOGY_Lte)
        return false;
    Localization::MessagesLocalizationManager* texts = Localization::MessagesLocalizationManager::GetInstance();
    QString const text = texts != nullptr ? texts->UnsupportedMessagesText.GetData()->value : QString();
    Executable::Execute("App.Actions.ShowMessageBox", text, QStringLiteral("warning"));
    return true;
}

QWidget* UssdFormWindow()
{
    auto* form = GuiUnits::GuiUnitsTree::Root()["App.UssdForm"].GetUnit<GuiUnits::Widgetable>();
    return form != nullptr ? form->GetWidget() : nullptr;
}

void SetUssdFormContent(QString const& content)
{
    if (GuiUnits::GuiPropertiesUnit* form = UssdFormProperties())
        form->SetProperty("Content", content);
}

void Send(QSharedPointer<Network::Message> const& message)
{
    Executable::Execute("App.Actions.SendNetworkMessage", message);
}

} // namespace

void MessagesController::messageTab_newSmsRaised()
{
    QString id;
    Executable::ExecuteWithResult("App.NewSmsForm.Actions.Create", &id);
    if (!id.isEmpty())
        Executable::Execute("App.NewSmsForm.Actions.Show", id);
}

void MessagesController::messageTab_newUssdRaised()
{
    if (UssdRefused())
        return;
    SetUssdFormContent(QString());
    Executable::Execute("App.UssdForm.Actions.Show");
    ClearCurrentUssdChatId();
}

void MessagesController::messageTab_openMessageRaised(MessagePointer message)
{
    if (message.isNull())
    {
        LOG_WARN("MessagesController::messageTab_openMessageRaised: no message, ignored");
        return;
    }
    QString const messageId = message->GetMessageId();
    Network::MESSAGE_KIND const kind = message->GetKind();
    if (kind >= Network::MESSAGE_KIND_OutgoingSms && kind <= Network::MESSAGE_KIND_IncomingSmsStatusReport)
    {
        Executable::Execute("App.Actions.UpdateNetworkMessageUnread", messageId, false);
        QString id;
        Executable::ExecuteWithResult("App.OpenSmsForm.Actions.Create", &id);
        if (id.isEmpty())
            return;
        Executable::Execute("App.OpenSmsForm.Actions.SetAddress", id, message->GetAddress());
        Executable::Execute("App.OpenSmsForm.Actions.SetContent", id, message->GetContent());
        Executable::Execute("App.OpenSmsForm.Actions.SetTimeStamp", id, message->GetTimeStamp());
        Executable::Execute("App.OpenSmsForm.Actions.SetDirection", id, message->GetDirection());
        Executable::Execute("App.OpenSmsForm.Actions.Show", id);
        return;
    }
    if (kind != Network::MESSAGE_KIND_ChatUssd)
        return;
    Executable::Execute("App.Actions.UpdateNetworkMessageUnread", messageId, false);
    SetUssdFormContent(message->GetContent());
    Executable::Execute("App.UssdForm.Actions.Show");
    // The dialogue already current goes on: a cancel would close the network
    // session that the user's next reply needs.
    if (messageId == currentUssdChatId_)
        return;
    ClearCurrentUssdChatId();
    currentUssdChatId_ = messageId;
}

void MessagesController::ussdForm_sendRaised(QString const& text)
{
    if (UssdRefused())
        return;
    QSharedPointer<Network::Messages::OutgoingUssdMessage> const request(new Network::Messages::OutgoingUssdMessage());
    request->SetContent(text);
    if (!currentUssdChatId_.isEmpty())
        request->SetChatId(currentUssdChatId_);
    else
        currentUssdChatId_ = request->GetChatId();
    Send(request);
}

void MessagesController::newSmsForm_sendRaised(QString const&, QString const& phoneNumber, QString const& text,
                                               bool reportWanted)
{
    QSharedPointer<Network::Messages::OutgoingSmsMessage> const sms(new Network::Messages::OutgoingSmsMessage());
    sms->SetAddress(phoneNumber);
    sms->SetContent(text);
    sms->SetStatusReportRequired(reportWanted);
    Send(sms);
}

void MessagesController::ClearCurrentUssdChatId()
{
    QSharedPointer<Network::Messages::CancelUssdMessage> const cancel(new Network::Messages::CancelUssdMessage());
    cancel->SetChatId(currentUssdChatId_);
    Send(cancel);
    currentUssdChatId_ = QString();
}

void MessagesController::ussdForm_closeButtonClicked()
{
    if (QWidget* window = UssdFormWindow())
        window->setVisible(false);
    ClearCurrentUssdChatId();
}

void MessagesController::ussdForm_show()
{
    QWidget* window = UssdFormWindow();
    if (window == nullptr)
        return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace GUI
} // namespace Zorv

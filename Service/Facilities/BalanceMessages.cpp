// Finding the manager's own USSD chats and the SMS their replies announce
// among the store's messages, and taking them out of the user's store.
#include "Service/Facilities/BalanceManager.h"

#include "Basis/System/Logger.h"
#include "Basis/System/StringUtils.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "Service/ServiceFacade.h"

namespace Zorv {
namespace Facilities {

using Network::Messages::ChatUssdMessage;
using System::CriticalSectionLock;

namespace {

bool IsIncomingSms(Network::MESSAGE_KIND kind)
{
    return kind == Network::MESSAGE_KIND_IncomingSimpleSms || kind == Network::MESSAGE_KIND_IncomingPartialSms ||
           kind == Network::MESSAGE_KIND_IncomingIncompleteSms;
}

// Whether an awaited SMS is this one; an empty expression ends the wait unmatched.
bool TakeAwaitedSender(bool& waiting, QRegExp expression, QString const& address, bool& matched)
{
    matched = false;
    if (!waiting)
        return false;
    if (expression.isEmpty())
    {
        waiting = false;
        return true;
    }
    if (expression.indexIn(address.trimmed()) < 0)
        return false;
    waiting = false;
    matched = true;
    return true;
}

} // namespace

void BalanceManager::MessageManager_MessageAdding(MessagePtr message)
{
    if (!IsIncomingSms(message->GetKind()))
        return;
    bool balance = false;
    bool msisdn = false;
    {
        CriticalSectionLock guard(lock_);
        TakeAwaitedSender(isWaitingForBalanceSms_, balanceSmsFrom_, message->GetAddress(), balance);
        TakeAwaitedSender(isWaitingForMsisdnSms_, msisdnSmsFrom_, message->GetAddress(), msisdn);
    }
    if (balance)
        message->SetLabel(BALANCE_MANAGER_REQUEST_BALANCE_LABEL);
    if (msisdn)
        message->SetLabel(BALANCE_MANAGER_REQUEST_MSISDN_LABEL);
}

void BalanceManager::MessageManager_MessageAdded(MessagePtr message)
{
    if (message->GetKind() == Network::MESSAGE_KIND_IncomingSimpleSms)
        ProcessLabelledSms(message);
    RunDeferredRequests();
}

void BalanceManager::MessageManager_MessageUpdated(MessagePtr message)
{
    if (message->GetKind() == Network::MESSAGE_KIND_IncomingSimpleSms)
        ProcessLabelledSms(message);
    else if (message->GetKind() == Network::MESSAGE_KIND_ChatUssd)
        ProcessLabelledChat(message);
    RunDeferredRequests();
}

void BalanceManager::ProcessLabelledSms(MessagePtr const& message)
{
    QString const label = message->GetLabel();
    REPLY_OUTCOME outcome;
    if (label == BALANCE_MANAGER_REQUEST_BALANCE_LABEL)
        outcome = ProcessBalanceReply(message->GetContent());
    else if (label == BALANCE_MANAGER_REQUEST_MSISDN_LABEL)
        outcome = ProcessMsisdnReply(message->GetContent(), message->GetDeviceId());
    else
        return;
    Network::MessageManager* const store = ServiceFacade::GetMessageManager();
    if (outcome == REPLY_OUTCOME::Result)
    {
        store->RemoveMessage(message->GetMessageId());
        return;
    }
    // Not the answer after all: it may be the user's own SMS, so it stays.
    LOG_WARN("BalanceManager: a labelled SMS gave no result and stays in the store");
    MessagePtr const kept = message->Clone();
    kept->SetLabel(QString());
    store->UpdateMessage(kept);
}

void BalanceManager::ProcessLabelledChat(MessagePtr const& message)
{
    QString const label = message->GetLabel();
    bool const balance = label == BALANCE_MANAGER_REQUEST_BALANCE_LABEL;
    if (!balance && label != BALANCE_MANAGER_REQUEST_MSISDN_LABEL)
        return;
    QStringList const lines = System::StringUtils::SplitLines(message->GetContent(), Qt::SkipEmptyParts);
    // The first line is the request; the network's first reply line follows.
    QString const reply = lines.size() >= 2 ? lines.at(1) : QString();
    if (balance)
        ProcessBalanceReply(reply);
    else if (lines.size() >= 2)
        ProcessMsisdnReply(reply, message->GetDeviceId());
    else
        return;
    ServiceFacade::GetMessageManager()->RemoveMessage(message->GetMessageId());
    TryCancelMessage(qSharedPointerDynamicCast<ChatUssdMessage>(message));
}

void BalanceManager::TryCancelMessage(QSharedPointer<ChatUssdMessage> const& chat)
{
    if (chat.isNull() || !chat->IsReplyRequired())
        return;
    QSharedPointer<Network::Messages::CancelUssdMessage> const cancel(new Network::Messages::CancelUssdMessage);
    cancel->SetChatId(chat->GetMessageId());
    ServiceFacade::GetDeviceManager()->GetCurrentMainDevice()->SendMessage(cancel);
}

} // namespace Facilities
} // namespace Zorv

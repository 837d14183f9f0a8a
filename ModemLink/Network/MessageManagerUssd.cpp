// USSD exchanges: requests, answers and cancels are folded into one chat each.
#include "ModemLink/Network/MessageManager.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Network {

using namespace Messages;
using System::CriticalSectionLock;

namespace {

// What an empty answer says, by its USSD status.
QString StatusText(USSD_STATUS status)
{
    switch (status)
    {
    case USSD_STATUS_NoActionRequired:
        return "Network: No Further Action Required";
    case USSD_STATUS_ActionRequired:
        return "Network: Further Action Required";
    case USSD_STATUS_TerminatedByNetwork:
        return "Network: Terminated By Network";
    case USSD_STATUS_OtherClientResponded:
        return "Network: Other Client Responded";
    case USSD_STATUS_NotSupported:
        return "Network: Operation Not Supported";
    case USSD_STATUS_NetworkTimeout:
        return "Network: Time Out";
    case USSD_STATUS_Other:
        return "Network: Unknown Error";
    }
    // A status outside the listed values ends up here and gives an empty text.
    return QString();
}

void SetReplyRequired(Message& chat, bool value)
{
    chat.SetProperty("isReplyRequired", value);
}

} // namespace

// The chat is handed over as a plain Message, so its content is loaded into a temporary
// ChatUssdMessage, whose AddMessage does the joining, and the result is copied back. Every line of
// a chat goes through here, which keeps their format the same.
void MessageManager::AppendToChat(Message& chat, QString const& text)
{
    ChatUssdMessage joined;
    joined.SetContent(chat.GetContent());
    joined.AddMessage(text);
    chat.SetContent(joined.GetContent());
}

// Finds the chat an exchange belongs to, or null when there is none yet. The caller must hold
// syncRoot_.
template <typename T>
MessageManager::MessagePtr MessageManager::FindChat(QSharedPointer<T> const& ussd)
{
    // This test has to come first: operator[] on a QMap that is not const inserts an empty entry
    // for a missing key, which would leave a null message in the store.
    if (!regularMessages_.contains(ussd->GetChatId()))
        return {};
    ALARM_IF_UNEQUAL(regularMessages_[ussd->GetChatId()]->GetKind() == MESSAGE_KIND_ChatUssd, true);
    return regularMessages_.value(ussd->GetChatId());
}

// The first request opens the chat and gives it its address, which is the text of the request
// itself, such as *100#. Further requests only add their text; the time, status and reply flag
// stay as they were.
void MessageManager::AddMessagePrivate(QSharedPointer<OutgoingUssdMessage> const& request)
{
    Announcement announcement{&MessageUpdated, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        MessagePtr chat = FindChat(request);
        if (chat)
        {
            AppendToChat(*chat, request->GetContent());
        }
        else
        {
            announcement.event = &MessageAdded;
            chat = QSharedPointer<ChatUssdMessage>::create();
            chat->SetDeviceId(request->GetDeviceId());
            chat->SetAddress(request->GetContent());
            AppendToChat(*chat, request->GetContent());
            chat->SetTimeStamp(request->GetTimeStamp());
            SetReplyRequired(*chat, true);
            chat->SetSendingStatus(request->GetSendingStatus());
            // The id must be set before the insert below, which uses it as the map key. FindChat
            // looks the chat up by this same chat id.
            chat->SetMessageId(request->GetChatId());
            chat->SetLabel(request->GetLabel());
            regularMessages_.insert(chat->GetMessageId(), chat);
        }
        announcement.copy = chat->Clone();
    }
    Raise(announcement);
}

// Adds the network's answer to its chat, or opens one if the network spoke first. An answer makes
// the chat unread and decides whether a reply is awaited.
void MessageManager::AddMessagePrivate(QSharedPointer<IncomingUssdMessage> const& answer)
{
    Announcement announcement{&MessageUpdated, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        MessagePtr chat = FindChat(answer);
        // An empty answer is worth showing only within an existing chat, where the status text
        // stands in for it. On its own it is dropped, so no empty chat appears.
        if (chat.isNull() && answer->GetContent().isEmpty())
            return;
        if (chat && answer->GetContent().isEmpty())
            answer->SetContent(StatusText(answer->GetUssdStatus()));
        if (chat.isNull())
        {
            announcement.event = &MessageAdded;
            chat = QSharedPointer<ChatUssdMessage>::create();
            // The chat is filed under its key before it gets its own id further down. Both happen
            // under one lock, so other code that takes the lock sees the two agree.
            regularMessages_.insert(answer->GetChatId(), chat);
            chat->SetLabel(answer->GetLabel());
        }
        // From here on a new chat and an existing one are treated alike, so the chat always shows
        // the device, time and reply flag of the latest answer.
        chat->SetDeviceId(answer->GetDeviceId());
        AppendToChat(*chat, answer->GetContent());
        chat->SetTimeStamp(answer->GetTimeStamp());
        SetReplyRequired(*chat, answer->IsReplyRequired());
        chat->SetSendingStatus(MESSAGE_SENDING_STATUS_New);
        chat->SetMessageId(answer->GetChatId());
        chat->SetUnread(true);
        announcement.copy = chat->Clone();
    }
    Raise(announcement);
}

// Cancelling adds no text and leaves the chat in the store; it only stops the chat from awaiting a
// reply. A cancel for an unknown chat is ignored.
void MessageManager::AddMessagePrivate(QSharedPointer<CancelUssdMessage> const& cancel)
{
    Announcement announcement{&MessageUpdated, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        MessagePtr const chat = FindChat(cancel);
        if (chat.isNull())
            return;
        SetReplyRequired(*chat, false);
        announcement.copy = chat->Clone();
    }
    Raise(announcement);
}

} // namespace Network
} // namespace Zorv

#include "ModemLink/Network/MessageManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {

using namespace Messages;
using Private::Facilities::GsmUtils;
using System::CriticalSectionLock;

System::Version const MessageManager::MESSAGE_MANAGER_VERSION(10, 0, -1, -1);
QString const MessageManager::MESSAGE_MANAGER_DATA_FILENAME = "Messages.bin";

QString MessageManager::GetDefaultFilePath()
{
    return System::RuntimePaths::GetServiceStoresDirectory() + "/" + MESSAGE_MANAGER_DATA_FILENAME;
}

MessageManager::SmsMessageKey MessageManager::SmsMessageKey::Of(Message const& message, unsigned short reference)
{
    return {message.GetDeviceId(), GsmUtils::NormalizeAddressForComparison(message.GetAddress()), reference};
}

bool MessageManager::SmsMessageKey::operator<(SmsMessageKey const& other) const
{
    if (deviceId != other.deviceId)
        return deviceId < other.deviceId;
    if (address != other.address)
        return address < other.address;
    return messageReference < other.messageReference;
}

bool MessageManager::SmsMessageKey::operator==(SmsMessageKey const& other) const
{
    return deviceId == other.deviceId && address == other.address && messageReference == other.messageReference;
}

MessageManager::MessageManager() : updateDeliveredMessageState_(true)
{
}

// A save still queued is written before the store goes.
MessageManager::~MessageManager()
{
    WaitForQueuedSave();
}

void MessageManager::SetUpdateDeliveredMessageState(bool value)
{
    CriticalSectionLock guard(syncRoot_);
    updateDeliveredMessageState_ = value;
}

void MessageManager::Raise(Announcement const& announcement)
{
    if (announcement.event != nullptr && !announcement.copy.isNull() && !announcement.event->IsEmpty())
        (*announcement.event)(announcement.copy);
}

void MessageManager::AddMessage(MessagePtr message)
{
    if (ALARM_IF(message.isNull()))
        return;
    MakeRoomForOne();
    if (!MessageAdding.IsEmpty())
        MessageAdding(message);

    MESSAGE_KIND const kind = message->GetKind();
    switch (kind)
    {
    case MESSAGE_KIND_OutgoingSms:
    case MESSAGE_KIND_IncomingSimpleSms:
    case MESSAGE_KIND_IncomingCustom:
        FileWholeMessage(message);
        return;
    case MESSAGE_KIND_OutgoingPartialSms:
        Dispatch<OutgoingPartialSmsMessage>(message);
        return;
    case MESSAGE_KIND_IncomingPartialSms:
        Dispatch<IncomingPartialSmsMessage>(message);
        return;
    case MESSAGE_KIND_IncomingIncompleteSms:
        Dispatch<IncomingIncompleteSmsMessage>(message);
        return;
    case MESSAGE_KIND_IncomingSmsStatusReport:
        Dispatch<IncomingSmsStatusReportMessage>(message);
        return;
    case MESSAGE_KIND_OutgoingUssd:
        Dispatch<OutgoingUssdMessage>(message);
        return;
    case MESSAGE_KIND_IncomingUssd:
        Dispatch<IncomingUssdMessage>(message);
        return;
    case MESSAGE_KIND_CancelUssd:
        Dispatch<CancelUssdMessage>(message);
        return;
    case MESSAGE_KIND_ChatUssd:
        // Chats come into being only inside the store.
        ALARM_TEXT("Unexpected message kind: " + MESSAGE_KIND_ToString(kind));
        return;
    }
    UNEXPECTED_SWITCH_VALUE(kind);
}

void MessageManager::FileWholeMessage(MessagePtr const& message)
{
    Announcement announcement{&MessageAdded, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        regularMessages_.insert(message->GetMessageId(), message);
        announcement.copy = message->Clone();
    }
    Raise(announcement);
}

QVector<MessageManager::MessagePtr> MessageManager::GetMessages() const
{
    // Copies: the caller reads them while other threads change the stored objects.
    CriticalSectionLock guard(syncRoot_);
    QVector<MessagePtr> messages;
    messages.reserve(regularMessages_.size());
    for (MessagePtr const& message : regularMessages_)
    {
        if (message)
            messages.append(message->Clone());
    }
    return messages;
}

} // namespace Network
} // namespace Zorv

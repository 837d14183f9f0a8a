// Removal and updates at the user's request, and the deleted-messages cache.
#include "ModemLink/Network/MessageManager.h"

#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/Type.h"

namespace Zorv {
namespace Network {

using namespace Messages;
using System::CriticalSectionLock;

namespace {

// Keeps which parts had arrived, none of their text.
QString const ArrivedPartPlaceholder = "X";

} // namespace

// One limit is shared by all managers. It is atomic because SetCapacity writes it without taking
// syncRoot_.
std::atomic<int> MessageManager::capacity_{MessageManager::DEFAULT_CAPACITY};

// Lowering the limit removes nothing by itself; it is next looked at in MakeRoomForOne.
void MessageManager::SetCapacity(int messages)
{
    capacity_ = messages;
}

// Removes one message at most, so a store far above a lowered limit does not shrink to it in one
// call. With a limit of 500 and 500 messages held, one goes and leaves a place for the new one.
void MessageManager::MakeRoomForOne()
{
    QString id;
    bool unread = false;
    {
        CriticalSectionLock guard(syncRoot_);
        if (regularMessages_.size() < capacity_)
            return;
        MessagePtr chosen;
        qint64 chosenTime = 0;
        for (MessagePtr const& held : qAsConst(regularMessages_))
        {
            qint64 const time = held->GetTimeStamp().GetSeconds();
            bool const heldUnread = held->IsUnread();
            // Read messages go before unread ones, and within each group the oldest goes first.
            // Given an unread one at time 10, then read ones at 30 and 20, the choice moves from
            // 10 to 30 and ends at 20.
            if (chosen.isNull() || (unread && !heldUnread) || (unread == heldUnread && time < chosenTime))
            {
                chosen = held;
                chosenTime = time;
                unread = heldUnread;
            }
        }
        id = chosen->GetMessageId();
    }
    LOG_WARN(System::Type::GetShortName<MessageManager>()
             << ": the store holds its " << capacity_ << " messages: the oldest " << (unread ? "" : "read ")
             << "one goes, messageId = " << System::CutForLog(id));
    RemoveMessage(id);
}

// Takes the message out of the store, and if it came from a device keeps a textless trace in
// deletedMessages_. That trace lets IsHeldOrDeleted recognise the device's copy. The event
// handlers are called after the lock is released.
void MessageManager::RemoveMessage(QString const& id)
{
    Announcement announcement{&MessageRemoved, {}};
    bool cacheChanged = false;
    {
        CriticalSectionLock guard(syncRoot_);
        MessagePtr const message = regularMessages_.take(id);
        if (message.isNull())
            return;
        bool const fromDevice = !message->GetDeviceId().isEmpty();
        if (auto const incomplete = qSharedPointerDynamicCast<IncomingIncompleteSmsMessage>(message))
        {
            // The assembly map shares this object, so it must let go too, or later parts would be
            // added to a message the user can no longer see.
            incompleteMessages_.remove(SmsMessageKey::Of(*incomplete, incomplete->GetMessageReference()));
            if (fromDevice)
            {
                for (unsigned char index = 0; index < incomplete->GetPartsCount(); ++index)
                {
                    // Slots that never arrived stay as they are, so that a part first seen later
                    // is not taken for a duplicate.
                    if (incomplete->IsPartReady(index))
                        incomplete->SetPart(index, ArrivedPartPlaceholder);
                }
                cacheChanged = true;
            }
        }
        else if (message->GetKind() == MESSAGE_KIND_IncomingSimpleSms && fromDevice)
        {
            message->SetContent(QString());
            cacheChanged = true;
        }
        if (cacheChanged)
            deletedMessages_.insert(id, message);
        // The copy is made after the text was blanked, so listeners do not get the content of a
        // removed device message.
        announcement.copy = message->Clone();
    }
    Raise(announcement);
    if (cacheChanged)
        RaiseDeletedMessagesCacheUpdatedEvent();
}

void MessageManager::RaiseDeletedMessagesCacheUpdatedEvent()
{
    if (DeletedMessagesCacheUpdated.IsEmpty())
    {
        LOG_WARN(System::Type::GetShortName<MessageManager>()
                 << ": no recepient for the DeletedMessagesCacheUpdated event");
        return;
    }
    MessageList cache;
    {
        CriticalSectionLock guard(syncRoot_);
        // Handlers get the full list each time, not just the change. It is copied under the lock
        // and they run outside it.
        cache = deletedMessages_.values();
    }
    DeletedMessagesCacheUpdated(cache);
}

void MessageManager::UpdateMessageUnread(QString const& id, bool unread)
{
    Announcement announcement{&MessageUpdated, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        MessagePtr const message = regularMessages_.value(id);
        if (message.isNull() || message->IsUnread() == unread)
            return;
        message->SetUnread(unread);
        announcement.copy = message->Clone();
    }
    Raise(announcement);
}

void MessageManager::UpdateMessage(MessagePtr message)
{
    if (message.isNull())
        return;
    Announcement announcement{&MessageUpdated, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        QString const id = message->GetMessageId();
        if (!regularMessages_.contains(id))
            return;
        // Replaces a message that is already held and never adds one. The caller's own object goes
        // into the store, so the caller should not go on changing it without the lock.
        regularMessages_.insert(id, message);
        announcement.copy = message->Clone();
    }
    Raise(announcement);
}

} // namespace Network
} // namespace Zorv

// Keeping the store in step with the messages a device holds in its own memory.
#include "ModemLink/Network/MessageManager.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Network {

using namespace Messages;
using System::CriticalSectionLock;

namespace {

// The held message's slot for a device part: its index, or -1 when the part
// number points at no part of it.
int HeldPartIndex(IncomingPartialSmsMessage const& part, unsigned char heldPartsCount)
{
    // Part numbers count from 1, so part 3 of 3 gives index 2. A part number of 0 wraps to 255,
    // which is below no unsigned char count, and so gives -1 like a number that is too high.
    unsigned char const index = static_cast<unsigned char>(part.GetPartNumber() - 1);
    return index < heldPartsCount ? index : -1;
}

bool IsDuplicatePart(Message const& held, IncomingPartialSmsMessage const& part)
{
    // While a message is still being assembled, a matching slot is not enough: that part must have
    // arrived already. The index is tested first, because -1 must not reach the part accessors.
    if (auto const* incomplete = dynamic_cast<IncomingIncompleteSmsMessage const*>(&held))
    {
        if (incomplete->GetAddress() != part.GetAddress() || incomplete->GetPartsCount() != part.GetPartsCount())
            return false;
        int const index = HeldPartIndex(part, incomplete->GetPartsCount());
        return index >= 0 && incomplete->IsPartReady(index)
               && incomplete->GetPartTimeStamp(index) == part.GetTimeStamp()
               && incomplete->GetMessageReference() == part.GetMessageReference();
    }
    if (auto const* whole = dynamic_cast<IncomingSimpleSmsMessage const*>(&held))
    {
        if (whole->GetAddress() != part.GetAddress() || whole->GetPartsCount() != part.GetPartsCount())
            return false;
        // A whole message has no missing parts, so only the slot's own time stamp and the
        // reference are left to compare. Those stamps are the ones CompleteIncompleteEntry copied
        // over when the parts were joined.
        int const index = HeldPartIndex(part, whole->GetPartsCount());
        return index >= 0 && whole->GetPartTimeStamp(index) == part.GetTimeStamp()
               && whole->GetMessageReference() == part.GetMessageReference();
    }
    return false;
}

} // namespace

// The kind of the device's copy decides the comparison. Text is not compared, so an entry in
// deletedMessages_ still matches after RemoveMessage has emptied it.
bool MessageManager::IsDuplicateMessage(MessagePtr const& held, MessagePtr const& device)
{
    MESSAGE_KIND const kind = device->GetKind();
    switch (kind)
    {
    case MESSAGE_KIND_IncomingSimpleSms:
    {
        auto const* whole = dynamic_cast<IncomingSimpleSmsMessage const*>(held.data());
        auto const* copy = dynamic_cast<IncomingSimpleSmsMessage const*>(device.data());
        return whole != nullptr && copy != nullptr && whole->GetAddress() == copy->GetAddress()
               && whole->GetTimeStamp() == copy->GetTimeStamp()
               && whole->GetMessageReference() == copy->GetMessageReference();
    }
    case MESSAGE_KIND_IncomingPartialSms:
    {
        auto const* part = dynamic_cast<IncomingPartialSmsMessage const*>(device.data());
        return part != nullptr && IsDuplicatePart(*held, *part);
    }
    default:
        UNEXPECTED_SWITCH_VALUE(kind);
    }
}

bool MessageManager::IsHeldOrDeleted(MessagePtr const& deviceMessage) const
{
    CriticalSectionLock guard(syncRoot_);
    for (MessagePtr const& held : regularMessages_)
    {
        if (held && IsDuplicateMessage(held, deviceMessage))
            return true;
    }
    // A message the user removed may still be in the device's memory. Without this second pass it
    // would be filed again at the next report of the device's cache.
    for (MessagePtr const& held : deletedMessages_)
    {
        if (held && IsDuplicateMessage(held, deviceMessage))
            return true;
    }
    return false;
}

void MessageManager::ProcessDeviceMessageCacheInitialized(MessageList messages)
{
    for (MessagePtr const& message : messages)
    {
        if (message.isNull())
            continue;
        switch (message->GetKind())
        {
        case MESSAGE_KIND_IncomingSimpleSms:
            if (!IsHeldOrDeleted(message))
                FileWholeMessage(message);
            break;
        case MESSAGE_KIND_IncomingPartialSms:
            if (!IsHeldOrDeleted(message))
                Dispatch<IncomingPartialSmsMessage>(message);
            break;
        // Status reports skip the duplicate check, since IsDuplicateMessage has no case for their
        // kind.
        case MESSAGE_KIND_IncomingSmsStatusReport:
            Dispatch<IncomingSmsStatusReportMessage>(message);
            break;
        default:
            break;
        }
    }
    // The event is raised even when the list was empty or nothing new was filed.
    RaiseDeletedMessagesCacheUpdatedEvent();
}

void MessageManager::ProcessMessageDeletedFromDeviceCache(MessagePtr message)
{
    if (message)
    {
        CriticalSectionLock guard(syncRoot_);
        deletedMessages_.remove(message->GetMessageId());
    }
    // The lock is released before this call. Save takes saveLock_ first and syncRoot_ second, so
    // calling it with syncRoot_ held would reverse that order and could deadlock with another
    // save.
    Save();
}

} // namespace Network
} // namespace Zorv

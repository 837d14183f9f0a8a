// Received multipart SMS: one entry per long message until its last part.
#include "ModemLink/Network/MessageManager.h"

#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

namespace Zorv {
namespace Network {

using namespace Messages;
using System::CriticalSectionLock;

// Puts one shared object into both maps, so a change made through incompleteMessages_ also shows
// in the visible message. The caller must hold syncRoot_ and set the parts count itself.
MessageManager::IncompletePtr MessageManager::OpenIncompleteEntry(SmsMessageKey const& key, Message const& first)
{
    IncompletePtr const entry = IncompletePtr::create();
    entry->SetMessageReference(key.messageReference);
    entry->SetAddress(first.GetAddress());
    entry->SetTimeStamp(first.GetTimeStamp());
    entry->SetLabel(first.GetLabel());
    entry->SetDeviceId(first.GetDeviceId());
    regularMessages_.insert(entry->GetMessageId(), entry);
    incompleteMessages_.insert(key, entry);
    return entry;
}

// Turns an assembled entry into an ordinary message with the same id, so the insert replaces the
// incomplete one in regularMessages_. The parts count, device id and part time stamps come from
// partsFrom, which is the entry itself when parts were collected here and the report when a report
// brought the text. The caller must hold syncRoot_.
MessageManager::MessagePtr MessageManager::CompleteIncompleteEntry(SmsMessageKey const& key,
                                                                   IncompletePtr const& entry, QString const& content,
                                                                   IncomingIncompleteSmsMessage const& partsFrom)
{
    auto const joined = QSharedPointer<IncomingSimpleSmsMessage>::create();
    joined->SetMessageReference(entry->GetMessageReference());
    joined->SetAddress(entry->GetAddress());
    joined->SetContent(content);
    joined->SetTimeStamp(entry->GetTimeStamp());
    joined->SetMessageId(entry->GetMessageId());
    joined->SetLabel(entry->GetLabel());
    unsigned char const partsCount = partsFrom.GetPartsCount();
    joined->SetPartsCount(partsCount);
    joined->SetDeviceId(partsFrom.GetDeviceId());
    for (unsigned char index = 0; index < partsCount; ++index)
        joined->SetPartTimeStamp(index, partsFrom.GetPartTimeStamp(index));
    regularMessages_.insert(joined->GetMessageId(), joined);
    // With the key gone, the next part that has the same key opens a new entry.
    incompleteMessages_.remove(key);
    return joined;
}

namespace {

void TakeLaterTimeStamp(Message& entry, Message const& part)
{
    // The entry shows the latest time among its parts: if 10:05 arrives before 10:03, it stays at
    // 10:05.
    if (entry.GetTimeStamp() < part.GetTimeStamp())
        entry.SetTimeStamp(part.GetTimeStamp());
}

// A part filed before keeps its text or its time.
bool HasPartArrived(IncomingIncompleteSmsMessage const& entry, unsigned char index)
{
    return entry.IsPartReady(index) || !entry.GetPartTimeStamp(index).IsMinValue();
}

} // namespace

// Files one part into its entry, opening the entry for the first part to arrive, whichever number
// it has. When the last gap is filled the entry becomes a whole message. A copy is taken under the
// lock and announced after the lock is released.
void MessageManager::AddMessagePrivate(QSharedPointer<IncomingPartialSmsMessage> const& part)
{
    SmsMessageKey const key = SmsMessageKey::Of(*part, part->GetMessageReference());
    Announcement announcement;
    unsigned char partsCount = 0;
    {
        CriticalSectionLock guard(syncRoot_);
        IncompletePtr entry = incompleteMessages_.value(key);
        bool const existed = !entry.isNull();
        // A count the entry already has wins over the part's own. If the entry expects 3 parts, a
        // part that calls itself 5 of 5 fails the range test below and is dropped.
        partsCount = existed && entry->GetPartsCount() != 0 ? entry->GetPartsCount() : part->GetPartsCount();
        unsigned char const number = part->GetPartNumber();
        if (number != 0 && number <= partsCount)
        {
            if (existed)
                TakeLaterTimeStamp(*entry, *part);
            else
                entry = OpenIncompleteEntry(key, *part);
            if (entry->GetPartsCount() == 0)
                entry->SetPartsCount(partsCount);

            unsigned char const index = number - 1;
            // This must be asked before the text and time are stored, because they would make the
            // slot look filled. With 2 of 3 parts ready, a second copy of part 2 leaves the count
            // at 2, and only part 3 brings it to 3.
            bool const repeated = HasPartArrived(*entry, index);
            entry->SetPart(index, part->GetContent());
            entry->SetPartTimeStamp(index, part->GetTimeStamp());
            if (!repeated)
                entry->SetReadyPartsCount(entry->GetReadyPartsCount() + 1);

            MessagePtr visible = entry;
            if (entry->GetReadyPartsCount() == entry->GetPartsCount())
            {
                // The text is joined by slot, so the order of arrival does not matter.
                QString joined;
                for (unsigned char i = 0; i < entry->GetPartsCount(); ++i)
                    joined += entry->GetPart(i);
                visible = CompleteIncompleteEntry(key, entry, joined, *entry);
            }
            announcement = {existed ? &MessageUpdated : &MessageAdded, visible->Clone()};
        }
    }
    if (announcement.copy.isNull())
    {
        // The log gets the length of the sender's address, not the address or the text.
        LOG_WARN(System::Type::GetShortName<MessageManager>()
                 << ": SMS part " << part->GetPartNumber() << " of " << partsCount << " from a number of "
                 << part->GetAddress().size() << " characters (reference " << part->GetMessageReference()
                 << ") has no place in its message and is dropped");
        return;
    }
    Raise(announcement);
}

// Takes in a message whose assembly state comes ready-made. The report's text and ready count
// replace those of the entry instead of being added to them, so each report must carry the full
// state so far.
void MessageManager::AddMessagePrivate(QSharedPointer<IncomingIncompleteSmsMessage> const& report)
{
    SmsMessageKey const key = SmsMessageKey::Of(*report, report->GetMessageReference());
    Announcement announcement;
    {
        CriticalSectionLock guard(syncRoot_);
        IncompletePtr entry = incompleteMessages_.value(key);
        bool const existed = !entry.isNull();
        if (existed)
            TakeLaterTimeStamp(*entry, *report);
        else
            entry = OpenIncompleteEntry(key, *report);
        if (entry->GetPartsCount() == 0)
            entry->SetPartsCount(report->GetPartsCount());
        entry->SetContent(report->GetContent());
        entry->SetReadyPartsCount(report->GetReadyPartsCount());

        MessagePtr visible = entry;
        // Here the joined text is the entry's content, and the part time stamps are taken from the
        // report.
        if (entry->GetReadyPartsCount() == entry->GetPartsCount())
            visible = CompleteIncompleteEntry(key, entry, entry->GetContent(), *report);
        announcement = {existed ? &MessageUpdated : &MessageAdded, visible->Clone()};
    }
    Raise(announcement);
}

} // namespace Network
} // namespace Zorv

// Outgoing SMS: parts, sending results and status reports.
#include "ModemLink/Network/MessageManager.h"

namespace Zorv {
namespace Network {

using namespace Messages;
using System::CriticalSectionLock;
using System::DateTime;

namespace {

// TP-Status values of a completed transaction: received, forwarded unconfirmed, replaced.
unsigned char const LastDeliveredStatusCode = 2;

QString const SendingFailedText = "Network: Sending failed";

void Settle(Message& message, MESSAGE_SENDING_STATUS status)
{
    message.SetSendingStatus(status);
    message.SetTimeStamp(DateTime::Now());
}

} // namespace

// Gives null both for an unknown id and for a message of another kind, so callers need only one
// test. It reads regularMessages_ without locking; callers hold syncRoot_.
QSharedPointer<OutgoingSmsMessage> MessageManager::FindOutgoingSms(QString const& id) const
{
    MessagePtr const message = regularMessages_.value(id);
    if (message.isNull() || message->GetKind() != MESSAGE_KIND_OutgoingSms)
        return {};
    return qSharedPointerDynamicCast<OutgoingSmsMessage>(message);
}

// Files the message under the key that the status report handler will build from the report's own
// address, device and reference. The caller must hold syncRoot_.
void MessageManager::AwaitStatusReport(QSharedPointer<OutgoingSmsBase> const& message, int messageReference)
{
    // Only the low 16 bits are kept, so 65541 becomes 5. The message and the key must use this
    // same narrowed value.
    auto const reference = static_cast<unsigned short>(messageReference);
    message->SetStatusReportMessageReference(reference);
    pendingReportMessages_.insert(SmsMessageKey::Of(*message, reference), message);
}

void MessageManager::AddMessagePrivate(QSharedPointer<OutgoingPartialSmsMessage> const& part)
{
    // A part waits for its whole message; parts are never announced.
    CriticalSectionLock guard(syncRoot_);
    // The whole message has to be in the store first. A part whose parent id is not found is
    // dropped, and later sending results for it find nothing.
    if (regularMessages_.contains(part->GetParentMessageId()))
        outgoingPartialMessages_.insert(part->GetMessageId(), part);
}

// The id may belong to a part or to a whole message, so both maps are searched. The message
// settles as Sent either on its own result or when enough of its parts have been sent; until then
// no copy is made for the announcement.
void MessageManager::ProcessMessageSendingSucceeded(QString const& id, int messageReference)
{
    Announcement announcement{&MessageUpdated, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        QSharedPointer<OutgoingSmsMessage> settled;
        PartPtr const part = outgoingPartialMessages_.value(id);
        if (part)
        {
            part->SetSendingStatus(MESSAGE_SENDING_STATUS_Sent);
            QSharedPointer<OutgoingSmsMessage> const whole = FindOutgoingSms(part->GetParentMessageId());
            if (whole)
            {
                whole->SetSentPartsCount(whole->GetSentPartsCount() + 1);
                // With 3 parts, the first two results only raise the count, and the third gives 3
                // >= 3. The status test keeps a whole message that a failed part has already
                // marked Failed from turning into Sent.
                if (whole->GetSentPartsCount() >= whole->GetPartsCount()
                    && whole->GetSendingStatus() == MESSAGE_SENDING_STATUS_Sending)
                    settled = whole;
            }
            // A part that expects a report has to stay in outgoingPartialMessages_, because the
            // report handler finds the parent through it. Other parts are finished here.
            if (part->IsStatusReportRequired())
                AwaitStatusReport(part, messageReference);
            else
                outgoingPartialMessages_.remove(id);
        }
        QSharedPointer<OutgoingSmsMessage> const single = FindOutgoingSms(id);
        // A repeated result finds the status no longer Sending and changes nothing.
        if (single && single->GetSendingStatus() == MESSAGE_SENDING_STATUS_Sending)
        {
            settled = single;
            if (single->IsStatusReportRequired())
                AwaitStatusReport(single, messageReference);
        }
        if (settled)
        {
            Settle(*settled, MESSAGE_SENDING_STATUS_Sent);
            announcement.copy = settled->Clone();
        }
    }
    Raise(announcement);
}

// One failed part is enough to mark the whole message Failed at once, without waiting for the
// others. A failed USSD request arrives with the id of its chat, which also gets a line of text
// about the failure.
void MessageManager::ProcessMessageSendingFailed(QString const& id, int /*errorCode*/)
{
    Announcement announcement{&MessageUpdated, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        MessagePtr settled;
        PartPtr const part = outgoingPartialMessages_.value(id);
        if (part)
        {
            part->SetSendingStatus(MESSAGE_SENDING_STATUS_Failed);
            settled = FindOutgoingSms(part->GetParentMessageId());
            if (!part->IsStatusReportRequired())
                outgoingPartialMessages_.remove(id);
        }
        MessagePtr const message = regularMessages_.value(id);
        if (message && message->GetKind() == MESSAGE_KIND_OutgoingSms)
            settled = message;
        if (message && message->GetKind() == MESSAGE_KIND_ChatUssd)
        {
            settled = message;
            AppendToChat(*message, SendingFailedText);
        }
        if (settled)
        {
            Settle(*settled, MESSAGE_SENDING_STATUS_Failed);
            announcement.copy = settled->Clone();
        }
    }
    Raise(announcement);
}

// Matches a report to the sent message or part waiting under the same key. A single message is
// delivered by its one report, a multipart one when reports for all its parts have been counted.
void MessageManager::AddMessagePrivate(QSharedPointer<IncomingSmsStatusReportMessage> const& report)
{
    SmsMessageKey const key = SmsMessageKey::Of(*report, report->GetMessageReference());
    // Returning here leaves the pending entry in place, so a later report with the same key and a
    // code of 0 to 2 can still settle it.
    if (report->GetStatusCode() > LastDeliveredStatusCode)
        return;
    Announcement announcement{&MessageUpdated, {}};
    {
        CriticalSectionLock guard(syncRoot_);
        auto const pending = pendingReportMessages_.constFind(key);
        if (pending == pendingReportMessages_.constEnd())
            return;
        MessagePtr delivered;
        // A copy of the shared pointer is taken, so the message outlives the removal of its map
        // entry below.
        MessagePtr const sent = pending.value();
        if (sent->GetKind() == MESSAGE_KIND_OutgoingSms)
        {
            delivered = sent;
        }
        else if (PartPtr const part = outgoingPartialMessages_.value(sent->GetMessageId()))
        {
            QSharedPointer<OutgoingSmsMessage> const whole = FindOutgoingSms(part->GetParentMessageId());
            if (whole)
            {
                whole->SetStatusReportsCount(whole->GetStatusReportsCount() + 1);
                // For a message of 2 parts the second report gives 2 >= 2. The message must also
                // be Sent already, so one marked Failed does not become Delivered.
                if (whole->GetStatusReportsCount() >= whole->GetPartsCount()
                    && whole->GetSendingStatus() == MESSAGE_SENDING_STATUS_Sent)
                    delivered = whole;
            }
            outgoingPartialMessages_.remove(part->GetMessageId());
        }
        // The entry goes whether or not the whole message is delivered yet, so a second report
        // with this key is ignored and cannot be counted twice.
        pendingReportMessages_.remove(key);
        if (delivered)
        {
            delivered->SetSendingStatus(MESSAGE_SENDING_STATUS_Delivered);
            // With this setting on, the message takes the time of the report and becomes unread
            // again; otherwise only its status changes.
            if (updateDeliveredMessageState_)
            {
                delivered->SetTimeStamp(report->GetTimeStamp());
                delivered->SetUnread(true);
            }
            announcement.copy = delivered->Clone();
        }
    }
    Raise(announcement);
}

} // namespace Network
} // namespace Zorv

/*
 * Implements the received SMS kinds: whole, single part, partly assembled and status report. Each
 * writes the common fields through Message first and then its own, and reads them back in the same
 * order. Part texts and part time stamps live in the property map as lists, so changing one
 * element means reading the list, altering the copy and storing it again. The whole and the partly
 * assembled kinds flag a time-stamp list in the top bit of a number they already write, and can
 * also read data without that flag.
 */
#include "Basis/Network/Messages/IncomingSmsMessages.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Network {
namespace Messages {

using Communication::ProtocolMessage;
using System::DateTime;

namespace {

QString const PartTimeStampsKey = "messagePartTimeStamps";
QString const PartsKey = "messageParts";
// Top bits of the reference word and the ready byte: a time-stamp list follows.
unsigned short const TimeStampsFollowWord = 0x8000;
// The lower seven bits carry the ready count: 3 ready parts are written as 0x83 and read back as
// 3.
unsigned char const TimeStampsFollowByte = 0x80;

// Gives one placeholder per part, so that a time-stamp list has its full length before any real
// time is known.
QList<DateTime> MinValues(int count)
{
    QList<DateTime> times;
    for (int i = 0; i < count; ++i)
        times.append(DateTime::MinValue);
    return times;
}

// Callers pass indexes below the parts count; anything else is reported and ignored.
bool IsOutside(int index, int count)
{
    // The index comes from an unsigned char and cannot be negative, so one comparison is enough.
    // With 3 parts, 0 to 2 pass and 3 is outside; with no parts, every index is outside.
    return ALARM_IF(index >= count);
}

DateTime GetTimeStampAt(Message const& message, unsigned char index)
{
    QList<DateTime> const times = message.GetProperty<QList<DateTime>>(PartTimeStampsKey);
    return IsOutside(index, times.size()) ? DateTime::MinValue : times[index];
}

void SetTimeStampAt(Message& message, unsigned char index, DateTime const& timeStamp)
{
    QList<DateTime> times = message.GetProperty<QList<DateTime>>(PartTimeStampsKey);
    if (IsOutside(index, times.size()))
        return;
    times[index] = timeStamp;
    // GetProperty returned a list of its own, so the change reaches the message only when the list
    // is stored again.
    message.SetProperty(PartTimeStampsKey, times);
}

} // namespace

IncomingSimpleSmsMessage::IncomingSimpleSmsMessage() : SmsMessage(MESSAGE_KIND_IncomingSimpleSms)
{
}

unsigned char IncomingSimpleSmsMessage::GetPartsCount() const
{
    // No separate count is kept; the length of the time-stamp list is the count. A new message has
    // no list yet and gives 0.
    return static_cast<unsigned char>(GetProperty<QList<DateTime>>(PartTimeStampsKey).size());
}

void IncomingSimpleSmsMessage::SetPartsCount(unsigned char count)
{
    // Earlier time stamps are lost, even when the count stays the same, so set the count before
    // the individual times.
    SetProperty(PartTimeStampsKey, MinValues(count));
}

DateTime IncomingSimpleSmsMessage::GetPartTimeStamp(unsigned char index) const
{
    return GetTimeStampAt(*this, index);
}

void IncomingSimpleSmsMessage::SetPartTimeStamp(unsigned char index, DateTime const& timeStamp)
{
    SetTimeStampAt(*this, index, timeStamp);
}

void IncomingSimpleSmsMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    // The writer sets the flag on every message and always adds the list. Reference 0x0012 goes
    // out as 0x8012, which leaves the lower 15 bits for the reference.
    message << static_cast<unsigned short>(GetMessageReference() | TimeStampsFollowWord)
            << GetProperty<QList<DateTime>>(PartTimeStampsKey);
}

void IncomingSimpleSmsMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    unsigned short word = 0;
    message >> word;
    // The flag is removed before storing, so that 0x8012 becomes reference 0x0012 again.
    SetMessageReference(word & ~TimeStampsFollowWord);
    if (word & TimeStampsFollowWord)
        DeserializeProperty<QList<DateTime>>(message, PartTimeStampsKey);
    else
        SetProperty(PartTimeStampsKey, QList<DateTime>{GetTimeStamp()});
}

IncomingPartialSmsMessage::IncomingPartialSmsMessage() : SmsMessage(MESSAGE_KIND_IncomingPartialSms)
{
}

void IncomingPartialSmsMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    // The parts count and the part number are both single bytes. Swapping them on one side only
    // would still read without an error but mix up the two values.
    message << GetMessageReference() << GetPartsCount() << GetPartNumber();
}

void IncomingPartialSmsMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    DeserializeProperty<unsigned short>(message, "messageReference");
    DeserializeProperty<unsigned char>(message, "partsCount");
    DeserializeProperty<unsigned char>(message, "partNumber");
}

IncomingIncompleteSmsMessage::IncomingIncompleteSmsMessage() : SmsMessage(MESSAGE_KIND_IncomingIncompleteSms)
{
}

unsigned char IncomingIncompleteSmsMessage::GetPartsCount() const
{
    return static_cast<unsigned char>(GetProperty<QStringList>(PartsKey).size());
}

void IncomingIncompleteSmsMessage::SetPartsCount(unsigned char count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(QString());
    // The texts and the time stamps are stored with equal length, so an index valid for one list
    // is valid for the other. The ready count is a separate property and is not changed here.
    SetProperty(PartsKey, parts);
    SetProperty(PartTimeStampsKey, MinValues(count));
}

QString IncomingIncompleteSmsMessage::GetPart(unsigned char index) const
{
    QStringList const parts = GetProperty<QStringList>(PartsKey);
    return IsOutside(index, parts.size()) ? QString() : parts[index];
}

void IncomingIncompleteSmsMessage::SetPart(unsigned char index, QString const& text)
{
    QStringList parts = GetProperty<QStringList>(PartsKey);
    if (IsOutside(index, parts.size()))
        return;
    parts[index] = text;
    SetProperty(PartsKey, parts);
    QString content;
    for (QString const& part : parts)
        content += part.isEmpty() ? QString("???") : part;
    SetContent(content);
}

bool IncomingIncompleteSmsMessage::IsPartReady(unsigned char index) const
{
    // Decided by the part's text alone, not by the ready count. An index beyond the parts is
    // reported by GetPart and gives false.
    return !GetPart(index).isEmpty();
}

DateTime IncomingIncompleteSmsMessage::GetPartTimeStamp(unsigned char index) const
{
    return GetTimeStampAt(*this, index);
}

void IncomingIncompleteSmsMessage::SetPartTimeStamp(unsigned char index, DateTime const& timeStamp)
{
    SetTimeStampAt(*this, index, timeStamp);
}

void IncomingIncompleteSmsMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    // The order matters to the reader: the parts come before the time stamps because their number
    // sets the length of the substitute list, and the flagged ready byte tells whether a list
    // follows.
    message << GetMessageReference() << GetProperty<QStringList>(PartsKey)
            << static_cast<unsigned char>(GetReadyPartsCount() | TimeStampsFollowByte)
            << GetProperty<QList<DateTime>>(PartTimeStampsKey);
}

void IncomingIncompleteSmsMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    DeserializeProperty<unsigned short>(message, "messageReference");
    DeserializeProperty<QStringList>(message, PartsKey);
    unsigned char readyByte = 0;
    message >> readyByte;
    SetReadyPartsCount(readyByte & ~TimeStampsFollowByte);
    if (readyByte & TimeStampsFollowByte)
        DeserializeProperty<QList<DateTime>>(message, PartTimeStampsKey);
    else
        SetProperty(PartTimeStampsKey, MinValues(GetProperty<QStringList>(PartsKey).size()));
}

IncomingSmsStatusReportMessage::IncomingSmsStatusReportMessage() : SmsMessage(MESSAGE_KIND_IncomingSmsStatusReport)
{
}

void IncomingSmsStatusReportMessage::SerializeContent(ProtocolMessage& message) const
{
    Message::SerializeContent(message);
    // The keys used in DeserializeContent must stay the ones behind these getters, or a value that
    // was read would be stored where no getter finds it.
    message << GetMessageReference() << GetDischargeTime() << GetStatusCode();
}

void IncomingSmsStatusReportMessage::DeserializeContent(ProtocolMessage& message)
{
    Message::DeserializeContent(message);
    DeserializeProperty<unsigned short>(message, "messageReference");
    DeserializeProperty<DateTime>(message, "dischargeTime");
    DeserializeProperty<unsigned char>(message, "statusCode");
}

} // namespace Messages
} // namespace Network
} // namespace Zorv

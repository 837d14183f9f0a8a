#pragma once

#include <QString>

namespace Zorv {
namespace Network {

// The kind of a message; one message class each.
enum MESSAGE_KIND : int
{
    MESSAGE_KIND_OutgoingSms = 0,
    MESSAGE_KIND_OutgoingPartialSms = 1,
    MESSAGE_KIND_IncomingSimpleSms = 2,
    MESSAGE_KIND_IncomingPartialSms = 3,
    MESSAGE_KIND_IncomingIncompleteSms = 4,
    MESSAGE_KIND_IncomingSmsStatusReport = 5,
    MESSAGE_KIND_OutgoingUssd = 6,
    MESSAGE_KIND_IncomingUssd = 7,
    MESSAGE_KIND_ChatUssd = 8,
    MESSAGE_KIND_CancelUssd = 9,
    MESSAGE_KIND_IncomingCustom = 10
};

// Follows from the kind (no text form).
enum MESSAGE_DIRECTION : int
{
    MESSAGE_DIRECTION_Outgoing = 0,
    MESSAGE_DIRECTION_Incoming = 1,
    MESSAGE_DIRECTION_Chat = 2
};

// No text form.
enum MESSAGE_SENDING_STATUS : int
{
    MESSAGE_SENDING_STATUS_New = 0,
    MESSAGE_SENDING_STATUS_Sending = 1,
    MESSAGE_SENDING_STATUS_Failed = 2,
    MESSAGE_SENDING_STATUS_Sent = 3,
    MESSAGE_SENDING_STATUS_Delivered = 4
};

QString MESSAGE_KIND_ToString(MESSAGE_KIND kind);

// Every kind that has a message class.
inline bool IsKnownMessageKind(int kind)
{
    return kind >= MESSAGE_KIND_OutgoingSms && kind <= MESSAGE_KIND_IncomingCustom;
}

} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/System/DateTime.h"

#include <QList>
#include <QString>

namespace Zorv {
namespace Network {
class Message;
namespace Private {
namespace Facilities {

// What identifies one stored message or message part in the SIM message cache,
// whatever its location. Ordered field by field, so the oldest sorts first.
struct AtSmsKey
{
    System::DateTime timeStamp;
    QString address;
    unsigned short messageReference = 0;
    // From 1 within a concatenated message; 0 for a single message or a status report.
    unsigned char partNumber = 0;

    bool operator<(AtSmsKey const& other) const;
    bool operator==(AtSmsKey const& other) const { return !(*this < other) && !(other < *this); }

    // The key of a message decoded from one stored PDU; any kind but a simple or
    // partial SMS or a status report is an unexpected switch value.
    static AtSmsKey OfStoredMessage(Message const& message);
    // The keys of the stored parts a message was assembled from (only the parts
    // present for an incomplete one), in part order; same rule for other kinds.
    static QList<AtSmsKey> OfWholeMessage(Message const& message);
};

// A cached stored message: its PDU as the modem gave it and its location.
struct AtSmsFields
{
    QString pdu;
    int index = 0;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

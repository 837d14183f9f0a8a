#include "ModemLink/Network/Private/Facilities/AtSmsKey.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/Assert.h"

#include <tuple>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace Messages;

namespace {

AtSmsKey MakeKey(System::DateTime const& timeStamp, QString const& address, unsigned short reference,
                 unsigned char partNumber)
{
    AtSmsKey key;
    key.timeStamp = timeStamp;
    key.address = address;
    key.messageReference = reference;
    key.partNumber = partNumber;
    return key;
}

} // namespace

bool AtSmsKey::operator<(AtSmsKey const& other) const
{
    return std::make_tuple(timeStamp.GetSeconds(), std::cref(address), messageReference, partNumber) <
           std::make_tuple(other.timeStamp.GetSeconds(), std::cref(other.address), other.messageReference,
                           other.partNumber);
}

AtSmsKey AtSmsKey::OfStoredMessage(Message const& message)
{
    switch (message.GetKind())
    {
    case MESSAGE_KIND_IncomingSimpleSms:
    case MESSAGE_KIND_IncomingSmsStatusReport:
        return MakeKey(message.GetTimeStamp(), message.GetAddress(),
                       static_cast<SmsMessage const&>(message).GetMessageReference(), 0);
    case MESSAGE_KIND_IncomingPartialSms:
    {
        auto const& part = static_cast<IncomingPartialSmsMessage const&>(message);
        return MakeKey(part.GetTimeStamp(), part.GetAddress(), part.GetMessageReference(), part.GetPartNumber());
    }
    default:
        UNEXPECTED_SWITCH_VALUE(message.GetKind());
    }
}

QList<AtSmsKey> AtSmsKey::OfWholeMessage(Message const& message)
{
    QList<AtSmsKey> keys;
    switch (message.GetKind())
    {
    case MESSAGE_KIND_IncomingSimpleSms:
    {
        auto const& whole = static_cast<IncomingSimpleSmsMessage const&>(message);
        if (whole.GetPartsCount() <= 1)
            return {MakeKey(whole.GetTimeStamp(), whole.GetAddress(), whole.GetMessageReference(), 0)};
        for (unsigned char i = 0; i < whole.GetPartsCount(); ++i)
            keys.append(MakeKey(whole.GetPartTimeStamp(i), whole.GetAddress(), whole.GetMessageReference(), i + 1));
        return keys;
    }
    case MESSAGE_KIND_IncomingIncompleteSms:
    {
        auto const& incomplete = static_cast<IncomingIncompleteSmsMessage const&>(message);
        for (unsigned char i = 0; i < incomplete.GetPartsCount(); ++i)
        {
            if (incomplete.IsPartReady(i))
                keys.append(MakeKey(incomplete.GetPartTimeStamp(i), incomplete.GetAddress(),
                                    incomplete.GetMessageReference(), i + 1));
        }
        return keys;
    }
    case MESSAGE_KIND_IncomingSmsStatusReport:
        return {OfStoredMessage(message)};
    default:
        UNEXPECTED_SWITCH_VALUE(message.GetKind());
    }
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

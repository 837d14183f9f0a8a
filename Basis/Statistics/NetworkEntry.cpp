/*
 * Resets connection attempts and moves them to and from a message, one at a time or as a counted
 * list. Both operators name the fields in the same order, which has to stay so.
 */
#include "Basis/Statistics/NetworkEntry.h"

#include "Basis/Statistics/KeyedReader.h"

namespace Zorv {
namespace Statistics {

using Communication::ProtocolMessage;

void NetworkEntry::Clear()
{
    NetworkTechnology = Network::NETWORK_TECHNOLOGY(0);
    Bsid = QString();
    Timestamp = System::DateTime::MinValue;
    Result = false;
    Reason = QString();
}

ProtocolMessage& operator<<(ProtocolMessage& message, NetworkEntry const& value)
{
    return message << value.NetworkTechnology << value.Bsid << value.Timestamp << value.Result << value.Reason;
}

ProtocolMessage& operator>>(ProtocolMessage& message, NetworkEntry& value)
{
    return message >> value.NetworkTechnology >> value.Bsid >> value.Timestamp >> value.Result >> value.Reason;
}

ProtocolMessage& operator>>(ProtocolMessage& message, QList<NetworkEntry>& values)
{
    // 17 is the least size assumed for one entry, the one with both strings empty.
    return Private::ReadList(message, values, 17);
}

} // namespace Statistics
} // namespace Zorv

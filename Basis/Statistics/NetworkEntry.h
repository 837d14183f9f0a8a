/*
 * Describes one connection attempt with its network, time and outcome, and declares how single
 * attempts and lists of them travel in a message.
 */
#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/System/DateTime.h"

#include <QList>
#include <QString>

namespace Zorv {
namespace Statistics {

// One connection attempt.
class NetworkEntry
{
public:
    Network::NETWORK_TECHNOLOGY NetworkTechnology;
    QString Bsid;
    System::DateTime Timestamp;
    // True when connected.
    bool Result;
    // Empty for a success.
    QString Reason;

    // The enum and the bool have no initial value of their own; Clear supplies it.
    NetworkEntry() { Clear(); }
    void Clear();
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, NetworkEntry const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, NetworkEntry& value);
// Used when a device's statistics are read, for its NetworkEntries.
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, QList<NetworkEntry>& values);

} // namespace Statistics
} // namespace Zorv

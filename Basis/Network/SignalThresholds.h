#pragma once

#include "Basis/Communication/ProtocolMessage.h"

namespace Zorv {
namespace Network {

// The lowest signal strength (dBm) and quality a model's scan result may have.
struct SignalThresholds
{
    int SignalStrengthThreshold = 0;
    int SignalQualityThreshold = 0;

    SignalThresholds() = default;
    SignalThresholds(int strength, int quality) : SignalStrengthThreshold(strength), SignalQualityThreshold(quality) {}

    bool operator==(SignalThresholds const& other) const
    {
        return SignalStrengthThreshold == other.SignalStrengthThreshold &&
               SignalQualityThreshold == other.SignalQualityThreshold;
    }
};

inline Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, SignalThresholds const& value)
{
    return message << value.SignalStrengthThreshold << value.SignalQualityThreshold;
}

inline Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, SignalThresholds& value)
{
    return message >> value.SignalStrengthThreshold >> value.SignalQualityThreshold;
}

} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/System/EventHandle.h"

#include <QString>
#include <cstdint>

namespace Zorv {
namespace Statistics {

// How the statistics reach the gateway: one ping and the pause between two.
// Tests put their own in place to script round-trip times.
class GatewayPinger
{
public:
    virtual ~GatewayPinger() = default;

    // The round-trip time in milliseconds, or Ping::INVALID_PING_RTT without an answer.
    virtual uint16_t Ping(QString const& host, unsigned short waitTime) = 0;
    // Waits, or less when the series is cancelled meanwhile, so that a stop is not held up.
    virtual void Pause(int milliseconds, System::EventHandle& cancelled) = 0;

    // The system's ping tool and a real wait.
    static GatewayPinger& GetSystemPinger();
};

} // namespace Statistics
} // namespace Zorv

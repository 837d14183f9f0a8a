#pragma once

#include <QString>
#include <cstdint>

namespace Zorv {
namespace System {

// One ICMP echo through the system's ping tool. The round-trip time is the
// duration of the whole tool run, in milliseconds.
class Ping
{
public:
    static constexpr uint16_t INVALID_PING_RTT = 65535;
    static constexpr uint16_t MAX_PING_RTT = 65534;

    static constexpr int32_t STATUS_SUCCEEDED = 0;
    static constexpr int32_t STATUS_FAILED = 1;
    static constexpr int32_t STATUS_NOT_RUN = 6;

    // Runs the ping at once; waitTime is the wait for the reply in milliseconds.
    Ping(QString const& host, unsigned short waitTime);

    uint16_t GetRoundTripTime() const { return roundTripTime_; }
    int32_t GetStatus() const { return status_; }

    // A host name or address the tool may receive: no option, blank or control text.
    static bool IsAcceptableHost(QString const& host);

private:
    void Run(QString const& host, unsigned short waitTime);

    uint16_t roundTripTime_;
    int32_t status_;
};

} // namespace System
} // namespace Zorv

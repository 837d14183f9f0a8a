/*
 * Implements the system pinger as one shared object without state, which sends a single ping per
 * call and turns every status but success into INVALID_PING_RTT.
 */
#include "Service/Statistics/GatewayPinger.h"

#include "Basis/System/Ping.h"

namespace Zorv {
namespace Statistics {

namespace {

class SystemGatewayPinger : public GatewayPinger
{
public:
    uint16_t Ping(QString const& host, unsigned short waitTime) override
    {
        System::Ping const ping(host, waitTime);
        return ping.GetStatus() == System::Ping::STATUS_SUCCEEDED ? ping.GetRoundTripTime()
                                                                   : System::Ping::INVALID_PING_RTT;
    }

    void Pause(int milliseconds, System::EventHandle& cancelled) override { cancelled.WaitOne(milliseconds); }
};

} // namespace

GatewayPinger& GatewayPinger::GetSystemPinger()
{
    // Built on the first call and shared by all later ones.
    static SystemGatewayPinger pinger;
    return pinger;
}

} // namespace Statistics
} // namespace Zorv

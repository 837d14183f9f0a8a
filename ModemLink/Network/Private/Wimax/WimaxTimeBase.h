#pragma once

namespace Zorv {
namespace Network {
namespace Private {

// The periods of the WiMAX devices, in milliseconds. Process-wide and assignable
// so that tests run seconds of card life in milliseconds.
struct WimaxTimeBase
{
    // Between the refreshes that look for a card just inserted.
    int intensiveRefreshMilliseconds;
    // One step of the Connecting and NoNetwork LED patterns.
    int slowBlinkMilliseconds;
    // One step of the traffic LED while connected.
    int fastBlinkMilliseconds;
    // How long a card's set-up waits for the chipset's device information.
    int deviceInfoWaitMilliseconds;

    static WimaxTimeBase Default;
};

} // namespace Private
} // namespace Network
} // namespace Zorv

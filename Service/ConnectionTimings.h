#pragma once

#include <cstdint>

namespace Zorv {

// The connection control's durations in milliseconds, in one place so that a
// test can shorten them before the service starts.
struct ConnectionTimings
{
    // How long the agents are shown a connection failure.
    int connectionFailDisplay = 5000;
    // One second of a device's wait before an automatic connection.
    int waitAutoconnectSecond = 1000;
    // From a successful scan to the automatic connection.
    int scanToConnectPause = 500;
    // From the adoption of a main device to its switch-on at start-up.
    int turnOnAfterAdoption = 2000;
    // From a connection to the signal-threshold download.
    int signalThresholdsDelay = 25000;
    // A gap between two wake-up checks at least this long may be a sleep.
    uint32_t wakeupGap = 20001;
    // Connecting that no device report ends within this is taken as failed;
    // longer than the devices' own dial limits.
    int connectingLimit = 180000;
    // Between two updates of the links' statistics and traffic counters.
    int statisticsUpdate = 1000;

    static ConnectionTimings Get();
    static void Set(ConnectionTimings const& timings);
};

} // namespace Zorv

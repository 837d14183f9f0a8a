#pragma once

#include <QString>

namespace Zorv {

// Joins a Wi-Fi network through NetworkManager's command line tool
// ("$VELANTA_ROOT/usr/bin/nmcli" under a test root). The password never
// appears on a command line: a protected network is added without it and
// brought up with a private file that holds it.
class WifiNetworkJoiner
{
public:
    // Seconds NetworkManager may take to bring the link up.
    static int const WAIT_SECONDS = 30;

    static QString GetToolPath();
    // The adapter is named only when the Wi-Fi device knows it. False when a
    // step failed or ran out of time (logged).
    static bool Join(QString const& networkName, QString const& password, QString const& adapterId);
};

} // namespace Zorv

#pragma once

#include "Basis/System/SingleThreadSynchronizeInvoke.h"

#include <QString>
#include <atomic>

namespace Zorv {

// Joins Wi-Fi networks through NetworkManager's command line tool
// ("$VELANTA_ROOT/usr/bin/nmcli" under a test root), one after another on a
// thread of its own, so the tool's minutes never hold the caller. The password
// never appears on a command line: a protected network is brought up with a
// private file that holds it. A connection NetworkManager already has under
// the network's name is reused, never added again.
class WifiNetworkJoiner
{
public:
    // Seconds NetworkManager may take to bring the link up.
    static int const WAIT_SECONDS = 30;

    WifiNetworkJoiner();
    // Ends a tool still running and drops the joins not begun.
    ~WifiNetworkJoiner();
    WifiNetworkJoiner(WifiNetworkJoiner const&) = delete;
    WifiNetworkJoiner& operator=(WifiNetworkJoiner const&) = delete;

    // Queues the join and returns at once. The adapter is named only when the
    // Wi-Fi device knows it. The outcome is logged: an INFO line when joined,
    // a WARN when a step failed or ran out of time.
    void Start(QString const& networkName, QString const& password, QString const& adapterId);

private:
    bool Join(QString const& networkName, QString const& password, QString const& adapterId);
    bool HasWifiConnection(QString const& networkName);
    bool RunTool(QStringList const& arguments, QByteArray* output = nullptr);

    std::atomic<bool> stopping_;
    System::SingleThreadSynchronizeInvoke worker_;
};

} // namespace Zorv

#pragma once

#include "Basis/Communication/PeerCredentials.h"
#include "Basis/System/EventHandle.h"

#include <QHash>
#include <QString>
#include <memory>

namespace Zorv {
namespace Communication {

// What one listener lets its peers hold: local users are strangers until
// their first call, and each connection costs threads.
struct ConnectionLimits
{
    // The first frame must be complete within this time (0: no limit).
    int firstFrameMilliseconds = 10000;
    int perListener = 256;
    // Per peer uid, so one user's flood never shuts out another's agent
    // (connections without credentials count for the listener only).
    int perUser = 32;
};

// The connections a listener holds, counted in total and per peer uid.
class ConnectionAdmissions : public std::enable_shared_from_this<ConnectionAdmissions>
{
public:
    // A ticket the connection holds until it ends; null, with the reason for
    // a log line, when a limit is reached.
    std::shared_ptr<void> Admit(PeerCredentials const& peer, ConnectionLimits const& limits, QString& refusal);

private:
    void Release(PeerCredentials const& peer);

    System::CriticalSection lock_;
    int total_ = 0;
    QHash<uid_t, int> perUser_;
};

} // namespace Communication
} // namespace Zorv

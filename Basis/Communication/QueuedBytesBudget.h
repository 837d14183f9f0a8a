#pragma once

#include "Basis/Communication/FrameCutter.h"
#include "Basis/Communication/PeerCredentials.h"
#include "Basis/System/EventHandle.h"

#include <QHash>
#include <QtGlobal>
#include <memory>

namespace Zorv {
namespace Communication {

// What waits to be sent to the peers of one process, counted per peer uid
// across all its connections and pipes, as the memory it takes: a user who
// never reads is held to its own share and never takes another's.
class QueuedBytesBudget
{
public:
    // A peer that fails the peer rule, or has not made its handshake yet: its
    // handshake answer and state pushes are a few kilobytes (personal fields
    // go empty to it), so this is room for them on each of a few programs.
    static constexpr qint64 StrangerBytes = 4LL * 1024 * 1024;
    // The seat user: the largest push with a stranger's share of small ones
    // beside it, at its agent and its troubleshooter at once.
    static constexpr qint64 InControlBytes = 2 * (FrameLimits::FromService + StrangerBytes);
    // What one queued frame takes beyond its buffer: the queue entry with its
    // result and delegate, two shared-pointer blocks, the message object and
    // the allocator's headers (about 240 bytes measured on the release build,
    // rounded up).
    static constexpr qint64 FrameOverheadBytes = 256;
    // Once what all uids hold together has fallen this much below its highest,
    // the freed memory goes back to the system: the allocator keeps freed
    // small blocks otherwise, and strangers that never read, each within its
    // small share, would leave the process that large for good.
    static constexpr qint64 TrimAfterFallenBytes = 8LL * 1024 * 1024;

    // The budget the service's pipes share.
    static std::shared_ptr<QueuedBytesBudget> const& Shared();

    // Counts bytes for the uid unless its total would pass limit.
    bool Take(uid_t uid, qint64 bytes, qint64 limit);
    // True when the total has now fallen TrimAfterFallenBytes below its
    // highest since the last such answer, whoever held it: time to trim.
    bool Give(uid_t uid, qint64 bytes);
    qint64 Held(uid_t uid) const;

private:
    mutable System::CriticalSection lock_;
    QHash<uid_t, qint64> held_;
    qint64 total_ = 0;
    qint64 highest_ = 0;
};

} // namespace Communication
} // namespace Zorv

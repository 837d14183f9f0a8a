/*
 * Books queued bytes per uid and sums them in a process-wide total, both changed under one lock so
 * that they agree. Take refuses what would pass the caller's limit; Give returns bytes and reports
 * a large enough fall from the peak.
 */
#include "Basis/Communication/QueuedBytesBudget.h"

#include <algorithm>

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;

std::shared_ptr<QueuedBytesBudget> const& QueuedBytesBudget::Shared()
{
    static auto* shared = new std::shared_ptr<QueuedBytesBudget>(std::make_shared<QueuedBytesBudget>());
    return *shared;
}

bool QueuedBytesBudget::Take(uid_t uid, qint64 bytes, qint64 limit)
{
    CriticalSectionLock guard(lock_);
    qint64& held = held_[uid];
    if (held + bytes > limit)
    {
        // The lookup above inserted a zero entry for an unknown uid; left in place, refused uids
        // would pile up in the hash.
        if (held == 0)
            held_.remove(uid);
        return false;
    }
    held += bytes;
    total_ += bytes;
    highest_ = std::max(highest_, total_);
    return true;
}

bool QueuedBytesBudget::Give(uid_t uid, qint64 bytes)
{
    CriticalSectionLock guard(lock_);
    auto const held = held_.find(uid);
    if (held == held_.end())
        return false;
    // Giving back more than is held is clamped, so total_ falls by exactly what the entry loses.
    qint64 const given = std::min(bytes, *held);
    *held -= given;
    if (*held <= 0)
        held_.erase(held);
    total_ -= given;
    if (highest_ - total_ < TrimAfterFallenBytes)
        return false;
    // The peak restarts here: true at 12 MB after a peak of 20 MB means the next true comes at 4
    // MB, unless the total rises in between.
    highest_ = total_;
    return true;
}

qint64 QueuedBytesBudget::Held(uid_t uid) const
{
    CriticalSectionLock guard(lock_);
    return held_.value(uid);
}

} // namespace Communication
} // namespace Zorv

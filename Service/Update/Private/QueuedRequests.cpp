#include "Service/Update/Private/QueuedRequests.h"

namespace Zorv {
namespace Update {
namespace Private {

uint64_t QueuedRequests::Add(bool isForce, uint32_t sessionId, uint64_t connection, unsigned int postedEntries)
{
    // Read before the post: another poster's entry, queued meanwhile, then
    // also starts a new batch.
    if (batch_ == 0 || postedEntries != postedAfterBatch_)
        ++batch_;
    if (++counts_[Kind(batch_, isForce, sessionId, connection)] > 1)
        return 0;
    postedAfterBatch_ = postedEntries + 1;
    return batch_;
}

uint64_t QueuedRequests::Take(bool isForce, uint32_t sessionId, uint64_t connection, uint64_t batch)
{
    auto const found = counts_.find(Kind(batch, isForce, sessionId, connection));
    if (found == counts_.end())
        return 0;
    uint64_t const count = found->second;
    counts_.erase(found);
    return count;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

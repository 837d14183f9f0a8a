#include "Service/Update/Private/QueuedRequests.h"

namespace Zorv {
namespace Update {
namespace Private {

bool QueuedRequests::Add(bool isForce, uint32_t sessionId, uint64_t connection)
{
    return ++counts_[Kind(isForce, sessionId, connection)] == 1;
}

uint64_t QueuedRequests::Take(bool isForce, uint32_t sessionId, uint64_t connection)
{
    auto const found = counts_.find(Kind(isForce, sessionId, connection));
    if (found == counts_.end())
        return 0;
    uint64_t const count = found->second;
    counts_.erase(found);
    return count;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

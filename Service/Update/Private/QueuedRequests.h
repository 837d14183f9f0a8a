#pragma once

#include <cstdint>
#include <map>
#include <tuple>

namespace Zorv {
namespace Update {
namespace Private {

// The agents' requests whose run waits on the update queue, by kind: install
// or check, session and connection. A request of a kind that waits already is
// only counted, so that a flood of alike requests costs one entry and a
// counter, whatever its length. The caller keeps the manager's lock around
// both calls: a run that has taken its count waits no longer.
class QueuedRequests
{
public:
    // True for the first request of its kind: its run is to be posted.
    bool Add(bool isForce, uint32_t sessionId, uint64_t connection);
    // The requests of the kind counted since its run was posted, that run's
    // own among them; the kind no longer waits.
    uint64_t Take(bool isForce, uint32_t sessionId, uint64_t connection);

private:
    using Kind = std::tuple<bool, uint32_t, uint64_t>;

    // A kind or two for each connection whose run waits.
    std::map<Kind, uint64_t> counts_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

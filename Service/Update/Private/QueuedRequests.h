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
// counter, whatever its length. It joins that run only while nothing but such
// runs was posted behind it: another entry (a cancel's completion, say) may
// leave the manager idle again, and a request made after it is answered after
// it, as its own run would have been. The caller keeps the manager's lock
// around every call: a run that has taken its count waits no longer.
class QueuedRequests
{
public:
    // The batch that the request's run is to be posted with, given the
    // entries posted to the queue so far; 0 when it joins a waiting run.
    uint64_t Add(bool isForce, uint32_t sessionId, uint64_t connection, unsigned int postedEntries);
    // The requests of the kind counted with the run of that batch, the run's
    // own among them; the run no longer waits.
    uint64_t Take(bool isForce, uint32_t sessionId, uint64_t connection, uint64_t batch);

private:
    using Kind = std::tuple<uint64_t, bool, uint32_t, uint64_t>;

    // A kind or two for each connection whose run waits, in a batch for each
    // other entry posted between them.
    std::map<Kind, uint64_t> counts_;
    // Runs posted since the last other entry join the current batch.
    uint64_t batch_ = 0;
    unsigned int postedAfterBatch_ = 0;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

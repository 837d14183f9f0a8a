#pragma once

#include <array>
#include <cstdint>

namespace DongleKit {
namespace Ztj {

// The transfer rate as the mean of the last four per-second byte deltas; the
// first delta of a session fills every slot, so the first rate is that delta.
class RateRing
{
public:
    static constexpr size_t kSlots = 4;

    void Clear()
    {
        slots_.fill({0, 0});
        next_ = -1;
    }

    void Add(uint64_t receivedDelta, uint64_t sentDelta)
    {
        if (next_ < 0) {
            slots_.fill({receivedDelta, sentDelta});
            next_ = 0;
        } else {
            slots_[static_cast<size_t>(next_) % kSlots] = {receivedDelta, sentDelta};
        }
        ++next_;
    }

    uint64_t ReceivedRate() const { return Mean(&Slot::received); }
    uint64_t SentRate() const { return Mean(&Slot::sent); }

private:
    struct Slot
    {
        uint64_t received;
        uint64_t sent;
    };

    uint64_t Mean(uint64_t Slot::*field) const
    {
        uint64_t sum = 0;
        for (Slot const& slot : slots_) {
            sum += slot.*field;
        }
        return sum / kSlots;
    }

    std::array<Slot, kSlots> slots_{};
    // The slot the next delta goes to; -1 while the ring is empty.
    long next_ = -1;
};

} // namespace Ztj
} // namespace DongleKit

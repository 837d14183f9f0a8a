#pragma once

namespace Zorv {

// The allocator's thresholds, fixed at its own starting values so that what
// the service frees after a peer's flood goes back to the system whatever
// large block it freed before.
class AllocatorThresholds
{
public:
    AllocatorThresholds() = delete;

    // Once, before any thread exists.
    static void Fix();
};

} // namespace Zorv

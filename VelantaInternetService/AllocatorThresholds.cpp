#include "VelantaInternetService/AllocatorThresholds.h"

#include <malloc.h>

namespace Zorv {

namespace {

// A block of at least this size gets a mapping of its own, unmapped when it is
// freed: the answers queued for peers that never read (a few KiB to 1 MiB
// each) are such blocks. Left to itself, the allocator raises this bound to
// the largest mapped block freed so far (up to 32 MiB), so that one read of a
// large file at the start would make every later queue a block of the arenas,
// which keep it once freed. 128 KiB is the allocator's own starting value.
int const MappedBlockBytes = 128 * 1024;
// Free memory at the top of the heap beyond this goes back at once; fixing
// the bound above stops this one from rising with it, and it stays at the
// allocator's own starting value too.
int const HeapTopKeptBytes = 128 * 1024;

} // namespace

void AllocatorThresholds::Fix()
{
    // A sanitizer's allocator ignores these; nothing depends on them but memory.
    ::mallopt(M_MMAP_THRESHOLD, MappedBlockBytes);
    ::mallopt(M_TRIM_THRESHOLD, HeapTopKeptBytes);
}

} // namespace Zorv

#pragma once

#include <atomic>
#include <cstddef>

// GCC tells of a sanitizer by a macro, clang by a feature test (which GCC 12
// refuses to read in the same #if line).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELANTA_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELANTA_ALLOCATION_HOOKS 1
#endif
#endif
#if defined(VELANTA_ALLOCATION_HOOKS)
// The sanitizers' allocation hooks, whose header GCC does not ship.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(void const volatile*, size_t),
                                                         void (*free_hook)(void const volatile*));
#endif

namespace Zorv {
namespace Testing {

// The largest block the allocator hands out, on any thread, while one of
// these lives: what a read bounded by a cap takes shows whether it took what
// the input holds or the whole cap. Only the sanitizers' allocators tell each
// block as it is made; elsewhere IsAvailable is false.
class LargestAllocation
{
public:
    LargestAllocation()
    {
        largest_ = 0;
        recording_ = true;
    }
    ~LargestAllocation() { recording_ = false; }
    LargestAllocation(LargestAllocation const&) = delete;
    LargestAllocation& operator=(LargestAllocation const&) = delete;

    static bool IsAvailable()
    {
#if defined(VELANTA_ALLOCATION_HOOKS)
        static bool const installed = __sanitizer_install_malloc_and_free_hooks(&Allocated, &Freed) != 0;
        return installed;
#else
        return false;
#endif
    }

    size_t Bytes() const { return largest_.load(); }

private:
    static void Allocated(void const volatile*, size_t size)
    {
        if (!recording_.load(std::memory_order_relaxed))
            return;
        size_t seen = largest_.load(std::memory_order_relaxed);
        while (size > seen && !largest_.compare_exchange_weak(seen, size, std::memory_order_relaxed))
        {
        }
    }
    // The hooks come in pairs.
    static void Freed(void const volatile*) {}

    static inline std::atomic<bool> recording_{false};
    static inline std::atomic<size_t> largest_{0};
};

} // namespace Testing
} // namespace Zorv

#pragma once

// Hand-offs made through Qt (posted events, a thread's end seen by wait())
// synchronise on locks ThreadSanitizer cannot see inside an uninstrumented Qt;
// these marks tell it. They compile to nothing in other builds.
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define ZORV_HAPPENS_BEFORE(address) __tsan_release(const_cast<void*>(static_cast<void const*>(address)))
#define ZORV_HAPPENS_AFTER(address) __tsan_acquire(const_cast<void*>(static_cast<void const*>(address)))
#else
#define ZORV_HAPPENS_BEFORE(address) static_cast<void>(0)
#define ZORV_HAPPENS_AFTER(address) static_cast<void>(0)
#endif

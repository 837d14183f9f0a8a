#pragma once

#include <pthread.h>

namespace Zorv {
namespace System {

// Starts threads nobody joins (begun delegate calls).
class DetachedThread
{
public:
    using CreateFunction = int (*)(pthread_t*, pthread_attr_t const*, void* (*)(void*), void*);

    // False (and logged) when no thread could be created.
    static bool Start(void* (*routine)(void*), void* argument);

    // Tests replace thread creation to exercise the failure; null restores it.
    static void SetCreateFunction(CreateFunction create);
};

} // namespace System
} // namespace Zorv

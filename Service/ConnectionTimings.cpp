/*
 * Holds the process's one set of connection durations behind a mutex, so that Get never copies a
 * half-written Set.
 */
#include "Service/ConnectionTimings.h"

#include <mutex>

namespace Zorv {

namespace {

std::mutex timingsLock;
ConnectionTimings timings;

} // namespace

ConnectionTimings ConnectionTimings::Get()
{
    std::lock_guard<std::mutex> guard(timingsLock);
    return timings;
}

void ConnectionTimings::Set(ConnectionTimings const& value)
{
    std::lock_guard<std::mutex> guard(timingsLock);
    timings = value;
}

} // namespace Zorv

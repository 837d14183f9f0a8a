#pragma once

#include <functional>

namespace Zorv {
namespace Testing {

// What RunInOwnProcessNamespace returns where the process may not have a
// process namespace of its own (that needs root).
int const NO_PROCESS_NAMESPACE = 77;

// Runs the body in a forked child that is the first process of a process
// namespace of its own, with a /proc of that namespace, so that it sees only
// the processes it starts, whatever else the machine runs meanwhile. The
// body's result is the child's exit code (0..76), which this returns.
int RunInOwnProcessNamespace(std::function<int()> const& body);

} // namespace Testing
} // namespace Zorv

#pragma once

#include <QString>
#include <cstdint>

namespace Zorv {
namespace Update {
namespace Private {

// True when the process runs the installed program of that mark prefix
// ("Service", "Agent", "FixAssist"): that very file, or the one the
// installation held when the process started and a package upgrade has
// replaced since, as long as the installation folder is root's alone and the
// process shares the service's mount and user namespaces. Reads another
// user's /proc/<pid>/exe, which takes the right to trace that process.
bool RunsInstalledProgram(uint32_t pid, QString const& program);

} // namespace Private
} // namespace Update
} // namespace Zorv

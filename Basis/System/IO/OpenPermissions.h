#pragma once

namespace Zorv {
namespace System {
namespace IO {

// Gives an open file or directory open permissions: 01777 for a directory,
// 0777 for an executable, 0666 for anything else. Failures are ignored.
// The descriptor must be open for reading.
void ApplyOpenPermissions(int fd);

} // namespace IO
} // namespace System
} // namespace Zorv

#pragma once

namespace Zorv {
namespace System {
namespace IO {

// True for a regular file with an execute bit whose content is a program: an
// ELF executable, a position-independent ELF program (one naming an
// interpreter) or a script starting with "#!". Shared libraries are not.
// The descriptor must be open for reading.
bool IsExecutableFile(int fd);

} // namespace IO
} // namespace System
} // namespace Zorv

#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace System {

// Running processes of the machine.
class Process
{
public:
    // Ids in the order of the process table (/proc).
    static QList<uint32_t> GetProcesses();
    // The executable of that process, as /proc names it (no file system is
    // asked); empty when unknown or not visible to us.
    static QString GetProcessPath(uint32_t pid);
    // True when the process runs that very file (same device and inode), whatever
    // path either was reached by; false when either cannot be read. The
    // running file's identity is what the kernel holds of it: no file system
    // is asked about another process's file.
    static bool IsRunningFile(uint32_t pid, QString const& path);
    // The effective user id of that process; false when it cannot be read
    // and for the id of a thread that is not its process's first.
    static bool GetProcessUid(uint32_t pid, uint32_t* uid);
    // Sends SIGKILL; false for 0 and for ids that are not a single process.
    static bool Kill(uint32_t pid, uint32_t);
};

} // namespace System
} // namespace Zorv

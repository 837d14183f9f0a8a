#pragma once

#include <QString>

namespace Zorv {
namespace System {

// A lock between processes: an exclusive flock on a file in the system's lock
// folder. It belongs to this object's open file, not to a thread.
class GlobalCriticalSection
{
public:
    // Who makes the lock file. A modem port's lock ("ZorvLCK_" and the port's
    // file name) is always the process's own.
    enum class FileUse
    {
        Shared,   // created when missing; whoever made it, it is used
        Own,      // another user's file, a link or a FIFO is replaced (OpenOwnLockFile)
        Existing, // only opened: its owner makes it
    };

    explicit GlobalCriticalSection(QString const& name, FileUse use = FileUse::Shared);
    ~GlobalCriticalSection();
    GlobalCriticalSection(GlobalCriticalSection const&) = delete;
    GlobalCriticalSection& operator=(GlobalCriticalSection const&) = delete;

    // False when the file could not be opened (logged, or for an Existing
    // file not made yet, an INFO line).
    bool IsOpen() const { return fd_ >= 0; }

    void Lock();
    bool TryLock();
    // Tries about ten times over the given seconds; 0 tries once.
    bool TryLock(unsigned int seconds);
    // Tries every few milliseconds until the time limit; a lock others keep
    // longer gives false.
    bool LockWithin(unsigned int milliseconds);
    void Unlock();

private:
    QString path_;
    int fd_;
    // An unlock of what this object does not hold (the destructor's after an
    // explicit one) is neither done nor logged.
    bool locked_ = false;
};

} // namespace System
} // namespace Zorv

#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Zorv {
namespace System {

namespace Private {
class LockNameGate;
}

// A lock between processes: an exclusive flock on a file in the system's lock
// folder, which only its owner (root) can create entries in. It belongs to this object's open file, not to a thread. Holders of
// one name in this process go one at a time through a gate in front of the
// file, so that only another process's hold is ever found on it.
class GlobalCriticalSection
{
public:
    // Who makes the lock file. A modem port's lock ("ZorvLCK_" and the port's
    // file name) is always the process's own.
    enum class FileUse
    {
        Shared,   // created when missing by the lock folder's owner; others only open it
        Own,      // only its owner takes it: 0600, anything else in its place replaced (OpenOwnLockFile)
        Existing, // only opened: its owner makes it
    };

    // Asked between the tries of a wait: true ends the wait with false (a
    // stop of the program, a cancel of the step that waits). Empty: never.
    using StopQuestion = std::function<bool()>;

    explicit GlobalCriticalSection(QString const& name, FileUse use = FileUse::Shared);
    ~GlobalCriticalSection();
    GlobalCriticalSection(GlobalCriticalSection const&) = delete;
    GlobalCriticalSection& operator=(GlobalCriticalSection const&) = delete;

    // False when the file could not be opened (logged, or for an Existing
    // file not made yet, an INFO line).
    bool IsOpen() const { return fd_ >= 0; }
    // Why the file could not be opened (an errno value); 0 when it is open.
    int GetOpenError() const { return openError_; }
    QString const& GetPath() const { return path_; }

    void Lock();
    // False at once when anyone else holds it, in this process or another.
    bool TryLock();
    // Waits up to the time limit for this process's other holders, then tries
    // the file once: false at once when another process holds it.
    bool TryLockAgainstOtherProcesses(unsigned int milliseconds, StopQuestion const& isStopped = StopQuestion());
    // Tries about ten times over the given seconds; 0 tries once.
    bool TryLock(unsigned int seconds);
    // Tries every few milliseconds until the time limit; a lock others keep
    // longer gives false.
    bool LockWithin(unsigned int milliseconds, StopQuestion const& isStopped = StopQuestion());
    void Unlock();

    // What the file tells of its holder (a pid, for one), which the lock
    // itself does not: written only while held, in place of what was there;
    // false when not held or not written.
    bool WriteWhileHeld(QByteArray const& text);
    // Up to the bytes given of what its holder wrote; empty when nothing.
    QByteArray ReadHoldersText(int maxBytes) const;

private:
    // The gate at once, else after a wait of its own line.
    bool EnterGateWithin(unsigned int milliseconds, StopQuestion const& isStopped = StopQuestion());
    // With the gate entered: takes the file or leaves the gate again.
    bool TryFileLock();

    QString path_;
    int fd_;
    int openError_ = 0;
    std::shared_ptr<Private::LockNameGate> gate_;
    // An unlock of what this object does not hold (the destructor's after an
    // explicit one) is neither done nor logged. Set exactly while this object
    // is in the gate; a lock taken again meanwhile is held already, as the
    // file's own lock is for the open file that holds it.
    bool locked_ = false;
};

} // namespace System
} // namespace Zorv

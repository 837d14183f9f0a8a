/*
 * Serialises holders of one lock name in two stages: a gate shared by the objects of this process,
 * then a flock on the lock file. The constructor picks how the file is opened and keeps the
 * descriptor until destruction. Each way of locking enters the gate first, tries the file next and
 * leaves the gate again if the file is refused, so locked_ is true only with both in hand. Waits
 * with a limit are built from short tries, because flock itself has no timeout.
 */
#include "Basis/System/GlobalCriticalSection.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/LockFile.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Private/LockNameGate.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/Type.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

namespace {

// A signal can interrupt a blocking flock; trying again keeps that from looking like a failed
// lock. EWOULDBLOCK still reaches the caller.
int Flock(int fd, int operation)
{
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// Short against a holder that lets go at once, long enough not to spin; a wait
// asks for its stop as often, far within the second a stop may take.
unsigned int const LockRetryMilliseconds = 20;

// An empty std::function throws when called, so it is tested first.
bool IsStopped(GlobalCriticalSection::StopQuestion const& isStopped)
{
    return isStopped && isStopped();
}

// Unsigned subtraction stays right when the counter wraps: from 4294967290 to 10 gives 16.
uint32_t MillisecondsSince(uint32_t start)
{
    return static_cast<uint32_t>(Environment::GetTickCount() - start);
}

// A modem port's lock ("ZorvLCK_" and the port's file name): no other user
// may keep the service from its modem by holding it.
bool IsPortLock(QString const& name)
{
    return name.startsWith(QLatin1String("ZorvLCK_"));
}

int OpenFor(QString const& path, GlobalCriticalSection::FileUse use, bool portLock)
{
    // No other user opens a port's lock, so none can hold it.
    if (portLock)
        use = GlobalCriticalSection::FileUse::Own;
    switch (use)
    {
    case GlobalCriticalSection::FileUse::Own:
        return OpenOwnLockFile(path);
    case GlobalCriticalSection::FileUse::Existing:
        return OpenExistingLockFile(path);
    case GlobalCriticalSection::FileUse::Shared:
        break;
    }
    return OpenLockFile(path);
}

// A missing folder counts as own, so its first user may make it. lstat does not follow a link, so
// a link in the folder's place gives false.
bool IsOwnOrMissingFolder(QString const& folder)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

} // namespace

GlobalCriticalSection::GlobalCriticalSection(QString const& name, FileUse use)
    : path_(RuntimePaths::GetLockPath(name)), fd_(-1), gate_(Private::LockNameGate::For(path_))
{
    QString const folder = RuntimePaths::GetLockDirectory();
    if (!RuntimePaths::IsPlainFileName(name))
        errno = EINVAL;
    // Only the lock folder's owner makes it and the files in it (the service
    // already has at its start); any other user opens what is there.
    else if (use == FileUse::Existing || (use == FileUse::Shared && !IsOwnOrMissingFolder(folder)))
        fd_ = OpenExistingLockFile(path_);
    else if (!MakeLockFolder(folder))
        errno = EACCES;
    else
        fd_ = OpenFor(path_, use, IsPortLock(name));
    // errno is kept here, before logging can change it; the branches that open nothing set it
    // themselves.
    openError_ = fd_ < 0 ? errno : 0;
    if (fd_ < 0 && errno == ENOENT && use == FileUse::Existing)
        LOG_INFO(Type::GetShortName<GlobalCriticalSection>() << ": " << path_ << " is not made yet");
    else if (ALARM_IF(fd_ < 0))
    {
        LOG_ERROR(Type::GetShortName<GlobalCriticalSection>() << ": cannot open " << path_
                                                              << ", error: " << SystemErrorText(openError_));
    }
}

GlobalCriticalSection::~GlobalCriticalSection()
{
    // Closing the file would drop the flock but not the gate, and Unlock still needs the
    // descriptor.
    Unlock();
    if (fd_ >= 0)
        ::close(fd_);
}

// Waits without a stop question, first at the gate, then on the file. After a failure locked_
// stays false, so a later Unlock does nothing.
void GlobalCriticalSection::Lock()
{
    // One line for a lock taken at once; a wait for another holder gets its own.
    if (locked_ || !EnterGateWithin(std::numeric_limits<unsigned int>::max()))
        return;
    int result = Flock(fd_, LOCK_EX | LOCK_NB);
    if (result != 0 && errno == EWOULDBLOCK)
    {
        LOG_INFO(Type::GetShortName<GlobalCriticalSection>() << ": Waiting for: " << path_);
        // The gate stays entered during this wait, so others of this process queue there, not on
        // the file.
        result = Flock(fd_, LOCK_EX);
    }
    if (result != 0)
    {
        int const error = errno;
        gate_->Leave();
        LOG_ERROR(Type::GetShortName<GlobalCriticalSection>() << ": Error locking a file: " << SystemErrorText(error));
        return;
    }
    locked_ = true;
    LOG_INFO(Type::GetShortName<GlobalCriticalSection>() << ": Locked: " << path_);
}

bool GlobalCriticalSection::TryFileLock()
{
    if (Flock(fd_, LOCK_EX | LOCK_NB) != 0)
    {
        int const error = errno;
        gate_->Leave();
        // EWOULDBLOCK only means that the file is held elsewhere, an ordinary answer that needs no
        // error line.
        if (error != EWOULDBLOCK)
            LOG_ERROR(Type::GetShortName<GlobalCriticalSection>() << ": Error locking a file: "
                                                                  << SystemErrorText(error));
        return false;
    }
    locked_ = true;
    LOG_INFO(Type::GetShortName<GlobalCriticalSection>() << ": Locked: " << path_);
    return true;
}

// Locks are not counted: after two successful calls a single Unlock releases everything.
bool GlobalCriticalSection::TryLock()
{
    return locked_ || (gate_->TryEnter() && TryFileLock());
}

bool GlobalCriticalSection::EnterGateWithin(unsigned int milliseconds, StopQuestion const& isStopped)
{
    if (gate_->TryEnter())
        return true;
    LOG_INFO(Type::GetShortName<GlobalCriticalSection>() << ": Waiting for a holder in this process: " << path_);
    uint32_t const start = Environment::GetTickCount();
    for (uint32_t waited = 0; waited < milliseconds; waited = MillisecondsSince(start))
    {
        // The wait is cut into slices so that the stop question gets its turn: 50 ms become about
        // 20, 20 and 10. The loop condition keeps the subtraction above zero.
        if (gate_->EnterWithin(qMin(milliseconds - waited, LockRetryMilliseconds)))
            return true;
        if (IsStopped(isStopped))
            return false;
    }
    LOG_ERROR(Type::GetShortName<GlobalCriticalSection>() << ": A holder in this process kept " << path_ << " for "
                                                          << milliseconds << " ms");
    return false;
}

bool GlobalCriticalSection::TryLockAgainstOtherProcesses(unsigned int milliseconds, StopQuestion const& isStopped)
{
    return locked_ || (EnterGateWithin(milliseconds, isStopped) && TryFileLock());
}

bool GlobalCriticalSection::TryLock(unsigned int seconds)
{
    if (seconds == 0)
        return TryLock();
    uint64_t const timeout = static_cast<uint64_t>(seconds) * 1000u;
    // For 5 seconds the pause is 500 ms, with tries at about 0, 500 and so on up to 4500 ms.
    int const pause = static_cast<int>(qMin<uint64_t>(timeout / 10u, 0x7fffffff));
    uint32_t const start = Environment::GetTickCount();
    do
    {
        if (TryLock())
            return true;
        Environment::Sleep(pause);
    } while (static_cast<uint32_t>(Environment::GetTickCount() - start) < timeout);
    return false;
}

// The limit covers gate and file together. One try comes before any check, so a free lock is taken
// even with 0 ms or a stop already asked for.
bool GlobalCriticalSection::LockWithin(unsigned int milliseconds, StopQuestion const& isStopped)
{
    uint32_t const start = Environment::GetTickCount();
    while (!TryLock())
    {
        // Without an open file no later try can succeed, so the wait ends at once.
        if (fd_ < 0 || MillisecondsSince(start) >= milliseconds || IsStopped(isStopped))
            return false;
        Environment::Sleep(static_cast<int>(LockRetryMilliseconds));
    }
    return true;
}

void GlobalCriticalSection::Unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    // The file goes before the gate; in the other order the next holder here could enter and find
    // the file still locked by this object.
    Flock(fd_, LOCK_UN);
    gate_->Leave();
    LOG_INFO(Type::GetShortName<GlobalCriticalSection>() << ": Unlocked: " << path_);
}

bool GlobalCriticalSection::WriteWhileHeld(QByteArray const& text)
{
    if (!locked_)
        return false;
    // The lock is open read-only, as lock files are: the text goes through an
    // opening of its own, which must be the held file itself.
    int const fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The path may by now name another file, so device and inode must match the held one before
    // anything is truncated.
    struct stat held{};
    struct stat opened{};
    bool const same = fd >= 0 && ::fstat(fd_, &held) == 0 && ::fstat(fd, &opened) == 0 &&
                      held.st_dev == opened.st_dev && held.st_ino == opened.st_ino;
    // Emptied first, or a shorter text would keep the old tail: "99" over "12345" would read
    // "99345". A failed write can leave the file empty or cut short.
    bool const written = same && ::ftruncate(fd, 0) == 0 &&
                         ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    // A flock belongs to its own opening, so closing this second one leaves the lock on fd_ in
    // place.
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Needs no lock. Unlock does not clear the text, so finding some does not prove that anyone holds
// the lock now.
QByteArray GlobalCriticalSection::ReadHoldersText(int maxBytes) const
{
    QByteArray text(maxBytes, '\0');
    // Reading at offset 0 without moving the file position lets repeated calls start from the
    // beginning; a failed read gives an empty text.
    ssize_t const read = fd_ >= 0 ? ::pread(fd_, text.data(), static_cast<size_t>(maxBytes), 0) : -1;
    text.resize(read > 0 ? static_cast<int>(read) : 0);
    return text;
}

} // namespace System
} // namespace Zorv

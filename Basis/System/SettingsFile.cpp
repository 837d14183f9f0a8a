#include "Basis/System/SettingsFile.h"

#include "Basis/System/Folders.h"
#include "Basis/System/IO/KeptAside.h"
#include "Basis/System/LockFile.h"
#include "Basis/System/Logger.h"
#include "Basis/System/OnceReported.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SettingsFileCache.h"
#include "Basis/System/SettingsFileFormat.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/Type.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

namespace {

std::atomic<int> lockTimeLimit{5000};
int const LockRetryMilliseconds = 10;

// Holds the flock of "<file>.lock" for a scope. The lock file is private to
// its owner (another user could hold it for ever), and another process of the
// owner gets the time limit, no more.
class FileLockHold
{
public:
    explicit FileLockHold(QString const& path) : fd_(OpenPrivateLockFile(path)), timedOut_(false)
    {
        if (fd_ < 0)
            return;
        int const limit = lockTimeLimit.load();
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += LockRetryMilliseconds)
        {
            timedOut_ = errno == EWOULDBLOCK && waited >= limit;
            if (timedOut_ || (errno != EWOULDBLOCK && errno != EINTR))
            {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            ::usleep(LockRetryMilliseconds * 1000);
        }
    }
    ~FileLockHold()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLockHold(FileLockHold const&) = delete;
    FileLockHold& operator=(FileLockHold const&) = delete;

    bool IsHeld() const { return fd_ >= 0; }
    bool IsTimedOut() const { return timedOut_; }

private:
    int fd_;
    bool timedOut_;
};

bool WriteAll(int fd, QByteArray const& data)
{
    char const* next = data.constData();
    qint64 left = data.size();
    while (left > 0)
    {
        ssize_t const written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

QString ClassName()
{
    return Type::GetShortName<SettingsFile>();
}

// Each refused change is logged once per file and keys.
OnceReported refusals;

// The keys whose values the change added, changed or removed.
QStringList ChangedKeys(QMap<QString, QString> const& before, QMap<QString, QString> const& after)
{
    QStringList keys;
    for (auto entry = after.constBegin(); entry != after.constEnd(); ++entry)
    {
        auto const old = before.constFind(entry.key());
        if (old == before.constEnd() || old.value() != entry.value())
            keys << entry.key();
    }
    for (auto entry = before.constBegin(); entry != before.constEnd(); ++entry)
    {
        if (!after.contains(entry.key()))
            keys << entry.key();
    }
    return keys;
}

} // namespace

// Stored 0600 by every writer of ours, but one left open to others (by an
// earlier version or by hand) would show its secret until the next write.
// Only root's file is narrowed: another owner's mode is that owner's choice.
void SettingsFile::NarrowSecretFile(int fd, struct stat const& status) const
{
    if (access_ != Access::OwnerOnly || status.st_uid != 0 || (status.st_mode & 077) == 0)
        return;
    if (::fchmod(fd, 0600) == 0)
        LOG_WARN(ClassName() << ": " << path_ << " holds secrets but was open to others (mode "
                             << QString::number(status.st_mode & 07777, 8) << "); narrowed to 0600");
}

SettingsFile::Content SettingsFile::Load(QMap<QString, QString>& values) const
{
    values.clear();
    // Never through a link (its target's keys would be copied into the next
    // file), never a FIFO or device: such an entry is kept aside like damage.
    int const fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        int const error = errno;
        if (error == ENOENT)
            return Content::Missing;
        if (error == ELOOP)
            return Content::Damaged;
        LOG_WARN(ClassName() << ": cannot read " << path_ << ": " << SystemErrorText(error));
        return Content::Unreadable;
    }
    QFile file;
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(fd);
        return Content::Damaged;
    }
    if (status.st_size > maximumSize_)
        return Content::Damaged;
    NarrowSecretFile(fd, status);
    QByteArray content = file.read(status.st_size + 1);
    bool const grown = content.size() > status.st_size; // written in place meanwhile: not by our writers
    if (grown)
        content += file.read(maximumSize_ + 1 - content.size());
    if (content.size() > maximumSize_ || !SettingsFileFormat::Parse(content, values))
        return Content::Damaged;
    if (!grown && maximumSize_ <= MAXIMUM_SIZE)
        SettingsFileCache::GetInstance().Keep(path_, status, values);
    return Content::Valid;
}

QMap<QString, QString> SettingsFile::Read() const
{
    QMap<QString, QString> values;
    struct stat status{};
    if (::lstat(QFile::encodeName(path_).constData(), &status) == 0 &&
        SettingsFileCache::GetInstance().Find(path_, status, values))
        return values;
    if (Load(values) != Content::Damaged)
        return values;
    // A writer may have replaced it meanwhile: decide under the lock.
    FileLockHold hold(path_ + ".lock");
    if (Load(values) == Content::Damaged && hold.IsHeld())
        SetAside();
    return values;
}

bool SettingsFile::SetAside() const
{
    QString const aside = IO::KeptAside::Keep(path_);
    if (aside.isEmpty())
    {
        int const error = errno;
        LOG_ERROR_SEEN(ClassName() << ": unreadable settings file " << path_ << " cannot be kept aside: "
                              << SystemErrorText(error) << "; defaults are used and it is not saved over");
        return false;
    }
    // The log may be off because its switch is in the file set aside.
    LOG_ERROR_SEEN(ClassName() << ": unreadable settings file kept aside as " << aside << "; defaults are used");
    return true;
}

void SettingsFile::ReportTooLarge(QMap<QString, QString> const& before, QMap<QString, QString> const& after,
                                  qint64 size) const
{
    QStringList const keys = ChangedKeys(before, after);
    OnceReported::Report const report = refusals.Note(path_ + "\n" + keys.join("\n"));
    if (report == OnceReported::Report::Known)
        return;
    // The keys may come from a peer: named by their count and the first one, cut.
    LOG_ERROR(ClassName() << ": a change of " << keys.size() << " values (\"" << keys.value(0).left(64)
                          << "\"...) is not stored: " << path_ << " would hold " << size << " bytes, more than the "
                          << maximumSize_ << " its reader takes; they keep their values and the others are stored"
                          << (report == OnceReported::Report::Last ? "; later refusals for size are not logged" : ""));
}

bool SettingsFile::Update(std::function<bool(QMap<QString, QString>&)> const& change) const
{
    QString const folder = QFileInfo(path_).absolutePath();
    // The global settings are read by name only: nobody else lists their folder.
    bool const global = folder == QFileInfo(RuntimePaths::GetGlobalPreferencesDirectory()).absoluteFilePath();
    if (!CreateFolderPath(folder, global ? NamedOnlyFolderMode : 0755))
    {
        LOG_WARN(ClassName() << ": cannot create " << folder);
        return false;
    }
    FileLockHold hold(path_ + ".lock");
    if (hold.IsTimedOut())
    {
        LOG_ERROR(ClassName() << ": " << path_ << " stayed locked by another process for " << lockTimeLimit.load()
                              << " ms; the change is not stored");
        return false;
    }
    if (!hold.IsHeld())
    {
        int const error = errno;
        LOG_WARN(ClassName() << ": cannot lock " << path_ << ": " << SystemErrorText(error));
        return false;
    }
    QMap<QString, QString> values;
    Content const content = Load(values);
    if (content == Content::Unreadable)
        return false;
    if (content == Content::Damaged && !SetAside())
        return false;
    QMap<QString, QString> const before = values;
    if (!change(values))
        return true;
    QByteArray const text = SettingsFileFormat::Format(values);
    if (text.size() > maximumSize_)
    {
        ReportTooLarge(before, values, text.size());
        return false;
    }
    bool const stored = Store(text);
    // The replaced file's inode is free again: what was kept from it must not match a later file.
    SettingsFileCache::GetInstance().Drop(path_);
    return stored;
}

bool SettingsFile::Store(QByteArray const& content) const
{
    QByteArray temporary = QFile::encodeName(path_) + ".XXXXXX";
    int const fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        int const error = errno;
        LOG_WARN(ClassName() << ": cannot write " << path_ << ": " << SystemErrorText(error));
        return false;
    }
    mode_t const mode = access_ == Access::OwnerOnly ? 0600 : 0644;
    bool const written = ::fchmod(fd, mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    int const error = errno;
    bool const closed = ::close(fd) == 0;
    if (written && closed && std::rename(temporary.constData(), QFile::encodeName(path_).constData()) == 0)
    {
        SyncFolderOf(path_);
        return true;
    }
    LOG_WARN(ClassName() << ": cannot write " << path_ << ": " << SystemErrorText(written ? errno : error));
    ::unlink(temporary.constData());
    return false;
}

int SettingsFile::GetLockTimeLimit()
{
    return lockTimeLimit.load();
}

void SettingsFile::SetLockTimeLimit(int milliseconds)
{
    lockTimeLimit.store(milliseconds);
}

} // namespace System
} // namespace Zorv

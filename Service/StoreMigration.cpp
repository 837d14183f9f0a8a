#include "Service/StoreMigration.h"

#include "Basis/System/IO/File.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "ModemLink/Network/Private/FormerProfileFile.h"
#include "ModemLink/Network/Private/ProfileFileKey.h"
#include "Service/MainService.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {

using System::IO::File;
using System::IO::FileDescriptor;

char const* const StoreMigration::MARKER_FILENAME = "CopiedFromTheDataFolder";

namespace {

char const* const Copied = "copied\n";
char const* const Removed = "removed\n";

QString KeyName()
{
    return QFileInfo(Network::Private::ProfileFileKey::GetPath()).fileName();
}

QString FormerProfilesName()
{
    return QFileInfo(Network::Private::FormerProfileFile::GetPath("/")).fileName();
}

// The key first: the profiles are read with it.
QStringList StoreNames()
{
    return {KeyName(), MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME, FormerProfilesName(),
            MainService::MESSAGE_MANAGER_DATA_FILENAME};
}

bool IsMissing(QString const& path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

// A regular file stands there: what cannot be looked at (the folder not one,
// say) is no copy, nor a marker.
bool IsFile(QString const& path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// The former profile file goes once the profiles loaded it into their own.
bool HasCopy(QString const& folder, QString const& name)
{
    return IsFile(folder + "/" + name) ||
           (name == FormerProfilesName() && IsFile(folder + "/" + MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME));
}

// The service user's own regular file, its bytes as they are: a link, a
// device or a pipe never opens, nor waits for a writer. False and a problem
// when it stands there but cannot be taken (a large store on a machine short
// of memory too); false alone when it is missing.
bool ReadOwnFile(QString const& path, QByteArray* bytes, QString* problem)
{
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsValid())
    {
        int const error = errno;
        if (error != ENOENT)
            *problem = error == ELOOP ? QString("it is a symbolic link") : System::SystemErrorText(error);
        return false;
    }
    struct stat status{};
    if (::fstat(file.Get(), &status) != 0)
        *problem = System::SystemErrorText(errno);
    else if (!S_ISREG(status.st_mode))
        *problem = "it is not a regular file";
    else if (status.st_uid != ::geteuid())
        *problem = QString("it belongs to uid %1").arg(status.st_uid);
    else if (status.st_size >= INT_MAX)
        *problem = "it is too large";
    if (!problem->isEmpty())
        return false;
    try
    {
        bytes->resize(int(status.st_size));
    }
    catch (std::bad_alloc const&)
    {
        *problem = "there is not enough memory to read it";
        return false;
    }
    qint64 done = 0;
    while (done < bytes->size())
    {
        ssize_t const got = ::read(file.Get(), bytes->data() + done, size_t(bytes->size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            *problem = System::SystemErrorText(errno);
            return false;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes->resize(int(done));
    return true;
}

bool HoldsBytes(QString const& path, QByteArray const& bytes)
{
    try
    {
        return File::ReadAllBytes(path) == bytes;
    }
    catch (System::IO::IOException const&)
    {
        return false;
    }
    catch (std::bad_alloc const&)
    {
        return false;
    }
}

QString ReadMarker(QString const& path)
{
    QFile marker(path);
    return marker.open(QIODevice::ReadOnly) ? QString::fromLatin1(marker.read(16)) : QString();
}

// Each store the new folder lacks, the key first and the profiles only where
// the new folder's key is the one they were written with.
void CopyMissing(QString const& oldFolder, QString const& newFolder)
{
    QStringList const names = StoreNames();
    QByteArray oldKey;
    bool keyTaken = false;
    for (QString const& name : names)
    {
        QString const from = oldFolder + "/" + name;
        QString const to = newFolder + "/" + name;
        QByteArray bytes;
        QString problem;
        bool const taken = ReadOwnFile(from, &bytes, &problem);
        if (!problem.isEmpty())
            LOG_ERROR("StoreMigration: " << from << " is left where it is and not copied: " << problem);
        if (name == names.first())
        {
            keyTaken = taken;
            oldKey = bytes;
        }
        if (!taken || !IsMissing(to))
            continue;
        if (name == MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME &&
            !(keyTaken && HoldsBytes(newFolder + "/" + names.first(), oldKey)))
        {
            LOG_ERROR("StoreMigration: " << from << " is not copied without the key it was written with");
            continue;
        }
        File::WriteAllSecretBytes(to, bytes);
        LOG_INFO("StoreMigration: copied " << from << " to " << to);
    }
}

} // namespace

StoreMigration::StoreMigration(QString const& oldFolder, QString const& newFolder)
    : oldFolder_(oldFolder), newFolder_(newFolder)
{
}

bool StoreMigration::CopyOnce() const
{
    QString const marker = newFolder_ + "/" + MARKER_FILENAME;
    if (IsFile(marker))
        return ReadMarker(marker) != Removed;
    try
    {
        CopyMissing(oldFolder_, newFolder_);
        File::WriteAllSecretBytes(marker, Copied);
    }
    catch (System::IO::IOException const& error)
    {
        // Left for the next start: nothing of the old place is removed.
        LOG_ERROR("StoreMigration: cannot copy the stores of " << oldFolder_ << ": " << error.GetMessage());
        return false;
    }
    return true;
}

// What goes is what the copy took or the new folder had of its own, decided
// as the copy did, so that a save between the two (a later removal's) takes
// nothing the copy left. The old profiles go only beside the key they share
// with the new folder, and the old key only with them.
QStringList StoreMigration::OldFilesToRemove() const
{
    QStringList const names = StoreNames();
    QStringList going;
    QByteArray oldKey;
    bool keyTaken = false;
    for (QString const& name : names)
    {
        QByteArray bytes;
        QString problem;
        if (!ReadOwnFile(oldFolder_ + "/" + name, &bytes, &problem) || !HasCopy(newFolder_, name))
            continue;
        if (name == names.first())
        {
            keyTaken = true;
            oldKey = bytes;
        }
        else if (name == MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME &&
                 !(keyTaken && HoldsBytes(newFolder_ + "/" + names.first(), oldKey)))
            continue;
        going << name;
    }
    bool const oldProfilesStay = !going.contains(MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME) &&
                                 !IsMissing(oldFolder_ + "/" + MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME);
    if (oldProfilesStay)
        going.removeAll(names.first());
    return going;
}

void StoreMigration::RemoveOldFiles() const
{
    QStringList going = OldFilesToRemove();
    // The key last: profiles left by a failed removal keep it.
    std::reverse(going.begin(), going.end());
    for (QString const& name : going)
    {
        QString const path = oldFolder_ + "/" + name;
        if (::unlink(QFile::encodeName(path).constData()) == 0)
            LOG_INFO("StoreMigration: removed " << path << ", copied to " << newFolder_);
        else
        {
            int const error = errno;
            LOG_ERROR("StoreMigration: cannot remove " << path << ": " << System::SystemErrorText(error));
            return;
        }
    }
    try
    {
        File::WriteAllSecretBytes(newFolder_ + "/" + MARKER_FILENAME, Removed);
    }
    catch (System::IO::IOException const& error)
    {
        LOG_ERROR("StoreMigration: cannot write its marker: " << error.GetMessage());
    }
}

} // namespace Zorv

#include "Service/Update/Private/InstalledProgram.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/WithinMount.h"
#include "Basis/System/RuntimePaths.h"

#include <QFile>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// What /proc/<pid>/exe reads once the file the process runs was unlinked.
char const* const REPLACED_SUFFIX = " (deleted)";

// The namespaces in which the name /proc shows for a running file names
// the installation's: in a namespace of its own any user may bind a file of
// root's over that path.
char const* const NAMESPACES[] = {"mnt", "user"};

QByteArray ProcessPath(uint32_t pid, char const* file)
{
    return "/proc/" + QByteArray::number(pid) + "/" + file;
}

// What the kernel holds of the file a process runs (a file system that
// would ask its server to refresh it is not asked).
struct RunningFile
{
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    uint32_t names = 0;
};

// False when unread.
bool ReadRunningFile(uint32_t pid, RunningFile* running)
{
    struct statx status;
    unsigned const wanted = STATX_INO | STATX_UID | STATX_NLINK;
    if (statx(AT_FDCWD, ProcessPath(pid, "exe").constData(), AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, wanted,
              &status) != 0 ||
        (status.stx_mask & wanted) != wanted)
        return false;
    running->device = makedev(status.stx_dev_major, status.stx_dev_minor);
    running->inode = status.stx_ino;
    running->owner = status.stx_uid;
    running->names = status.stx_nlink;
    return true;
}

// The name /proc gives the file the process runs, which asks no file
// system; empty when unread.
QByteArray RunningName(uint32_t pid)
{
    char target[PATH_MAX + 1];
    ssize_t const length = ::readlink(ProcessPath(pid, "exe").constData(), target, sizeof target);
    return length > 0 && length < ssize_t(sizeof target) ? QByteArray(target, int(length)) : QByteArray();
}

} // namespace

InstalledPrograms::InstalledPrograms() : installationDevice_(0), isInstallationRootsAlone_(false)
{
    QString const folder = System::RuntimePaths::GetInstallDirectory();
    for (QString const& program : System::ContentDirectory::GetMarkingPrograms())
    {
        QByteArray const path = QFile::encodeName(folder + "/" + System::ContentDirectory::GetProgramFileName(program));
        struct stat file;
        bool const isThere = ::stat(path.constData(), &file) == 0;
        programs_.append({program, {isThere ? file.st_dev : 0, isThere ? file.st_ino : 0}, isThere,
                          path + REPLACED_SUFFIX});
    }
    // Only root can have put a program there: a file that left the folder's
    // names was one of root's programs.
    struct stat status;
    if (::stat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        installationDevice_ = status.st_dev;
        isInstallationRootsAlone_ = status.st_uid == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    }
    for (char const* kind : NAMESPACES)
    {
        Identity own;
        if (System::IO::ReadHeldIdentity(AT_FDCWD, ("/proc/self/ns/" + QByteArray(kind)).constData(), &own.device,
                                         &own.inode) != 0)
        {
            namespaces_.clear();
            break;
        }
        namespaces_.append(own);
    }
}

bool InstalledPrograms::SharesNamespaces(uint32_t pid) const
{
    if (namespaces_.size() != int(sizeof NAMESPACES / sizeof *NAMESPACES))
        return false;
    for (int i = 0; i < namespaces_.size(); ++i)
    {
        Identity theirs;
        if (System::IO::ReadHeldIdentity(AT_FDCWD, ProcessPath(pid, "ns/").append(NAMESPACES[i]).constData(),
                                         &theirs.device, &theirs.inode) != 0 ||
            theirs.device != namespaces_.at(i).device || theirs.inode != namespaces_.at(i).inode)
            return false;
    }
    return true;
}

QString InstalledPrograms::GetProgramOf(uint32_t pid) const
{
    RunningFile running;
    if (!ReadRunningFile(pid, &running))
        return QString();
    for (Installed const& installed : programs_)
    {
        if (installed.isThere && running.device == installed.file.device && running.inode == installed.file.inode)
            return installed.program;
    }
    // A replaced program's file was root's, in the installation folder's
    // file system, and has no name left; for any other the name /proc shows
    // says nothing, and is not read.
    if (running.owner != 0 || running.names != 0 || running.device != installationDevice_ ||
        !isInstallationRootsAlone_)
        return QString();
    QByteArray const name = RunningName(pid);
    for (Installed const& installed : programs_)
    {
        if (name == installed.replacedName)
            return SharesNamespaces(pid) ? installed.program : QString();
    }
    return QString();
}

} // namespace Private
} // namespace Update
} // namespace Zorv

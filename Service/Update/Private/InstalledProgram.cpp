#include "Service/Update/Private/InstalledProgram.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/WithinMount.h"
#include "Basis/System/Process.h"
#include "Basis/System/RuntimePaths.h"

#include <QByteArray>
#include <QFile>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// What /proc/<pid>/exe reads once the file the process runs was unlinked.
char const* const REPLACED_SUFFIX = " (deleted)";

// Only root can have put a program there: a file that left the folder's
// names was one of root's programs.
bool IsRootsAlone(QString const& folder)
{
    struct stat status;
    return ::stat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The same mount and user namespaces as the service's: only there does the
// name /proc shows for the running file name the installation's. In a
// namespace of its own any user may bind a file of root's over that path.
bool SharesNamespaces(uint32_t pid)
{
    for (char const* kind : {"mnt", "user"})
    {
        struct stat own;
        struct stat theirs;
        QByteArray const path = "/proc/" + QByteArray::number(pid) + "/ns/" + kind;
        if (::stat(QByteArray("/proc/self/ns/").append(kind).constData(), &own) != 0 ||
            ::stat(path.constData(), &theirs) != 0 || own.st_dev != theirs.st_dev || own.st_ino != theirs.st_ino)
            return false;
    }
    return true;
}

QByteArray ExePath(uint32_t pid)
{
    return "/proc/" + QByteArray::number(pid) + "/exe";
}

// The name /proc gives the file the process runs; empty when unread.
QByteArray RunningName(uint32_t pid)
{
    char target[PATH_MAX + 1];
    ssize_t const length = ::readlink(ExePath(pid).constData(), target, sizeof target);
    return length > 0 && length < ssize_t(sizeof target) ? QByteArray(target, int(length)) : QByteArray();
}

QString InstalledFile(QString const& program)
{
    return System::RuntimePaths::GetInstallDirectory() + "/" + System::ContentDirectory::GetProgramFileName(program);
}

bool RunsReplacedFile(uint32_t pid, QString const& installed)
{
    QByteArray const exe = ExePath(pid);
    if (RunningName(pid) != QFile::encodeName(installed) + REPLACED_SUFFIX)
        return false;
    // The running file itself is root's too, and the name is the one the
    // service's own namespaces show.
    struct stat running;
    return ::stat(exe.constData(), &running) == 0 && running.st_uid == 0 && SharesNamespaces(pid) &&
           IsRootsAlone(System::RuntimePaths::GetInstallDirectory());
}

} // namespace

bool RunsInstalledProgram(uint32_t pid, QString const& program)
{
    QString const installed = InstalledFile(program);
    return System::Process::IsRunningFile(pid, installed) || RunsReplacedFile(pid, installed);
}

InstalledPrograms::InstalledPrograms()
{
    for (QString const& program : System::ContentDirectory::GetMarkingPrograms())
    {
        QByteArray const path = QFile::encodeName(InstalledFile(program));
        struct stat file;
        bool const isThere = ::stat(path.constData(), &file) == 0;
        programs_.append({program, isThere ? file.st_dev : 0, isThere ? file.st_ino : 0, isThere,
                          path + REPLACED_SUFFIX});
    }
}

QString InstalledPrograms::GetProgramOf(uint32_t pid) const
{
    // A process may run a file of a mount whose server never answers.
    dev_t device = 0;
    ino_t inode = 0;
    bool const isRead = System::IO::ReadHeldIdentity(AT_FDCWD, ExePath(pid).constData(), &device, &inode) == 0;
    for (Installed const& installed : programs_)
    {
        if (isRead && installed.isThere && device == installed.device && inode == installed.inode)
            return RunsInstalledProgram(pid, installed.program) ? installed.program : QString();
    }
    QByteArray const name = RunningName(pid);
    for (Installed const& installed : programs_)
    {
        if (name == installed.replacedName)
            return RunsInstalledProgram(pid, installed.program) ? installed.program : QString();
    }
    return QString();
}

} // namespace Private
} // namespace Update
} // namespace Zorv

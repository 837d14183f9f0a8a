#include "Basis/System/ContentDirectory.h"

#include "Basis/System/Environment.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/Logger.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

char const* const ContentDirectory::LOCK_NAME = "Velanta_VelantaInternet_Content_ReadWrite_Mutex";

QString ContentDirectory::ChooseName(QString const& installLocation)
{
    QString choice = "Content";
    for (QString const& name : IO::Directory::GetDirectories(installLocation, "Content.*"))
    {
        if (QString::compare(name, choice, Qt::CaseInsensitive) > 0)
            choice = name;
    }
    return choice;
}

QString ContentDirectory::GetUsageRoot()
{
    return Environment::GetGlobalApplicationDataDirectory() + "/Velanta/Velanta Internet/ContentUsage";
}

QString ContentDirectory::GetUsageDirectory(QString const& contentName)
{
    return GetUsageRoot() + "/" + contentName;
}

void ContentDirectory::CreateUsageDirectory(QString const& usageDirectory)
{
    IO::Directory::Create(usageDirectory, false);
    IO::File::SetEmptyAcl(usageDirectory);
}

bool ContentDirectory::Lock(GlobalCriticalSection& contentLock, QString const& step, Wait wait)
{
    if (!contentLock.IsOpen())
        return true;
    if (wait == Wait::TryOnly ? contentLock.TryLockAgainstOtherProcesses(LOCK_TIME_LIMIT_MILLISECONDS)
                              : contentLock.LockWithin(LOCK_TIME_LIMIT_MILLISECONDS))
        return true;
    if (wait == Wait::TryOnly)
        LOG_ERROR("The content lock is held by another process; " << step << " is left out");
    else
        LOG_ERROR("The content lock stayed held by another process for " << LOCK_TIME_LIMIT_MILLISECONDS / 1000
                                                                         << " s; " << step << " is left out");
    return false;
}

bool ContentDirectory::CreateUsageMark(QString const& mark)
{
    int const fd = ::open(QFile::encodeName(mark).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat status{};
    bool const own = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
    bool const made = own && ::fchmod(fd, 0644) == 0;
    int const error = own ? errno : EPERM;
    ::close(fd);
    errno = error;
    return made;
}

QString ContentDirectory::MarkUse(QString const& installLocation, QString const& program, QString* mark)
{
    GlobalCriticalSection contentLock(LOCK_NAME, GlobalCriticalSection::FileUse::Existing);
    bool const locked = Lock(contentLock, "the content-usage mark");
    QString const name = ChooseName(installLocation);
    if (!locked)
        return installLocation + name;
    QString const usageDirectory = GetUsageDirectory(name);
    if (!QDir(usageDirectory).exists())
        CreateUsageDirectory(usageDirectory);
    *mark = usageDirectory + "/" + program + "_" + QString::number(::getpid());
    // The usage folder is open to everyone: never follow what another user put
    // under the mark's name, and never change an existing file.
    if (!CreateUsageMark(*mark))
        LOG_ERROR("Failed to create content-usage file: " << *mark << ": " << std::strerror(errno));
    contentLock.Unlock();
    return installLocation + name;
}

void ContentDirectory::UnmarkUse(QString const& mark)
{
    if (mark.isEmpty())
        return;
    GlobalCriticalSection contentLock(LOCK_NAME, GlobalCriticalSection::FileUse::Existing);
    if (!Lock(contentLock, "deleting the content-usage mark"))
        return;
    if (::unlink(QFile::encodeName(mark).constData()) != 0 && errno != ENOENT)
        LOG_ERROR("Failed to delete content-usage file: " << mark << ": " << std::strerror(errno));
    contentLock.Unlock();
}

} // namespace System
} // namespace Zorv

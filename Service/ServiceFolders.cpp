#include "Service/ServiceFolders.h"

#include "Basis/System/Folders.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {

using System::NamedOnlyFolderMode;
using System::PrivateFolderMode;
using System::RuntimePaths;

QList<ServiceFolders::Folder> ServiceFolders::GetFolders()
{
    return {
        // The logs of the service and of what runs in it (0600 files); first, before a line
        // of the others' is written.
        {RuntimePaths::GetGlobalLogsDirectory(), PrivateFolderMode, true},
        // Agents and the troubleshooter connect to their pipes by name.
        {RuntimePaths::GetPipeDirectory(), NamedOnlyFolderMode, true},
        // Lock files are opened by their names.
        {RuntimePaths::GetLockDirectory(), NamedOnlyFolderMode, true},
        // The message store, the profiles and their key: no other user may see when one changes.
        {RuntimePaths::GetServiceStoresDirectory(), PrivateFolderMode, true},
        // Every program reads the global settings of its domain by name. Made at the start, so that
        // it is kept open before the first settings write.
        {RuntimePaths::GetGlobalPreferencesDirectory(), NamedOnlyFolderMode, true},
        // The download record and the setups: the agent runs a setup there by its name.
        {QDir::cleanPath(Update::Private::UpdateHelper::GetDownloadUpdatePath()), NamedOnlyFolderMode, false},
        // The raw statistics and the reports waiting for the server.
        {Statistics::ServiceStatisticsManager::GetStatDir(), PrivateFolderMode, false},
        {Statistics::ServiceStatisticsManager::GetUpdateStatDir(), PrivateFolderMode, false},
    };
}

namespace {

QMutex keptLock;
// Never closed: the run's end closes them.
QHash<QString, int>& Kept()
{
    static auto* kept = new QHash<QString, int>();
    return *kept;
}

} // namespace

void ServiceFolders::Keep(QString const& path)
{
    QString const clean = QDir::cleanPath(path);
    QMutexLocker const guard(&keptLock);
    int const fd = ::open(QFile::encodeName(clean).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // A folder removed whole and made again (the download folder's) is kept anew.
    int const former = Kept().value(clean, -1);
    if (former >= 0)
        ::close(former);
    Kept().insert(clean, fd);
}

void ServiceFolders::Prepare()
{
    for (Folder const& folder : GetFolders())
    {
        struct stat status{};
        if (!folder.madeAtStart && ::lstat(QFile::encodeName(folder.path).constData(), &status) != 0 && errno == ENOENT)
            continue;
        uid_t owner = 0;
        if (!System::MakeFolderWithMode(folder.path, folder.mode, &owner))
        {
            int const error = errno;
            LOG_ERROR("ServiceFolders: cannot give " << folder.path << " the mode " << QString::number(folder.mode, 8)
                                                     << ": " << System::SystemErrorText(error));
        }
        else if (owner != ::geteuid())
            LOG_ERROR("ServiceFolders: " << folder.path << " belongs to uid " << owner << ", not to the service");
        else
            Keep(folder.path);
    }
}

} // namespace Zorv

#include "Service/ServiceFolders.h"

#include "Basis/System/Folders.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFile>
#include <cerrno>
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
        // Every program reads the global settings of its domain by name.
        {RuntimePaths::GetGlobalPreferencesDirectory(), NamedOnlyFolderMode, false},
        // The download record and the setups: the agent runs a setup there by its name.
        {QDir::cleanPath(Update::Private::UpdateHelper::GetDownloadUpdatePath()), NamedOnlyFolderMode, false},
        // The raw statistics and the reports waiting for the server.
        {Statistics::ServiceStatisticsManager::GetStatDir(), PrivateFolderMode, false},
        {Statistics::ServiceStatisticsManager::GetUpdateStatDir(), PrivateFolderMode, false},
    };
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
    }
}

} // namespace Zorv

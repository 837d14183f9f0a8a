#include "Service/Update/UpdatesManager.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/Private/UpdateInstaller.h"

namespace Zorv {
namespace Update {

using Private::ChangedItem;
using Private::UpdateInstaller;
using System::ContentDirectory;
using System::GlobalCriticalSection;
using System::IO::Directory;
using System::IO::IOException;
using System::IO::Path;

namespace {

// What cannot go is moved aside.
void DeleteFolder(QString const& path, char const* kind)
{
    LOG_INFO("UpdatesManager: Deleting outdated " << kind << " directory: " << path);
    try
    {
        Directory::SafeDelete(path, QString());
    }
    catch (IOException const& error)
    {
        LOG_ERROR("UpdatesManager: Failed to delete outdated " << kind << " directory (" << error.GetMessage()
                                                               << ")");
    }
}

} // namespace

// Under the content lock, so that no program marks a directory between the
// search and its deletion. Only tried: this is a step of the service's start,
// and when the lock is held the directories go at the next start.
void UpdatesManager::DeleteOutdatedContent()
{
    GlobalCriticalSection contentLock(ContentDirectory::LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    if (!ContentDirectory::Lock(contentLock, "deleting outdated content directories", ContentDirectory::Wait::TryOnly))
        return;
    for (QString const& path : Private::UpdateHelper::GetOutdatedContentPaths())
        DeleteFolder(path, "content");
    QString const installLocation = ServiceSettings::GetInstallLocation();
    QString const usageRoot = Private::UpdateHelper::GetContentUsagePath();
    for (QString const& name : Directory::GetDirectories(usageRoot, "*"))
    {
        if (!Directory::Exists(Path::Combine(installLocation, name)))
            DeleteFolder(Path::Combine(usageRoot, name), "content-usage");
    }
    contentLock.Unlock();
}

void UpdatesManager::ProcessBeforeServiceStart()
{
    QList<ChangedItem> changedItems;
    UpdateInstaller::InstallItemsOnServiceStart(changedItems);
    UpdateInstaller::ProcessInstalledPackages(changedItems);
    if (!changedItems.isEmpty())
        RaiseLocalRegistryChangedStatisticsEvent(changedItems);
}

void UpdatesManager::InstallSetupContent()
{
    QList<ChangedItem> changedItems;
    UpdateInstaller::InstallItemsOnSetup(changedItems);
    if (!changedItems.isEmpty())
        RaiseLocalRegistryChangedStatisticsEvent(changedItems);
}

} // namespace Update
} // namespace Zorv

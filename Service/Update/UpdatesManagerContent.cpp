#include "Service/Update/UpdatesManager.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Service.h"
#include "Service/ContentStep.h"
#include "Service/Update/Private/ContentCleanUp.h"
#include "Service/Update/Private/UpdateInstaller.h"

namespace Zorv {
namespace Update {

using Private::ChangedItem;
using Private::UpdateInstaller;
using System::ContentDirectory;
using System::GlobalCriticalSection;

// Under the content lock, so that no install changes the directories while
// they are looked at. Only tried: this is the service's start's work, and
// when the lock is held the directories go at the next start. A stop asked
// for meanwhile ends it between entries: the stop waits for the entry.
void UpdatesManager::DeleteOutdatedContent()
{
    GlobalCriticalSection contentLock(ContentDirectory::LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    if (!ContentDirectory::Lock(contentLock, "deleting outdated content directories", ContentDirectory::Wait::TryOnly))
        return;
    Private::ContentCleanUp(&System::Service::IsStopRequested).Run();
    contentLock.Unlock();
}

void UpdatesManager::ListenersOpened()
{
    listeners_.Open();
}

void UpdatesManager::Invoker_CleanUpOnceListening()
{
    if (!listeners_.Wait())
        return;
    ProcessBeforeServiceStart();
    if (startContentSteps_)
        startContentSteps_();
    LOG_INFO("UpdatesManager: The start's clean-up begins");
    {
        ContentStep const step("the start's clean-up of the download folder");
        Private::UpdateDownloader::RemoveUnrecordedFiles(&System::Service::IsStopRequested);
    }
    ContentStep const step("the start's clean-up of the content directories");
    DeleteOutdatedContent();
}

void UpdatesManager::ProcessBeforeServiceStart()
{
    ContentStep const step("installing the items left for the service's start");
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

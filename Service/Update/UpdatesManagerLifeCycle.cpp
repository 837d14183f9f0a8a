#include "Basis/System/Logger.h"
#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using System::CriticalSectionLock;
using System::Delegate;
using System::SingleThreadSynchronizeInvoke;

void UpdatesManager::Start(std::function<void()> const& startContentSteps)
{
    if (invoker_)
    {
        LOG_WARN("UpdatesManager: Start() called again; the running queue stays");
        return;
    }
    if (ServiceSettings::IsDownloadFolderCleanAllowed())
        ServiceSettings::SetUpdateFileName(QString());
    startContentSteps_ = startContentSteps;
    invoker_.reset(new SingleThreadSynchronizeInvoke("UpdatesManager::Invoker"));
    // The content work of the start (installs, marks, walks of the download folder and the content
    // directories): on the queue, ahead of every check and download, so that the start goes on to open
    // the pipes at once, and held until they listen, so that no call another user holds delays them.
    Post(&UpdatesManager::Invoker_CleanUpOnceListening);
    triggersTimerId_ = invoker_->CreateTimer();
    ConnectDeviceEvents(true);
    // The settings getter already reads 0 as 1; the warning needs the stored value.
    if (System::Settings::GetGlobalDword("UpdateTriggersInterval", 60u) == 0)
        LOG_WARN("UpdatesManager: UpdateTriggersInterval was 0 in the registry. Setting it to 1");
    int const intervalMs = int(ServiceSettings::GetUpdateTriggersInterval() * 1000);
    invoker_->StartTimer(triggersTimerId_, Delegate<void()>(this, &UpdatesManager::Invoker_TriggersTimerRoutine),
                         intervalMs, false);
    CriticalSectionLock guard(syncRoot_);
    checkIntervalAfterSuccess_ = ServiceSettings::GetUpdateCheckIntervalAfterSuccess();
    checkIntervalAfterFailure_ = ServiceSettings::GetUpdateCheckIntervalAfterFailure();
    checkDelayMax_ = int(ServiceSettings::GetUpdateCheckDelayMax());
}

void UpdatesManager::Stop()
{
    if (!invoker_)
        return;
    invoker_->StopTimer(triggersTimerId_);
    {
        CriticalSectionLock guard(syncRoot_);
        isStopping_ = true;
        RequestCancel();
    }
    ConnectDeviceEvents(false);
    // A clean-up still waiting for the pipes ends unrun.
    listeners_.End();
    // Waits for the entry under way; what still waits in the queue never runs.
    invoker_->Dispose(false);
}

void UpdatesManager::WaitForQueueDrained()
{
    QSharedPointer<SingleThreadSynchronizeInvoke> const invoker = invoker_;
    if (!invoker)
        return;
    unsigned int posted = 0;
    do
    {
        posted = postedEntries_;
        invoker->InvokeNowOrSync(Delegate<void()>([] {}));
    } while (posted != postedEntries_);
}

void UpdatesManager::SetDownloadUpdateProgress(int percents)
{
    CriticalSectionLock guard(syncRoot_);
    if (mode_ == UPDATES_MANAGER_MODE_Sdu || state_ == UPDATES_MANAGER_STATE_DownloadingHidden)
        return;
    NotifySession(sessionId_, "SetDownloadUpdateProgress", percents);
}

} // namespace Update
} // namespace Zorv

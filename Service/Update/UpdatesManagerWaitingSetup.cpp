#include "Basis/System/Logger.h"
#include "Basis/System/Service.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/WaitingSetup.h"
#include "Service/Update/UpdatesManagerBindings.h"

#include <utility>

namespace Zorv {
namespace Update {

using Private::WaitingSetup;
using System::CriticalSectionLock;

bool UpdatesManager::ServeWaitingSetup(uint32_t sessionId, bool isForce, uint64_t connection)
{
    WaitingSetup::Finding const finding = WaitingSetup::Look();
    if (!finding.changed.isEmpty())
    {
        GiveUpWaitingSetup(finding.changed);
        return false;
    }
    // A silently downloaded setup waits: no check, straight to its installation.
    SetState(UPDATES_MANAGER_STATE_Installing);
    sessionId_ = sessionId;
    starter_ = connection;
    mode_ = isForce ? UPDATES_MANAGER_MODE_Fdu : UPDATES_MANAGER_MODE_Mdu;
    if (!finding.decided)
        QueueSetupCheck(sessionId, false);
    else if (isForce)
        HandOverWaitingSetup(sessionId, QString());
    else
        OfferWaitingSetup(sessionId);
    return true;
}

void UpdatesManager::OfferWaitingSetup(uint32_t sessionId)
{
    NotifyUpdateResult(sessionId, UPDATE_RESULT_UpdateReadyToInstall);
    StoreApplicationRecord();
}

void UpdatesManager::HandOverWaitingSetup(uint32_t sessionId, QString const& changed)
{
    QString const entryAction = ServiceSettings::GetUpdateFileName();
    if (!changed.isEmpty() || entryAction.isEmpty())
    {
        GiveUpWaitingSetup(changed);
        SetState(UPDATES_MANAGER_STATE_Idle);
        NotifyUpdateResult(sessionId, UPDATE_RESULT_SetupFileError);
        return;
    }
    TryClearLastCheckUpdateAvailable();
    ServiceSettings::SetDownloadFolderCleanAllowed(true);
    HandOverSetup(entryAction, true);
}

void UpdatesManager::GiveUpWaitingSetup(QString const& changed)
{
    if (changed.isEmpty())
        return;
    LOG_ERROR("UpdatesManager: The setup is offered no more: "
              << changed << " no longer holds what the waiting setup was verified with");
    ServiceSettings::SetUpdateFileName(QString());
}

void UpdatesManager::QueueSetupCheck(uint32_t sessionId, bool isConfirmed)
{
    isSetupCheckQueued_ = true;
    isSetupConfirmed_ = false;
    Post(&UpdatesManager::Invoker_CheckWaitingSetup, sessionId, isConfirmed, ++setupChecks_);
}

void UpdatesManager::Invoker_CheckWaitingSetup(uint32_t sessionId, bool isConfirmed, unsigned int check)
{
    LOG_INFO("UpdatesManager: The waiting setup's files are read before it goes to the agent");
    // Off the lock: a cancel or the stop takes it to end the reads.
    WaitingSetup::Finding const finding = WaitingSetup::Check(System::Delegate<bool()>(
        [this] { return IsCancelPending() || System::Service::IsStopRequested(); }));
    CriticalSectionLock guard(syncRoot_);
    if (check != setupChecks_)
        return;
    isSetupCheckQueued_ = false;
    bool const answered = isConfirmed || std::exchange(isSetupConfirmed_, false);
    // A cancel's completion, queued behind, ends the operation; a failure
    // report or the stop has ended it already.
    if (!finding.decided || isCancelPending_ || isStopping_ || state_ != UPDATES_MANAGER_STATE_Installing ||
        sessionId_ != sessionId)
        return;
    bool const whole = finding.changed.isEmpty() && !ServiceSettings::GetUpdateFileName().isEmpty();
    if (answered || (whole && mode_ == UPDATES_MANAGER_MODE_Fdu))
    {
        HandOverWaitingSetup(sessionId, finding.changed);
        return;
    }
    if (whole)
    {
        OfferWaitingSetup(sessionId);
        return;
    }
    // No setup waits now: the request is served as an idle manager serves it.
    GiveUpWaitingSetup(finding.changed);
    bool const isForce = mode_ == UPDATES_MANAGER_MODE_Fdu;
    uint64_t const connection = starter_;
    SetState(UPDATES_MANAGER_STATE_Idle);
    ServeRequestWhenIdle(sessionId, isForce, connection);
}

} // namespace Update
} // namespace Zorv

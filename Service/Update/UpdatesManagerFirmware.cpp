#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using Communication::AgentProxy;
using System::CriticalSectionLock;
using System::DateTime;
using System::Environment;

namespace {

// What the current main device (the null device when none is current) says
// about its firmware, read before the manager's lock is taken.
struct FirmwareFacts
{
    bool external = false;
    bool available = false;
    Network::DEVICE_MODEL model = Network::DEVICE_MODEL_Unknown;
    QString oldVersion;
    QString newVersion;
};

FirmwareFacts ReadCurrentDeviceFirmware()
{
    Network::Device const* const device = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice();
    FirmwareFacts facts;
    facts.external = device->IsExternalFirmwareUpdateSupported();
    facts.available = device->IsFirmwareUpdateAvailable();
    facts.model = device->GetDeviceInfo().deviceModel;
    facts.oldVersion = device->GetFirmwareUpdateOldVersion();
    facts.newVersion = device->GetFirmwareUpdateNewVersion();
    return facts;
}

bool IsFirmwareRejectionOver()
{
    qint64 const rejected = ServiceSettings::GetLastFirmwareUpdateUserRejectedTime().GetSeconds();
    return rejected + UpdatesManager::FIRMWARE_REJECTION_WINDOW_SECONDS < DateTime::Now().GetSeconds();
}

} // namespace

void UpdatesManager::Invoker_CheckForFirmwareUpdate(bool manualUpdateCheckFailed, bool hiddenItemsPending)
{
    LOG_INFO("UpdatesManager::Invoker_CheckForFirmwareUpdate(manualUpdateCheckFailed = " << manualUpdateCheckFailed
                                                                                          << ")");
    FirmwareFacts const facts = ReadCurrentDeviceFirmware();
    bool answerAtOnce = false;
    uint32_t sessionId = Environment::INVALID_SESSION_ID;
    {
        CriticalSectionLock guard(syncRoot_);
        // The refusal window binds automatic checks only; a detection since lifts it.
        bool const offered = facts.available && !isRecheckWithinDay_ &&
                             (IsManual(mode_) || isFirmwareUpdateDetected_ || IsFirmwareRejectionOver());
        if (offered)
            answerAtOnce = OfferFirmware(facts.external, facts.model, facts.oldVersion, facts.newVersion);
        else
            EndCheckWithoutFirmware(manualUpdateCheckFailed, hiddenItemsPending);
        sessionId = sessionId_;
    }
    if (answerAtOnce)
        InstallFirmwareUpdate(false, sessionId);
}

bool UpdatesManager::OfferFirmware(bool external, Network::DEVICE_MODEL model, QString const& oldVersion,
                                   QString const& newVersion)
{
    if (!IsManual(mode_))
        HandToActiveSession();
    if (sessionId_ == Environment::INVALID_SESSION_ID)
    {
        // Asked again at a later automatic check.
        SetState(UPDATES_MANAGER_STATE_Idle);
        return false;
    }
    // An internal update needs the mobile link; an external updater brings its own.
    if (!isWwanConnected_ && !external)
    {
        if (IsManual(mode_))
            NotifyUpdateResult(sessionId_, UPDATE_RESULT_FirmwareUpdateAvailableDeviceOff);
        SetState(UPDATES_MANAGER_STATE_Idle);
        return false;
    }
    SetState(UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware);
    if (mode_ == UPDATES_MANAGER_MODE_Fdu)
        return true;
    NotifyUpdateResult(sessionId_, UPDATE_RESULT_FirmwareUpdateAvailable);
    isFirmwareUpdateDetected_ = false;
    TrySetLastCheckUpdateAvailable(UPDATE_TYPE_Firmware, oldVersion, newVersion, model);
    return false;
}

void UpdatesManager::EndCheckWithoutFirmware(bool manualUpdateCheckFailed, bool hiddenItemsPending)
{
    isRecheckWithinDay_ = false;
    if (!IsManual(mode_))
    {
        SetState(UPDATES_MANAGER_STATE_Idle);
        return;
    }
    UPDATE_RESULT told = UPDATE_RESULT_NoUpdate;
    if (manualUpdateCheckFailed)
        told = UPDATE_RESULT_UpdateCheckFailed;
    else if (ServiceSettings::IsSilentUpdate())
        told = UPDATE_RESULT_NoSilentUpdate;
    NotifyUpdateResult(sessionId_, told);
    if (hiddenItemsPending)
    {
        sessionId_ = Environment::INVALID_SESSION_ID;
        starter_ = NO_CONNECTION;
        SetState(UPDATES_MANAGER_STATE_DownloadingHidden);
        Post(&UpdatesManager::Invoker_DownloadUpdateHidden, false);
        return;
    }
    // The told result stays with the session until its agent closes it.
    SetState(UPDATES_MANAGER_STATE_PendingUserAnswer);
}

void UpdatesManager::InstallFirmwareUpdate(bool isRejected, uint32_t sessionId)
{
    LOG_INFO("UpdatesManager::InstallFirmwareUpdate(isRejected = "
             << isRejected << ", sessionId = " << Environment::SessionId_ToString(sessionId) << ")");
    Network::Device* const device = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice();
    CriticalSectionLock guard(syncRoot_);
    if (!IsAnswerExpected("InstallFirmwareUpdate", sessionId, UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware))
        return;
    if (isRejected)
    {
        ServiceSettings::SetLastFirmwareUpdateUserRejectedTime(DateTime::Now());
        SetState(UPDATES_MANAGER_STATE_Idle);
        return;
    }
    if (device->IsNull())
        return;
    TryClearLastCheckUpdateAvailable();
    if (device->IsExternalFirmwareUpdateSupported())
    {
        StartExternalFirmwareUpdate(device->GetExternalFirmwareUpdateExecutable(),
                                    device->GetExternalFirmwareUpdateArguments());
        return;
    }
    AgentProxy::NotifyAll("ProcessUpdateResult", UPDATE_RESULT_FirmwareDownloading);
    SetState(UPDATES_MANAGER_STATE_DownloadingFirmware);
    device->StartFirmwareUpdate();
}

// The agent runs the updater with administrator rights and restarts the
// service around it, so the state stays for that time. Without an agent at
// the console nobody would ever run it: the question ends.
void UpdatesManager::StartExternalFirmwareUpdate(QString const& executable, QString const& arguments)
{
    QSharedPointer<AgentProxy> const agent = AgentProxy::FindNewestOfSession(AgentProxy::GetActiveSessionId());
    if (!agent)
    {
        LOG_WARN("UpdatesManager: No agent of the active session to run the external firmware updater");
        SetState(UPDATES_MANAGER_STATE_Idle);
        return;
    }
    AgentProxy::NotifyListed(agent.data(), "StartExternalFirmwareUpdate", executable, arguments);
}

void UpdatesManager::ProcessExternalFirmwareUpdateInstallationFailed(uint32_t sessionId)
{
    {
        CriticalSectionLock guard(syncRoot_);
        LOG_INFO("UpdatesManager::ProcessExternalFirmwareUpdateInstallationFailed(sessionId = "
                 << Environment::SessionId_ToString(sessionId)
                 << ", sessionId_ = " << Environment::SessionId_ToString(sessionId_) << ")");
        if (sessionId_ != sessionId)
        {
            LOG_WARN("UpdatesManager: ProcessExternalFirmwareUpdateInstallationFailed() called for another sessionId_: "
                     << Environment::SessionId_ToString(sessionId_));
            return;
        }
        // The failed updater ends the question, so the automatic operation below can start.
        if (state_ == UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware)
            SetState(UPDATES_MANAGER_STATE_Idle);
    }
    Post(&UpdatesManager::Invoker_RunUpdateOperation, false, false, Environment::INVALID_SESSION_ID, NO_CONNECTION);
}

} // namespace Update
} // namespace Zorv

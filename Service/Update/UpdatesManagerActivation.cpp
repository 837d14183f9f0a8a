#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManagerBindings.h"

namespace Zorv {
namespace Update {

using Communication::AgentProxy;
using System::CriticalSectionLock;
using System::DateTime;
using System::Environment;

// What a new agent cannot know goes to the connection that made the
// handshake: another connection of its session may be listed before it.
void UpdatesManager::ProcessAgentActivation(bool isNewAgent, AgentProxy const* agent)
{
    bool isCheckDue = false;
    {
        CriticalSectionLock guard(syncRoot_);
        qint64 const now = DateTime::Now().GetSeconds();
        // A clock set back makes the next activation's check due.
        isCheckDue = !hasActivationCheck_ || now < lastActivationCheckSeconds_ ||
                     now - lastActivationCheckSeconds_ >= ACTIVATION_CHECK_INTERVAL_MINUTES * 60;
        if (isCheckDue)
        {
            hasActivationCheck_ = true;
            lastActivationCheckSeconds_ = now;
        }
    }
    if (isCheckDue)
    {
        LOG_INFO("UpdatesManager::ProcessAgentActivation(IsSilentUpdate: " << ServiceSettings::IsSilentUpdate()
                                                                            << ")");
        Post(&UpdatesManager::Invoker_RunUpdateOperation, false, false, Environment::INVALID_SESSION_ID,
             NO_CONNECTION);
    }
    if (!isNewAgent)
        return;
    {
        // The state cannot move between the look and the messages.
        CriticalSectionLock guard(syncRoot_);
        if (state_ == UPDATES_MANAGER_STATE_DownloadingFirmware)
        {
            AgentProxy::NotifyListed(agent, "ProcessUpdateResult", UPDATE_RESULT_FirmwareDownloading);
            AgentProxy::NotifyListed(agent, "SetFirmwareUpdateProgress", firmwareUpdateProgress_);
        }
        else if (state_ == UPDATES_MANAGER_STATE_InstallingFirmware)
        {
            AgentProxy::NotifyListed(agent, "ProcessUpdateResult", UPDATE_RESULT_FirmwareInstalling);
        }
    }
    if (!IsLastCheckUpdateAvailable())
    {
        AgentProxy::NotifyListed(agent, "SetLastCheckUpdateAvailable", false, UPDATE_TYPE_Unknown,
                                 DateTime::MinValue, QString(), QString(), Network::DEVICE_MODEL_Unknown);
        return;
    }
    UPDATE_TYPE type = UPDATE_TYPE_Unknown;
    DateTime time;
    QString oldVersion;
    QString newVersion;
    Network::DEVICE_MODEL deviceModel = Network::DEVICE_MODEL_Unknown;
    GetLastCheckUpdateAvailableContext(type, time, oldVersion, newVersion, deviceModel);
    AgentProxy::NotifyListed(agent, "SetLastCheckUpdateAvailable", true, type, time, oldVersion, newVersion,
                             deviceModel);
}

} // namespace Update
} // namespace Zorv

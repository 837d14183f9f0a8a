#include "Service/Update/UpdatesManager.h"

#include "Service/Communication/AgentProxy.h"
#include "Service/ServiceSettings.h"

namespace Zorv {
namespace Update {

using Communication::AgentProxy;
using System::DateTime;

void UpdatesManager::TrySetLastCheckUpdateAvailable(UPDATE_TYPE type, QString const& oldVersion,
                                                    QString const& newVersion, Network::DEVICE_MODEL deviceModel)
{
    DateTime const now = DateTime::Now();
    ServiceSettings::SetLastCheckUpdateAvailable(true);
    ServiceSettings::SetLastCheckUpdateType(type);
    ServiceSettings::SetLastCheckUpdateOldVersion(oldVersion);
    ServiceSettings::SetLastCheckUpdateNewVersion(newVersion);
    ServiceSettings::SetLastCheckUpdateDeviceModel(deviceModel);
    ServiceSettings::SetLastCheckUpdateAvailableTime(now);
    AgentProxy::NotifyAll("SetLastCheckUpdateAvailable", true, type, now, oldVersion, newVersion, deviceModel);
}

void UpdatesManager::TryClearLastCheckUpdateAvailable()
{
    if (!ServiceSettings::IsLastCheckUpdateAvailable())
        return;
    ServiceSettings::SetLastCheckUpdateAvailable(false);
    AgentProxy::NotifyAll("SetLastCheckUpdateAvailable", false, UPDATE_TYPE_Unknown, DateTime::MinValue, QString(),
                          QString(), Network::DEVICE_MODEL_Unknown);
}

bool UpdatesManager::IsLastCheckUpdateAvailable()
{
    return ServiceSettings::IsLastCheckUpdateAvailable();
}

void UpdatesManager::GetLastCheckUpdateAvailableContext(UPDATE_TYPE& type, DateTime& time, QString& oldVersion,
                                                        QString& newVersion, Network::DEVICE_MODEL& deviceModel)
{
    type = ServiceSettings::GetLastCheckUpdateType();
    oldVersion = ServiceSettings::GetLastCheckUpdateOldVersion();
    newVersion = ServiceSettings::GetLastCheckUpdateNewVersion();
    deviceModel = ServiceSettings::GetLastCheckUpdateDeviceModel();
    time = ServiceSettings::GetLastCheckUpdateAvailableTime();
}

} // namespace Update
} // namespace Zorv

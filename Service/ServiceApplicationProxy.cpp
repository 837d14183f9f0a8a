/*
 * Writes script messages to the service log and keeps the main device's identity as a map,
 * refilled under lock_ and read by scripts as a copy.
 */
#include "Service/ServiceApplicationProxy.h"

#include "Basis/System/Logger.h"

#include <QMutexLocker>

namespace Zorv {
namespace Scripting {

void ServiceApplicationProxy::setDeviceInfo(Network::DeviceInfo const& info)
{
    {
        QMutexLocker guard(&lock_);
        deviceInfo_["IMEI"] = info.imei;
        deviceInfo_["IMSI"] = info.imsi;
        deviceInfo_["ICCID"] = info.iccid;
        deviceInfo_["ModelName"] = info.modelName;
        deviceInfo_["DriverVersion"] = info.driverVersion;
        deviceInfo_["FirmwareVersion"] = info.firmwareVersion;
    }
    // Emitted once the guard is gone: lock_ is not recursive, so a directly connected slot calling
    // getDeviceInfo would otherwise block for good.
    emit deviceInfoChanged();
}

void ServiceApplicationProxy::log(QString const& msg)
{
    LOG_INFO("ServiceApplicationProxy: " << msg);
}

QVariantMap ServiceApplicationProxy::getDeviceInfo()
{
    QMutexLocker guard(&lock_);
    return deviceInfo_;
}

} // namespace Scripting
} // namespace Zorv

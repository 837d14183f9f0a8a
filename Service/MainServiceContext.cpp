// The context a troubleshooter asks for.
#include "Service/MainService.h"

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/State.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceFacade.h"

namespace Zorv {

using namespace Network;

void MainService::FillContext(QMap<QString, QString>& context)
{
    System::CriticalSectionLock guard(lock_);
    Device* main = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice();
    DeviceInfo const info = main ? main->GetDeviceInfo() : DeviceInfo();
    context["QJZ_IP_ADDRESS"] = mainStatistics.ipAddress;
    if (IsOnNetwork(state_))
        context["QJZ_BASESTATION_ID"] = mainStatistics.baseStationId;
    switch (DeviceConnectionModeHelper::DEVICE_CONNECTION_MODE_To_NETWORK_TECHNOLOGY(mainStatistics.connectionMode))
    {
    case NETWORK_TECHNOLOGY_Wimax:
        context["QJZ_MAC_ADDRESS"] = info.macAddress;
        break;
    case NETWORK_TECHNOLOGY_Lte:
    case NETWORK_TECHNOLOGY_3g:
    case NETWORK_TECHNOLOGY_2g:
        context["QJZ_IMEI"] = info.imei;
        context["QJZ_ICCID"] = info.iccid;
        context["QJZ_IMSI"] = info.imsi;
        break;
    default:
        break;
    }
}

} // namespace Zorv

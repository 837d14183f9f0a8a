// Copies of the cached values, taken under the state lock; never the port.
#include "ModemLink/Network/Private/Facilities/AtCommandController.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

AT_DEVICE_OPERATION_STATE AtCommandController::GetOperationState()
{
    System::CriticalSectionLock guard(stateLock_);
    return operationState_;
}

AT_DEVICE_MODEL AtCommandController::GetModel()
{
    System::CriticalSectionLock guard(stateLock_);
    return model_;
}

QString AtCommandController::GetModelName()
{
    System::CriticalSectionLock guard(stateLock_);
    return modelName_;
}

QString AtCommandController::GetImsi()
{
    System::CriticalSectionLock guard(stateLock_);
    return imsi_;
}

QString AtCommandController::GetImei()
{
    System::CriticalSectionLock guard(stateLock_);
    return imei_;
}

QString AtCommandController::GetFirmwareVersion()
{
    System::CriticalSectionLock guard(stateLock_);
    return firmwareVersion_;
}

QString AtCommandController::GetIccid()
{
    System::CriticalSectionLock guard(stateLock_);
    return iccid_;
}

QString AtCommandController::GetNetworkName()
{
    System::CriticalSectionLock guard(stateLock_);
    return networkName_;
}

QString AtCommandController::GetBsid()
{
    System::CriticalSectionLock guard(stateLock_);
    return bsid_;
}

QString AtCommandController::GetLac()
{
    System::CriticalSectionLock guard(stateLock_);
    return lac_;
}

DEVICE_REGISTRATION_STATUS AtCommandController::GetRegistrationStatus()
{
    System::CriticalSectionLock guard(stateLock_);
    return registrationStatus_;
}

unsigned int AtCommandController::GetNetworkId()
{
    System::CriticalSectionLock guard(stateLock_);
    return networkId_;
}

int AtCommandController::GetRssi()
{
    System::CriticalSectionLock guard(stateLock_);
    return rssi_;
}

int AtCommandController::GetSinr()
{
    System::CriticalSectionLock guard(stateLock_);
    return sinr_;
}

int AtCommandController::GetRsrp()
{
    System::CriticalSectionLock guard(stateLock_);
    return rsrp_;
}

double AtCommandController::GetRsrq()
{
    System::CriticalSectionLock guard(stateLock_);
    return rsrq_;
}

bool AtCommandController::IsAutoNetworkSelection()
{
    System::CriticalSectionLock guard(stateLock_);
    return isAutoNetworkSelection_;
}

DEVICE_CONNECTION_MODE AtCommandController::GetConnectionMode()
{
    System::CriticalSectionLock guard(stateLock_);
    return connectionMode_;
}

DEVICE_CONNECTION_MODE_PREFERENCE AtCommandController::GetConnectionModePreference()
{
    System::CriticalSectionLock guard(stateLock_);
    return connectionModePreference_;
}

PASSWORD_PROTECTION_MODE AtCommandController::GetPinEnabled()
{
    System::CriticalSectionLock guard(stateLock_);
    return pinEnabled_;
}

int AtCommandController::GetCardUnlockTries()
{
    System::CriticalSectionLock guard(stateLock_);
    return cardUnlockTries_;
}

int AtCommandController::GetPinTries()
{
    System::CriticalSectionLock guard(stateLock_);
    return pinTries_;
}

int AtCommandController::GetPukTries()
{
    System::CriticalSectionLock guard(stateLock_);
    return pukTries_;
}

bool AtCommandController::IsHuaweiNdisModeSupported()
{
    System::CriticalSectionLock guard(stateLock_);
    return isHuaweiNdisModeSupported_;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

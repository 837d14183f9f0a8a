#include "Basis/Network/DeviceState.h"

#include "Basis/Network/EnumNames.h"

namespace Zorv {
namespace Network {

namespace {
char const* const stateNames[] = {"DEVICE_STATE_Absent",
                             "DEVICE_STATE_SimAbsent",
                             "DEVICE_STATE_PasswordRequired",
                             "DEVICE_STATE_PasswordResetRequired",
                             "DEVICE_STATE_CardUnlockCodeRequired",
                             "DEVICE_STATE_HardwareOff",
                             "DEVICE_STATE_SoftwareOff",
                             "DEVICE_STATE_Ready",
                             "DEVICE_STATE_Scanning",
                             "DEVICE_STATE_WaitAutoconnect",
                             "DEVICE_STATE_Connecting",
                             "DEVICE_STATE_ObtainingIp",
                             "DEVICE_STATE_Connected",
                             "DEVICE_STATE_PermissionDenied"};

bool IsInRange(DEVICE_STATE state, DEVICE_STATE first, DEVICE_STATE last)
{
    return static_cast<unsigned>(state) - static_cast<unsigned>(first) <=
           static_cast<unsigned>(last) - static_cast<unsigned>(first);
}
} // namespace

QString DeviceStateHelper::DEVICE_STATE_ToString(DEVICE_STATE state)
{
    return Private::StrictName(stateNames, state);
}

bool DeviceStateHelper::IsDeviceInitialized(DEVICE_STATE state)
{
    return state != DEVICE_STATE_Absent && state != DEVICE_STATE_PermissionDenied;
}

bool DeviceStateHelper::IsDeviceOff(DEVICE_STATE state)
{
    return IsInRange(state, DEVICE_STATE_HardwareOff, DEVICE_STATE_SoftwareOff);
}

bool DeviceStateHelper::IsDeviceSimState(DEVICE_STATE state)
{
    return IsInRange(state, DEVICE_STATE_SimAbsent, DEVICE_STATE_CardUnlockCodeRequired);
}

bool DeviceStateHelper::CanStartScanning(DEVICE_STATE state)
{
    return IsDeviceInitialized(state) && !IsDeviceSimState(state);
}

} // namespace Network
} // namespace Zorv

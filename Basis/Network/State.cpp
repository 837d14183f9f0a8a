#include "Basis/Network/State.h"

#include "Basis/Network/EnumNames.h"

namespace Zorv {
namespace Network {

namespace {

char const* const stateNames[] = {"STATE_DeviceAbsent",
                                  "STATE_Scanning",
                                  "STATE_ReadyToConnect",
                                  "STATE_NoNetwork",
                                  "STATE_Connecting",
                                  "STATE_ConnectionFail",
                                  "STATE_ObtainingIp",
                                  "STATE_ConnectionStatusCheck",
                                  "STATE_Connected",
                                  "STATE_Disconnecting",
                                  "STATE_TurningOff",
                                  "STATE_TurningOn",
                                  "STATE_SoftwareOff",
                                  "STATE_HardwareOff",
                                  "STATE_SimAbsent",
                                  "STATE_PasswordRequired",
                                  "STATE_PasswordResetRequired",
                                  "STATE_CardUnlockCodeRequired",
                                  "STATE_WaitAutoconnect",
                                  "STATE_PermissionDenied"};

char const* const wifiNames[] = {"WIFI_STATE_DeviceAbsent", "WIFI_STATE_ReadyToConnect", "WIFI_STATE_NoNetwork",
                                 "WIFI_STATE_Connected",    "WIFI_STATE_TurningOff",     "WIFI_STATE_TurningOn",
                                 "WIFI_STATE_SoftwareOff",  "WIFI_STATE_HardwareOff"};

char const* const fixedNames[] = {"FIXED_STATE_DeviceAbsent", "FIXED_STATE_CableUnplugged", "FIXED_STATE_ObtainingIp",
                                  "FIXED_STATE_Connected",    "FIXED_STATE_TurningOff",     "FIXED_STATE_TurningOn",
                                  "FIXED_STATE_SoftwareOff"};

} // namespace

QString STATE_ToString(STATE state)
{
    return Private::StrictName(stateNames, state);
}

QString WIFI_STATE_ToString(WIFI_STATE state)
{
    return Private::StrictName(wifiNames, state);
}

QString FIXED_STATE_ToString(FIXED_STATE state)
{
    return Private::StrictName(fixedNames, state);
}

bool IsOnNetwork(STATE state)
{
    switch (state)
    {
    case STATE_ReadyToConnect:
    case STATE_Connecting:
    case STATE_ConnectionFail:
    case STATE_ObtainingIp:
    case STATE_ConnectionStatusCheck:
    case STATE_Connected:
    case STATE_WaitAutoconnect:
        return true;
    default:
        return false;
    }
}

} // namespace Network
} // namespace Zorv

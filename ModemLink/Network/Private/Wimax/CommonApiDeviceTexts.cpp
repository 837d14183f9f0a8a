#include "ModemLink/Network/Private/Wimax/CommonApiDevice.h"

namespace Zorv {
namespace Network {
namespace Private {

namespace {

template <size_t N>
QString TextAt(char const* const (&texts)[N], int value)
{
    return value >= 0 && value < static_cast<int>(N) ? QString(texts[value]) : QString("unknown");
}

} // namespace

QString CommonApiDevice::WIMAX_API_RET_ToString(WIMAX_API_RET value)
{
    static char const* const texts[] = {
        "WIMAX_API_RET_FIRST_COMMON_ERROR",   "WIMAX_API_RET_SUCCESS",
        "WIMAX_API_RET_FAILED",               "WIMAX_API_RET_BUFFER_SIZE_TOO_SMALL",
        "WIMAX_API_RET_PERMISSION_DENIED",    "WIMAX_API_RET_INVALID_DEVICE",
        "WIMAX_API_RET_INVALID_PARAMETER",    "WIMAX_API_RET_ALREADY_CONNECTED",
        "WIMAX_API_RET_LINK_NOT_CONNECTED",   "WIMAX_API_RET_NETWORK_PROHIBITED",
        "WIMAX_API_RET_DEVICE_MISSING",       "WIMAX_API_RET_INVALID_PROFILE",
        "WIMAX_API_RET_ROAMING_NOT_ALLOWED",  "WIMAX_API_RET_CONNECTION_IN_PROGRESS",
        "WIMAX_API_RET_LAST_COMMON_ERROR",    "WIMAX_API_RET_INTEL_NO_RF"};
    return TextAt(texts, value);
}

QString CommonApiDevice::WIMAX_API_RF_STATE_ToString(WIMAX_API_RF_STATE value)
{
    static char const* const texts[] = {"WIMAX_API_RF_ON", "WIMAX_API_RF_OFF"};
    return TextAt(texts, value);
}

QString CommonApiDevice::WIMAX_API_NETWORK_CONNECTION_RESP_ToString(WIMAX_API_NETWORK_CONNECTION_RESP value)
{
    static char const* const texts[] = {"WIMAX_API_CONNECTION_SUCCESS", "WIMAX_API_CONNECTION_FAILURE"};
    return TextAt(texts, value);
}

QString CommonApiDevice::WIMAX_API_STATUS_REASON_ToString(WIMAX_API_STATUS_REASON value)
{
    static char const* const texts[] = {"WIMAX_API_STATUS_REASON_Normal",
                                        "WIMAX_API_STATUS_REASON_Fail_to_connect_to_NW",
                                        "WIMAX_API_STATUS_REASON_Fail_to_connect_Ranging",
                                        "WIMAX_API_STATUS_REASON_Fail_to_connect_SBC",
                                        "WIMAX_API_STATUS_REASON_Fail_to_connect_EAP_AUTH_Device",
                                        "WIMAX_API_STATUS_REASON_Fail_to_connect_EAP_AUTH_user",
                                        "WIMAX_API_STATUS_REASON_Fail_to_connect_3_Way_Handshake",
                                        "WIMAX_API_STATUS_REASON_Fail_to_connect_REG",
                                        "WIMAX_API_STATUS_REASON_Fail_to_connect_datapath"};
    return TextAt(texts, value);
}

QString CommonApiDevice::WIMAX_API_CONNECTION_PROGRESS_INFO_ToString(WIMAX_API_CONNECTION_PROGRESS_INFO value)
{
    static char const* const texts[] = {"WIMAX_API_DEVICE_CONNECTION_PROGRESS_Ranging",
                                        "WIMAX_API_DEVICE_CONNECTION_PROGRESS_SBC",
                                        "WIMAX_API_DEVICE_CONNECTION_PROGRESS_EAP_authentication_Device",
                                        "WIMAX_API_DEVICE_CONNECTION_PROGRESS_EAP_authentication_User",
                                        "WIMAX_API_DEVICE_CONNECTION_PROGRESS_3_way_handshake",
                                        "WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registration",
                                        "WIMAX_API_DEVICE_CONNECTION_PROGRESS_De_registration",
                                        "WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registered"};
    return TextAt(texts, value);
}

QString CommonApiDevice::ToConnectingPhase(WIMAX_API_STATUS_REASON reason)
{
    switch (reason)
    {
    case WIMAX_API_STATUS_REASON_Fail_to_connect_Ranging:
        return CONNECTING_PHASE_Ranging;
    case WIMAX_API_STATUS_REASON_Fail_to_connect_SBC:
        return CONNECTING_PHASE_SBC;
    case WIMAX_API_STATUS_REASON_Fail_to_connect_EAP_AUTH_Device:
    case WIMAX_API_STATUS_REASON_Fail_to_connect_EAP_AUTH_user:
    case WIMAX_API_STATUS_REASON_Fail_to_connect_3_Way_Handshake:
        return CONNECTING_PHASE_Auth;
    case WIMAX_API_STATUS_REASON_Fail_to_connect_REG:
        return CONNECTING_PHASE_Registration;
    case WIMAX_API_STATUS_REASON_Fail_to_connect_datapath:
        return CONNECTING_PHASE_DSx;
    default:
        return CONNECTING_PHASE_Unknown;
    }
}

QString CommonApiDevice::ToConnectingPhase(WIMAX_API_CONNECTION_PROGRESS_INFO progress)
{
    switch (progress)
    {
    case WIMAX_API_DEVICE_CONNECTION_PROGRESS_Ranging:
        return CONNECTING_PHASE_Ranging;
    case WIMAX_API_DEVICE_CONNECTION_PROGRESS_SBC:
        return CONNECTING_PHASE_SBC;
    case WIMAX_API_DEVICE_CONNECTION_PROGRESS_EAP_authentication_Device:
    case WIMAX_API_DEVICE_CONNECTION_PROGRESS_EAP_authentication_User:
    case WIMAX_API_DEVICE_CONNECTION_PROGRESS_3_way_handshake:
        return CONNECTING_PHASE_Auth;
    case WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registration:
        return CONNECTING_PHASE_Registration;
    default:
        return CONNECTING_PHASE_Unknown;
    }
}

QString CommonApiDevice::StatusChangeArguments(unsigned char deviceIndex, WIMAX_API_DEVICE_STATUS status,
                                               WIMAX_API_STATUS_REASON reason,
                                               WIMAX_API_CONNECTION_PROGRESS_INFO progress)
{
    return QString("deviceIndex = %1, deviceStatus = %2, statusReason = %3, connectionProgressInfo = %4")
        .arg(static_cast<int>(deviceIndex))
        .arg(WIMAX_API_DEVICE_STATUS_ToString(status), WIMAX_API_STATUS_REASON_ToString(reason),
             WIMAX_API_CONNECTION_PROGRESS_INFO_ToString(progress));
}

QString CommonApiDevice::PowerManagementArguments(unsigned char deviceIndex, WIMAX_API_RF_STATE powerState)
{
    return QString("deviceIndex = %1, powerState = %2")
        .arg(static_cast<int>(deviceIndex))
        .arg(WIMAX_API_RF_STATE_ToString(powerState));
}

} // namespace Private
} // namespace Network
} // namespace Zorv

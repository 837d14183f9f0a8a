#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

namespace Zorv {
namespace Network {
namespace Private {

namespace {

char const* const FirstTexts[] = {
    "UNI_ERROR_SUCCESS", "UNI_ERROR_FALSE", "UNI_ERROR_SDK_ATTAACHED", "UNI_ERROR_NOT_ATTACHED",
    "UNI_ERROR_DEVICE_OPENED", "UNI_ERROR_DEVICE_NOT_EXIST", "UNI_ERROR_DEVICE_NOT_CLOSED",
    "UNI_ERROR_DEVICE_NOT_OPENED", "UNI_ERROR_DEVICE_NOT_ONLINE", "UNI_ERROR_SIM_NOT_READY", "UNI_ERROR_NO_SERVICE",
    "UNI_ERROR_DATA_DISCONNECTED", "UNI_ERROR_DATA_CONNECTED", "UNI_ERROR_INVALID_PARAMETER",
    "UNI_ERROR_WRITE_DATA_FAILED", "UNI_ERROR_PORT_NOT_OPEN", "UNI_ERROR_MODEM_NOT_READY",
    "UNI_ERROR_PTHREAD_OPERATION", "UNI_ERROR_STRING_SIZE_TOO_SMALL", "UNI_ERROR_BK_FAIL", "UNI_ERROR_BK_INVALID_ARG",
    "UNI_ERROR_BK_COMM_NOT_OPEN", "UNI_ERROR_BK_SEND_ERROR", "UNI_ERROR_BK_PARSE_FAIL",
    "UNI_ERROR_SETTING_CPIN_INCORRECT_PASS", "UNI_ERROR_SETTING_CPIN_PUKPASS_REQUIRED",
    "UNI_ERROR_SETTING_CPIN_SIM_FAILURE", "UNI_ERROR_SETTING_CPIN_SIM_BUSY", "UNI_ERROR_SETTING_CPIN_SIM_NOT_INSERTED",
    "UNI_ERROR_SETTING_UNKNOWN", "UNI_ERROR_NOT_SUPPORTED", "UNI_ERROR_INVALID_ERROR", "UNI_ERROR_COMM_FAILURE",
    "UNI_ERROR_NOT_INITIALIZED", "UNI_ERROR_MEMORY_FULL", "UNI_ERROR_NOT_STARTED"};

char const* const GpsTexts[] = {"UNI_ERROR_GPS_DISABLE",        "UNI_ERROR_INITIALIZED",
                                "UNI_ERROR_GPS_SESSION_BUSY",   "UNI_ERROR_GPS_SESSION_IDLE",
                                "UNI_ERROR_XTRA_NOT_INITIALIZED", "UNI_ERROR_XTRA_INITIALIZED"};

char const* const DeviceTexts[] = {
    "UNI_ERROR_OTHER_TYPE_INITIALIZED", "UNI_ERROR_SMS_NOT_SUPPORTED", "UNI_ERROR_SMS_INDEX_INVALID",
    "UNI_ERROR_PB_NOT_SUPPORTED", "UNI_ERROR_CLIENT_NOT_READY", "UNI_ERROR_CLIENT_INIT_FAILED",
    "UNI_ERROR_SIM_UNKNOWN", "UNI_ERROR_SIM_NOT_INSERTED", "UNI_ERROR_SIM_PIN_REQUIRED",
    "UNI_ERROR_SIM_PUK_REQUIRED", "UNI_ERROR_SIM_FAILURE", "UNI_ERROR_SIM_BUSY", "UNI_ERROR_SIM_INVALID",
    "UNI_ERROR_SERVER_START_FAILED", "UNI_ERROR_OTHERCLIENT_ISUSING"};

// The text of the code within one contiguous block starting at first, or null.
template <size_t N>
char const* Lookup(int code, int first, char const* const (&texts)[N])
{
    if (code < first || code >= first + static_cast<int>(N))
        return nullptr;
    return texts[code - first];
}

} // namespace

QString VadApiDevice::VadApiResultToString(unsigned long result)
{
    // Only the low 32 bits carry the code.
    int const code = static_cast<int>(static_cast<uint32_t>(result));
    if (code == UNI_ERROR_ONLY_EMERGENCT_CALL)
        return "UNI_ERROR_ONLY_EMERGENCT_CALL";
    for (char const* text : {Lookup(code, UNI_ERROR_SUCCESS, FirstTexts), Lookup(code, UNI_ERROR_GPS_DISABLE, GpsTexts),
                             Lookup(code, UNI_ERROR_OTHER_TYPE_INITIALIZED, DeviceTexts)})
    {
        if (text != nullptr)
            return text;
    }
    return "unknown";
}

} // namespace Private
} // namespace Network
} // namespace Zorv

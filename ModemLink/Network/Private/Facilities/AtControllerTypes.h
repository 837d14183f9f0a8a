#pragma once

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The modem family, given by the device from its own model.
enum AT_DEVICE_MODEL : int
{
    AT_DEVICE_MODEL_Huawei = 0,
    AT_DEVICE_MODEL_Vad = 1,
    AT_DEVICE_MODEL_VadIcera = 2,
    AT_DEVICE_MODEL_ZjtMarlo = 3,
    AT_DEVICE_MODEL_AlcatelLteOneTouch = 4,
    AT_DEVICE_MODEL_AlcatelOneTouch = 5,
    // Only the standard commands.
    AT_DEVICE_MODEL_Unknown = 6
};

enum AT_DEVICE_OPERATION_STATE : int
{
    AT_DEVICE_OPERATION_STATE_Closed = 0,
    // The SIM is ready and the initialisation runs.
    AT_DEVICE_OPERATION_STATE_Initializing = 1,
    AT_DEVICE_OPERATION_STATE_SimBusy = 2,
    AT_DEVICE_OPERATION_STATE_SimMissing = 3,
    AT_DEVICE_OPERATION_STATE_PinRequired = 4,
    AT_DEVICE_OPERATION_STATE_PukRequired = 5,
    // Locked to a network; an unlock code is needed.
    AT_DEVICE_OPERATION_STATE_CardLocked = 6,
    AT_DEVICE_OPERATION_STATE_Ready = 7
};

// The status of a "+CUSD:" line: 0 to 5 as the modem sends them, 6 unreadable.
enum AT_USSD_STATUS : int
{
    AT_USSD_STATUS_NoFurtherActionRequired = 0,
    AT_USSD_STATUS_FurtherActionRequired = 1,
    AT_USSD_STATUS_TerminatedByNetwork = 2,
    AT_USSD_STATUS_OtherClientResponded = 3,
    AT_USSD_STATUS_OperationNotSupported = 4,
    AT_USSD_STATUS_NetworkTimeout = 5,
    AT_USSD_STATUS_Unknown = 6
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

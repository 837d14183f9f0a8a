#pragma once

#include "DongleKit/DongleKitApi.h"

namespace Zorv {
namespace Network {
namespace Private {

// The 63 entry points bound from DongleKit, in binding order.
#define ZORV_VADAPI_KIT_ENTRY_POINTS(X)                                                                               \
    X(ZT_SdkAttach) X(ZT_SdkDetach) X(ZT_OpenDevice) X(ZT_CloseDevice) X(ZT_StartDevice) X(ZT_GetCurrentDevice)      \
    X(ZT_SetLogPath) X(ZT_InitNetWorkService) X(ZT_UninitNetWorkService) X(ZT_InitDataService)                      \
    X(ZT_UninitDataService) X(ZT_GetIMSI) X(ZT_GetICCID) X(ZT_GetIMEI) X(ZT_GetManufacturer) X(ZT_GetModelID)        \
    X(ZT_GetFirmwareRevision) X(ZT_ScanNetwork) X(ZT_SetNetworkRegistrationMode) X(ZT_GetNetworkSelectionMode)      \
    X(ZT_GetServingNetwork) X(ZT_GetHomeNetwork) X(ZT_StartDataSession) X(ZT_StopDataSession)                       \
    X(ZT_GetAutoconnectState) X(ZT_SetAutoconnectState) X(ZT_SetDefaultProfile) X(ZT_GetSignalStrength)             \
    X(ZT_GetPINStatus) X(ZT_ChangePIN) X(ZT_UnblockPIN) X(ZT_VerifyPIN) X(ZT_SetPINProtection) X(ZT_GetIPAddress)   \
    X(ZT_GetByteTotals) X(ZT_GetNetworkPreference) X(ZT_SetNetworkPreference) X(ZT_GetZRSSIInfo) X(ZT_GetCregMode)  \
    X(ZT_GetSDKVersion) X(ZT_GetProductType) X(ZT_GetLockStatus) X(ZT_SetLockCode) X(ZT_GetLockLefttimes)           \
    X(ZT_InitUssdService) X(ZT_UninitUssdService) X(ZT_USSDSendResponse) X(ZT_USSDCancel)                           \
    X(ZT_SetUSSDEventCallback) X(ZT_SetSessionStateCallback) X(ZT_SetSessionStateCallbackIpv6)                      \
    X(ZT_InitSmsService) X(ZT_UninitSmsService) X(ZT_DeleteSMS) X(ZT_GetSMSIndexList) X(ZT_GetSMS_Http)             \
    X(ZT_ModifySMSStatus) X(ZT_SendSMS_Http) X(ZT_SetNewSMSCallback) X(ZT_SetNewClass0SmsHttpCallback)              \
    X(ZT_GetSMSConfig) X(ZT_SetSMSConfig) X(ZT_GetSmsStorebility)

// The four bound from DongleScan, after the kit's.
#define ZORV_VADAPI_SCAN_ENTRY_POINTS(X) \
    X(ZT_InitDeviceManager) X(ZT_UninitDeviceManager) X(ZT_GetDeviceCount) X(ZT_GetDeviceName)

// One pointer per bound entry point, typed by the kit's own declarations.
struct VadApiEntryPoints
{
#define ZORV_VADAPI_POINTER(name) decltype(&::name) name = nullptr;
    ZORV_VADAPI_KIT_ENTRY_POINTS(ZORV_VADAPI_POINTER)
    ZORV_VADAPI_SCAN_ENTRY_POINTS(ZORV_VADAPI_POINTER)
#undef ZORV_VADAPI_POINTER
};

} // namespace Private
} // namespace Network
} // namespace Zorv

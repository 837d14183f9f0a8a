#include "DongleKit/ZtjInterface/FormVariant.h"

namespace DongleKit {
namespace Ztj {

void FillVariantTable(VariantTable& table)
{
    table.SdkAttach = &ZTJ_SdkAttach;
    table.SetLogPath = &ZTJ_SetLogPath;
    table.GetSMSConfig = &ZTJ_GetSMSConfig;
    table.SetSMSConfig = &ZTJ_SetSMSConfig;
#define ZTJ_SLOT(name) table.name = &ZTJ_##name;
    // Attach, device and identity.
    ZTJ_SLOT(SdkDetach) ZTJ_SLOT(GetSDKVersion) ZTJ_SLOT(OpenDevice) ZTJ_SLOT(CloseDevice) ZTJ_SLOT(StartDevice)
    ZTJ_SLOT(GetCurrentDevice) ZTJ_SLOT(GetManufacturer) ZTJ_SLOT(GetProductType) ZTJ_SLOT(GetModelID)
    ZTJ_SLOT(GetFirmwareRevision) ZTJ_SLOT(GetIMSI) ZTJ_SLOT(GetIMEI) ZTJ_SLOT(GetICCID)
    // Network.
    ZTJ_SLOT(InitNetWorkService) ZTJ_SLOT(UninitNetWorkService) ZTJ_SLOT(GetSignalStrength)
    ZTJ_SLOT(GetServingNetwork) ZTJ_SLOT(GetHomeNetwork) ZTJ_SLOT(GetNetworkSelectionMode)
    ZTJ_SLOT(GetNetworkPreference) ZTJ_SLOT(SetNetworkPreference) ZTJ_SLOT(ScanNetwork)
    ZTJ_SLOT(SetNetworkRegistrationMode) ZTJ_SLOT(GetCregMode) ZTJ_SLOT(GetZRSSIInfo)
    // SIM, PIN and network lock.
    ZTJ_SLOT(GetPINStatus) ZTJ_SLOT(VerifyPIN) ZTJ_SLOT(UnblockPIN) ZTJ_SLOT(ChangePIN) ZTJ_SLOT(SetPINProtection)
    ZTJ_SLOT(GetLockStatus) ZTJ_SLOT(SetLockCode) ZTJ_SLOT(GetLockLefttimes)
    // Data session.
    ZTJ_SLOT(InitDataService) ZTJ_SLOT(UninitDataService) ZTJ_SLOT(StartDataSession) ZTJ_SLOT(StopDataSession)
    ZTJ_SLOT(GetIPAddress) ZTJ_SLOT(GetAutoconnectState) ZTJ_SLOT(SetAutoconnectState) ZTJ_SLOT(SetDefaultProfile)
    ZTJ_SLOT(GetByteTotals) ZTJ_SLOT(SetSessionStateCallback) ZTJ_SLOT(SetSessionStateCallbackIpv6)
    // USSD.
    ZTJ_SLOT(InitUssdService) ZTJ_SLOT(UninitUssdService) ZTJ_SLOT(USSDSendResponse) ZTJ_SLOT(USSDCancel)
    ZTJ_SLOT(SetUSSDEventCallback)
    // Messages.
    ZTJ_SLOT(InitSmsService) ZTJ_SLOT(UninitSmsService) ZTJ_SLOT(DeleteSMS) ZTJ_SLOT(GetSMSIndexList)
    ZTJ_SLOT(GetSMS_Http) ZTJ_SLOT(ModifySMSStatus) ZTJ_SLOT(SendSMS_Http) ZTJ_SLOT(SetNewSMSCallback)
    ZTJ_SLOT(SetNewClass0SmsHttpCallback) ZTJ_SLOT(GetSmsStorebility)
#undef ZTJ_SLOT
}

} // namespace Ztj
} // namespace DongleKit

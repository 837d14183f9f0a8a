#pragma once

#include "DongleKit/DongleKitApi.h"

// The entry points that ZT_ forwards to the chosen variant, with their
// parameter lists and the arguments that forward them: X(name, parameters, arguments).
#define ZT_DISPATCHED_ENTRY_POINTS(X)                                                                               \
    X(SdkDetach, (void), ())                                                                                        \
    X(GetSDKVersion, (unsigned char stringSize, char* buffer), (stringSize, buffer))                               \
    X(SetLogPath, (char const* path), (path))                                                                      \
    X(OpenDevice, (char const* pDevName), (pDevName))                                                              \
    X(CloseDevice, (void), ())                                                                                      \
    X(StartDevice, (void), ())                                                                                      \
    X(GetCurrentDevice, (unsigned char stringSize, char* buffer), (stringSize, buffer))                            \
    X(GetManufacturer, (unsigned char stringSize, char* buffer), (stringSize, buffer))                             \
    X(GetProductType, (unsigned char nSize, char* buffer), (nSize, buffer))                                        \
    X(GetModelID, (unsigned char stringSize, char* buffer), (stringSize, buffer))                                  \
    X(GetFirmwareRevision, (unsigned char stringSize, char* buffer), (stringSize, buffer))                         \
    X(GetIMSI, (unsigned char stringSize, char* buffer), (stringSize, buffer))                                     \
    X(GetIMEI, (unsigned char imeiSize, char* buffer), (imeiSize, buffer))                                         \
    X(GetICCID, (unsigned char stringSize, char* buffer), (stringSize, buffer))                                    \
    X(InitNetWorkService, (void), ())                                                                               \
    X(UninitNetWorkService, (void), ())                                                                             \
    X(GetSignalStrength, (signed char* signal, signed char* unused, unsigned long* radioInterface),                \
      (signal, unused, radioInterface))                                                                             \
    X(GetServingNetwork,                                                                                            \
      (unsigned long* pRegistrationState, unsigned long* pCSDomain, unsigned long* pPSDomain, unsigned long* pRAN, \
       unsigned long* pRoaming, unsigned short* pMCC, unsigned short* pMNC, unsigned char nameSize, char* pName,   \
       unsigned char RplmnSize, char* pRplmnName, unsigned long* pRoamType),                                       \
      (pRegistrationState, pCSDomain, pPSDomain, pRAN, pRoaming, pMCC, pMNC, nameSize, pName, RplmnSize,           \
       pRplmnName, pRoamType))                                                                                      \
    X(GetHomeNetwork, (unsigned short* pMCC, unsigned short* pMNC, unsigned char nameSize, char* pName),           \
      (pMCC, pMNC, nameSize, pName))                                                                                \
    X(GetNetworkSelectionMode, (unsigned long* mode), (mode))                                                      \
    X(GetNetworkPreference, (unsigned long* pTechnologyPref), (pTechnologyPref))                                   \
    X(SetNetworkPreference, (unsigned long preference), (preference))                                              \
    X(ScanNetwork, (ZtNetworkEntry* entries, unsigned int* count), (entries, count))                               \
    X(SetNetworkRegistrationMode, (unsigned long mode, char const* pCode, unsigned long Status, unsigned long dwAcT), \
      (mode, pCode, Status, dwAcT))                                                                                 \
    X(GetCregMode, (ZtRegistrationRecord* record), (record))                                                       \
    X(GetZRSSIInfo, (ZtSignalDetail* detail), (detail))                                                            \
    X(GetPINStatus,                                                                                                 \
      (unsigned long id, unsigned long* pStatus, unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft), \
      (id, pStatus, pVerifyRetriesLeft, pUnblockRetriesLeft))                                                       \
    X(VerifyPIN,                                                                                                    \
      (unsigned long id, char const* pValue, unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft), \
      (id, pValue, pVerifyRetriesLeft, pUnblockRetriesLeft))                                                        \
    X(UnblockPIN,                                                                                                   \
      (unsigned long id, char const* pPUKValue, char const* pNewValue, unsigned long* pVerifyRetriesLeft,          \
       unsigned long* pUnblockRetriesLeft),                                                                         \
      (id, pPUKValue, pNewValue, pVerifyRetriesLeft, pUnblockRetriesLeft))                                          \
    X(ChangePIN,                                                                                                    \
      (unsigned long id, char const* pOldValue, char const* pNewValue, unsigned long* pVerifyRetriesLeft,          \
       unsigned long* pUnblockRetriesLeft),                                                                         \
      (id, pOldValue, pNewValue, pVerifyRetriesLeft, pUnblockRetriesLeft))                                          \
    X(SetPINProtection,                                                                                             \
      (char const* sFac, unsigned long bEnable, char const* pValue, unsigned int unused1, unsigned long unused2,    \
       unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft),                                      \
      (sFac, bEnable, pValue, unused1, unused2, pVerifyRetriesLeft, pUnblockRetriesLeft))                           \
    X(GetLockStatus, (int* state, void* unused), (state, unused))                                                  \
    X(SetLockCode, (char const* strcode), (strcode))                                                               \
    X(GetLockLefttimes, (int* tries), (tries))                                                                     \
    X(InitDataService, (unsigned long connectType), (connectType))                                                 \
    X(UninitDataService, (void), ())                                                                                \
    X(StartDataSession,                                                                                             \
      (unsigned long* pConnectType, unsigned long* pPrimaryDNS, unsigned long* pSecondaryDNS,                      \
       unsigned long* pPrimaryNBNS, unsigned long* pSecondaryNBNS, char const* pAPNName, char const* pDialNum,      \
       unsigned long* pIPAddress, unsigned long* pAuthentication, unsigned long* pPDPType, char const* pUsername,   \
       char const* pPassword, unsigned long* pFailureReason),                                                       \
      (pConnectType, pPrimaryDNS, pSecondaryDNS, pPrimaryNBNS, pSecondaryNBNS, pAPNName, pDialNum, pIPAddress,     \
       pAuthentication, pPDPType, pUsername, pPassword, pFailureReason))                                            \
    X(StopDataSession, (void), ())                                                                                  \
    X(GetIPAddress,                                                                                                 \
      (unsigned char macSize, char* pMacAddress, unsigned int* pIPV4Address, unsigned int* pSubNetMask,            \
       unsigned long* pDHCPStatus, unsigned int* pDHCPServer, unsigned int* pGatewayAddress),                      \
      (macSize, pMacAddress, pIPV4Address, pSubNetMask, pDHCPStatus, pDHCPServer, pGatewayAddress))                 \
    X(GetAutoconnectState, (unsigned long* pSetting), (pSetting))                                                  \
    X(SetAutoconnectState, (unsigned long setting), (setting))                                                     \
    X(SetDefaultProfile,                                                                                            \
      (unsigned long profileType, unsigned long* pPDPType, unsigned long* pIPAddress, unsigned long* pPrimaryDNS,  \
       unsigned long* pSecondaryDNS, unsigned long* pAuthentication, char const* pName, char const* pAPNName,      \
       char const* pDialNum, char const* pUsername, char const* pPassword),                                         \
      (profileType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication, pName, pAPNName, pDialNum,  \
       pUsername, pPassword))                                                                                       \
    X(GetByteTotals, (unsigned long* pTXTotalBytes, unsigned long* pRXTotalBytes), (pTXTotalBytes, pRXTotalBytes)) \
    X(SetSessionStateCallback, (ZtSessionStateCallback pCallback), (pCallback))                                    \
    X(SetSessionStateCallbackIpv6, (ZtSessionStateCallback pCallback), (pCallback))                                \
    X(InitSmsService, (void), ())                                                                                   \
    X(UninitSmsService, (void), ())                                                                                 \
    X(DeleteSMS, (unsigned long storageType, unsigned long MessageIndex, unsigned long MessageTag),                \
      (storageType, MessageIndex, MessageTag))                                                                      \
    X(GetSMSIndexList, (unsigned long storageType, unsigned long* pMessageListSize, unsigned long* pMessageList),  \
      (storageType, pMessageListSize, pMessageList))                                                                \
    X(GetSMS_Http,                                                                                                  \
      (unsigned long storageType, unsigned long messageIndex, unsigned long* status, unsigned long* one,           \
       sms_info* message),                                                                                          \
      (storageType, messageIndex, status, one, message))                                                            \
    X(ModifySMSStatus, (unsigned long storageType, unsigned long* pMessageIndex, unsigned long messageTag),        \
      (storageType, pMessageIndex, messageTag))                                                                     \
    X(SendSMS_Http,                                                                                                 \
      (void* unused, wchar_t const* text, wchar_t const** recipients, unsigned long recipientCount,                \
       unsigned long* messageReference),                                                                            \
      (unused, text, recipients, recipientCount, messageReference))                                                 \
    X(SetNewSMSCallback, (ZtNewSmsCallback pCallback), (pCallback))                                                \
    X(SetNewClass0SmsHttpCallback, (ZtClass0SmsCallback pCallback), (pCallback))                                   \
    X(GetSmsStorebility, (unsigned long storageType, ZtSmsStorage* storage), (storageType, storage))               \
    X(InitUssdService, (void), ())                                                                                  \
    X(UninitUssdService, (void), ())                                                                                \
    X(USSDSendResponse, (unsigned long dataLen, char const* pData, unsigned long operation, unsigned int unused),   \
      (dataLen, pData, operation, unused))                                                                          \
    X(USSDCancel, (void), ())                                                                                       \
    X(SetUSSDEventCallback, (ZtUssdEventCallback pCallback), (pCallback))

namespace DongleKit {

// One variant's implementations; a variant fills its table when the library
// loads, and an empty slot answers UNI_ERROR_NOT_SUPPORTED.
struct VariantTable
{
    ZtResult (*SdkAttach)(void) = nullptr;
    ZtResult (*GetSMSConfig)(ZtSmsSettings* settings) = nullptr;
    ZtResult (*SetSMSConfig)(ZtSmsSettings* settings) = nullptr;
#define ZT_VARIANT_SLOT(name, parameters, arguments) ZtResult(*name) parameters = nullptr;
    ZT_DISPATCHED_ENTRY_POINTS(ZT_VARIANT_SLOT)
#undef ZT_VARIANT_SLOT
};

// The XML variant (ZTS_) and the form variant (ZTJ_).
VariantTable& XmlVariant();
VariantTable& FormVariant();

// The variant that "SdkType" selects: 2 the form variant, anything else the XML variant.
constexpr long kFormVariantType = 2;

// Both variants set the log folder alike: 13 for a null path, else 0.
ZtResult SetLogPathOfEitherVariant(char const* path);

} // namespace DongleKit

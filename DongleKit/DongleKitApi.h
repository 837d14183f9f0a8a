/* The modem kit's interface: the ZT_ entry points of DongleKit and DongleScan,
 * their callbacks, result codes and the fixed-layout records that cross it.
 * Plain C so that the kit and the device bound to it share one definition. */
#ifndef DONGLEKIT_DONGLEKITAPI_H
#define DONGLEKIT_DONGLEKITAPI_H

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every entry point answers one of these (0 success). */
typedef unsigned long ZtResult;

enum ZtResultCode
{
    UNI_ERROR_SUCCESS = 0,
    UNI_ERROR_FALSE = 1,
    UNI_ERROR_SDK_ATTAACHED = 2,
    UNI_ERROR_NOT_ATTACHED = 3,
    UNI_ERROR_DEVICE_OPENED = 4,
    UNI_ERROR_DEVICE_NOT_EXIST = 5,
    UNI_ERROR_DEVICE_NOT_CLOSED = 6,
    UNI_ERROR_DEVICE_NOT_OPENED = 7,
    UNI_ERROR_DEVICE_NOT_ONLINE = 8,
    UNI_ERROR_SIM_NOT_READY = 9,
    UNI_ERROR_NO_SERVICE = 10,
    UNI_ERROR_DATA_DISCONNECTED = 11,
    UNI_ERROR_DATA_CONNECTED = 12,
    UNI_ERROR_INVALID_PARAMETER = 13,
    UNI_ERROR_WRITE_DATA_FAILED = 14,
    UNI_ERROR_PORT_NOT_OPEN = 15,
    UNI_ERROR_MODEM_NOT_READY = 16,
    UNI_ERROR_PTHREAD_OPERATION = 17,
    UNI_ERROR_STRING_SIZE_TOO_SMALL = 18,
    UNI_ERROR_BK_FAIL = 19,
    UNI_ERROR_BK_INVALID_ARG = 20,
    UNI_ERROR_BK_COMM_NOT_OPEN = 21,
    UNI_ERROR_BK_SEND_ERROR = 22,
    UNI_ERROR_BK_PARSE_FAIL = 23,
    UNI_ERROR_SETTING_CPIN_INCORRECT_PASS = 24,
    UNI_ERROR_SETTING_CPIN_PUKPASS_REQUIRED = 25,
    UNI_ERROR_SETTING_CPIN_SIM_FAILURE = 26,
    UNI_ERROR_SETTING_CPIN_SIM_BUSY = 27,
    UNI_ERROR_SETTING_CPIN_SIM_NOT_INSERTED = 28,
    UNI_ERROR_SETTING_UNKNOWN = 29,
    UNI_ERROR_NOT_SUPPORTED = 30,
    UNI_ERROR_INVALID_ERROR = 31,
    UNI_ERROR_COMM_FAILURE = 32,
    UNI_ERROR_NOT_INITIALIZED = 33,
    UNI_ERROR_MEMORY_FULL = 34,
    UNI_ERROR_NOT_STARTED = 35,
    UNI_ERROR_GPS_DISABLE = 600,
    UNI_ERROR_INITIALIZED = 601,
    UNI_ERROR_GPS_SESSION_BUSY = 602,
    UNI_ERROR_GPS_SESSION_IDLE = 603,
    UNI_ERROR_XTRA_NOT_INITIALIZED = 604,
    UNI_ERROR_XTRA_INITIALIZED = 605,
    UNI_ERROR_ONLY_EMERGENCT_CALL = 700,
    UNI_ERROR_INVALID_STATE = 701,
    UNI_ERROR_OTHER_TYPE_INITIALIZED = 800,
    UNI_ERROR_SMS_NOT_SUPPORTED = 801,
    UNI_ERROR_PB_NOT_SUPPORTED = 803,
    UNI_ERROR_CLIENT_NOT_READY = 804,
    UNI_ERROR_CLIENT_INIT_FAILED = 805,
    UNI_ERROR_SIM_UNKNOWN = 806,
    UNI_ERROR_SIM_NOT_INSERTED = 807,
    UNI_ERROR_SIM_PIN_REQUIRED = 808,
    UNI_ERROR_SIM_PUK_REQUIRED = 809,
    UNI_ERROR_SIM_FAILURE = 810,
    UNI_ERROR_SIM_BUSY = 811,
    UNI_ERROR_SIM_INVALID = 812,
    UNI_ERROR_SERVER_START_FAILED = 813,
    UNI_ERROR_OTHERCLIENT_ISUSING = 814,
    /* The message layers' codes, without a name of their own. */
    ZT_RESULT_REPLY_WITHOUT_SUCCESS = 1001,
    ZT_RESULT_NOT_POSTED = 9999
};

/* One network found by ZT_ScanNetwork. */
typedef struct ZtNetworkEntry
{
    unsigned int index;
    char numericCode[12];
    char shortName[20];
    char longName[68];
    unsigned int accessTechnology;
    unsigned int status;
} ZtNetworkEntry;

enum
{
    ZT_SMS_TEXT_CHARACTERS = 3400,
    ZT_SMS_NUMBER_CHARACTERS = 42
};

/* One short message. */
typedef struct sms_info
{
    unsigned long index;
    unsigned long reference;
    unsigned long status;
    wchar_t text[ZT_SMS_TEXT_CHARACTERS];
    wchar_t number[ZT_SMS_NUMBER_CHARACTERS];
    unsigned long receivedParts;
    unsigned long totalParts;
    unsigned char reserved1[16];
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    unsigned char reserved2[4];
    int timeZoneMinutes;
} sms_info;

typedef struct ZtSmsStorage
{
    char mem1[12];
    unsigned int used1;
    unsigned int total1;
    char mem2[12];
    unsigned int used2;
    unsigned int total2;
    char mem3[12];
    unsigned int used3;
    unsigned int total3;
} ZtSmsStorage;

typedef struct ZtSmsSettings
{
    char serviceCentre[20];
    unsigned int validityPeriod;
    unsigned int statusReport;
    unsigned int newMessageStore;
} ZtSmsSettings;

typedef struct ZtRegistrationRecord
{
    unsigned char zero[8];
    char locationAreaCode[36];
    char cellIdentity[36];
} ZtRegistrationRecord;

typedef struct ZtSignalDetail
{
    int rssi;
    unsigned char reserved[4];
    int rscp;
    int rsrq;
    int rsrp;
    int snr;
    int cellKind;
    char ecio[20];
} ZtSignalDetail;

/* Callbacks: a null pointer switches one off. */
typedef void (*ZtSessionStateCallback)(unsigned long state, unsigned long endReason);
typedef void (*ZtNewSmsCallback)(unsigned long storageType, unsigned long kind, unsigned long index);
typedef void (*ZtClass0SmsCallback)(sms_info* message);
typedef long (*ZtUssdEventCallback)(unsigned long enableResponse, unsigned long dataLen, char const* pData,
                                    unsigned long dcs);

/* Kit, log and device. */
ZtResult ZT_SdkAttach(void);
ZtResult ZT_SdkDetach(void);
ZtResult ZT_GetSDKVersion(unsigned char stringSize, char* buffer);
ZtResult ZT_SetLogPath(char const* path);
ZtResult ZT_OpenDevice(char const* pDevName);
ZtResult ZT_CloseDevice(void);
ZtResult ZT_StartDevice(void);
ZtResult ZT_GetCurrentDevice(unsigned char stringSize, char* buffer);
char const* ZT_GetErrorString(int code);

/* Device information. */
ZtResult ZT_GetManufacturer(unsigned char stringSize, char* buffer);
ZtResult ZT_GetProductType(unsigned char nSize, char* buffer);
ZtResult ZT_GetModelID(unsigned char stringSize, char* buffer);
ZtResult ZT_GetFirmwareRevision(unsigned char stringSize, char* buffer);
ZtResult ZT_GetIMSI(unsigned char stringSize, char* buffer);
ZtResult ZT_GetIMEI(unsigned char imeiSize, char* buffer);
ZtResult ZT_GetICCID(unsigned char stringSize, char* buffer);

/* Network. */
ZtResult ZT_InitNetWorkService(void);
ZtResult ZT_UninitNetWorkService(void);
ZtResult ZT_GetSignalStrength(signed char* signal, signed char* unused, unsigned long* radioInterface);
ZtResult ZT_GetServingNetwork(unsigned long* pRegistrationState, unsigned long* pCSDomain, unsigned long* pPSDomain,
                              unsigned long* pRAN, unsigned long* pRoaming, unsigned short* pMCC, unsigned short* pMNC,
                              unsigned char nameSize, char* pName, unsigned char RplmnSize, char* pRplmnName,
                              unsigned long* pRoamType);
ZtResult ZT_GetHomeNetwork(unsigned short* pMCC, unsigned short* pMNC, unsigned char nameSize, char* pName);
ZtResult ZT_GetNetworkSelectionMode(unsigned long* mode);
ZtResult ZT_GetNetworkPreference(unsigned long* pTechnologyPref);
ZtResult ZT_SetNetworkPreference(unsigned long preference);
ZtResult ZT_ScanNetwork(ZtNetworkEntry* entries, unsigned int* count);
ZtResult ZT_SetNetworkRegistrationMode(unsigned long mode, char const* pCode, unsigned long Status,
                                       unsigned long dwAcT);
ZtResult ZT_GetCregMode(ZtRegistrationRecord* record);
ZtResult ZT_GetZRSSIInfo(ZtSignalDetail* detail);

/* SIM card, PIN and network lock. */
ZtResult ZT_GetPINStatus(unsigned long id, unsigned long* pStatus, unsigned long* pVerifyRetriesLeft,
                         unsigned long* pUnblockRetriesLeft);
ZtResult ZT_VerifyPIN(unsigned long id, char const* pValue, unsigned long* pVerifyRetriesLeft,
                      unsigned long* pUnblockRetriesLeft);
ZtResult ZT_UnblockPIN(unsigned long id, char const* pPUKValue, char const* pNewValue,
                       unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft);
ZtResult ZT_ChangePIN(unsigned long id, char const* pOldValue, char const* pNewValue,
                      unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft);
ZtResult ZT_SetPINProtection(char const* sFac, unsigned long bEnable, char const* pValue, unsigned int unused1,
                             unsigned long unused2, unsigned long* pVerifyRetriesLeft,
                             unsigned long* pUnblockRetriesLeft);
ZtResult ZT_GetLockStatus(int* state, void* unused);
ZtResult ZT_SetLockCode(char const* strcode);
ZtResult ZT_GetLockLefttimes(int* tries);

/* Data session. */
ZtResult ZT_InitDataService(unsigned long connectType);
ZtResult ZT_UninitDataService(void);
ZtResult ZT_StartDataSession(unsigned long* pConnectType, unsigned long* pPrimaryDNS, unsigned long* pSecondaryDNS,
                             unsigned long* pPrimaryNBNS, unsigned long* pSecondaryNBNS, char const* pAPNName,
                             char const* pDialNum, unsigned long* pIPAddress, unsigned long* pAuthentication,
                             unsigned long* pPDPType, char const* pUsername, char const* pPassword,
                             unsigned long* pFailureReason);
ZtResult ZT_StopDataSession(void);
ZtResult ZT_GetIPAddress(unsigned char macSize, char* pMacAddress, unsigned int* pIPV4Address,
                         unsigned int* pSubNetMask, unsigned long* pDHCPStatus, unsigned int* pDHCPServer,
                         unsigned int* pGatewayAddress);
ZtResult ZT_GetAutoconnectState(unsigned long* pSetting);
ZtResult ZT_SetAutoconnectState(unsigned long setting);
ZtResult ZT_SetDefaultProfile(unsigned long profileType, unsigned long* pPDPType, unsigned long* pIPAddress,
                              unsigned long* pPrimaryDNS, unsigned long* pSecondaryDNS,
                              unsigned long* pAuthentication, char const* pName, char const* pAPNName,
                              char const* pDialNum, char const* pUsername, char const* pPassword);
ZtResult ZT_GetByteTotals(unsigned long* pTXTotalBytes, unsigned long* pRXTotalBytes);
ZtResult ZT_SetSessionStateCallback(ZtSessionStateCallback pCallback);
ZtResult ZT_SetSessionStateCallbackIpv6(ZtSessionStateCallback pCallback);

/* SMS. */
ZtResult ZT_InitSmsService(void);
ZtResult ZT_UninitSmsService(void);
ZtResult ZT_DeleteSMS(unsigned long storageType, unsigned long MessageIndex, unsigned long MessageTag);
ZtResult ZT_GetSMSIndexList(unsigned long storageType, unsigned long* pMessageListSize,
                            unsigned long* pMessageList);
ZtResult ZT_GetSMS_Http(unsigned long storageType, unsigned long messageIndex, unsigned long* status,
                        unsigned long* one, sms_info* message);
ZtResult ZT_ModifySMSStatus(unsigned long storageType, unsigned long* pMessageIndex, unsigned long messageTag);
ZtResult ZT_SendSMS_Http(void* unused, wchar_t const* text, wchar_t const** recipients,
                         unsigned long recipientCount, unsigned long* messageReference);
ZtResult ZT_SetNewSMSCallback(ZtNewSmsCallback pCallback);
ZtResult ZT_SetNewClass0SmsHttpCallback(ZtClass0SmsCallback pCallback);
ZtResult ZT_GetSmsStorebility(unsigned long storageType, ZtSmsStorage* storage);
ZtResult ZT_GetSMSConfig(ZtSmsSettings* settings);
ZtResult ZT_SetSMSConfig(ZtSmsSettings* settings);

/* USSD. */
ZtResult ZT_InitUssdService(void);
ZtResult ZT_UninitUssdService(void);
ZtResult ZT_USSDSendResponse(unsigned long dataLen, char const* pData, unsigned long operation,
                             unsigned int unused);
ZtResult ZT_USSDCancel(void);
ZtResult ZT_SetUSSDEventCallback(ZtUssdEventCallback pCallback);

/* Device manager (DongleScan; DongleKit carries its own copy). */
ZtResult ZT_InitDeviceManager(void);
ZtResult ZT_UninitDeviceManager(void);
ZtResult ZT_GetDeviceCount(unsigned long* pDeviceCount);
ZtResult ZT_GetDeviceName(unsigned long sDevIndex, char* pDevName, unsigned long NameSize);

#ifdef __cplusplus
}

static_assert(sizeof(unsigned long) == 8 && sizeof(wchar_t) == 4, "the kit's records assume a 64-bit Linux build");
static_assert(sizeof(ZtNetworkEntry) == 112 && offsetof(ZtNetworkEntry, numericCode) == 4 &&
                  offsetof(ZtNetworkEntry, shortName) == 16 && offsetof(ZtNetworkEntry, longName) == 36 &&
                  offsetof(ZtNetworkEntry, accessTechnology) == 104 && offsetof(ZtNetworkEntry, status) == 108,
              "network entry layout");
static_assert(sizeof(sms_info) == 13856 && offsetof(sms_info, reference) == 8 && offsetof(sms_info, status) == 16 &&
                  offsetof(sms_info, text) == 24 && offsetof(sms_info, number) == 13624 &&
                  offsetof(sms_info, receivedParts) == 13792 && offsetof(sms_info, totalParts) == 13800 &&
                  offsetof(sms_info, reserved1) == 13808 && offsetof(sms_info, year) == 13824 &&
                  offsetof(sms_info, second) == 13844 && offsetof(sms_info, reserved2) == 13848 &&
                  offsetof(sms_info, timeZoneMinutes) == 13852,
              "sms_info layout");
static_assert(sizeof(ZtSmsStorage) == 60 && offsetof(ZtSmsStorage, used1) == 12 && offsetof(ZtSmsStorage, mem2) == 20 &&
                  offsetof(ZtSmsStorage, mem3) == 40 && offsetof(ZtSmsStorage, total3) == 56,
              "SMS storage record layout");
static_assert(sizeof(ZtSmsSettings) == 32 && offsetof(ZtSmsSettings, validityPeriod) == 20 &&
                  offsetof(ZtSmsSettings, newMessageStore) == 28,
              "SMS settings record layout");
static_assert(sizeof(ZtRegistrationRecord) == 80 && offsetof(ZtRegistrationRecord, locationAreaCode) == 8 &&
                  offsetof(ZtRegistrationRecord, cellIdentity) == 44,
              "registration record layout");
static_assert(sizeof(ZtSignalDetail) == 48 && offsetof(ZtSignalDetail, rscp) == 8 &&
                  offsetof(ZtSignalDetail, cellKind) == 24 && offsetof(ZtSignalDetail, ecio) == 28,
              "signal-detail record layout");
#endif

#endif

#pragma once

#include "ModemLink/Network/Device.h"

#include <cstddef>
#include <cstdint>

// The WiMAX Common API as the vendor libraries export it (C functions), with
// the record layouts the devices read. Multi-byte numbers are in the machine's
// order; each record's leading size field is set by the caller.

namespace Zorv {
namespace Network {

enum WIMAX_API_RET : int
{
    WIMAX_API_RET_FIRST_COMMON_ERROR = 0,
    WIMAX_API_RET_SUCCESS = 1,
    WIMAX_API_RET_FAILED = 2,
    WIMAX_API_RET_BUFFER_SIZE_TOO_SMALL = 3,
    WIMAX_API_RET_PERMISSION_DENIED = 4,
    WIMAX_API_RET_INVALID_DEVICE = 5,
    WIMAX_API_RET_INVALID_PARAMETER = 6,
    WIMAX_API_RET_ALREADY_CONNECTED = 7,
    WIMAX_API_RET_LINK_NOT_CONNECTED = 8,
    WIMAX_API_RET_NETWORK_PROHIBITED = 9,
    WIMAX_API_RET_DEVICE_MISSING = 10,
    WIMAX_API_RET_INVALID_PROFILE = 11,
    WIMAX_API_RET_ROAMING_NOT_ALLOWED = 12,
    WIMAX_API_RET_CONNECTION_IN_PROGRESS = 13,
    WIMAX_API_RET_LAST_COMMON_ERROR = 14,
    WIMAX_API_RET_INTEL_NO_RF = 15
};

enum WIMAX_API_RF_STATE : int
{
    WIMAX_API_RF_ON = 0,
    WIMAX_API_RF_OFF = 1
};

enum WIMAX_API_NETWORK_CONNECTION_RESP : int
{
    WIMAX_API_CONNECTION_SUCCESS = 0,
    WIMAX_API_CONNECTION_FAILURE = 1
};

enum WIMAX_API_STATUS_REASON : int
{
    WIMAX_API_STATUS_REASON_Normal = 0,
    WIMAX_API_STATUS_REASON_Fail_to_connect_to_NW = 1,
    WIMAX_API_STATUS_REASON_Fail_to_connect_Ranging = 2,
    WIMAX_API_STATUS_REASON_Fail_to_connect_SBC = 3,
    WIMAX_API_STATUS_REASON_Fail_to_connect_EAP_AUTH_Device = 4,
    WIMAX_API_STATUS_REASON_Fail_to_connect_EAP_AUTH_user = 5,
    WIMAX_API_STATUS_REASON_Fail_to_connect_3_Way_Handshake = 6,
    WIMAX_API_STATUS_REASON_Fail_to_connect_REG = 7,
    WIMAX_API_STATUS_REASON_Fail_to_connect_datapath = 8
};

enum WIMAX_API_CONNECTION_PROGRESS_INFO : int
{
    WIMAX_API_DEVICE_CONNECTION_PROGRESS_Ranging = 0,
    WIMAX_API_DEVICE_CONNECTION_PROGRESS_SBC = 1,
    WIMAX_API_DEVICE_CONNECTION_PROGRESS_EAP_authentication_Device = 2,
    WIMAX_API_DEVICE_CONNECTION_PROGRESS_EAP_authentication_User = 3,
    WIMAX_API_DEVICE_CONNECTION_PROGRESS_3_way_handshake = 4,
    WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registration = 5,
    WIMAX_API_DEVICE_CONNECTION_PROGRESS_De_registration = 6,
    WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registered = 7
};

#pragma pack(push, 4)

// The API handle of every call: privilege 0 first, 1 on the retry.
struct WIMAX_API_DEVICE_ID
{
    uint32_t structureSize;
    int32_t privilege;
    uint8_t deviceIndex;
    uint8_t devicePresenceStatus;
    uint8_t reserved[26];
};

// One card of GetListDevice.
struct WIMAX_API_HW_DEVICE_ID
{
    uint32_t structureSize;
    uint32_t reserved1;
    uint8_t deviceIndex;
    uint8_t reserved2[3];
    char16_t deviceName[256];
    uint32_t deviceType;
};

struct WIMAX_API_LINK_STATUS_INFO
{
    uint32_t structureSize;
    uint32_t reserved;
    uint64_t centerFrequency;
    uint8_t rssi;
    uint8_t cinr;
    uint8_t txPower;
    uint8_t bsId[6];
};

struct WIMAX_API_CONNECTION_STATISTIC_INFO
{
    uint32_t structureSize;
    uint32_t reserved;
    uint64_t totalRxByte;
    uint64_t totalTxByte;
    uint64_t totalRxPackets;
    uint64_t totalTxPackets;
};

struct WIMAX_API_CONNECTED_NSP_INFO
{
    uint32_t structureSize;
    uint32_t reserved1;
    char16_t nspName[258];
    uint32_t nspId;
    uint8_t reserved2[12];
};

struct WIMAX_API_DEVICE_VERSION
{
    uint32_t structureSize;
    uint32_t reserved;
    char16_t name[256];
    char16_t version[256];
};

// One record of a network-search list; the next begins structureSize bytes further.
struct WIMAX_API_NSP_INFO
{
    uint64_t structureSize;
    char16_t nspName[130];
    uint32_t nspId;
    uint32_t networkType;
    uint8_t rssi;
    uint8_t cinr;
    uint8_t reserved[2];
};

#pragma pack(pop)

static_assert(sizeof(WIMAX_API_DEVICE_ID) == 36, "the API handle record");
static_assert(offsetof(WIMAX_API_DEVICE_ID, deviceIndex) == 8, "device index of the handle");
static_assert(sizeof(WIMAX_API_HW_DEVICE_ID) == 528, "one listed card");
static_assert(offsetof(WIMAX_API_HW_DEVICE_ID, deviceIndex) == 8, "device index of a listed card");
static_assert(sizeof(WIMAX_API_LINK_STATUS_INFO) == 28, "link status");
static_assert(offsetof(WIMAX_API_LINK_STATUS_INFO, centerFrequency) == 8, "centre frequency");
static_assert(offsetof(WIMAX_API_LINK_STATUS_INFO, rssi) == 16, "RSSI byte");
static_assert(offsetof(WIMAX_API_LINK_STATUS_INFO, bsId) == 19, "base-station id");
static_assert(sizeof(WIMAX_API_CONNECTION_STATISTIC_INFO) == 40, "statistics");
static_assert(offsetof(WIMAX_API_CONNECTION_STATISTIC_INFO, totalRxByte) == 8, "received total");
static_assert(sizeof(WIMAX_API_CONNECTED_NSP_INFO) == 540, "connected NSP");
static_assert(offsetof(WIMAX_API_CONNECTED_NSP_INFO, nspId) == 524, "NSP id of the connected NSP");
static_assert(offsetof(WIMAX_API_DEVICE_VERSION, version) == 520, "version text");
static_assert(offsetof(WIMAX_API_NSP_INFO, nspName) == 8, "NSP name of a search record");
static_assert(offsetof(WIMAX_API_NSP_INFO, nspId) == 268, "NSP id of a search record");
static_assert(offsetof(WIMAX_API_NSP_INFO, rssi) == 276, "RSSI byte of a search record");
static_assert(offsetof(WIMAX_API_NSP_INFO, cinr) == 277, "CINR byte of a search record");

// Callbacks come on the library's threads.
using WimaxDeviceInsertRemoveCallback = void (*)(WIMAX_API_DEVICE_ID*, int8_t cardPresence);
using WimaxConnectToNetworkCallback = void (*)(WIMAX_API_DEVICE_ID*, WIMAX_API_NETWORK_CONNECTION_RESP);
using WimaxDeviceStatusChangeCallback = void (*)(WIMAX_API_DEVICE_ID*, WIMAX_API_DEVICE_STATUS,
                                                 WIMAX_API_STATUS_REASON, WIMAX_API_CONNECTION_PROGRESS_INFO);
using WimaxControlPowerManagementCallback = void (*)(WIMAX_API_DEVICE_ID*, WIMAX_API_RF_STATE);
// listSize is the length of the list in bytes.
using WimaxNetworkSearchCallback = void (*)(WIMAX_API_DEVICE_ID*, WIMAX_API_NSP_INFO*, uint32_t listSize,
                                            uint32_t searchProgress);
using BeceemProprietaryCallback = void (*)(void* context, void const* message, uint32_t length);

// The 22 Common API entry points, in binding order.
struct WimaxCommonApi
{
    WIMAX_API_RET (*WiMaxAPIOpen)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*GetListDevice)(WIMAX_API_DEVICE_ID*, WIMAX_API_HW_DEVICE_ID*, uint32_t* count);
    WIMAX_API_RET (*WiMaxDeviceOpen)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*WiMaxDeviceClose)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*WiMaxAPIClose)(WIMAX_API_DEVICE_ID*);
    void* GetNetworkList;
    WIMAX_API_RET (*CmdConnectToNetwork)(WIMAX_API_DEVICE_ID*, char16_t const* nspName, uint32_t profileId,
                                         char16_t const* password);
    WIMAX_API_RET (*CmdDisconnectFromNetwork)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*GetDeviceStatus)(WIMAX_API_DEVICE_ID*, WIMAX_API_DEVICE_STATUS*,
                                     WIMAX_API_CONNECTION_PROGRESS_INFO*);
    void* GetDeviceInformation;
    WIMAX_API_RET (*CmdControlPowerManagement)(WIMAX_API_DEVICE_ID*, WIMAX_API_RF_STATE);
    WIMAX_API_RET (*GetLinkStatus)(WIMAX_API_DEVICE_ID*, WIMAX_API_LINK_STATUS_INFO*);
    WIMAX_API_RET (*GetStatistics)(WIMAX_API_DEVICE_ID*, WIMAX_API_CONNECTION_STATISTIC_INFO*);
    WIMAX_API_RET (*GetConnectedNSP)(WIMAX_API_DEVICE_ID*, WIMAX_API_CONNECTED_NSP_INFO*);
    WIMAX_API_RET (*SubscribeDeviceInsertRemove)(WIMAX_API_DEVICE_ID*, WimaxDeviceInsertRemoveCallback);
    WIMAX_API_RET (*UnsubscribeDeviceInsertRemove)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*SubscribeControlPowerManagement)(WIMAX_API_DEVICE_ID*, WimaxControlPowerManagementCallback);
    WIMAX_API_RET (*UnsubscribeControlPowerManagement)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*SubscribeConnectToNetwork)(WIMAX_API_DEVICE_ID*, WimaxConnectToNetworkCallback);
    WIMAX_API_RET (*UnsubscribeConnectToNetwork)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*SubscribeDeviceStatusChange)(WIMAX_API_DEVICE_ID*, WimaxDeviceStatusChangeCallback);
    WIMAX_API_RET (*UnsubscribeDeviceStatusChange)(WIMAX_API_DEVICE_ID*);
};

// The seven Beceem extensions, in binding order.
struct BeceemExtensionApi
{
    WIMAX_API_RET (*CmdNetworkSearch)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*GetConnectionTime)(WIMAX_API_DEVICE_ID*, double* seconds);
    WIMAX_API_RET (*SubscribeNetworkSearch)(WIMAX_API_DEVICE_ID*, WimaxNetworkSearchCallback);
    WIMAX_API_RET (*UnsubscribeNetworkSearch)(WIMAX_API_DEVICE_ID*);
    WIMAX_API_RET (*SetSearchThreshold)(int32_t rssiThreshold, int32_t cinrThreshold);
    WIMAX_API_RET (*RegisterBeceemProprietaryCallback)(BeceemProprietaryCallback, void* context);
    WIMAX_API_RET (*SendBeceemProprietaryMessage)(void const* message, uint32_t length);
};

} // namespace Network
} // namespace Zorv

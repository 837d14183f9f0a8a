#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the modem's XML client API replies hold, as the XML variant reads them.
// Texts are cut to the sizes of the modem's fields.
namespace DongleKit {
namespace ApiXml {

// Field sizes in bytes: a longer text is cut.
constexpr size_t kOperatorNameBytes = 50;
constexpr size_t kPlmnBytes = 10;
constexpr size_t kCellTextBytes = 30;
constexpr size_t kAddressTextBytes = 20;
constexpr size_t kSimTextBytes = 50;
constexpr size_t kSmsContentBytes = 800;
constexpr size_t kSmsPhoneBytes = 40;
constexpr size_t kSmsDateBytes = 30;
constexpr size_t kUssdMessageBytes = 511;
constexpr size_t kDeviceShortTextBytes = 16;
constexpr size_t kDeviceTextBytes = 32;
constexpr size_t kLanAddressBytes = 64;
// What a missing number or attribute reads as.
constexpr int kMissingNumber = -1;

enum NetworkType
{
    kNetworkG2 = 2,
    kNetworkOther = 3,
    kNetworkG4 = 4
};

enum NetworkState
{
    kStateForbidden = 1,
    kStateNotAllowed = 2,
    kStateOther = 3,
    kStateRegistering = 4,
    kStateRegistered = 5,
    kStateConnecting = 6,
    kStateConnected = 7,
    kStateDisconnecting = 8,
    kStateDisconnected = 9
};

enum Bearer
{
    kBearerGsm = 1,
    kBearerGprs = 2,
    kBearerEdge = 3,
    kBearerWcdma = 4,
    kBearerHsdpa = 5,
    kBearerHsupa = 6,
    kBearerHspa = 7,
    kBearerTdScdma = 8,
    kBearerHspaPlus = 9,
    kBearerEvdoRev0 = 10,
    kBearerEvdoRevA = 11,
    kBearerEvdoRevB = 12,
    kBearerOther = 13
};

enum OperationResult
{
    kResultNone = 1,
    kResultProcessing = 2,
    kResultSuccess = 3,
    kResultFail = 4
};

enum SimState
{
    kSimNone = 1,
    kSimPinRequired = 2,
    kSimPukRequired = 3,
    kSimAccessible = 4,
    kSimUnknown = 5
};

enum PinProtection
{
    kPinEnabled = 1,
    kPinDisabled = 2
};

struct NetworkEntry
{
    int id = kMissingNumber;
    std::string OperatorFullName;
    std::string OperatorShorName;
    std::string PLMN;
    int networkType = kNetworkOther;
    int state = kStateOther;
};

struct CurrentNetwork
{
    int id = kMissingNumber;
    std::string OperatorFullName;
    std::string OperatorShorName;
    std::string PLMN;
    int networkType = kNetworkOther;
    int bearer = kBearerWcdma;
    std::string LAC;
    std::string CellID;
    std::string RncID;
    int state = kStateOther;
    bool roaming = false;
    int SignalStrength = kMissingNumber;
    std::string WwanIPAddress;
    std::string WwanPrimaryDNS;
    std::string WwanSecondaryDNS;
};

struct SmsMessage
{
    int index = kMissingNumber;
    bool unread = false;
    std::string Content;
    std::string Phone;
    std::string Date;
    int Priority = kMissingNumber;
    int Ordinary = kMissingNumber;
};

struct Transfer
{
    int CurrentConnectTime = 0;
    int DataTransferBytesDownload = 0;
    int DataTransferBytesUpload = 0;
    int DataTransferRateDownloadBytesPerSecond = 0;
    int DataTransferRateUploadBytesPerSecond = 0;
    int TotalConnectTime = 0;
    int TotalLifeTime = 0;
};

// The connection results, in the order the news record holds them.
enum ConnectionResultField
{
    kDeviceUpdateResult,
    kConnectResult,
    kDisconnectResult,
    kSearchNetworkResult,
    kCurrNetworkUpdateResult,
    kConnectionResultCount
};

enum SimResultField
{
    kPINEnterResult,
    kPUKEnterResult,
    kPINUpdateResult,
    kPINStateUpdateResult,
    kSimResultCount
};

// The news record; a group missing from a reply leaves its fields as they were.
struct PollingInfo
{
    Transfer transfer;
    CurrentNetwork network;
    std::vector<SmsMessage> newMessages;
    int connectionResults[kConnectionResultCount] = {kResultNone, kResultNone, kResultNone, kResultNone, kResultNone};
    int simResults[kSimResultCount] = {kResultNone, kResultNone, kResultNone, kResultNone};
    std::string MSISDN;
};

struct SimInfo
{
    std::string Imsi;
    std::string Iccid;
    std::string MSISDN;
    std::string HomeOperatorID;
    int simState = kSimUnknown;
    int pinState = kPinDisabled;
    int PinRemainingTimes = kMissingNumber;
    int PukRemainingTimes = kMissingNumber;
    int UnlockNetworkRemainingTimes = kMissingNumber;
    int UnlockNetworkMaxTimes = kMissingNumber;
};

struct UssdResult
{
    std::string Message;
    int OperationType = kMissingNumber;
};

struct DeviceInfo
{
    bool roamingAutomatic = false;
    bool selectionAutomatic = false;
    bool radioEnabled = false;
    std::string ConnectionMode;
    std::string Language;
    std::string lanIpAddress;
    std::string lanDomainName;
    std::string SerialNumber;
    std::string SKU;
    std::string WebUIProductName;
    std::string Manufacturer;
    std::string Model;
    std::string Imei;
    std::string HwVersion;
    std::string FwVersion;
    std::string HttpApiVersion;
    std::string CurrentRadioAccessTechnology;
};

// Sent, never read: each text as the variant cut it.
struct Profile
{
    int id = 0;
    bool isCurrent = true;
    std::string Name;
    std::string APN;
    std::string Authentication;
    std::string UserName;
    std::string Password;
    std::string IPAddress;
    std::string PrimaryDNS;
    std::string SecondaryDNS;
    std::string PrimaryWINS;
    std::string SecondaryWINS;
    std::string IPVersion;
};

// The device settings an update may change; an empty text or a missing flag is left out.
struct DeviceUpdate
{
    std::string Language;
    std::string CurrentRadioAccessTechnology;
    std::string ConnectMode;
    int roamingAutomatic = -1;
    int selectionAutomatic = -1;
    int radioEnabled = -1;
};

} // namespace ApiXml
} // namespace DongleKit

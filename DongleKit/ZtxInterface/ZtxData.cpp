// The XML variant's USSD and data services: profile, session start and stop,
// the session state that network refreshes report and the transfer counters
// of the news.
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/Utf8Text.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

enum SessionState
{
    kSessionNone = 0,
    kSessionDisconnected = 1,
    kSessionConnected = 2,
    kSessionConnecting = 3,
    kSessionDisconnecting = 4
};
// Connect types and profile types the interface knows.
constexpr unsigned long kLastConnectType = 7;
constexpr unsigned long kLastProfileType = 4;
// The kit keeps profile texts to this many bytes, the modem's record to kDeviceProfileTextBytes.
constexpr size_t kProfileTextBytes = 127;
constexpr size_t kDeviceProfileTextBytes = 32;
char const* const kDefaultProfileName = "default";
char const* const kAuthentications[] = {"NONE", "PAP", "CHAP", "PAP AND CHAP"};
// The USSD callback's kinds (an answer, a failed request) and the coding of its UCS-2 hexadecimal text.
constexpr unsigned long kUssdAnswer = 1;
constexpr unsigned long kUssdFailed = 5;
constexpr unsigned long kUssdUcs2Coding = 72;

std::atomic<int> gWdsState{kSessionDisconnected};
std::atomic<int> oldWdsState{kSessionDisconnected};
std::atomic<unsigned long> gInitType{1};
std::atomic<bool> gbAutoConnect{false};
std::atomic<ZtSessionStateCallback> gfnSessionStateEvent{nullptr};
std::atomic<ZtSessionStateCallback> gfnSessionStateEventIpv6{nullptr};
std::atomic<ZtUssdEventCallback> g_pUSSDEvent{nullptr};

std::mutex countersLock;
unsigned long gTxBytes = 0;
unsigned long gRxBytes = 0;

struct ProfileCopy
{
    unsigned long profileType = 0;
    unsigned long pdpType = 0;
    unsigned long ipAddress = 0;
    unsigned long primaryDns = 0;
    unsigned long secondaryDns = 0;
    unsigned long authentication = 0;
    std::string name = kDefaultProfileName;
    std::string apn;
    std::string dialNumber;
    std::string userName;
    std::string password;
};
std::mutex profileLock;
ProfileCopy gProfile;

std::string DottedAddress(unsigned long value)
{
    auto const address = static_cast<uint32_t>(value);
    char text[INET_ADDRSTRLEN];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                  address & 0xFF);
    return text;
}

std::string Cut(char const* text, size_t bytes)
{
    return text ? std::string(text).substr(0, bytes) : std::string();
}

int SessionStateOf(int networkState)
{
    switch (networkState) {
    case ApiXml::kStateDisconnected:
        return kSessionDisconnected;
    case ApiXml::kStateConnected:
        return kSessionConnected;
    case ApiXml::kStateConnecting:
        return kSessionConnecting;
    case ApiXml::kStateDisconnecting:
        return kSessionDisconnecting;
    default:
        return kSessionNone;
    }
}

ZtResult CheckAttached(char const* function)
{
    return ZTS_IsSdkAttached() ? ZtResult{UNI_ERROR_SUCCESS} : Return(UNI_ERROR_NOT_ATTACHED, function);
}

ZtResult CheckData(char const* function)
{
    ZtResult const check = ZTS_CheckDataInit();
    return check == UNI_ERROR_SUCCESS ? check : Return(check, function);
}

ZtResult CheckSimReady(char const* function)
{
    if (!ZTS_IsDeviceOnline()) {
        return Return(UNI_ERROR_DEVICE_NOT_ONLINE, function);
    }
    return ZTS_IsPinReady() ? ZtResult{UNI_ERROR_SUCCESS} : Return(UNI_ERROR_SIM_NOT_READY, function);
}

// Clears a service flag once attached; 33 when it was clear.
ZtResult UninitService(unsigned char (*isInit)(), unsigned char (*setInit)(unsigned char), char const* function)
{
    Entry(function);
    if (ZtResult const check = CheckAttached(function)) {
        return check;
    }
    if (!isInit()) {
        return Return(UNI_ERROR_NOT_INITIALIZED, function);
    }
    setInit(0);
    return Return(UNI_ERROR_SUCCESS, function);
}

std::string Ucs2Hex(std::string const& utf8)
{
    std::string hex;
    wchar_t wide[ApiXml::kUssdMessageBytes + 1];
    Utf8Text::ToWide(utf8, wide, sizeof wide / sizeof wide[0]);
    for (wchar_t const* c = wide; *c; ++c) {
        char unit[5];
        // Beyond the basic plane UCS-2 has no unit: the replacement character stands in.
        unsigned const code = static_cast<unsigned>(*c);
        std::snprintf(unit, sizeof unit, "%04X", code > 0xFFFF ? 0xFFFDu : code);
        hex += unit;
    }
    return hex;
}

void ReportUssd(int result, ApiXml::UssdResult const& answer)
{
    ZtUssdEventCallback const callback = g_pUSSDEvent.load();
    if (!callback) {
        return;
    }
    if (result != UNI_ERROR_SUCCESS) {
        callback(kUssdFailed, 0, "", kUssdUcs2Coding);
        return;
    }
    std::string const hex = Ucs2Hex(answer.Message);
    callback(kUssdAnswer, hex.size(), hex.c_str(), kUssdUcs2Coding);
}

ZtResult WriteProfile(unsigned long profileType, unsigned long* pPDPType, unsigned long* pIPAddress,
                      unsigned long* pPrimaryDNS, unsigned long* pSecondaryDNS, unsigned long* pAuthentication,
                      char const* pName, char const* pAPNName, char const* pDialNum, char const* pUsername,
                      char const* pPassword)
{
    ProfileCopy copy;
    copy.profileType = profileType;
    copy.pdpType = pPDPType ? *pPDPType : 0;
    copy.ipAddress = pIPAddress ? *pIPAddress : 0;
    copy.primaryDns = pPrimaryDNS ? *pPrimaryDNS : 0;
    copy.secondaryDns = pSecondaryDNS ? *pSecondaryDNS : 0;
    copy.authentication = pAuthentication ? *pAuthentication : 0;
    if (pName) {
        copy.name = Cut(pName, kProfileTextBytes);
    }
    copy.apn = Cut(pAPNName, kProfileTextBytes);
    copy.dialNumber = Cut(pDialNum, kProfileTextBytes);
    copy.userName = Cut(pUsername, kProfileTextBytes);
    copy.password = Cut(pPassword, kProfileTextBytes);
    {
        std::lock_guard<std::mutex> guard(profileLock);
        gProfile = copy;
    }
    ApiXml::Profile profile;
    profile.Name = copy.name.substr(0, kDeviceProfileTextBytes);
    profile.APN = copy.apn.substr(0, kDeviceProfileTextBytes);
    profile.UserName = copy.userName.substr(0, kDeviceProfileTextBytes);
    profile.Password = copy.password.substr(0, kDeviceProfileTextBytes);
    profile.Authentication = kAuthentications[copy.authentication & 3];
    profile.IPAddress = DottedAddress(copy.ipAddress);
    profile.PrimaryDNS = DottedAddress(copy.primaryDns);
    profile.SecondaryDNS = DottedAddress(copy.secondaryDns);
    profile.IPVersion = "IPV4";
    return ApiXml::update_profile(profile) == UNI_ERROR_SUCCESS ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
}

std::string CurrentProfileName()
{
    std::lock_guard<std::mutex> guard(profileLock);
    return gProfile.name;
}

void ZTS_OnSessionStateChange()
{
    int const state = gWdsState;
    if (oldWdsState.exchange(state) == state) {
        return;
    }
    if (state == kSessionDisconnected) {
        ZTS_SetConnected(0);
    } else if (state == kSessionConnected) {
        ZTS_SetConnected(1);
    }
    if (ZtSessionStateCallback const callback = gfnSessionStateEvent.load()) {
        callback(static_cast<unsigned long>(state), 0);
    }
}

void WDS_ConnectionStateCallback(int state)
{
    if (state == kSessionNone) {
        return;
    }
    gWdsState = state;
    ZTS_OnSessionStateChange();
}

// A data-count report needs a callback and thresholds that the bound interface
// cannot set: there is never one to make.
void ZTS_OnDataCountChange() {}

} // namespace

namespace DongleKit {
namespace Ztx {

void _process_connect_state(int networkState)
{
    WDS_ConnectionStateCallback(SessionStateOf(networkState));
}

void WDS_TtransferCallback(ApiXml::Transfer const& transfer)
{
    std::lock_guard<std::mutex> guard(countersLock);
    if (gWdsState == kSessionConnected) {
        gTxBytes = static_cast<unsigned long>(static_cast<long>(transfer.DataTransferBytesUpload));
        gRxBytes = static_cast<unsigned long>(static_cast<long>(transfer.DataTransferBytesDownload));
        ZTS_OnDataCountChange();
    } else if (gWdsState == kSessionDisconnected) {
        gTxBytes = gRxBytes = 0;
    }
}

void ForgetDataForTests()
{
    gWdsState = kSessionDisconnected;
    oldWdsState = kSessionDisconnected;
    gInitType = 1;
    gbAutoConnect = false;
    gfnSessionStateEvent = nullptr;
    gfnSessionStateEventIpv6 = nullptr;
    g_pUSSDEvent = nullptr;
    {
        std::lock_guard<std::mutex> lock(countersLock);
        gTxBytes = gRxBytes = 0;
    }
    std::lock_guard<std::mutex> lock(profileLock);
    gProfile = ProfileCopy();
}

} // namespace Ztx
} // namespace DongleKit

extern "C" {

ZtResult ZTS_InitUssdService(void)
{
    Entry(__func__);
    if (ZtResult const check = CheckAttached(__func__)) {
        return check;
    }
    if (ZTS_IsUssdInit()) {
        return Return(UNI_ERROR_INITIALIZED, __func__);
    }
    ZTS_SetUssdInit(1);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_UninitUssdService(void)
{
    return UninitService(&ZTS_IsUssdInit, &ZTS_SetUssdInit, __func__);
}

ZtResult ZTS_USSDSendResponse(unsigned long dataLen, char const* pData, unsigned long, unsigned int)
{
    Entry(__func__);
    Number(__func__, "InParam", "dataLen", static_cast<long long>(dataLen));
    if (ZtResult const check = CheckSimReady(__func__)) {
        return check;
    }
    if (!pData) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    ApiXml::UssdResult answer;
    int const result = ApiXml::request_send_ussd_cmd(pData, answer);
    ReportUssd(result, answer);
    return Return(static_cast<ZtResult>(result), __func__);
}

ZtResult ZTS_USSDCancel(void)
{
    Entry(__func__);
    if (ZtResult const check = CheckAttached(__func__)) {
        return check;
    }
    if (ZtResult const check = CheckSimReady(__func__)) {
        return check;
    }
    return Return(ZTS_IsUssdInit() ? UNI_ERROR_FALSE : UNI_ERROR_NOT_INITIALIZED, __func__);
}

ZtResult ZTS_SetUSSDEventCallback(ZtUssdEventCallback pCallback)
{
    Entry(__func__);
    if (ZtResult const check = CheckAttached(__func__)) {
        return check;
    }
    g_pUSSDEvent = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_InitDataService(unsigned long connectType)
{
    Entry(__func__);
    Number(__func__, "InParam", "connectType", static_cast<long long>(connectType));
    if (ZtResult const check = CheckAttached(__func__)) {
        return check;
    }
    if (connectType == 0 || connectType > kLastConnectType) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    if (ZTS_IsDataInit()) {
        return Return(connectType == gInitType ? UNI_ERROR_INITIALIZED : UNI_ERROR_OTHER_TYPE_INITIALIZED, __func__);
    }
    {
        std::lock_guard<std::mutex> guard(profileLock);
        gProfile = ProfileCopy();
    }
    gInitType = connectType;
    ZTS_SetDataInit(1);
    ZTS_SetConnected(0);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_UninitDataService(void)
{
    return UninitService(&ZTS_IsDataInit, &ZTS_SetDataInit, __func__);
}

ZtResult ZTS_SetDefaultProfile(unsigned long profileType, unsigned long* pPDPType, unsigned long* pIPAddress,
                               unsigned long* pPrimaryDNS, unsigned long* pSecondaryDNS,
                               unsigned long* pAuthentication, char const* pName, char const* pAPNName,
                               char const* pDialNum, char const* pUsername, char const* pPassword)
{
    Entry(__func__);
    Number(__func__, "InParam", "profileType", static_cast<long long>(profileType));
    Text(__func__, "InParam", "pName", pName);
    Text(__func__, "InParam", "pAPNName", pAPNName);
    Text(__func__, "InParam", "pUsername", pUsername);
    Text(__func__, "InParam", "pPassword", pPassword);
    if (ZtResult const check = CheckData(__func__)) {
        return check;
    }
    if (profileType == 0 || profileType > kLastProfileType) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return Return(WriteProfile(profileType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication, pName,
                               pAPNName, pDialNum, pUsername, pPassword),
                  __func__);
}

ZtResult ZTS_StartDataSession(unsigned long* pConnectType, unsigned long* pPrimaryDNS, unsigned long* pSecondaryDNS,
                              unsigned long*, unsigned long*, char const* pAPNName, char const* pDialNum,
                              unsigned long* pIPAddress, unsigned long* pAuthentication, unsigned long* pPDPType,
                              char const* pUsername, char const* pPassword, unsigned long* pFailureReason)
{
    Entry(__func__);
    Text(__func__, "InParam", "pAPNName", pAPNName);
    Text(__func__, "InParam", "pUsername", pUsername);
    Text(__func__, "InParam", "pPassword", pPassword);
    if (ZtResult const check = CheckData(__func__)) {
        return check;
    }
    if (!pConnectType || !pFailureReason) {
        if (pFailureReason) {
            *pFailureReason = UNI_ERROR_INVALID_PARAMETER;
        }
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    // Connect types above the profile types leave the modem's profile as it is.
    if (*pConnectType != 0 && *pConnectType <= kLastProfileType) {
        WriteProfile(*pConnectType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication,
                     CurrentProfileName().c_str(), pAPNName, pDialNum, pUsername, pPassword);
    }
    ZtResult const result = ApiXml::dev_connect() == UNI_ERROR_SUCCESS ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
    *pFailureReason = result;
    return Return(result, __func__);
}

ZtResult ZTS_StopDataSession(void)
{
    Entry(__func__);
    if (ZtResult const check = CheckData(__func__)) {
        return check;
    }
    if (gWdsState != kSessionConnected && gWdsState != kSessionConnecting) {
        return Return(UNI_ERROR_DATA_DISCONNECTED, __func__);
    }
    return Return(ApiXml::dev_disconnect() == UNI_ERROR_SUCCESS ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE, __func__);
}

ZtResult ZTS_GetIPAddress(unsigned char macSize, char* pMacAddress, unsigned int* pIPV4Address,
                          unsigned int* pSubNetMask, unsigned long* pDHCPStatus, unsigned int* pDHCPServer,
                          unsigned int* pGatewayAddress)
{
    Entry(__func__);
    if (ZtResult const check = CheckData(__func__)) {
        return check;
    }
    if (gWdsState != kSessionConnected) {
        return Return(UNI_ERROR_DATA_DISCONNECTED, __func__);
    }
    if (pMacAddress) {
        std::memset(pMacAddress, 0, macSize);
    }
    for (unsigned int* zero : {pSubNetMask, pDHCPServer, pGatewayAddress}) {
        if (zero) {
            *zero = 0;
        }
    }
    if (pDHCPStatus) {
        *pDHCPStatus = 0;
    }
    if (pIPV4Address) {
        // The WWAN address the last refresh read, most significant byte first; 0.0.0.0 when it is none.
        in_addr address = {};
        *pIPV4Address = inet_pton(AF_INET, Ztx::LastNetwork().WwanIPAddress.c_str(), &address) == 1
                            ? ntohl(address.s_addr)
                            : 0;
        Text(__func__, "OutParam", "pIPV4Address", DottedAddress(*pIPV4Address).c_str());
    }
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_GetAutoconnectState(unsigned long* pSetting)
{
    Entry(__func__);
    if (ZtResult const check = CheckData(__func__)) {
        return check;
    }
    if (!pSetting) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    *pSetting = gbAutoConnect ? 1 : 0;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_SetAutoconnectState(unsigned long setting)
{
    Entry(__func__);
    Number(__func__, "InParam", "setting", static_cast<long long>(setting));
    if (ZtResult const check = CheckData(__func__)) {
        return check;
    }
    gbAutoConnect = setting != 0;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_GetByteTotals(unsigned long* pTXTotalBytes, unsigned long* pRXTotalBytes)
{
    Entry(__func__);
    if (ZtResult const check = CheckData(__func__)) {
        return check;
    }
    if (gWdsState != kSessionConnected) {
        return Return(UNI_ERROR_DATA_DISCONNECTED, __func__);
    }
    if (!pTXTotalBytes || !pRXTotalBytes) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    std::lock_guard<std::mutex> guard(countersLock);
    *pTXTotalBytes = gTxBytes;
    *pRXTotalBytes = gRxBytes;
    Number(__func__, "OutParam", "pTXTotalBytes", static_cast<long long>(gTxBytes));
    Number(__func__, "OutParam", "pRXTotalBytes", static_cast<long long>(gRxBytes));
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_SetSessionStateCallback(ZtSessionStateCallback pCallback)
{
    Entry(__func__);
    if (ZtResult const check = CheckAttached(__func__)) {
        return check;
    }
    gfnSessionStateEvent = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_SetSessionStateCallbackIpv6(ZtSessionStateCallback pCallback)
{
    Entry(__func__);
    if (ZtResult const check = CheckAttached(__func__)) {
        return check;
    }
    gfnSessionStateEventIpv6 = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}
}

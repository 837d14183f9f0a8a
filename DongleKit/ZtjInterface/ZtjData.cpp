// The form variant's data service: the session's start and stop, its state
// from the polls with the two session callbacks, addresses, transfer counters
// (the host's or the modem's) and the default profile.
#include "DongleKit/ConnectManager/Linux/DeviceDetection.h"
#include "DongleKit/ConnectManager/Linux/InterfaceStatistics.h"
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/HttpAdapter/api_json/FormMessages.h"
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtjInterface/RateRing.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

enum SessionState
{
    kUnknown = 0,
    kDisconnected = 1,
    kConnected = 2,
    kConnecting = 3,
    kDisconnecting = 4,
    kIpv6Connected = 5,
    kDualConnected = 6
};
// Connection types of InitDataService.
constexpr unsigned long kLastConnectType = 7;
// GetStatisticType: the host's interface counters or the modem's.
constexpr long kHostCounters = 0;
constexpr long kDeviceCounters = 1;
// Address texts as the session keeps them.
constexpr size_t kIpv4Characters = 16;
constexpr size_t kIpv6Characters = 64;
// The statistics thread: a step every 5 ticks of 200 ms.
constexpr std::chrono::milliseconds kStatisticsTick(200);
constexpr uint64_t kTicksPerStatisticsStep = 5;
// Profile texts: the dial number and the longer texts the modem's profile takes.
constexpr size_t kDialCharacters = 8;
constexpr size_t kProfileTextCharacters = 64;
constexpr size_t kKitProfileTextCharacters = 127;
constexpr int kPdpIpv4 = 0;
constexpr int kPdpPpp = 1;
constexpr int kPdpIpv6 = 2;
constexpr int kPdpDual = 3;

bool IsUp(int state)
{
    return state == kConnected || state == kIpv6Connected || state == kDualConnected;
}

struct Transfer
{
    uint64_t sentRate = 0;
    uint64_t receivedRate = 0;
    uint64_t sentTotal = 0;
    uint64_t receivedTotal = 0;
    uint64_t connectedTime = 0;
};

// The session, changed by the polling thread and the caller's thread.
std::mutex sessionLock;
int gWdsState = kDisconnected;
int oldWdsState = kDisconnected;
std::string g_Ztj_Ipv4Address;
std::string g_Ztj_Ipv6Address;
std::atomic<ZtSessionStateCallback> gfnSessionStateEvent{nullptr};
std::atomic<ZtSessionStateCallback> gfnSessionStateEventIpv6{nullptr};
std::atomic<unsigned long> gInitType{1};
std::atomic<long> GetStatisticType{kHostCounters};
// The caller's changes (start, stop, close), under sessionLock: counted as each begins and ends, and how many
// are under way. A poll asked before one ends, or answered before its command took effect, shows an older state.
uint64_t callerChanges = 0;
int callerChangesUnderway = 0;

// The transfer record and what the statistics steps keep between them.
std::mutex transferLock;
Transfer gTotalCount;
uint64_t lastReportedSent = 0;
uint64_t lastReportedReceived = 0;
Ztj::RateRing g_arrayRxTxRate;
uint64_t previousSent = 0;
uint64_t previousReceived = 0;
std::time_t g_tickConnected = 0;
KitThread g_Ztj_threadGetConnectStatistic;

// The kit's profile as the caller last set it.
struct KitProfile
{
    unsigned long profileType = 0;
    unsigned long pdpType = 0;
    unsigned long ipAddress = 0;
    unsigned long primaryDns = 0;
    unsigned long secondaryDns = 0;
    unsigned long authentication = 0;
    std::string name = "default";
    std::string apn;
    std::string dialNumber;
    std::string userName;
    std::string password;
};
std::mutex profileLock;
KitProfile gProfile;
ApiForm::Profile gDefaultApn;

int State()
{
    std::lock_guard<std::mutex> guard(sessionLock);
    return gWdsState;
}

void StatisticsStep()
{
    std::string name;
    uint64_t received = 0;
    uint64_t sent = 0;
    if (!getConnectInterfaceName(name) || getTransferDataInput(&received, &sent, name.c_str()) != 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(transferLock);
    g_arrayRxTxRate.Add(received > previousReceived ? received - previousReceived : 0,
                        sent > previousSent ? sent - previousSent : 0);
    gTotalCount.receivedRate = g_arrayRxTxRate.ReceivedRate();
    gTotalCount.sentRate = g_arrayRxTxRate.SentRate();
    gTotalCount.receivedTotal = received;
    gTotalCount.sentTotal = sent;
    previousReceived = received;
    previousSent = sent;
    gTotalCount.connectedTime = static_cast<uint64_t>(std::time(nullptr) - g_tickConnected) * 1000;
}

void ZTJ_GetConnectStatistic_Thread(KitThread& thread)
{
    for (uint64_t tick = 0; !thread.IsStopRequested(); ++tick) {
        if (tick % kTicksPerStatisticsStep == 0) {
            StatisticsStep();
        }
        thread.Sleep(kStatisticsTick);
    }
}

void StartStatistics()
{
    if (g_Ztj_threadGetConnectStatistic.IsRunning()) {
        return;
    }
    flushTransferDataToZero();
    {
        std::lock_guard<std::mutex> guard(transferLock);
        g_arrayRxTxRate.Clear();
        previousSent = 0;
        previousReceived = 0;
        g_tickConnected = std::time(nullptr);
    }
    StartCount();
    Ztj::PrepareThreadStart();
    g_Ztj_threadGetConnectStatistic.Start(&ZTJ_GetConnectStatistic_Thread);
}

void ReadDeviceCounters()
{
    ApiForm::TrafficInfo traffic;
    bool const read = ApiForm::ja_net_rr_get_connection_info(traffic);
    std::lock_guard<std::mutex> guard(transferLock);
    gTotalCount = Transfer{};
    if (read) {
        gTotalCount.sentTotal = traffic.realtime_tx_bytes;
        gTotalCount.receivedTotal = traffic.realtime_rx_bytes;
        gTotalCount.sentRate = traffic.realtime_tx_thrpt;
        gTotalCount.receivedRate = traffic.realtime_rx_thrpt;
        gTotalCount.connectedTime = traffic.realtime_time;
    }
}

struct Raise
{
    bool ipv4 = false;
    unsigned long ipv4State = 0;
    bool ipv6 = false;
    unsigned long ipv6State = 0;
};

// Which callbacks a change from one state to another raises, with what.
Raise CallbacksFor(int state, int previous)
{
    if (state == kConnected && previous != kDualConnected) {
        return {true, kConnected, false, 0};
    }
    if (state == kIpv6Connected && previous != kDualConnected) {
        return {false, 0, true, kConnected};
    }
    if (state == kConnected) {
        return {false, 0, true, kDisconnected};
    }
    if (state == kIpv6Connected) {
        return {true, kDisconnected, false, 0};
    }
    if (state == kDisconnected && previous == kConnected) {
        return {true, kDisconnected, false, 0};
    }
    if (state == kDisconnected && previous == kIpv6Connected) {
        return {false, 0, true, kDisconnected};
    }
    if (state == kDualConnected) {
        return {true, kConnected, true, kConnected};
    }
    return {true, static_cast<unsigned long>(state), true, static_cast<unsigned long>(state)};
}

void BeginCallerChange()
{
    std::lock_guard<std::mutex> guard(sessionLock);
    ++callerChanges;
    ++callerChangesUnderway;
}

void EndCallerChange()
{
    std::lock_guard<std::mutex> guard(sessionLock);
    ++callerChanges;
    --callerChangesUnderway;
}

// The change after every store of the session state; the callbacks run on the caller's thread.
// A poll's state (pollAskedAt set) is stored only if no caller's change came or stood between its asking and now.
void OnSessionStateChange(int state, std::optional<uint64_t> pollAskedAt = std::nullopt)
{
    constexpr char const* kName = "_ZTJ_OnSessionStateChange";
    ZtSessionStateCallback const ipv4 = gfnSessionStateEvent.load();
    ZtSessionStateCallback const ipv6 = gfnSessionStateEventIpv6.load();
    ZTLOG_PARA_CB(KitLog::kKitFamily, "gfnSessionStateEvent", reinterpret_cast<void const*>(ipv4));
    ZTLOG_PARA_CB(KitLog::kKitFamily, "gfnSessionStateEventIpv6", reinterpret_cast<void const*>(ipv6));
    int previous = 0;
    {
        std::lock_guard<std::mutex> guard(sessionLock);
        if (pollAskedAt && (*pollAskedAt != callerChanges || callerChangesUnderway != 0)) {
            return;
        }
        gWdsState = state;
        if (state == oldWdsState) {
            return;
        }
        previous = oldWdsState;
        oldWdsState = state;
    }
    if (state == kDisconnected) {
        {
            std::lock_guard<std::mutex> guard(sessionLock);
            g_Ztj_Ipv4Address.clear();
            g_Ztj_Ipv6Address.clear();
        }
        if (GetStatisticType == kHostCounters) {
            Ztj::StopStatistics();
        }
        {
            std::lock_guard<std::mutex> guard(transferLock);
            lastReportedSent = 0;
            lastReportedReceived = 0;
        }
        ZTS_SetConnected(0);
    } else if (IsUp(state)) {
        ApiForm::DeviceInfo device;
        if (ApiForm::ja_dev_rr_get_device_info(device)) {
            std::lock_guard<std::mutex> guard(sessionLock);
            g_Ztj_Ipv4Address = device.wan_ipaddr.substr(0, kIpv4Characters);
            if (state != kConnected) {
                g_Ztj_Ipv6Address = device.ipv6_wan_ipaddr.substr(0, kIpv6Characters);
            }
        }
        if (GetStatisticType == kHostCounters) {
            StartStatistics();
        } else if (GetStatisticType == kDeviceCounters) {
            ReadDeviceCounters();
        }
        ZTS_SetConnected(1);
    }
    Raise const raise = CallbacksFor(state, previous);
    if (raise.ipv4 && ipv4) {
        ipv4(raise.ipv4State, 0);
    }
    if (raise.ipv6 && ipv6) {
        ipv6(raise.ipv6State, 0);
    }
    Number(kName, "OutParam", "state", state);
    Number(kName, "OutParam", "endReason", 0);
}

std::string Cut(char const* text, size_t characters)
{
    return text ? std::string(text).substr(0, characters) : std::string();
}

std::string DottedAddress(unsigned long address)
{
    char text[16] = {};
    IPToChar(static_cast<uint32_t>(address), text);
    return text;
}

// Where one address family's values go in the modem's profile record.
struct FamilyFields
{
    std::string ApiForm::Profile::*preferDns;
    std::string ApiForm::Profile::*standbyDns;
    int ApiForm::Profile::*authMode;
    std::string ApiForm::Profile::*apn;
    std::string ApiForm::Profile::*userName;
    std::string ApiForm::Profile::*password;
};
FamilyFields const kIpv4Fields{&ApiForm::Profile::preferDns, &ApiForm::Profile::standbyDns,
                               &ApiForm::Profile::authMode,  &ApiForm::Profile::apn,
                               &ApiForm::Profile::userName,  &ApiForm::Profile::password};
FamilyFields const kIpv6Fields{&ApiForm::Profile::ipv6PreferDns, &ApiForm::Profile::ipv6StandbyDns,
                               &ApiForm::Profile::ipv6AuthMode,  &ApiForm::Profile::ipv6Apn,
                               &ApiForm::Profile::ipv6UserName,  &ApiForm::Profile::ipv6Password};

void TransferFamily(KitProfile const& kit, FamilyFields const& fields, ApiForm::Profile& apn)
{
    apn.*fields.preferDns = DottedAddress(kit.primaryDns);
    apn.*fields.standbyDns = DottedAddress(kit.secondaryDns);
    // An authentication outside the table leaves the record's.
    if (kit.authentication < ApiForm::ppp_auth_mode.size()) {
        apn.*fields.authMode = static_cast<int>(kit.authentication);
    }
    apn.*fields.apn = kit.apn.substr(0, kProfileTextCharacters);
    apn.*fields.userName = kit.userName.substr(0, kProfileTextCharacters);
    apn.*fields.password = kit.password.substr(0, kProfileTextCharacters);
}

// The kit profile into the modem's profile record, by PDP type; a PPP profile leaves the record.
void TransferProfile(KitProfile const& kit, ApiForm::Profile& apn)
{
    int const pdp = static_cast<int>(kit.pdpType);
    if (pdp == kPdpPpp || pdp > kPdpDual) {
        return;
    }
    apn.index = 0;
    apn.pdpType = pdp;
    apn.wanDial = kit.dialNumber.substr(0, kDialCharacters);
    apn.profileName = kit.name.substr(0, kProfileTextCharacters);
    if (pdp == kPdpIpv4 || pdp == kPdpDual) {
        TransferFamily(kit, kIpv4Fields, apn);
    }
    if (pdp == kPdpIpv6 || pdp == kPdpDual) {
        TransferFamily(kit, kIpv6Fields, apn);
    }
}

} // namespace

namespace DongleKit {
namespace Ztj {

uint64_t SessionChangeMark()
{
    std::lock_guard<std::mutex> guard(sessionLock);
    return callerChanges;
}

void OnPollSessionState(int state, uint64_t askedAt)
{
    if (state == kUnknown || !ZTS_IsDataInit()) {
        return;
    }
    Number("_ZTJ_WDS_CheckSessionState", "InParam", "state", state);
    OnSessionStateChange(state, askedAt);
}

void OnCloseDeviceSession()
{
    BeginCallerChange();
    OnSessionStateChange(kDisconnected);
    EndCallerChange();
    StopStatistics();
}

int ZTJ_WDS_GetSessionState(uint64_t& sentRate, uint64_t& receivedRate)
{
    int const state = State();
    std::lock_guard<std::mutex> guard(transferLock);
    sentRate = state == kDisconnected ? 0 : gTotalCount.sentRate;
    receivedRate = state == kDisconnected ? 0 : gTotalCount.receivedRate;
    return state;
}

void DataTransferStep()
{
    int const state = State();
    if (state == kDisconnected) {
        std::lock_guard<std::mutex> guard(transferLock);
        gTotalCount = Transfer{};
    } else if (IsUp(state) && GetStatisticType == kDeviceCounters) {
        ReadDeviceCounters();
    }
}

void StopStatistics()
{
    if (ZT_CancelThread(g_Ztj_threadGetConnectStatistic)) {
        StopCount();
    }
}

} // namespace Ztj
} // namespace DongleKit

extern "C" {

ZtResult ZTJ_InitDataService(unsigned long connectType)
{
    Entry(__func__);
    Number(__func__, "InParam", "connectType", static_cast<long long>(connectType));
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (connectType == 0 || connectType > kLastConnectType) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    if (ZTS_IsDataInit()) {
        return Return(connectType == gInitType ? UNI_ERROR_INITIALIZED : UNI_ERROR_OTHER_TYPE_INITIALIZED, __func__);
    }
    {
        std::lock_guard<std::mutex> guard(profileLock);
        gProfile = KitProfile{};
    }
    GetStatisticType = ZTCFG_ReadInt("FEATURE", "GetStatisticType", kHostCounters, ConfigFile::kFileName);
    gInitType = connectType;
    ZTS_SetDataInit(1);
    ZTS_SetConnected(0);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_UninitDataService(void)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (!ZTS_IsDataInit()) {
        return Return(UNI_ERROR_NOT_INITIALIZED, __func__);
    }
    if (GetStatisticType == kHostCounters) {
        Ztj::StopStatistics();
    }
    ZTS_SetDataInit(0);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_StartDataSession(unsigned long*, unsigned long*, unsigned long*, unsigned long*, unsigned long*,
                              char const*, char const*, unsigned long*, unsigned long*, unsigned long*, char const*,
                              char const*, unsigned long* pFailureReason)
{
    Entry(__func__);
    ZtResult const check = ZTS_CheckDataInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    BeginCallerChange();
    OnSessionStateChange(kConnecting);
    // A poll the modem answers before it takes the command still shows the session down.
    int const code = ApiForm::ja_net_rr_connect_network();
    EndCallerChange();
    if (pFailureReason) {
        *pFailureReason = static_cast<unsigned long>(code);
        Number(__func__, "OutParam", "pFailureReason", code);
    }
    return Return(code == 0 ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE, __func__);
}

ZtResult ZTJ_StopDataSession(void)
{
    Entry(__func__);
    ZtResult const check = ZTS_CheckDataInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    int const state = State();
    if (!IsUp(state) && state != kConnecting) {
        return Return(UNI_ERROR_DATA_DISCONNECTED, __func__);
    }
    BeginCallerChange();
    // The modem takes the same command while it still dials.
    bool const taken = ApiForm::ja_net_rr_disconnect_network(true) == 0;
    if (taken) {
        OnSessionStateChange(kDisconnecting);
    }
    EndCallerChange();
    if (!taken) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetIPAddress(unsigned char macSize, char* pMacAddress, unsigned int* pIPV4Address,
                          unsigned int* pSubNetMask, unsigned long* pDHCPStatus, unsigned int* pDHCPServer,
                          unsigned int* pGatewayAddress)
{
    Entry(__func__);
    ZtResult const check = ZTS_CheckDataInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!IsUp(State())) {
        return Return(UNI_ERROR_DATA_DISCONNECTED, __func__);
    }
    if (pMacAddress && macSize > 0) {
        pMacAddress[0] = '\0';
    }
    if (pIPV4Address) {
        std::string address;
        {
            std::lock_guard<std::mutex> guard(sessionLock);
            address = g_Ztj_Ipv4Address;
        }
        *pIPV4Address = 0;
        CharToIP(address.c_str(), reinterpret_cast<unsigned char*>(pIPV4Address));
    }
    for (unsigned int* empty : {pSubNetMask, pDHCPServer, pGatewayAddress}) {
        if (empty) {
            *empty = 0;
        }
    }
    if (pDHCPStatus) {
        *pDHCPStatus = 0;
    }
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetAutoconnectState(unsigned long* pSetting)
{
    Entry(__func__);
    ZtResult const check = ZTS_CheckDataInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!pSetting) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    int mode = 0;
    if (!ApiForm::ja_net_rr_get_autoconnect_state(mode)) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    *pSetting = static_cast<unsigned long>(mode);
    Number(__func__, "OutParam", "pSetting", mode);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SetAutoconnectState(unsigned long setting)
{
    Entry(__func__);
    Number(__func__, "InParam", "setting", static_cast<long long>(setting));
    ZtResult const check = ZTS_CheckDataInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    bool const accepted =
        ApiForm::ja_net_rr_set_autoconnect_state(static_cast<int>(std::min<unsigned long>(setting, 2))) == 0;
    return Return(accepted ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE, __func__);
}

ZtResult ZTJ_SetDefaultProfile(unsigned long profileType, unsigned long* pPDPType, unsigned long* pIPAddress,
                               unsigned long* pPrimaryDNS, unsigned long* pSecondaryDNS,
                               unsigned long* pAuthentication, char const* pName, char const* pAPNName,
                               char const* pDialNum, char const* pUsername, char const* pPassword)
{
    Entry(__func__);
    Number(__func__, "InParam", "profileType", static_cast<long long>(profileType));
    Text(__func__, "InParam", "pAPNName", pAPNName ? pAPNName : "NULL");
    Text(__func__, "InParam", "pDialNum", pDialNum ? pDialNum : "NULL");
    Text(__func__, "InParam", "pUsername", pUsername ? pUsername : "NULL");
    Text(__func__, "InParam", "pPassword", pPassword ? pPassword : "NULL");
    ZtResult const check = ZTS_CheckDataInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    ApiForm::Profile apn;
    {
        std::lock_guard<std::mutex> guard(profileLock);
        KitProfile kit;
        kit.profileType = profileType;
        for (auto [field, value] : {std::make_pair(&kit.pdpType, pPDPType), std::make_pair(&kit.ipAddress, pIPAddress),
                                    std::make_pair(&kit.primaryDns, pPrimaryDNS),
                                    std::make_pair(&kit.secondaryDns, pSecondaryDNS),
                                    std::make_pair(&kit.authentication, pAuthentication)}) {
            if (value) {
                *field = *value;
            }
        }
        for (auto [field, value] : {std::make_pair(&kit.name, pName), std::make_pair(&kit.apn, pAPNName),
                                    std::make_pair(&kit.dialNumber, pDialNum), std::make_pair(&kit.userName, pUsername),
                                    std::make_pair(&kit.password, pPassword)}) {
            if (value) {
                *field = Cut(value, kKitProfileTextCharacters);
            }
        }
        gProfile = kit;
        TransferProfile(gProfile, gDefaultApn);
        if (gDefaultApn.wanDial.empty()) {
            gDefaultApn.wanDial = "*99#";
        }
        if (gDefaultApn.profileName.empty()) {
            gDefaultApn.profileName = "default";
        }
        apn = gDefaultApn;
    }
    if (ApiForm::ja_net_rr_save_apn(apn) != 0 || ApiForm::ja_net_rr_set_default_profile(apn) != 0) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetByteTotals(unsigned long* pTXTotalBytes, unsigned long* pRXTotalBytes)
{
    Entry(__func__);
    ZtResult const check = ZTS_CheckDataInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!IsUp(State())) {
        return Return(UNI_ERROR_DATA_DISCONNECTED, __func__);
    }
    if (!pTXTotalBytes || !pRXTotalBytes) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    {
        std::lock_guard<std::mutex> guard(transferLock);
        lastReportedSent = std::max(lastReportedSent, gTotalCount.sentTotal);
        lastReportedReceived = std::max(lastReportedReceived, gTotalCount.receivedTotal);
        *pTXTotalBytes = lastReportedSent;
        *pRXTotalBytes = lastReportedReceived;
    }
    Number(__func__, "OutParam", "pTXTotalBytes", static_cast<long long>(*pTXTotalBytes));
    Number(__func__, "OutParam", "pRXTotalBytes", static_cast<long long>(*pRXTotalBytes));
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SetSessionStateCallback(ZtSessionStateCallback pCallback)
{
    Entry(__func__);
    ZTLOG_PARA_CB(KitLog::kKitFamily, "pCallback", reinterpret_cast<void const*>(pCallback));
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    gfnSessionStateEvent = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SetSessionStateCallbackIpv6(ZtSessionStateCallback pCallback)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    gfnSessionStateEventIpv6 = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}
}

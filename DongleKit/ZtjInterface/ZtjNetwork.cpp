// The form variant's network service: the cache each poll fills, the entry
// points that read it, and scan and manual registration, whose outcome the
// network-operation thread reads once a second.
#include "DongleKit/HttpAdapter/api_json/FormMessages.h"
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtsPublic/CheckedCall.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "DongleKit/ZtsPublic/NetworkEntries.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

// Text sizes of the cache, the terminating byte included.
constexpr size_t kBearerBytes = 40;
constexpr size_t kOperatorBytes = 100;
constexpr size_t kOperatorPrefixCharacters = 6;
constexpr size_t kHomeNetworkBytes = 50;
constexpr size_t kCellTextCharacters = 35;
constexpr size_t kEcioCharacters = 19;
// Radio interface codes of the kit.
constexpr unsigned long kNoService = 0;
constexpr unsigned long kLimitedService = 1;
// Roaming: 0 roaming, 1 home, 2 unknown.
constexpr unsigned long kRoamingUnknown = 2;
// Signal-detail kinds: GSM family, WCDMA family, LTE, none.
enum SignalKind
{
    kSignalGsm = 0,
    kSignalWcdma = 1,
    kSignalLte = 2,
    kSignalNone = 3
};
// Serving registration state: searching while a scan runs.
constexpr unsigned long kNotRegistered = 0;
constexpr unsigned long kRegistered = 1;
constexpr unsigned long kSearching = 2;
constexpr unsigned long kRadioAccessNetwork = 2;
// A manual registration gives up after this many one-second checks without a result.
constexpr unsigned kRegisterChecks = 64;
// No caller waits longer for a scan or a registration: the system's network-selection limit.
constexpr std::chrono::seconds kNetworkOperationLimit(180);
constexpr std::chrono::seconds kNetworkOperationPeriod(1);
// What the network-operation thread has found out.
enum RegisterOutcome
{
    kRegisterNone = 0,
    kRegisterSuccess = 1,
    kRegisterFailure = 2
};
constexpr unsigned long kManualRegistration = 1;

struct NetworkCache
{
    long csq = 0;
    unsigned long roaming = kRoamingUnknown;
    unsigned long radioInterface = kNoService;
    unsigned long csDomain = 0;
    unsigned long psDomain = 0;
    std::string bearer;
    std::string operatorName;
    std::string operatorPrefix;
    unsigned long rmcc = 0;
    unsigned long rmnc = 0;
    ZtRegistrationRecord creg{};
    ZtSignalDetail zrssi{};
    unsigned long hmcc = 0;
    unsigned long hmnc = 0;
    std::string hplmn;
};

std::mutex cacheLock;
NetworkCache g_Ztj_Network;

// The scan and registration hand-over between the caller and the network-operation thread.
std::mutex operationLock;
std::condition_variable operationEnded;
bool g_Ztj_IsSearching = false;
bool g_Ztj_IsSearchOK = false;
bool g_Ztj_IsRegisting = false;
// Until the command is posted the modem still shows the last registration's result.
bool g_Ztj_IsRegisterPosted = false;
unsigned registerOperateTime = 0;
int registNetworkResult = kRegisterNone;
KitThread g_Ztj_threadNetState;

void EmptySignalDetail(ZtSignalDetail& detail)
{
    detail = ZtSignalDetail{};
    detail.cellKind = kSignalNone;
}

bool Contains(std::string const& text, char const* part)
{
    return text.find(part) != std::string::npos;
}

template <typename Value>
Value FirstHit(std::string const& text, std::initializer_list<std::pair<char const*, Value>> table, Value fallback)
{
    for (auto const& [part, value] : table) {
        if (Contains(text, part)) {
            return value;
        }
    }
    return fallback;
}

unsigned long ParseDecimal(std::string const& text)
{
    return std::strtoul(text.c_str(), nullptr, 10);
}

void CopyOut(std::string const& text, unsigned char size, char* buffer)
{
    std::memcpy(buffer, text.c_str(), std::min<size_t>(text.size() + 1, size));
}

// Ends a waiting scan or registration with what the flags now say.
void ReleaseWaiter()
{
    operationEnded.notify_all();
}

void CheckNetworkOperation()
{
    std::unique_lock<std::mutex> guard(operationLock);
    if (g_Ztj_IsSearching) {
        guard.unlock();
        int status = -1;
        bool const read = ApiForm::ja_net_rr_get_scan_network_status(status);
        guard.lock();
        if (read && status == 1 && g_Ztj_IsSearching) {
            g_Ztj_IsSearching = false;
            g_Ztj_IsSearchOK = true;
            ReleaseWaiter();
        }
        return;
    }
    if (!g_Ztj_IsRegisting || !g_Ztj_IsRegisterPosted) {
        return;
    }
    ++registerOperateTime;
    guard.unlock();
    int result = kRegisterNone;
    bool const read = ApiForm::ja_net_rr_set_network_result(result);
    guard.lock();
    int outcome = read ? result : kRegisterNone;
    if (outcome == kRegisterNone && registerOperateTime > kRegisterChecks) {
        outcome = kRegisterFailure;
        ZTLOG_OUTPUTINFO(("no registration result after " + std::to_string(registerOperateTime) + " checks").c_str());
    }
    if (outcome != kRegisterNone && g_Ztj_IsRegisting) {
        registNetworkResult = outcome;
        g_Ztj_IsRegisting = false;
        registerOperateTime = 0;
        ReleaseWaiter();
    }
}

void ZTJ_NetOperateState_Thread(KitThread& thread)
{
    while (!thread.IsStopRequested() && ZTS_IsNetworkInit()) {
        CheckNetworkOperation();
        thread.Sleep(kNetworkOperationPeriod);
    }
}

// Waits until the flag clears (the operation ended or the service stopped) or the limit passes.
void WaitWhile(bool const& running)
{
    std::unique_lock<std::mutex> guard(operationLock);
    KitClock::WaitFor(operationEnded, guard, kNetworkOperationLimit, [&] { return !running; });
}

void ClearOperations()
{
    std::lock_guard<std::mutex> guard(operationLock);
    g_Ztj_IsSearching = false;
    g_Ztj_IsSearchOK = false;
    g_Ztj_IsRegisting = false;
    registerOperateTime = 0;
    ReleaseWaiter();
}

bool IsPreference(unsigned long preference)
{
    return preference < ApiForm::network_mode.size() && *ApiForm::network_mode[preference] != '\0';
}

ZtResult SetPreference(unsigned long preference)
{
    constexpr char const* kName = "_ZTJ_SetPrefMode";
    Entry(kName);
    Number(kName, "InParam", "preference", static_cast<long long>(preference));
    bool const accepted = ApiForm::ja_net_rr_set_network_mode(static_cast<int>(preference)) == 0;
    return Return(accepted ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE, kName);
}

} // namespace

namespace DongleKit {
namespace Ztj {

unsigned long RadioInterfaceOf(std::string const& text)
{
    unsigned long const code = FirstHit<unsigned long>(text,
                                                       {{"UNKNOWN", kNoService},
                                                        {"NO SERVICE", kNoService},
                                                        {"NO_SERVICE", kNoService},
                                                        {"LIMITED SERVICE", kLimitedService},
                                                        {"LIMITED_SERVICE", kLimitedService},
                                                        {"GSM", 5},
                                                        {"LTE", 21},
                                                        {"2G", 20},
                                                        {"3G", 19},
                                                        {"4G", 18},
                                                        {"GPRS", 12},
                                                        {"EDGE", 6},
                                                        {"UMTS", 7},
                                                        {"HSPA+", 18},
                                                        {"HSPA", 17},
                                                        {"WCDMA", 19},
                                                        {"G", 12},
                                                        {"E", 6},
                                                        {"H", 17}},
                                                       kNoService);
    return code;
}

int SignalKindOf(std::string const& text)
{
    return FirstHit<int>(text,
                         {{"GSM", kSignalGsm},
                          {"GPRS", kSignalGsm},
                          {"EDGE", kSignalGsm},
                          {"HSDPA", kSignalWcdma},
                          {"HSUPA", kSignalWcdma},
                          {"UMTS", kSignalWcdma},
                          {"HSPA", kSignalWcdma},
                          {"DC-SPA+", kSignalWcdma},
                          {"LTE", kSignalLte}},
                         kSignalNone);
}

void ZTJ_Network_Reset()
{
    std::lock_guard<std::mutex> guard(cacheLock);
    g_Ztj_Network = NetworkCache{};
    EmptySignalDetail(g_Ztj_Network.zrssi);
}

void OnPollNetwork(ApiForm::PollingInfo const& poll)
{
    std::lock_guard<std::mutex> guard(cacheLock);
    NetworkCache& cache = g_Ztj_Network;
    cache.csq = poll.wan_csq;
    cache.roaming = poll.simcard_roam == 0 ? 1 : 0;
    cache.radioInterface = RadioInterfaceOf(poll.network_type);
    std::memset(cache.creg.cellIdentity, 0, sizeof cache.creg.cellIdentity);
    std::memset(cache.creg.locationAreaCode, 0, sizeof cache.creg.locationAreaCode);
    CopyText(poll.cell_id, kCellTextCharacters, cache.creg.cellIdentity);
    CopyText(poll.lac_code, kCellTextCharacters, cache.creg.locationAreaCode);
    if (poll.domain_stat == 0) {
        cache.csDomain = 0;
        cache.psDomain = 0;
        ZTS_SetNetServiceReady(0);
    } else {
        cache.csDomain = (poll.domain_stat & 1) ? 1 : 2;
        cache.psDomain = (poll.domain_stat & 2) ? 1 : 2;
        ZTS_SetNetServiceReady(1);
    }
    cache.operatorName = poll.network_provider.substr(0, kOperatorBytes - 1);
    cache.operatorPrefix = poll.network_provider.substr(0, kOperatorPrefixCharacters);
    cache.bearer = poll.network_type.substr(0, kBearerBytes - 1);
    cache.rmcc = ParseDecimal(poll.rmcc);
    cache.rmnc = ParseDecimal(poll.rmnc);
    ZtSignalDetail& detail = cache.zrssi;
    detail.cellKind = SignalKindOf(poll.network_type);
    switch (detail.cellKind) {
    case kSignalGsm:
        detail.rssi = static_cast<int>(poll.rssi);
        break;
    case kSignalWcdma:
        detail.rssi = static_cast<int>(poll.rssi);
        detail.rscp = static_cast<int>(poll.rscp);
        std::memset(detail.ecio, 0, sizeof detail.ecio);
        CopyText(poll.ecio, kEcioCharacters, detail.ecio);
        break;
    case kSignalLte:
        detail.rssi = static_cast<int>(poll.lte_rssi);
        detail.rsrq = static_cast<int>(poll.lte_rsrq);
        detail.rsrp = static_cast<int>(poll.lte_rsrp);
        detail.snr = static_cast<int>(poll.lte_snr);
        break;
    default:
        EmptySignalDetail(detail);
        break;
    }
}

void StopNetworkOperations()
{
    ClearOperations();
    ZT_CancelThread(g_Ztj_threadNetState);
}

} // namespace Ztj
} // namespace DongleKit

extern "C" {

ZtResult ZTJ_InitNetWorkService(void)
{
    return NetworkEntries::StartService(__func__, [] {
        // The provider's display list and name: nothing comes back.
        for (int file = 0; file < 2; ++file) {
            SimEntries::SimFileResponse response;
            ZTJ_GetSPNInfo(&response);
        }
        ZTS_SetNetworkInit(1);
        ClearOperations();
        Ztj::PrepareThreadStart();
        g_Ztj_threadNetState.Start(&ZTJ_NetOperateState_Thread);
        std::lock_guard<std::mutex> guard(cacheLock);
        EmptySignalDetail(g_Ztj_Network.zrssi);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTJ_UninitNetWorkService(void)
{
    return NetworkEntries::StopService(__func__, [] {
        ZTS_SetNetworkInit(0);
        Ztj::StopNetworkOperations();
    });
}

ZtResult ZTJ_GetSignalStrength(signed char* signal, signed char* unused, unsigned long* radioInterface)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), signal && unused && radioInterface, [&] {
        constexpr char const* kInner = "_ZTJ_GetSignalStrength";
        Entry(kInner);
        {
            std::lock_guard<std::mutex> guard(cacheLock);
            *signal = static_cast<signed char>(g_Ztj_Network.csq & 0xFF);
            *unused = 0;
            *radioInterface = g_Ztj_Network.radioInterface;
        }
        Number(kInner, "OutParam", "pSignal", *signal);
        Number(kInner, "OutParam", "pRadioInterface", static_cast<long long>(*radioInterface));
        return Return(UNI_ERROR_SUCCESS, kInner);
    });
}

ZtResult ZTJ_GetServingNetwork(unsigned long* pRegistrationState, unsigned long* pCSDomain, unsigned long* pPSDomain,
                               unsigned long* pRAN, unsigned long* pRoaming, unsigned short* pMCC,
                               unsigned short* pMNC, unsigned char nameSize, char* pName, unsigned char RplmnSize,
                               char* pRplmnName, unsigned long* pRoamType)
{
    Entry(__func__);
    bool const given = pRegistrationState && pCSDomain && pPSDomain && pRAN && pRoaming && pMCC && pMNC && pName &&
                       pRplmnName && pRoamType;
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), given, [&, function = __func__] {
        bool searching = false;
        {
            std::lock_guard<std::mutex> guard(operationLock);
            searching = g_Ztj_IsSearching;
        }
        {
            std::lock_guard<std::mutex> guard(cacheLock);
            NetworkCache const& cache = g_Ztj_Network;
            bool const noService = cache.radioInterface == kNoService || cache.radioInterface == kLimitedService;
            *pRegistrationState = searching ? kSearching : noService ? kNotRegistered : kRegistered;
            *pCSDomain = cache.csDomain;
            *pPSDomain = cache.psDomain;
            if (SDKCFG_DeviceTypeIsIcera()) {
                *pCSDomain = *pPSDomain = *pRegistrationState == kRegistered ? 1 : 0;
            }
            *pRAN = kRadioAccessNetwork;
            *pRoamType = 0;
            *pRoaming = cache.roaming;
            *pMCC = static_cast<unsigned short>(cache.rmcc);
            *pMNC = static_cast<unsigned short>(cache.rmnc);
            CopyOut(cache.bearer, nameSize, pName);
            CopyOut(cache.operatorName, RplmnSize, pRplmnName);
        }
        Number(function, "OutParam", "pRegistrationState", static_cast<long long>(*pRegistrationState));
        Number(function, "OutParam", "pCSDomain", static_cast<long long>(*pCSDomain));
        Number(function, "OutParam", "pPSDomain", static_cast<long long>(*pPSDomain));
        Number(function, "OutParam", "pRAN", static_cast<long long>(*pRAN));
        Number(function, "OutParam", "pRoaming", static_cast<long long>(*pRoaming));
        Number(function, "OutParam", "pMCC", *pMCC);
        Number(function, "OutParam", "pMNC", *pMNC);
        Number(function, "OutParam", "pRoamType", static_cast<long long>(*pRoamType));
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTJ_GetHomeNetwork(unsigned short* pMCC, unsigned short* pMNC, unsigned char nameSize, char* pName)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), pMCC && pMNC && pName, [&, function = __func__] {
        bool known = false;
        {
            std::lock_guard<std::mutex> guard(cacheLock);
            known = g_Ztj_Network.hmcc != 0 || g_Ztj_Network.hmnc != 0 || !g_Ztj_Network.hplmn.empty();
        }
        if (!known) {
            ApiForm::SimInfo sim;
            if (!ApiForm::ja_dev_rr_get_sim_info(sim)) {
                return UNI_ERROR_SUCCESS;
            }
            std::lock_guard<std::mutex> guard(cacheLock);
            g_Ztj_Network.hmcc = ParseDecimal(sim.hmcc);
            g_Ztj_Network.hmnc = ParseDecimal(sim.hmnc);
            g_Ztj_Network.hplmn =
                sim.hplmn.substr(0, std::min(sim.hplmn.find_first_of(" \t\r\n"), kHomeNetworkBytes - 1));
        }
        {
            std::lock_guard<std::mutex> guard(cacheLock);
            *pMCC = static_cast<unsigned short>(g_Ztj_Network.hmcc);
            *pMNC = static_cast<unsigned short>(g_Ztj_Network.hmnc);
            CopyOut(g_Ztj_Network.hplmn, nameSize, pName);
        }
        Number(function, "OutParam", "pMCC", *pMCC);
        Number(function, "OutParam", "pMNC", *pMNC);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTJ_GetNetworkSelectionMode(unsigned long* mode)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), mode != nullptr, [&, function = __func__] {
        long read = 0;
        bool const answered = ApiForm::ja_net_rr_get_network_selection_mode(read);
        *mode = static_cast<unsigned long>(read);
        Number(function, "OutParam", "pMode", read);
        return answered ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
    });
}

ZtResult ZTJ_GetNetworkPreference(unsigned long* pTechnologyPref)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), pTechnologyPref != nullptr, [&] {
        constexpr char const* kInner = "_ZTJ_GetPrefMode";
        Entry(kInner);
        int mode = 0;
        if (!ApiForm::ja_net_rr_get_network_mode(mode)) {
            return Return(UNI_ERROR_FALSE, kInner);
        }
        *pTechnologyPref = static_cast<unsigned long>(mode);
        Number(kInner, "OutParam", "pTechnologyPref", mode);
        return Return(UNI_ERROR_SUCCESS, kInner);
    });
}

ZtResult ZTJ_SetNetworkPreference(unsigned long preference)
{
    Entry(__func__);
    Number(__func__, "InParam", "preference", static_cast<long long>(preference));
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), IsPreference(preference),
                       [&] { return SetPreference(preference); });
}

ZtResult ZTJ_ScanNetwork(ZtNetworkEntry* entries, unsigned int* count)
{
    Entry(__func__);
    return CheckedCall(__func__, NetworkEntries::CheckScan(), entries && count, [&, function = __func__] {
        {
            std::lock_guard<std::mutex> guard(operationLock);
            if (g_Ztj_IsSearching || g_Ztj_IsRegisting) {
                return UNI_ERROR_FALSE;
            }
            g_Ztj_IsSearching = true;
            g_Ztj_IsSearchOK = false;
        }
        unsigned int written = 0;
        if (ApiForm::ja_net_rr_scan_network() == 0) {
            WaitWhile(g_Ztj_IsSearching);
            bool finished = false;
            {
                std::lock_guard<std::mutex> guard(operationLock);
                finished = g_Ztj_IsSearchOK;
                g_Ztj_IsSearching = false;
                g_Ztj_IsSearchOK = false;
            }
            if (!finished) {
                // The service stopped, or the modem never finished within the limit.
                *count = 0;
                return UNI_ERROR_FALSE;
            }
            std::vector<ApiForm::NetworkEntry> networks;
            ApiForm::ja_net_rr_scan_network_result(networks);
            for (ApiForm::NetworkEntry const& network : networks) {
                if (written >= *count) {
                    break;
                }
                ZtNetworkEntry& entry = entries[written++];
                std::memset(entry.numericCode, 0, sizeof entry.numericCode);
                std::memset(entry.shortName, 0, sizeof entry.shortName);
                CopyText(network.code, sizeof entry.numericCode - 1, entry.numericCode);
                CopyText(network.name, sizeof entry.shortName - 1, entry.shortName);
                entry.index = 0;
                entry.accessTechnology = static_cast<unsigned int>(network.accessTechnology);
                entry.status = static_cast<unsigned int>(network.state);
            }
            ApiForm::network_info_list_free(networks);
        } else {
            std::lock_guard<std::mutex> guard(operationLock);
            g_Ztj_IsSearching = false;
        }
        *count = std::min(*count, written);
        Number(function, "OutParam", "pCount", *count);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTJ_SetNetworkRegistrationMode(unsigned long mode, char const* pCode, unsigned long Status,
                                        unsigned long dwAcT)
{
    auto const manual = [&]() -> ZtResult {
        if (mode != kManualRegistration) {
            return UNI_ERROR_FALSE;
        }
        if (!pCode) {
            return UNI_ERROR_INVALID_PARAMETER;
        }
        {
            std::lock_guard<std::mutex> guard(operationLock);
            if (g_Ztj_IsSearching || g_Ztj_IsRegisting) {
                return UNI_ERROR_FALSE;
            }
            g_Ztj_IsRegisting = true;
            g_Ztj_IsRegisterPosted = false;
            registerOperateTime = 0;
            registNetworkResult = kRegisterNone;
        }
        // The device's answer does not count: the outcome is read from its result.
        ApiForm::ja_net_rr_set_network(pCode, static_cast<long>(dwAcT));
        {
            std::lock_guard<std::mutex> guard(operationLock);
            g_Ztj_IsRegisterPosted = true;
        }
        WaitWhile(g_Ztj_IsRegisting);
        std::lock_guard<std::mutex> guard(operationLock);
        g_Ztj_IsRegisting = false;
        return registNetworkResult == kRegisterSuccess ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
    };
    return NetworkEntries::SetRegistrationMode(__func__, mode, pCode, Status, dwAcT, [] { return SetPreference(0); },
                                               manual);
}

ZtResult ZTJ_GetCregMode(ZtRegistrationRecord* record)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), record != nullptr, [&] {
        std::lock_guard<std::mutex> guard(cacheLock);
        *record = g_Ztj_Network.creg;
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTJ_GetZRSSIInfo(ZtSignalDetail* detail)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), detail != nullptr, [&] {
        std::lock_guard<std::mutex> guard(cacheLock);
        *detail = g_Ztj_Network.zrssi;
        return UNI_ERROR_SUCCESS;
    });
}
}

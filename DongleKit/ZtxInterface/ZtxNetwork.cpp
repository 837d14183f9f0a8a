// The XML variant's network service: the cache the refresh thread renews,
// network preference, scan and registration.
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtsPublic/CheckedCall.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "DongleKit/ZtsPublic/NetworkEntries.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

// The refresh thread ticks this often and refreshes every kRefreshTicks ticks (2 s).
constexpr std::chrono::milliseconds kRefreshTick(100);
constexpr uint64_t kRefreshTicks = 20;
// The MCC is the PLMN's first three digits.
constexpr size_t kMccDigits = 3;
// The cached texts keep at most these many bytes.
constexpr size_t kOperatorNameBytes = 99;
constexpr size_t kPlmnBytes = 6;
constexpr size_t kCregTextBytes = 35;
// The registration state while a scan runs.
constexpr unsigned long kRegistrationSearching = 2;
// The radio access network the variant reports (the modem's own numbering).
constexpr unsigned long kReportedRan = 2;

enum RadioInterface
{
    kRadioNone = 0,
    kRadioLimited = 1,
    kRadioEvdoRevA = 3,
    kRadioEvdoRev0 = 4,
    kRadioGsm = 5,
    kRadioEdge = 6,
    kRadioWcdma = 7,
    kRadioUnknown = 8
};

enum Roaming
{
    kRoamingYes = 0,
    kRoamingNo = 1,
    kRoamingUnknown = 2
};

// Access technology and status of a scan entry.
constexpr unsigned int kAccessGsm = 0;
constexpr unsigned int kAccessUtran = 2;
enum ScanStatus
{
    kScanUnknown = 0,
    kScanAvailable = 1,
    kScanCurrent = 2,
    kScanForbidden = 3
};

struct Preference
{
    unsigned long value;
    char const* text;
};
Preference const kPreferences[] = {
    {1, "GprsPreferred"}, {2, "G3Preferred"}, {3, "GprsOnly"}, {4, "G3Only"}};
char const* const kDefaultPreference = "G3Preferred";

struct NetworkCache
{
    int CsqInfo = 0;
    unsigned long RadioInterface = kRadioNone;
    std::string Bearer;
    unsigned long Roaming = kRoamingUnknown;
    unsigned long CSDomain = 0;
    unsigned long PSDomain = 0;
    std::string OperatorName;
    std::string PLMN;
    ZtRegistrationRecord CregInfo = {};
    ApiXml::CurrentNetwork network;
};

std::mutex cacheLock;
NetworkCache cache;
std::atomic<bool> g_IsSearching{false};
std::atomic<uint64_t> times{0};
KitThread g_threadNetWorkInfo;

struct BearerRow
{
    int bearer;
    char const* text;
    unsigned long radioInterface;
};
BearerRow const kBearerRows[] = {
    {ApiXml::kBearerEvdoRevA, "EVDO Rev.A", kRadioEvdoRevA}, {ApiXml::kBearerEvdoRev0, "EVDO Rev.0", kRadioEvdoRev0},
    {ApiXml::kBearerGsm, "GSM", kRadioGsm},                 {ApiXml::kBearerGprs, "GPRS", kRadioGsm},
    {ApiXml::kBearerEdge, "EDGE", kRadioEdge},              {ApiXml::kBearerWcdma, "WCDMA", kRadioWcdma},
    {ApiXml::kBearerHsdpa, "HSDPA", kRadioWcdma},           {ApiXml::kBearerHsupa, "HSUPA", kRadioWcdma},
    {ApiXml::kBearerHspa, "HSPA", kRadioWcdma},             {ApiXml::kBearerHspaPlus, "HSPA+", kRadioWcdma},
    {ApiXml::kBearerOther, "Limited Service", kRadioLimited}};

void ChooseRadio(ApiXml::CurrentNetwork const& network, NetworkCache& target)
{
    if (network.state == ApiXml::kStateForbidden || network.state == ApiXml::kStateNotAllowed ||
        network.state == ApiXml::kStateRegistering) {
        target.Bearer = "Limited Service";
        target.RadioInterface = kRadioLimited;
        return;
    }
    for (BearerRow const& row : kBearerRows) {
        if (row.bearer == network.bearer) {
            target.Bearer = row.text;
            target.RadioInterface = row.radioInterface;
            return;
        }
    }
    target.Bearer = "UNKNOW";
    target.RadioInterface = kRadioUnknown;
}

// Renews the cache from the current network; a failed request changes nothing.
void GetNetworkInfo()
{
    ApiXml::CurrentNetwork network;
    if (ApiXml::rr_network_request_current(network) != UNI_ERROR_SUCCESS) {
        return;
    }
    bool served = false;
    {
        std::lock_guard<std::mutex> guard(cacheLock);
        cache.CsqInfo = network.SignalStrength;
        cache.Roaming = network.roaming ? kRoamingYes : kRoamingNo;
        ChooseRadio(network, cache);
        cache.CregInfo = ZtRegistrationRecord();
        CopyText(network.LAC, kCregTextBytes, cache.CregInfo.locationAreaCode);
        CopyText(network.CellID, kCregTextBytes, cache.CregInfo.cellIdentity);
        cache.OperatorName = network.OperatorShorName.substr(0, kOperatorNameBytes);
        cache.PLMN = network.PLMN.substr(0, kPlmnBytes);
        served = cache.RadioInterface != kRadioNone && cache.RadioInterface != kRadioLimited &&
                 cache.RadioInterface != kRadioUnknown;
        cache.CSDomain = cache.PSDomain = served ? 1 : 0;
        cache.network = network;
    }
    Ztx::_process_connect_state(network.state);
    ZTS_SetNetServiceReady(served);
}

// A friendly-network list and display rule would come from the SIM's provider
// files; the XML API reads none, and nothing reads what they would give.
void GetSpnInfo()
{
    for (SimEntries::SimFileRequest const& request : {SimEntries::kSpnDisplayList, SimEntries::kSpnName}) {
        SimEntries::SimFileResponse response;
        ZTS_GetSPNInfo(&response, request);
    }
}

void RefreshNetworkInfo(KitThread& thread)
{
    do {
        if (times.load() % kRefreshTicks == 0 && !g_IsSearching.load()) {
            GetNetworkInfo();
        }
        ++times;
    } while (thread.Sleep(kRefreshTick));
}

NetworkCache Snapshot()
{
    std::lock_guard<std::mutex> guard(cacheLock);
    return cache;
}

// MCC and MNC from the PLMN's digits; an empty PLMN writes neither.
void SplitPlmn(std::string const& plmn, unsigned short* pMCC, unsigned short* pMNC)
{
    if (plmn.empty()) {
        return;
    }
    *pMCC = static_cast<unsigned short>(std::strtoul(plmn.substr(0, kMccDigits).c_str(), nullptr, 10));
    *pMNC = static_cast<unsigned short>(
        plmn.size() > kMccDigits ? std::strtoul(plmn.substr(kMccDigits).c_str(), nullptr, 10) : 0);
}

char const* PreferenceText(unsigned long value)
{
    for (Preference const& preference : kPreferences) {
        if (preference.value == value) {
            return preference.text;
        }
    }
    return kDefaultPreference;
}

unsigned int AccessOf(ApiXml::NetworkEntry const& entry)
{
    return entry.networkType == ApiXml::kNetworkG2 ? kAccessGsm : kAccessUtran;
}

unsigned int StatusOf(ApiXml::NetworkEntry const& entry)
{
    switch (entry.state) {
    case ApiXml::kStateForbidden:
        return kScanForbidden;
    case ApiXml::kStateOther:
        return kScanAvailable;
    case ApiXml::kStateRegistered:
        return kScanCurrent;
    default:
        return kScanUnknown;
    }
}

ZtResult WritePreference(unsigned long value)
{
    ApiXml::DeviceUpdate update;
    update.CurrentRadioAccessTechnology = PreferenceText(value);
    return ApiXml::set_dev_properties(update) == UNI_ERROR_SUCCESS ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
}

// Selects the listed network of this code and access technology and waits for the outcome.
ZtResult RegisterManually(char const* pCode, unsigned long dwAcT)
{
    std::vector<ApiXml::NetworkEntry> networks;
    if (!pCode || ApiXml::rr_network_list_all_available(networks) != UNI_ERROR_SUCCESS) {
        return UNI_ERROR_FALSE;
    }
    auto const match = std::find_if(networks.begin(), networks.end(), [&](ApiXml::NetworkEntry const& entry) {
        return entry.PLMN == pCode && AccessOf(entry) == dwAcT;
    });
    if (match == networks.end() || ApiXml::rr_network_set_operator(match->id) != UNI_ERROR_SUCCESS) {
        return UNI_ERROR_FALSE;
    }
    bool const selected = Ztx::WaitForResult(Ztx::AcceptedAt(), Ztx::ResultField::Connection,
                                             ApiXml::kCurrNetworkUpdateResult);
    return selected ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
}

// Search, wait for its end, list; false when the search or the listing failed.
bool Scan(std::vector<ApiXml::NetworkEntry>& networks)
{
    if (ApiXml::rr_network_search_available() != UNI_ERROR_SUCCESS) {
        return false;
    }
    // A reported failure may be followed by a success: only the end of the wait stops it.
    Ztx::WaitForResult(Ztx::AcceptedAt(), Ztx::ResultField::Connection, ApiXml::kSearchNetworkResult, false);
    return ApiXml::rr_network_list_all_available(networks) == UNI_ERROR_SUCCESS;
}

struct SearchingFlag
{
    SearchingFlag() { g_IsSearching = true; }
    ~SearchingFlag() { g_IsSearching = false; }
};

} // namespace

namespace DongleKit {
namespace Ztx {

void StopNetworkRefresh()
{
    ZT_CancelThread(g_threadNetWorkInfo);
}

ApiXml::CurrentNetwork LastNetwork()
{
    std::lock_guard<std::mutex> guard(cacheLock);
    return cache.network;
}

void ForgetNetworkForTests()
{
    std::lock_guard<std::mutex> lock(cacheLock);
    cache = NetworkCache();
    g_IsSearching = false;
}

} // namespace Ztx
} // namespace DongleKit

extern "C" {

ZtResult ZTS_InitNetWorkService(void)
{
    return NetworkEntries::StartService(__func__, [] {
        GetNetworkInfo();
        GetSpnInfo();
        Ztx::PrepareThreadStart();
        if (!g_threadNetWorkInfo.Start(&RefreshNetworkInfo)) {
            return UNI_ERROR_FALSE;
        }
        ZTLOG_Interface(KitLog::kKitFamily, KitLog::kThreadInformation, "NetWorkInfo::NetWorkInfo_CreateThread");
        ZTS_SetNetworkInit(1);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTS_UninitNetWorkService(void)
{
    return NetworkEntries::StopService(__func__, [] {
        ZT_CancelThread(g_threadNetWorkInfo);
        ZTS_SetNetworkInit(0);
    });
}

ZtResult ZTS_GetSignalStrength(signed char* signal, signed char* unused, unsigned long* radioInterface)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), signal && unused && radioInterface, [&, function = __func__] {
        NetworkCache const now = Snapshot();
        *signal = static_cast<signed char>(now.CsqInfo & 0xFF);
        *unused = 0;
        *radioInterface = now.RadioInterface;
        Number(function, "OutParam", "signal", *signal);
        Number(function, "OutParam", "radioInterface", static_cast<long long>(*radioInterface));
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTS_GetServingNetwork(unsigned long* pRegistrationState, unsigned long* pCSDomain, unsigned long* pPSDomain,
                               unsigned long* pRAN, unsigned long* pRoaming, unsigned short* pMCC,
                               unsigned short* pMNC, unsigned char nameSize, char* pName, unsigned char RplmnSize,
                               char* pRplmnName, unsigned long* pRoamType)
{
    Entry(__func__);
    bool const given = pRegistrationState && pCSDomain && pPSDomain && pRAN && pRoaming && pMCC && pMNC && pName;
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), given, [&, function = __func__] {
        NetworkCache const now = Snapshot();
        unsigned long registration = 1;
        if (g_IsSearching.load()) {
            registration = kRegistrationSearching;
        } else if (now.RadioInterface == kRadioNone || now.RadioInterface == kRadioLimited) {
            registration = 0;
        } else if (now.RadioInterface == kRadioUnknown) {
            registration = 4;
        }
        *pRegistrationState = registration;
        if (SDKCFG_DeviceTypeIsIcera()) {
            *pCSDomain = *pPSDomain = registration == 1 ? 1 : 0;
        } else {
            *pCSDomain = now.CSDomain;
            *pPSDomain = now.PSDomain;
        }
        if (pRoamType) {
            *pRoamType = 0;
        }
        *pRoaming = now.Roaming;
        *pRAN = kReportedRan;
        CopyText(now.Bearer, nameSize, pName);
        if (pRplmnName) {
            CopyText(now.OperatorName, RplmnSize, pRplmnName);
        }
        SplitPlmn(now.PLMN, pMCC, pMNC);
        Number(function, "OutParam", "pRegistrationState", static_cast<long long>(registration));
        Number(function, "OutParam", "pRoaming", static_cast<long long>(now.Roaming));
        Text(function, "OutParam", "pName", now.Bearer.c_str());
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTS_GetHomeNetwork(unsigned short* pMCC, unsigned short* pMNC, unsigned char nameSize, char* pName)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), pMCC && pMNC && pName, [&, function = __func__] {
        NetworkCache const now = Snapshot();
        CopyText(now.OperatorName, nameSize, pName);
        SplitPlmn(now.PLMN, pMCC, pMNC);
        Text(function, "OutParam", "pName", now.OperatorName.c_str());
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTS_GetNetworkSelectionMode(unsigned long*)
{
    Entry(__func__);
    return Return(UNI_ERROR_NOT_SUPPORTED, __func__);
}

ZtResult ZTS_GetNetworkPreference(unsigned long* pTechnologyPref)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), pTechnologyPref != nullptr, [&, function = __func__] {
        ApiXml::DeviceInfo device;
        if (ApiXml::get_dev_info(device) != UNI_ERROR_SUCCESS) {
            return UNI_ERROR_FALSE;
        }
        *pTechnologyPref = 0;
        for (Preference const& preference : kPreferences) {
            if (device.CurrentRadioAccessTechnology == preference.text) {
                *pTechnologyPref = preference.value;
            }
        }
        Number(function, "OutParam", "pTechnologyPref", static_cast<long long>(*pTechnologyPref));
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTS_SetNetworkPreference(unsigned long preference)
{
    Entry(__func__);
    Number(__func__, "InParam", "preference", static_cast<long long>(preference));
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), true, [&] { return WritePreference(preference); });
}

ZtResult ZTS_ScanNetwork(ZtNetworkEntry* entries, unsigned int* count)
{
    Entry(__func__);
    return CheckedCall(__func__, NetworkEntries::CheckScan(), entries && count, [&, function = __func__] {
        std::vector<ApiXml::NetworkEntry> networks;
        bool scanned = false;
        {
            SearchingFlag searching;
            scanned = Scan(networks);
        }
        unsigned int const room = *count;
        *count = 0;
        if (!scanned) {
            return UNI_ERROR_FALSE;
        }
        for (ApiXml::NetworkEntry const& network : networks) {
            if (*count == room) {
                break;
            }
            ZtNetworkEntry& entry = entries[(*count)++];
            entry = ZtNetworkEntry();
            entry.index = static_cast<unsigned int>(network.id);
            CopyText(network.PLMN, sizeof entry.numericCode - 1, entry.numericCode);
            CopyText(network.OperatorShorName, sizeof entry.shortName - 1, entry.shortName);
            CopyText(network.OperatorFullName, sizeof entry.longName - 1, entry.longName);
            entry.accessTechnology = AccessOf(network);
            entry.status = StatusOf(network);
        }
        Number(function, "OutParam", "count", *count);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTS_SetNetworkRegistrationMode(unsigned long mode, char const* pCode, unsigned long Status,
                                        unsigned long dwAcT)
{
    return NetworkEntries::SetRegistrationMode(
        __func__, mode, pCode, Status, dwAcT, [] { return WritePreference(0); },
        [&] { return RegisterManually(pCode, dwAcT); });
}

ZtResult ZTS_GetCregMode(ZtRegistrationRecord* record)
{
    Entry(__func__);
    return CheckedCall(__func__, ZTS_CheckNetworkInit(), record != nullptr, [&] {
        *record = Snapshot().CregInfo;
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTS_GetZRSSIInfo(ZtSignalDetail*)
{
    Entry(__func__);
    return Return(ZTS_CheckNetworkInit(), __func__);
}
}

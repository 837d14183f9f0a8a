// The form variant's identity strings, power, SIM, PIN and network lock: each
// entry point asks the modem when it is called.
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtsPublic/SimRules.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

// The modem main states of the form API.
enum MainState
{
    kMainReady = 1,
    kMainWaitPin = 2,
    kMainWaitPuk = 3,
    kMainWaitNck = 4,
    kMainNoSim = 5,
    kMainUnrecognised = 6
};

std::mutex deviceInfoLock;
ApiForm::DeviceInfo gDev_info_ja;
std::atomic<unsigned long> g_Ztj_PowerMode{1};

unsigned long SimStatusOf(int mainState, long pinStatus)
{
    if (mainState == kMainWaitPuk) {
        return kSimStatusPukRequired;
    }
    if (mainState == kMainWaitPin) {
        return kSimStatusPinRequired;
    }
    if (mainState == kMainNoSim) {
        return kSimStatusNoSim;
    }
    if (pinStatus == 0) {
        return kSimStatusReady;
    }
    if (mainState == kMainReady) {
        return kSimStatusReadyProtected;
    }
    return mainState == kMainUnrecognised ? kSimStatusBusy : kSimStatusUnknown;
}

void CopyOut(std::string const& text, unsigned char size, char* buffer)
{
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), size));
}

ZtResult CopyDeviceText(std::string ApiForm::DeviceInfo::*field, char const* sizeName, unsigned char size,
                        char* buffer, char const* function)
{
    Entry(function);
    Number(function, "InParam", sizeName, size);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, function);
    }
    if (!buffer) {
        return Return(UNI_ERROR_INVALID_PARAMETER, function);
    }
    ApiForm::DeviceInfo device;
    if (!ApiForm::GetDeviceInfo(device)) {
        return Return(UNI_ERROR_FALSE, function);
    }
    {
        std::lock_guard<std::mutex> guard(deviceInfoLock);
        gDev_info_ja = device;
    }
    CopyOut(device.*field, size, buffer);
    return Return(UNI_ERROR_SUCCESS, function);
}

ZtResult CopySimText(std::string ApiForm::SimInfo::*field, unsigned char size, char* buffer, char const* function)
{
    Entry(function);
    if (!ZTS_IsPinReady()) {
        return Return(UNI_ERROR_SIM_NOT_READY, function);
    }
    if (!buffer) {
        return Return(UNI_ERROR_INVALID_PARAMETER, function);
    }
    ApiForm::SimInfo sim;
    if (!ApiForm::GetSimInfo(sim)) {
        return Return(UNI_ERROR_FALSE, function);
    }
    CopyOut(sim.*field, size, buffer);
    return Return(UNI_ERROR_SUCCESS, function);
}

void WriteCounters(long pinTries, long pukTries, unsigned long* pVerifyRetriesLeft,
                   unsigned long* pUnblockRetriesLeft, char const* function)
{
    *pVerifyRetriesLeft = static_cast<unsigned long>(pinTries);
    *pUnblockRetriesLeft = static_cast<unsigned long>(pukTries);
    Number(function, "OutParam", "pVerifyRetriesLeft", pinTries);
    Number(function, "OutParam", "pUnblockRetriesLeft", pukTries);
}

enum class LevelRule
{
    // PIN and PUK entry: a success is PIN ready while PIN tries are left.
    Entry,
    // PIN change and protection: only no PIN tries left takes the level down.
    Change
};

// Sends the command, then reads the tries left (0 and 0 when that read fails).
template <typename Send>
ZtResult RunPinCommand(Send send, LevelRule rule, unsigned long* pVerifyRetriesLeft,
                       unsigned long* pUnblockRetriesLeft, char const* function)
{
    bool const succeeded = send() == 0;
    ApiForm::PinCounters counters;
    if (!ApiForm::GetPinPukInfo(counters)) {
        counters = ApiForm::PinCounters{};
    }
    if (succeeded) {
        if (counters.pinTries == 0) {
            ZTS_SetPinReady(0);
        } else if (rule == LevelRule::Entry) {
            ZTS_SetPinReady(1);
        }
    }
    WriteCounters(counters.pinTries, counters.pukTries, pVerifyRetriesLeft, pUnblockRetriesLeft, function);
    return Return(succeeded ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE, function);
}

} // namespace

extern "C" {

ZtResult ZTJ_GetManufacturer(unsigned char stringSize, char* buffer)
{
    return CopyDeviceText(&ApiForm::DeviceInfo::manufacturer, "stringSize", stringSize, buffer, __func__);
}

ZtResult ZTJ_GetProductType(unsigned char nSize, char* buffer)
{
    return CopyDeviceText(&ApiForm::DeviceInfo::modem_highest_net_tech, "nSize", nSize, buffer, __func__);
}

ZtResult ZTJ_GetModelID(unsigned char stringSize, char* buffer)
{
    return CopyDeviceText(&ApiForm::DeviceInfo::model_name, "stringSize", stringSize, buffer, __func__);
}

ZtResult ZTJ_GetFirmwareRevision(unsigned char stringSize, char* buffer)
{
    return CopyDeviceText(&ApiForm::DeviceInfo::wa_inner_version, "stringSize", stringSize, buffer, __func__);
}

ZtResult ZTJ_GetIMEI(unsigned char imeiSize, char* buffer)
{
    return CopyDeviceText(&ApiForm::DeviceInfo::imei, "imeiSize", imeiSize, buffer, __func__);
}

ZtResult ZTJ_GetIMSI(unsigned char stringSize, char* buffer)
{
    return CopySimText(&ApiForm::SimInfo::sim_imsi, stringSize, buffer, __func__);
}

ZtResult ZTJ_GetICCID(unsigned char stringSize, char* buffer)
{
    return CopySimText(&ApiForm::SimInfo::sim_iccid, stringSize, buffer, __func__);
}

ZtResult ZTJ_SetPower(unsigned long powerMode)
{
    Entry(__func__);
    Number(__func__, "InParam", "powerMode", static_cast<long long>(powerMode));
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    g_Ztj_PowerMode = powerMode;
    ZTS_SetDeviceOnline(powerMode == 1 ? 1 : 0);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetPINStatus(unsigned long id, unsigned long* pStatus, unsigned long* pVerifyRetriesLeft,
                          unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Number(__func__, "InParam", "id", static_cast<long long>(id));
    if (!ZTS_IsDeviceOnline()) {
        return Return(UNI_ERROR_DEVICE_NOT_ONLINE, __func__);
    }
    if (!pStatus || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    int mainState = 0;
    ApiForm::PinCounters counters;
    unsigned long status = kSimStatusUnknown;
    if (ApiForm::GetModemMainState(mainState) && ApiForm::GetPinPukInfo(counters)) {
        status = SimStatusOf(mainState, counters.pinStatus);
    } else {
        counters = ApiForm::PinCounters{};
    }
    if (status == kSimStatusReadyProtected || status == kSimStatusReady) {
        ZTS_SetPinReady(1);
    }
    *pStatus = status;
    Number(__func__, "OutParam", "pStatus", static_cast<long long>(status));
    WriteCounters(counters.pinTries, counters.pukTries, pVerifyRetriesLeft, pUnblockRetriesLeft, __func__);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_VerifyPIN(unsigned long id, char const* pValue, unsigned long* pVerifyRetriesLeft,
                       unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Number(__func__, "InParam", "id", static_cast<long long>(id));
    Text(__func__, "InParam", "pValue", pValue ? pValue : "NULL");
    if (!ZTS_IsDeviceOnline()) {
        return Return(UNI_ERROR_DEVICE_NOT_ONLINE, __func__);
    }
    if (!IsPinText(pValue) || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return RunPinCommand([&] { return ApiForm::EnterPin(pValue); }, LevelRule::Entry, pVerifyRetriesLeft,
                         pUnblockRetriesLeft, __func__);
}

ZtResult ZTJ_UnblockPIN(unsigned long id, char const* pPUKValue, char const* pNewValue,
                        unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Number(__func__, "InParam", "id", static_cast<long long>(id));
    Text(__func__, "InParam", "pPUKValue", pPUKValue ? pPUKValue : "NULL");
    Text(__func__, "InParam", "pNewValue", pNewValue ? pNewValue : "NULL");
    if (!ZTS_IsDeviceOnline()) {
        return Return(UNI_ERROR_DEVICE_NOT_ONLINE, __func__);
    }
    if (!IsPukText(pPUKValue) || !IsPinText(pNewValue) || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return RunPinCommand([&] { return ApiForm::EnterPuk(pPUKValue, pNewValue); }, LevelRule::Entry,
                         pVerifyRetriesLeft, pUnblockRetriesLeft, __func__);
}

ZtResult ZTJ_ChangePIN(unsigned long id, char const* pOldValue, char const* pNewValue,
                       unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    Entry(__func__);
    Number(__func__, "InParam", "id", static_cast<long long>(id));
    Text(__func__, "InParam", "pOldValue", pOldValue ? pOldValue : "NULL");
    Text(__func__, "InParam", "pNewValue", pNewValue ? pNewValue : "NULL");
    if (!ZTS_IsPinReady()) {
        return Return(UNI_ERROR_SIM_NOT_READY, __func__);
    }
    if (!IsPinText(pOldValue) || !IsPinText(pNewValue) || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return RunPinCommand([&] { return ApiForm::ChangePin(pOldValue, pNewValue); }, LevelRule::Change,
                         pVerifyRetriesLeft, pUnblockRetriesLeft, __func__);
}

ZtResult ZTJ_SetPINProtection(char const* sFac, unsigned long bEnable, char const* pValue, unsigned int unused1,
                              unsigned long unused2, unsigned long* pVerifyRetriesLeft,
                              unsigned long* pUnblockRetriesLeft)
{
    (void)unused1;
    (void)unused2;
    Entry(__func__);
    Text(__func__, "InParam", "sFac", sFac ? sFac : "NULL");
    Number(__func__, "InParam", "bEnable", static_cast<long long>(bEnable));
    Text(__func__, "InParam", "pValue", pValue ? pValue : "NULL");
    if (!ZTS_IsPinReady()) {
        return Return(UNI_ERROR_SIM_NOT_READY, __func__);
    }
    if (!IsPinText(pValue) || !pVerifyRetriesLeft || !pUnblockRetriesLeft) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return RunPinCommand([&] { return bEnable ? ApiForm::EnablePin(pValue) : ApiForm::DisablePin(pValue); },
                         LevelRule::Change, pVerifyRetriesLeft, pUnblockRetriesLeft, __func__);
}

ZtResult ZTJ_GetLockStatus(int* state, void* unused)
{
    (void)unused;
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    if (!state) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    int mainState = 0;
    if (!ApiForm::GetModemMainState(mainState)) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    *state = mainState;
    Number(__func__, "OutParam", "pState", mainState);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SetLockCode(char const* strcode)
{
    Entry(__func__);
    Text(__func__, "InParam", "strcode", strcode ? strcode : "NULL");
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    if (!strcode) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return Return(ApiForm::SetUnlockNetworkCode(strcode) == 0 ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE, __func__);
}

ZtResult ZTJ_GetLockLefttimes(int* tries)
{
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    if (!tries) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    long left = 0;
    if (!ApiForm::GetUnlockNckTime(left)) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    *tries = static_cast<int>(left);
    Number(__func__, "OutParam", "pTimes", left);
    return Return(UNI_ERROR_SUCCESS, __func__);
}
}

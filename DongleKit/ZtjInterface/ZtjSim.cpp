// The form variant's identity strings, power, SIM, PIN and network lock: each
// entry point asks the modem when it is called.
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtsPublic/CheckedCall.h"
#include "DongleKit/ZtsPublic/SimEntries.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <atomic>
#include <mutex>
#include <optional>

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

ZtResult CopyDeviceText(std::string ApiForm::DeviceInfo::*field, char const* sizeName, unsigned char size,
                        char* buffer, char const* function)
{
    Entry(function);
    Number(function, "InParam", sizeName, size);
    return CheckedCall(function, CheckDeviceOpened(), buffer != nullptr, [&] {
        ApiForm::DeviceInfo device;
        if (!ApiForm::ja_dev_rr_get_device_info(device)) {
            return UNI_ERROR_FALSE;
        }
        {
            std::lock_guard<std::mutex> guard(deviceInfoLock);
            gDev_info_ja = device;
        }
        CopyText(device.*field, size, buffer);
        return UNI_ERROR_SUCCESS;
    });
}

std::optional<std::string> ReadSimText(std::string ApiForm::SimInfo::*field)
{
    ApiForm::SimInfo sim;
    return ApiForm::ja_dev_rr_get_sim_info(sim) ? std::optional<std::string>(sim.*field) : std::nullopt;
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

// Sends the command, then reads the tries left (0 and 0 when that read fails); the outcome is the command's.
template <typename Send>
ZtResult RunPinCommand(Send const& send, LevelRule rule, unsigned long* pVerifyRetriesLeft,
                       unsigned long* pUnblockRetriesLeft, char const* function)
{
    bool const succeeded = send() == 0;
    ApiForm::PinCounters counters;
    if (!ApiForm::ja_dev_rr_get_pin_puk_info(counters)) {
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
    return succeeded ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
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
    return SimEntries::CopySimText(__func__, stringSize, buffer,
                                   [] { return ReadSimText(&ApiForm::SimInfo::sim_imsi); });
}

ZtResult ZTJ_GetICCID(unsigned char stringSize, char* buffer)
{
    return SimEntries::CopySimText(__func__, stringSize, buffer,
                                   [] { return ReadSimText(&ApiForm::SimInfo::sim_iccid); });
}

ZtResult ZTJ_SetPower(unsigned long powerMode)
{
    Entry(__func__);
    Number(__func__, "InParam", "powerMode", static_cast<long long>(powerMode));
    return CheckedCall(__func__, CheckDeviceOpened(), true, [&] {
        g_Ztj_PowerMode = powerMode;
        ZTS_SetDeviceOnline(powerMode == 1 ? 1 : 0);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult ZTJ_GetPINStatus(unsigned long id, unsigned long* pStatus, unsigned long* pVerifyRetriesLeft,
                          unsigned long* pUnblockRetriesLeft)
{
    return SimEntries::GetPinStatus(__func__, id, pStatus, pVerifyRetriesLeft, pUnblockRetriesLeft, [] {
        SimEntries::SimReading sim;
        int mainState = 0;
        ApiForm::PinCounters counters;
        if (ApiForm::ja_dev_rr_get_modem_main_state(mainState) && ApiForm::ja_dev_rr_get_pin_puk_info(counters)) {
            sim.status = SimStatusOf(mainState, counters.pinStatus);
            sim.pinTries = counters.pinTries;
            sim.pukTries = counters.pukTries;
        }
        return sim;
    });
}

ZtResult ZTJ_VerifyPIN(unsigned long id, char const* pValue, unsigned long* pVerifyRetriesLeft,
                       unsigned long* pUnblockRetriesLeft)
{
    char const* const function = __func__;
    return SimEntries::VerifyPin(function, id, pValue, pVerifyRetriesLeft, pUnblockRetriesLeft, [&] {
        return RunPinCommand([&] { return ApiForm::ja_dev_rr_enter_pin(pValue); }, LevelRule::Entry, pVerifyRetriesLeft,
                             pUnblockRetriesLeft, function);
    });
}

ZtResult ZTJ_UnblockPIN(unsigned long id, char const* pPUKValue, char const* pNewValue,
                        unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    char const* const function = __func__;
    return SimEntries::UnblockPin(function, id, pPUKValue, pNewValue, pVerifyRetriesLeft, pUnblockRetriesLeft, [&] {
        return RunPinCommand([&] { return ApiForm::ja_dev_rr_enter_puk(pPUKValue, pNewValue); }, LevelRule::Entry,
                             pVerifyRetriesLeft, pUnblockRetriesLeft, function);
    });
}

ZtResult ZTJ_ChangePIN(unsigned long id, char const* pOldValue, char const* pNewValue,
                       unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    char const* const function = __func__;
    return SimEntries::ChangePin(function, id, pOldValue, pNewValue, pVerifyRetriesLeft, pUnblockRetriesLeft, [&] {
        return RunPinCommand([&] { return ApiForm::ja_dev_rr_change_pin(pOldValue, pNewValue); }, LevelRule::Change,
                             pVerifyRetriesLeft, pUnblockRetriesLeft, function);
    });
}

ZtResult ZTJ_SetPINProtection(char const* sFac, unsigned long bEnable, char const* pValue, unsigned int,
                              unsigned long, unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    char const* const function = __func__;
    return SimEntries::SetPinProtection(function, sFac, bEnable, pValue, pVerifyRetriesLeft, pUnblockRetriesLeft, [&] {
        return RunPinCommand(
            [&] { return bEnable ? ApiForm::ja_dev_rr_enable_pin(pValue) : ApiForm::ja_dev_rr_disable_pin(pValue); },
            LevelRule::Change, pVerifyRetriesLeft, pUnblockRetriesLeft, function);
    });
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
    if (!ApiForm::ja_dev_rr_get_modem_main_state(mainState)) {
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
    return Return(ApiForm::ja_dev_rr_set_unlock_network_code(strcode) == 0 ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE,
                  __func__);
}

ZtResult ZTJ_GetSPNInfo(SimEntries::SimFileResponse*)
{
    return SimEntries::ReadSpnFile(__func__);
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
    if (!ApiForm::ja_dev_rr_get_unlock_nck_time(left)) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    *tries = static_cast<int>(left);
    Number(__func__, "OutParam", "pTimes", left);
    return Return(UNI_ERROR_SUCCESS, __func__);
}
}

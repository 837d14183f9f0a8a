// The form variant's USSD service, whose outcome the USSD-operation thread
// reads once a second, and the firmware-update state after every poll.
#include "DongleKit/HttpAdapter/api_json/FormMessages.h"
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <atomic>
#include <mutex>
#include <string>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

// Event kinds of the USSD callback.
enum UssdEvent
{
    kAnswered = 1,
    kCancelled = 2,
    kNoService = 3,
    kFailed = 5
};
// The modem's USSD write flag: still waiting, answered; 1 and 4 are the failures it names.
constexpr long kFlagPending = 15;
constexpr long kFlagAnswered = 16;
constexpr long kFlagNoService = 1;
constexpr long kFlagUnknownError = 4;
// Codes of the failure texts.
constexpr int kCodeNoService = 1;
constexpr int kCodeTimeOut = 4;
constexpr int kCodeCancelled = 13;
// The operations of the USSD command: a request, a cancellation, a reply.
constexpr int kUssdSend = 0;
constexpr int kUssdCancel = 1;
constexpr int kUssdReply = 2;
// No answer after this many one-second checks is a failure.
constexpr unsigned kUssdChecks = 40;
constexpr std::chrono::seconds kUssdCheckPeriod(1);
// The answer's length as handed over, and the failure texts' buffer, length and coding scheme.
constexpr unsigned long kAnswerLength = 1024;
constexpr size_t kFailureTextDigits = 4096;
constexpr unsigned long kFailureTextCoding = 72;

std::atomic<ZtUssdEventCallback> g_Ztj_pUSSDEvent{nullptr};
std::mutex ussdLock;
bool g_Ztj_IsUSSDSending = false;
bool g_Ztj_IsUSSDCancel = false;
unsigned ussdOperateTime = 0;
KitThread g_Ztj_threadUssdState;

// Firmware: the callback and whether new firmware has been reported.
std::atomic<Ztj::FirmwareStateCallback> gfnFotaUpdateStateEvent{nullptr};
std::atomic<bool> gbHaveNewPackage{false};

std::string ZTJ_GetUssdOperateErrText(int code)
{
    char const* const text = code == kCodeNoService   ? "USSD_NoNetworkService_Str"
                             : code == kCodeCancelled ? "USSD_Cancel_OK"
                                                      : "USSD_UnknowError_Str";
    std::string const narrow(text);
    return ApiForm::encode_ucs2(std::wstring(narrow.begin(), narrow.end()), kFailureTextDigits).value_or("");
}

void RaiseUssd(unsigned long kind, unsigned long length, std::string const& data, unsigned long coding)
{
    constexpr char const* kName = "_ZTJ_RaiseUssdEvent";
    ZtUssdEventCallback const callback = g_Ztj_pUSSDEvent.load();
    ZTLOG_PARA_CB(KitLog::kKitFamily, "g_Ztj_pUSSDEvent", reinterpret_cast<void const*>(callback));
    Number(kName, "InParam", "enableResponse", static_cast<long long>(kind));
    Number(kName, "InParam", "dataLen", static_cast<long long>(length));
    Text(kName, "InParam", "pData", data.c_str());
    Number(kName, "InParam", "dcs", static_cast<long long>(coding));
    if (callback) {
        callback(kind, length, data.c_str(), coding);
    }
}

void RaiseFailure(unsigned long kind, int code)
{
    RaiseUssd(kind, kFailureTextDigits, ZTJ_GetUssdOperateErrText(code), kFailureTextCoding);
}

void CheckUssdOperation()
{
    bool sending = false;
    {
        std::lock_guard<std::mutex> guard(ussdLock);
        if (!g_Ztj_IsUSSDSending && !g_Ztj_IsUSSDCancel) {
            return;
        }
        sending = g_Ztj_IsUSSDSending;
    }
    ZTLOG_OUTPUTINFO("#####_ZTJ_GetUssdOperateState enter");
    if (Ztj::DetectedDevices() == 0) {
        ZTLOG_OUTPUTINFO("#####_ZTJ_GetUssdOperateState count====0");
        return;
    }
    ZTLOG_OUTPUTINFO("#####_ZTJ_GetUssdOperateState post start");
    bool timedOut = false;
    {
        std::lock_guard<std::mutex> guard(ussdLock);
        timedOut = ++ussdOperateTime > kUssdChecks;
        if (timedOut) {
            g_Ztj_IsUSSDSending = false;
            g_Ztj_IsUSSDCancel = false;
            ussdOperateTime = 0;
        }
    }
    if (timedOut) {
        RaiseFailure(kFailed, kCodeTimeOut);
        return;
    }
    long flag = 0;
    if (!ApiForm::ja_ussd_rr_ussd_operate_result(flag) || flag == kFlagPending) {
        return;
    }
    if (sending) {
        {
            std::lock_guard<std::mutex> guard(ussdLock);
            g_Ztj_IsUSSDSending = false;
        }
        if (flag == kFlagAnswered) {
            ApiForm::UssdData answer;
            ApiForm::ja_ussd_rr_ussd_response(answer);
            RaiseUssd(kAnswered, kAnswerLength, answer.text, static_cast<unsigned long>(answer.dcs));
        } else {
            bool const named = flag == kFlagNoService || flag == kFlagUnknownError;
            RaiseFailure(named ? kNoService : kFailed, static_cast<int>(flag));
        }
    } else {
        RaiseFailure(kCancelled, kCodeCancelled);
        std::lock_guard<std::mutex> guard(ussdLock);
        g_Ztj_IsUSSDCancel = false;
    }
    {
        std::lock_guard<std::mutex> guard(ussdLock);
        ussdOperateTime = 0;
    }
    ZTLOG_OUTPUTINFO("#####_ZTJ_GetUssdOperateState post polling end");
}

void ZTJ_UssdOperateState_Thread(KitThread& thread)
{
    while (!thread.IsStopRequested()) {
        CheckUssdOperation();
        thread.Sleep(kUssdCheckPeriod);
    }
}

// The checks shared by a request, a reply and a cancellation.
ZtResult CheckUssdService(char const* function)
{
    if (!ZTS_IsUssdInit()) {
        return UNI_ERROR_NOT_INITIALIZED;
    }
    Entry(function);
    if (!ZTS_IsDeviceOnline()) {
        return UNI_ERROR_DEVICE_NOT_ONLINE;
    }
    return ZTS_IsPinReady() ? ZtResult{UNI_ERROR_SUCCESS} : ZtResult{UNI_ERROR_SIM_NOT_READY};
}

// The modem took the operation: the thread now waits for its outcome.
void Accepted(bool sending)
{
    std::lock_guard<std::mutex> guard(ussdLock);
    g_Ztj_IsUSSDSending = sending;
    g_Ztj_IsUSSDCancel = !sending;
    ussdOperateTime = 0;
}

ZtResult ReadFirmwareState(bool (*query)(int&), unsigned long* state, char const* function)
{
    Entry(function);
    int read = 0;
    if (!state || !query(read)) {
        return Return(UNI_ERROR_FALSE, function);
    }
    *state = static_cast<unsigned long>(read);
    Number(function, "OutParam", "pState", read);
    return Return(UNI_ERROR_SUCCESS, function);
}

} // namespace

namespace DongleKit {
namespace Ztj {

void StopUssdService()
{
    {
        std::lock_guard<std::mutex> guard(ussdLock);
        g_Ztj_IsUSSDSending = false;
        g_Ztj_IsUSSDCancel = false;
    }
    ZT_CancelThread(g_Ztj_threadUssdState);
}

void SetFirmwareStateCallback(FirmwareStateCallback callback)
{
    gfnFotaUpdateStateEvent = callback;
}

void FirmwareUpdateStep()
{
    FirmwareStateCallback const callback = gfnFotaUpdateStateEvent.load();
    if (!callback) {
        return;
    }
    // Version states: 0 idle, 1 to 4 checking, 5 to 8 checked; 7 and 8 found new firmware.
    constexpr int kLastVersionState = 8;
    constexpr int kFirstCheckedState = 5;
    constexpr int kNewCriticalSoftware = 7;
    if (!gbHaveNewPackage) {
        int state = -1;
        if (ApiForm::ja_fota_rr_new_version_state(state) && state >= 0 &&
            state <= kLastVersionState) {
            callback(state == 0 ? 0 : state < kFirstCheckedState ? 1 : 2);
            if (state >= kNewCriticalSoftware) {
                gbHaveNewPackage = true;
            }
        }
    }
    if (gbHaveNewPackage) {
        // Upgrade states 0 to 4 as the callback's 0, 3, 5, 6 and 7.
        constexpr unsigned long kUpgradeEvents[] = {0, 3, 5, 6, 7};
        int state = -1;
        if (ApiForm::ja_fota_rr_current_upgrade_state(state) && state >= 0 &&
            static_cast<size_t>(state) < std::size(kUpgradeEvents)) {
            callback(kUpgradeEvents[state]);
        }
    }
}

} // namespace Ztj
} // namespace DongleKit

extern "C" {

ZtResult ZTJ_InitUssdService(void)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (ZTS_IsUssdInit()) {
        return Return(UNI_ERROR_INITIALIZED, __func__);
    }
    Ztj::StopUssdService();
    Ztj::PrepareThreadStart();
    g_Ztj_threadUssdState.Start(&ZTJ_UssdOperateState_Thread);
    ZTS_SetUssdInit(1);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_UninitUssdService(void)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (!ZTS_IsUssdInit()) {
        return Return(UNI_ERROR_NOT_INITIALIZED, __func__);
    }
    ZTS_SetUssdInit(0);
    Ztj::StopUssdService();
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SetUSSDEventCallback(ZtUssdEventCallback pCallback)
{
    Entry(__func__);
    ZTLOG_PARA_CB(KitLog::kKitFamily, "pCallback", reinterpret_cast<void const*>(pCallback));
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    g_Ztj_pUSSDEvent = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_USSDSendResponse(unsigned long dataLen, char const* pData, unsigned long operation, unsigned int)
{
    ZtResult const check = CheckUssdService(__func__);
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    Number(__func__, "InParam", "dataLen", static_cast<long long>(dataLen));
    Text(__func__, "InParam", "pData", pData ? pData : "NULL");
    Number(__func__, "InParam", "operation", static_cast<long long>(operation));
    if (!pData) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    int result = 0;
    if (operation == kUssdSend) {
        result = ApiForm::ja_ussd_rr_ussd_operate(kUssdSend, pData, "");
    } else if (operation == kUssdReply) {
        result = ApiForm::ja_ussd_rr_ussd_operate(kUssdReply, "", pData);
    } else {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    if (result != 0) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    Accepted(true);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_USSDCancel(void)
{
    ZtResult const check = CheckUssdService(__func__);
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (ApiForm::ja_ussd_rr_ussd_operate(kUssdCancel, "", "") != 0) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    Accepted(false);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetCheckVersionState(unsigned long* pState)
{
    return ReadFirmwareState(&ApiForm::ja_fota_rr_new_version_state, pState, __func__);
}

ZtResult ZTJ_GetCurrentUpgradeState(unsigned long* pState)
{
    return ReadFirmwareState(&ApiForm::ja_fota_rr_current_upgrade_state, pState, __func__);
}

ZtResult ZTJ_GetUpdateResult(unsigned long* pResult)
{
    return ReadFirmwareState(&ApiForm::ja_fota_rr_update_result, pResult, __func__);
}
}

// The form variant's attach, device life cycle, polling thread and poll step.
#include "DongleKit/ConnectManager/Linux/SleepWatcher.h"
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "DongleKit/ZtsPublic/SimRules.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

char const* const kSdkVersion = "3.0.0.6";
// A device name fills at most this many bytes (the caller's buffers are one-byte sized).
constexpr size_t kDeviceNameBytes = 255;
// Detach waits this long for the modem's web server to settle.
constexpr std::chrono::seconds kDetachPause(2);
// StartDevice asks the SIM this many times while it is busy.
constexpr int kSimBusyAttempts = 20;
// The polling thread's tick; a poll every 10 ticks, the data-transfer step on ticks 4 and 9.
constexpr std::chrono::milliseconds kPollingTick(200);
constexpr uint64_t kTicksPerPoll = 10;
constexpr uint64_t kTicksPerTransferStep = 5;
// While a session carries traffic the poll is thinned: rates above these
// (bytes per second) poll on every 30th, 15th, 5th occasion, lower ones on every 2nd.
struct Thinning
{
    uint64_t rateAbove;
    uint64_t everyNth;
};
constexpr Thinning kThinning[] = {{7500000, 30}, {3750000, 15}, {249999, 5}};
constexpr uint64_t kLowRatePollEvery = 2;
constexpr int kSessionConnected = 2;

std::mutex deviceNameLock;
std::string g_Ztj_CurrentDevName;

KitThread g_Ztj_threadPolling;
std::atomic<uint64_t> pollingTicks{0};
std::atomic<uint64_t> thinningCount{0};

void StopKitThreads()
{
    g_Ztj_threadPolling.Stop();
    Ztj::StopNetworkOperations();
    Ztj::StopStatistics();
    Ztj::StopUssdService();
}

void CopyText(std::string const& text, unsigned char size, char* buffer)
{
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), size));
}

void GetPollingInfo()
{
    ZTLOG_OUTPUTINFO("#####_ZTJ_GetPollingInfo enter");
    if (Ztj::DetectedDevices() == 0) {
        ZTLOG_OUTPUTINFO("#####_ZTJ_GetPollingInfo count====0");
        return;
    }
    ZTLOG_OUTPUTINFO("#####_ZTJ_GetPollingInfo post polling start");
    ApiForm::PollingInfo poll;
    uint64_t const askedAt = Ztj::SessionChangeMark();
    if (ApiForm::GetPolling(poll)) {
        if (poll.sms_received_flag != 0) {
            Ztj::OnNewMessageFlag();
        }
        if (poll.sts_received_flag != 0) {
            Ztj::OnNewReportFlag();
        }
        Ztj::OnPollNetwork(poll);
        Ztj::OnPollSessionState(poll.ppp_status, askedAt);
        Ztj::DataTransferStep();
    }
    Ztj::FirmwareUpdateStep();
    ZTLOG_OUTPUTINFO("#####_ZTJ_GetPollingInfo post polling end");
}

// Whether this poll occasion is taken while a session carries traffic.
bool IsPollDue()
{
    uint64_t sentRate = 0;
    uint64_t receivedRate = 0;
    if (Ztj::SessionStateWithRates(sentRate, receivedRate) != kSessionConnected) {
        return true;
    }
    uint64_t const occasion = thinningCount++;
    uint64_t const rate = std::max(sentRate, receivedRate);
    for (Thinning const& step : kThinning) {
        if (rate > step.rateAbove) {
            return occasion % step.everyNth == 0;
        }
    }
    return occasion % kLowRatePollEvery == 0;
}

void PollingThread(KitThread& thread)
{
    while (!thread.IsStopRequested()) {
        uint64_t const tick = pollingTicks++;
        if (tick % kTicksPerPoll != 0) {
            if ((tick + 1) % kTicksPerTransferStep == 0) {
                Ztj::DataTransferStep();
            }
            thread.Sleep(kPollingTick);
            continue;
        }
        if (thread.IsStopRequested()) {
            break;
        }
        if (IsPollDue()) {
            GetPollingInfo();
        }
    }
}

void StopSessionBeforeSleep()
{
    ZTJ_StopDataSession();
}

} // namespace

namespace DongleKit {
namespace Ztj {

unsigned long DetectedDevices()
{
    unsigned long count = 0;
    return ZT_GetDeviceCount(&count) == UNI_ERROR_SUCCESS ? count : 0;
}

void PrepareThreadStart()
{
    // Exit handlers run in the reverse order of their registration: this one
    // runs before the settings and addresses made here are destroyed, and
    // before the transport's libraries clean up after the threads' transfers.
    Http::PrepareTransport();
    Http::FormUrl(kFormQuery);
    ConfigFile::GetKitFolder();
    [[maybe_unused]] static bool const registered = std::atexit(&StopKitThreads) == 0;
}

} // namespace Ztj
} // namespace DongleKit

extern "C" {

ZtResult ZTJ_SdkAttach(void)
{
    Entry(__func__);
    if (ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_SDK_ATTAACHED, __func__);
    }
    ZTS_SetSdkAttached(1);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SdkDetach(void)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_CLOSED, __func__);
    }
    // No kit thread outlives the attachment, whatever services were left initialised.
    StopKitThreads();
    ZTS_SetSdkAttached(0);
    KitClock::Sleep(kDetachPause);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetSDKVersion(unsigned char stringSize, char* buffer)
{
    Entry(__func__);
    if (!buffer) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    CopyText(kSdkVersion, stringSize, buffer);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_OpenDevice(char const* pDevName)
{
    Entry(__func__);
    Text(__func__, "InParam", "pDevName", pDevName ? pDevName : "NULL");
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (!pDevName || std::strlen(pDevName) > kDeviceNameBytes) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    if (Ztj::DetectedDevices() == 0) {
        return Return(UNI_ERROR_DEVICE_NOT_EXIST, __func__);
    }
    char detected[kDeviceNameBytes + 1] = {};
    if (ZT_GetDeviceName(0, detected, kDeviceNameBytes) != UNI_ERROR_SUCCESS || std::strcmp(detected, pDevName) != 0) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    if (ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_OPENED, __func__);
    }
    Ztj::ResetNetworkCache();
    Ztj::PrepareThreadStart();
    g_Ztj_threadPolling.Start(&PollingThread);
    {
        std::lock_guard<std::mutex> guard(deviceNameLock);
        g_Ztj_CurrentDevName = pDevName;
    }
    ZTS_SetDeviceOpened(1);
    registerSystemPowerNotif(&StopSessionBeforeSleep);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_CloseDevice(void)
{
    ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice enter");
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    Ztj::ResetNetworkCache();
    ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice Network_Reset");
    Ztj::OnCloseDeviceSession();
    ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice WDS_OnCloseDevice");
    g_Ztj_threadPolling.Stop();
    ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice Uninit ok");
    ZTS_SetDeviceOpened(0);
    unRegisterSystemPowerNotif();
    {
        std::lock_guard<std::mutex> guard(deviceNameLock);
        g_Ztj_CurrentDevName.clear();
    }
    ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice end");
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetCurrentDevice(unsigned char stringSize, char* buffer)
{
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    if (!buffer) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    std::lock_guard<std::mutex> guard(deviceNameLock);
    CopyText(g_Ztj_CurrentDevName, stringSize, buffer);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_StartDevice(void)
{
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    ZtResult const power = ZTJ_SetPower(1);
    if (power != UNI_ERROR_SUCCESS) {
        return power;
    }
    for (int attempt = 0; attempt < kSimBusyAttempts; ++attempt) {
        unsigned long status = 0;
        unsigned long verifyLeft = 0;
        unsigned long unblockLeft = 0;
        ZtResult const read = ZTJ_GetPINStatus(1, &status, &verifyLeft, &unblockLeft);
        if (read != UNI_ERROR_SUCCESS) {
            return read;
        }
        if (status != kSimStatusBusy) {
            return Return(StartResultOfSimStatus(status), __func__);
        }
        KitClock::Sleep(std::chrono::seconds(1));
    }
    return Return(UNI_ERROR_FALSE, __func__);
}
}

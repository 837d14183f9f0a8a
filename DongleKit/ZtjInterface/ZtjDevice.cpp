// The form variant's attach, device life cycle, polling thread and poll step.
#include "DongleKit/ConnectManager/Linux/SleepWatcher.h"
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtsPublic/DeviceEntries.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

using namespace DongleKit;

namespace {

char const* const kSdkVersion = "3.0.0.6";
// The detected name is read into this many bytes: as long as a name the open accepts.
constexpr unsigned long kDetectedNameBytes = 255;
// Detach waits this long for the modem's web server to settle.
constexpr std::chrono::seconds kDetachPause(2);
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

KitThread g_Ztj_threadPolling;
std::atomic<uint64_t> pollingTicks{0};
std::atomic<uint64_t> thinningCount{0};

void StopKitThreads()
{
    ZT_CancelThread(g_Ztj_threadPolling);
    Ztj::StopNetworkOperations();
    Ztj::StopStatistics();
    Ztj::StopUssdService();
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
    if (ApiForm::ja_get_polling(poll)) {
        if (poll.sms_received_flag != 0) {
            Ztj::OnNewMessageFlag();
        }
        if (poll.sts_received_flag != 0) {
            Ztj::OnNewReportFlag();
        }
        if (poll.cbm_received_flag > 0) {
            Ztj::OnNewBroadcastFlag();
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
    if (Ztj::ZTJ_WDS_GetSessionState(sentRate, receivedRate) != kSessionConnected) {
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

void ZTJ_Polling_Thread(KitThread& thread)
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

// True also when the thread runs already.
bool ZTJ_PollingInit()
{
    return g_Ztj_threadPolling.IsRunning() || g_Ztj_threadPolling.Start(&ZTJ_Polling_Thread);
}

void ZTJ_PollingUninit()
{
    ZT_CancelThread(g_Ztj_threadPolling);
}

void StopSessionBeforeSleep()
{
    ZTJ_StopDataSession();
}

// The named device must be the one the device manager detected.
ZtResult FindDevice(char const* name)
{
    if (Ztj::DetectedDevices() == 0) {
        return UNI_ERROR_DEVICE_NOT_EXIST;
    }
    char detected[kDetectedNameBytes + 1] = {};
    bool const same =
        ZT_GetDeviceName(0, detected, kDetectedNameBytes) == UNI_ERROR_SUCCESS && std::strcmp(detected, name) == 0;
    return same ? UNI_ERROR_SUCCESS : UNI_ERROR_INVALID_PARAMETER;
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
    return DeviceEntries::Attach(__func__);
}

ZtResult ZTJ_SdkDetach(void)
{
    // No kit thread outlives the attachment, whatever services were left initialised.
    return DeviceEntries::Detach(__func__, &StopKitThreads, kDetachPause);
}

ZtResult ZTJ_GetSDKVersion(unsigned char stringSize, char* buffer)
{
    return DeviceEntries::CopyVersion(__func__, kSdkVersion, stringSize, buffer);
}

ZtResult ZTJ_OpenDevice(char const* pDevName)
{
    DeviceEntries::Opening opening;
    opening.findDevice = &FindDevice;
    opening.start = [] {
        Ztj::ZTJ_Network_Reset();
        Ztj::PrepareThreadStart();
        ZTJ_PollingInit();
    };
    opening.opened = [] { registerSystemPowerNotif(&StopSessionBeforeSleep); };
    return DeviceEntries::Open(__func__, pDevName, opening);
}

ZtResult ZTJ_CloseDevice(void)
{
    ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice enter");
    auto const stop = [] {
        Ztj::ZTJ_Network_Reset();
        ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice Network_Reset");
        Ztj::OnCloseDeviceSession();
        ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice WDS_OnCloseDevice");
        ZTJ_PollingUninit();
        ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice Uninit ok");
    };
    auto const closed = [] {
        unRegisterSystemPowerNotif();
        ZTLOG_OUTPUTINFO("### _ZTJ_WDS_OnCloseDevice end");
    };
    return DeviceEntries::Close(__func__, stop, closed);
}

ZtResult ZTJ_SetLogPath(char const* path)
{
    return FunctionTrace::Return(SetLogPathOfEitherVariant(path), __func__);
}

ZtResult ZTJ_GetCurrentDevice(unsigned char stringSize, char* buffer)
{
    return DeviceEntries::CopyCurrentDevice(__func__, stringSize, buffer);
}

ZtResult ZTJ_StartDevice(void)
{
    return DeviceEntries::Start(__func__, {&ZTJ_SetPower, &ZTJ_GetPINStatus, 1});
}
}

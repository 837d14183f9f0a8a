// The XML variant's attach, device life cycle, polling thread and the wait for
// an operation's outcome in the news record.
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "DongleKit/ZtsPublic/SimRules.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

char const* const kSdkVersion = "3.0.0.5";
// A device name fills at most this many bytes (the caller's buffers are one-byte sized).
constexpr size_t kDeviceNameBytes = 255;
// The news record is fetched this often.
constexpr std::chrono::seconds kPollingPeriod(2);
// StartDevice asks the SIM this many times while it is busy.
constexpr int kSimBusyAttempts = 20;
std::mutex deviceNameLock;
std::string g_CurrentDevName;

std::mutex g_hPollingmutex;
ApiXml::PollingInfo gPollingInfo;
KitThread threadPolling;

// News fetches started, and the fetch whose record is stored; 0 before the first record.
std::atomic<uint64_t> newsFetchesStarted{0};
std::atomic<uint64_t> storedFetch{0};
std::atomic<int> connectionResults[ApiXml::kConnectionResultCount];
std::atomic<int> simResults[ApiXml::kSimResultCount];

void StoreNews(uint64_t fetch, ApiXml::PollingInfo const& news)
{
    std::lock_guard<std::mutex> guard(g_hPollingmutex);
    gPollingInfo = news;
    Ztx::OnNewMessages(news.newMessages);
    Ztx::OnTransfer(news.transfer);
    for (int i = 0; i < ApiXml::kConnectionResultCount; ++i) {
        connectionResults[i] = news.connectionResults[i];
    }
    for (int i = 0; i < ApiXml::kSimResultCount; ++i) {
        simResults[i] = news.simResults[i];
    }
    storedFetch = fetch;
}

void PollNews(KitThread& thread)
{
    while (!thread.IsStopRequested()) {
        uint64_t const fetch = ++newsFetchesStarted;
        ApiXml::PollingInfo news;
        if (ApiXml::GetPolling(news) == UNI_ERROR_SUCCESS) {
            StoreNews(fetch, news);
        }
        thread.Sleep(kPollingPeriod);
    }
}

void StopKitThreads()
{
    threadPolling.Stop();
    Ztx::StopNetworkRefresh();
}

void CopyText(std::string const& text, unsigned char size, char* buffer)
{
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), size));
}

} // namespace

namespace DongleKit {
namespace Ztx {

void PrepareThreadStart()
{
    // Exit handlers run in the reverse order of their registration: this one
    // runs before the settings and addresses made here are destroyed, and
    // before the transport's libraries clean up after the threads' transfers.
    Http::PrepareTransport();
    Http::XmlUrl();
    ConfigFile::GetKitFolder();
    [[maybe_unused]] static bool const registered = std::atexit(&StopKitThreads) == 0;
}

uint64_t AcceptedAt()
{
    return newsFetchesStarted.load();
}

bool WaitForResult(uint64_t acceptedAt, ResultField field, int index, bool failIsFinal)
{
    for (int second = 0; second < kResultWaitSeconds; ++second) {
        KitClock::Sleep(std::chrono::seconds(1));
        // A record fetched before the request was accepted may still hold an earlier outcome.
        if (storedFetch.load() <= acceptedAt) {
            continue;
        }
        int const result = field == ResultField::Sim ? simResults[index].load() : connectionResults[index].load();
        if (result == ApiXml::kResultSuccess) {
            return true;
        }
        if (result == ApiXml::kResultFail && failIsFinal) {
            return false;
        }
    }
    return false;
}

} // namespace Ztx
} // namespace DongleKit

extern "C" {

ZtResult ZTS_SdkAttach(void)
{
    Entry(__func__);
    if (ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_SDK_ATTAACHED, __func__);
    }
    ZTS_SetSdkAttached(1);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_SdkDetach(void)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_CLOSED, __func__);
    }
    Ztx::StopNetworkRefresh();
    ZTS_SetSdkAttached(0);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_OpenDevice(char const* pDevName)
{
    Entry(__func__);
    Text(__func__, "InParam", "pDevName", pDevName ? pDevName : "NULL");
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (!pDevName || std::strlen(pDevName) > kDeviceNameBytes) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    if (ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_OPENED, __func__);
    }
    Ztx::PrepareThreadStart();
    threadPolling.Start(&PollNews);
    {
        std::lock_guard<std::mutex> guard(deviceNameLock);
        g_CurrentDevName = pDevName;
    }
    ZTS_SetDeviceOpened(1);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_CloseDevice(void)
{
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    threadPolling.Stop();
    ZTS_SetDeviceOpened(0);
    {
        std::lock_guard<std::mutex> guard(deviceNameLock);
        g_CurrentDevName.clear();
    }
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_StartDevice(void)
{
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    ZtResult const power = ZTS_SetPower(1);
    if (power != UNI_ERROR_SUCCESS) {
        return Return(power, __func__);
    }
    for (int attempt = 0; attempt < kSimBusyAttempts; ++attempt) {
        unsigned long status = 0;
        unsigned long verifyLeft = 0;
        unsigned long unblockLeft = 0;
        ZtResult const read = ZTS_GetPINStatus(0, &status, &verifyLeft, &unblockLeft);
        if (read != UNI_ERROR_SUCCESS) {
            return Return(read, __func__);
        }
        if (status != kSimStatusBusy) {
            return Return(StartResultOfSimStatus(status), __func__);
        }
        KitClock::Sleep(std::chrono::seconds(1));
    }
    return Return(UNI_ERROR_FALSE, __func__);
}

ZtResult ZTS_GetCurrentDevice(unsigned char stringSize, char* buffer)
{
    Entry(__func__);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    if (!buffer) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    std::lock_guard<std::mutex> guard(deviceNameLock);
    CopyText(g_CurrentDevName, stringSize, buffer);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_GetSDKVersion(unsigned char stringSize, char* buffer)
{
    Entry(__func__);
    if (!buffer) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    CopyText(kSdkVersion, stringSize, buffer);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_SetLogPath(char const* path)
{
    return Return(SetLogPathOfEitherVariant(path), __func__);
}
}

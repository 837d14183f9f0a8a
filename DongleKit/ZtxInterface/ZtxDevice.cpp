// The XML variant's attach, device life cycle, polling thread and the wait for
// an operation's outcome in the news record.
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/ZtsPublic/DeviceEntries.h"
#include "DongleKit/ZtsPublic/KitThread.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

char const* const kSdkVersion = "3.0.0.5";
// The news record is fetched this often.
constexpr std::chrono::seconds kPollingPeriod(2);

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
    Ztx::WDS_TtransferCallback(news.transfer);
    for (int i = 0; i < ApiXml::kConnectionResultCount; ++i) {
        connectionResults[i] = news.connectionResults[i];
    }
    for (int i = 0; i < ApiXml::kSimResultCount; ++i) {
        simResults[i] = news.simResults[i];
    }
    storedFetch = fetch;
}

void Polling_Thread(KitThread& thread)
{
    while (!thread.IsStopRequested()) {
        uint64_t const fetch = ++newsFetchesStarted;
        ApiXml::PollingInfo news;
        if (ApiXml::get_polling(news) == UNI_ERROR_SUCCESS) {
            StoreNews(fetch, news);
        }
        thread.Sleep(kPollingPeriod);
    }
}

void PollingInit()
{
    Ztx::PrepareThreadStart();
    threadPolling.Start(&Polling_Thread);
}

void PollingUninit()
{
    ZT_CancelThread(threadPolling);
}

void StopKitThreads()
{
    PollingUninit();
    Ztx::StopNetworkRefresh();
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

void ForgetStateForTests()
{
    {
        std::lock_guard<std::mutex> guard(g_hPollingmutex);
        gPollingInfo = ApiXml::PollingInfo();
        for (std::atomic<int>& result : connectionResults) {
            result = 0;
        }
        for (std::atomic<int>& result : simResults) {
            result = 0;
        }
        newsFetchesStarted = 0;
        storedFetch = 0;
    }
    ForgetNetworkForTests();
    ForgetSimForTests();
    ForgetSmsForTests();
    ForgetDataForTests();
}

} // namespace Ztx
} // namespace DongleKit

extern "C" {

ZtResult ZTS_SdkAttach(void)
{
    return DeviceEntries::Attach(__func__);
}

ZtResult ZTS_SdkDetach(void)
{
    return DeviceEntries::Detach(__func__, &Ztx::StopNetworkRefresh, KitClock::Duration::zero());
}

ZtResult ZTS_OpenDevice(char const* pDevName)
{
    DeviceEntries::Opening opening;
    opening.start = &PollingInit;
    return DeviceEntries::Open(__func__, pDevName, opening);
}

ZtResult ZTS_CloseDevice(void)
{
    return DeviceEntries::Close(__func__, &PollingUninit);
}

ZtResult ZTS_StartDevice(void)
{
    return DeviceEntries::Start(__func__, {&ZTS_SetPower, &ZTS_GetPINStatus, 0});
}

ZtResult ZTS_GetCurrentDevice(unsigned char stringSize, char* buffer)
{
    return DeviceEntries::CopyCurrentDevice(__func__, stringSize, buffer);
}

ZtResult ZTS_GetSDKVersion(unsigned char stringSize, char* buffer)
{
    return DeviceEntries::CopyVersion(__func__, kSdkVersion, stringSize, buffer);
}

ZtResult ZTS_SetLogPath(char const* path)
{
    return Return(SetLogPathOfEitherVariant(path), __func__);
}
}

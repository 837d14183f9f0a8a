#include "DongleKit/HttpAdapter/HttpPost.h"

#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/KitClock.h"
#include "DongleKit/Public/KitLog.h"

#include <cstring>
#include <curl/curl.h>
#include <json-c/json_tokener.h>
#include <memory>

std::atomic<uint64_t> CHttpManager::m_TxBytes{0};
std::atomic<uint64_t> CHttpManager::m_RxBytes{0};
std::atomic<bool> CHttpManager::m_bStartCount{false};

namespace DongleKit {
namespace Http {

namespace {

// Every request but the PIN entry waits this long for the whole transfer.
constexpr int kDefaultTimeoutSeconds = 10;
// The headers of one request and of one reply, counted with each transfer.
constexpr uint64_t kRequestHeaderBytes = 3326;
constexpr uint64_t kReplyHeaderBytes = 2982;
// "SERVER_URL" is read into a buffer of this size.
constexpr int kServerUrlBytes = 1024;
// The modems' own USB networks, one address per dialect's family.
char const* const kXmlDeviceUrl = "http://192.168.32.1/api/client/post";
char const* const kFormDeviceUrl = "http://192.168.0.1";

// "SERVER_URL", or the default; read at the first request of each path.
std::string ServerUrl(char const* fallback)
{
    char value[kServerUrlBytes] = {};
    if (ZTCFG_ReadString("HTTPSERVER", "SERVER_URL", value, sizeof value, ConfigFile::kFileName)) {
        return value;
    }
    return fallback;
}

bool IsHttpLogWanted()
{
    return ZTCFG_ReadInt("FEATURE", "WriteHttpLog", 0, ConfigFile::kFileName) != 0;
}

// Set on the kit's own threads: their stop aborts the transfer.
thread_local std::atomic<bool> const* tAbortFlag = nullptr;

int AbortWhenStopped(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return tAbortFlag && tAbortFlag->load() ? 1 : 0;
}

size_t WriteReply(char* chunk, size_t size, size_t count, void* target)
{
    auto* reply = static_cast<_MemoryStruct*>(target);
    size_t const bytes = size * count;
    if (bytes > kHttpReplyCapacity - reply->size) {
        return 0; // the transfer fails: the reply would not fit
    }
    std::memcpy(reply->data + reply->size, chunk, bytes);
    reply->size += bytes;
    reply->data[reply->size] = '\0';
    return bytes;
}

// Without a reply buffer the reply is read and dropped.
size_t DropReply(char*, size_t size, size_t count, void*)
{
    return size * count;
}

struct EasyHandleDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

bool Configure(CURL* handle, char const* url, char const* body, char const* proxy, _MemoryStruct* reply,
               int timeoutSeconds)
{
    // An empty proxy text keeps libcurl from taking one from the environment.
    char const* const proxyText = (proxy && *proxy) ? proxy : "";
    bool configured = curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                      curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, reply ? &WriteReply : &DropReply) == CURLE_OK &&
                      curl_easy_setopt(handle, CURLOPT_PROXY, proxyText) == CURLE_OK &&
                      curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK &&
                      curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
                      curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopped) == CURLE_OK &&
                      curl_easy_setopt(handle, CURLOPT_NOPROGRESS, tAbortFlag ? 0L : 1L) == CURLE_OK;
    if (configured && body && *body) {
        configured = curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body) == CURLE_OK;
    }
    if (configured && reply) {
        reply->size = 0;
        reply->data[0] = '\0';
        configured = curl_easy_setopt(handle, CURLOPT_WRITEDATA, reply) == CURLE_OK;
    }
    long const timeoutMilliseconds =
        static_cast<long>(KitClock::Real(std::chrono::seconds(timeoutSeconds)).count());
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMilliseconds > 0 ? timeoutMilliseconds : 1L);
    return configured && curl_easy_setopt(handle, CURLOPT_URL, url) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_REFERER, url) == CURLE_OK;
}

} // namespace

void PrepareTransport()
{
    std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
}

void SetAbortFlagOfThisThread(std::atomic<bool> const* flag)
{
    tAbortFlag = flag;
}

std::string XmlUrl()
{
    static ConfigFile::HeldSetting<std::string> url([] { return ServerUrl(kXmlDeviceUrl); });
    return url.Get();
}

std::string FormUrl(int kind)
{
    static ConfigFile::HeldSetting<std::string> settingUrl(
        [] { return ServerUrl(kFormDeviceUrl) + "/goform/goform_set_cmd_process"; });
    static ConfigFile::HeldSetting<std::string> queryUrl(
        [] { return ServerUrl(kFormDeviceUrl) + "/goform/goform_get_cmd_process"; });
    static ConfigFile::HeldSetting<std::string> baseUrl([] { return ServerUrl(kFormDeviceUrl); });
    switch (kind) {
    case kFormSetting:
        return settingUrl.Get();
    case kFormQuery:
        return queryUrl.Get();
    default:
        return baseUrl.Get();
    }
}

bool Post(char const* url, char const* body, char const* proxy, _MemoryStruct* reply, int timeoutSeconds)
{
    if (!url || !*url) {
        return false;
    }
    std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    if (!handle || !Configure(handle.get(), url, body, proxy, reply, timeoutSeconds)) {
        return false;
    }
    bool const httpLog = IsHttpLogWanted();
    if (httpLog) {
        ZTSYSLOG_OUTPUTINFO((std::string("### HTTP Send::") + (body ? body : "")).c_str());
    }
    if (curl_easy_perform(handle.get()) != CURLE_OK) {
        return false;
    }
    CHttpManager::AddCountTxBytes((body ? std::strlen(body) : 0) + kRequestHeaderBytes);
    if (!reply) {
        return true;
    }
    if (reply->size == 0) {
        return false;
    }
    if (httpLog) {
        ZTSYSLOG_OUTPUTINFO((std::string("### HTTP Recieve::") + reply->data).c_str());
    }
    CHttpManager::AddCountRxBytes(reply->size + kReplyHeaderBytes);
    return true;
}

} // namespace Http
} // namespace DongleKit

using namespace DongleKit;

void CHttpManager::AddCountTxBytes(uint64_t bytes)
{
    if (m_bStartCount) {
        m_TxBytes += bytes;
    }
}

void CHttpManager::AddCountRxBytes(uint64_t bytes)
{
    if (m_bStartCount) {
        m_RxBytes += bytes;
    }
}

bool CHttpManager::IsCounting()
{
    return m_bStartCount;
}

uint64_t CHttpManager::GetTxBytes()
{
    return m_TxBytes;
}

uint64_t CHttpManager::GetRxBytes()
{
    return m_RxBytes;
}

bool HttpPost(char const* url, char const* body, char const* proxy, _MemoryStruct* reply)
{
    return Http::Post(url, body, proxy, reply, Http::kDefaultTimeoutSeconds);
}

bool HttpPostEx(char const* url, char const* body, char const* proxy, _MemoryStruct* reply, int timeoutSeconds)
{
    return Http::Post(url, body, proxy, reply, timeoutSeconds);
}

bool PostXml(char const* body, _MemoryStruct* reply)
{
    return HttpPost(Http::XmlUrl().c_str(), body, nullptr, reply);
}

bool PostJson(char const* body, _MemoryStruct* reply, int kind)
{
    return HttpPost(Http::FormUrl(kind).c_str(), body, nullptr, reply);
}

bool PostJsonEx(char const* body, _MemoryStruct* reply, int kind, int timeoutSeconds)
{
    return HttpPostEx(Http::FormUrl(kind).c_str(), body, nullptr, reply, timeoutSeconds);
}

bool PostJson_Check(char const* body, _MemoryStruct* reply, int kind)
{
    if (!reply || !PostJson(body, reply, kind)) {
        return false;
    }
    json_tokener* tokener = json_tokener_new();
    if (!tokener) {
        return false;
    }
    json_object* value = json_tokener_parse_ex(tokener, reply->data, static_cast<int>(reply->size));
    bool const parsed = json_tokener_get_error(tokener) == json_tokener_success;
    json_object_put(value);
    json_tokener_free(tokener);
    return parsed;
}

bool StartCount()
{
    CHttpManager::m_TxBytes = 0;
    CHttpManager::m_RxBytes = 0;
    CHttpManager::m_bStartCount = true;
    return true;
}

bool StopCount()
{
    CHttpManager::m_bStartCount = false;
    return true;
}

bool GetCount(uint64_t* sentBytes, uint64_t* receivedBytes)
{
    if (!CHttpManager::m_bStartCount) {
        return false;
    }
    if (sentBytes) {
        *sentBytes = CHttpManager::m_TxBytes;
    }
    if (receivedBytes) {
        *receivedBytes = CHttpManager::m_RxBytes;
    }
    return true;
}

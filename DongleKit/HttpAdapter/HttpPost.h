#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// The kit's one way to the modem: a blocking HTTP POST (plain HTTP, no proxy,
// no redirects) into a fixed reply buffer.

// The modem's reply; a longer reply fails the request.
constexpr uint64_t kHttpReplyCapacity = 40960;

struct _MemoryStruct
{
    uint64_t size;
    char data[kHttpReplyCapacity + 1]; // always terminated after the bytes received
};

// The kind of a form request: a setting command, a query, or the base URL alone.
enum FormRequestKind
{
    kFormSetting = 0,
    kFormQuery = 1
};

// The kit's own HTTP traffic while counting: each request and reply counts
// with the bytes of its headers.
class CHttpManager
{
public:
    static void AddCountTxBytes(uint64_t bytes);
    static void AddCountRxBytes(uint64_t bytes);
    static bool IsCounting();
    static uint64_t GetTxBytes();
    static uint64_t GetRxBytes();

    static std::atomic<uint64_t> m_TxBytes;
    static std::atomic<uint64_t> m_RxBytes;
    static std::atomic<bool> m_bStartCount;
};

bool HttpPost(char const* url, char const* body, char const* proxy, _MemoryStruct* reply);
bool HttpPostEx(char const* url, char const* body, char const* proxy, _MemoryStruct* reply, int timeoutSeconds);
bool PostXml(char const* body, _MemoryStruct* reply);
bool PostJson(char const* body, _MemoryStruct* reply, int kind);
bool PostJsonEx(char const* body, _MemoryStruct* reply, int kind, int timeoutSeconds);
// PostJson, and the reply parses as a JSON value.
bool PostJson_Check(char const* body, _MemoryStruct* reply, int kind);

bool StartCount();
bool StopCount();
bool GetCount(uint64_t* sentBytes, uint64_t* receivedBytes);

namespace DongleKit {
namespace Http {

// The URL a form request of this kind goes to.
std::string FormUrl(int kind);
// The URL of the XML requests.
std::string XmlUrl();

// libcurl (and the libraries below it) set themselves up at the first handle;
// this makes that first handle now.
void PrepareTransport();

// A transfer on this thread ends as soon as the flag is set (a kit thread's stop).
void SetAbortFlagOfThisThread(std::atomic<bool> const* flag);

} // namespace Http
} // namespace DongleKit

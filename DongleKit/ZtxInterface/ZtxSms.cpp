// The XML variant's short messages: one list per store built from the
// modem's folders, reads from it, marking, deletion, sending and news.
#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/Public/MessageStoreLimit.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/Utf8Text.h"
#include "DongleKit/ZtxInterface/XmlVariant.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

enum StorageType
{
    kStorageDevice = 1,
    kStorageSim = 3
};
// The tags of the Sent and Drafts folders; inbox messages are 1 when unread, else 0.
constexpr unsigned long kTagSent = 2;
constexpr unsigned long kTagDraft = 3;
// The kind of a new-message notice: a message, not a status report.
constexpr unsigned long kNewMessageKind = 0;
// The second output of a read is always 1.
constexpr unsigned long kReadMarker = 1;
// What the modem takes of a text and a number, in UTF-8 bytes with a terminator.
constexpr size_t kSendTextBytes = 801;
constexpr size_t kSendNumberBytes = 41;

std::mutex listsLock;
std::vector<sms_info> SMSlist_AtDevice;
std::vector<sms_info> SMSlist_AtSIM;
std::atomic<ZtNewSmsCallback> pNewSmsEvent{nullptr};

std::vector<sms_info>* ListOf(unsigned long storageType)
{
    switch (storageType) {
    case kStorageDevice:
        return &SMSlist_AtDevice;
    case kStorageSim:
        return &SMSlist_AtSIM;
    default:
        return nullptr;
    }
}

// Message texts between the modem's UTF-8 and the interface's wide characters,
// by the safe conversion: whole characters only, the terminator always fits.
size_t UTF8ToUnicode(std::string const& source, wchar_t* destination, size_t limit)
{
    return Utf8Text::ToWide(source, destination, limit);
}

size_t UnicodeToUTF8(wchar_t const* source, char* destination, size_t capacity)
{
    return Utf8Text::FromWide(source, destination, capacity);
}

sms_info EntryOf(ApiXml::SmsMessage const& message, unsigned long tag)
{
    sms_info entry = {};
    entry.index = static_cast<unsigned long>(message.index);
    entry.status = tag;
    UTF8ToUnicode(message.Content, entry.text, ZT_SMS_TEXT_CHARACTERS);
    UTF8ToUnicode(message.Phone, entry.number, ZT_SMS_NUMBER_CHARACTERS);
    std::sscanf(message.Date.c_str(), "%2d.%2d.%4d %2d:%2d:%2d", &entry.month, &entry.day, &entry.year,
                &entry.hour, &entry.minute, &entry.second);
    return entry;
}

void WarnLeftOut(char const* what, size_t count)
{
    ZTLOG_Interface(KitLog::kKitFamily, KitLog::kThreadInformation, "WARN: %zu %s left out of a full list", count,
                    what);
}

void AppendAll(std::vector<sms_info>& list, std::vector<ApiXml::SmsMessage> const& messages, int tag)
{
    size_t leftOut = 0;
    for (ApiXml::SmsMessage const& message : messages) {
        if (list.size() == kMaximumMessagesPerStore) {
            ++leftOut;
            continue;
        }
        list.push_back(EntryOf(message, tag < 0 ? (message.unread ? 1 : 0) : static_cast<unsigned long>(tag)));
    }
    if (leftOut) {
        WarnLeftOut("messages", leftOut);
    }
}

std::string LocalDate()
{
    std::time_t const now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[32];
    return std::strftime(text, sizeof text, "%m.%d.%Y %H:%M:%S", &local) > 0 ? text : std::string();
}

ZtResult CheckSms(char const* function)
{
    ZtResult const check = ZTS_CheckSmsInit();
    if (check != UNI_ERROR_SUCCESS) {
        Return(check, function);
    }
    return check;
}

} // namespace

namespace DongleKit {
namespace Ztx {

void OnNewMessages(std::vector<ApiXml::SmsMessage> const& messages)
{
    ZtNewSmsCallback const callback = pNewSmsEvent.load();
    if (messages.empty() || !callback) {
        return;
    }
    std::vector<ApiXml::SmsMessage> fresh;
    {
        std::lock_guard<std::mutex> guard(listsLock);
        // The modem lists a message in every news record until it is read: report it once.
        for (ApiXml::SmsMessage const& message : messages) {
            bool const known = std::any_of(SMSlist_AtSIM.begin(), SMSlist_AtSIM.end(), [&](sms_info const& entry) {
                return entry.index == static_cast<unsigned long>(message.index);
            });
            if (!known) {
                fresh.push_back(message);
            }
        }
        AppendAll(SMSlist_AtSIM, fresh, -1);
    }
    if (!fresh.empty()) {
        callback(kStorageSim, kNewMessageKind, static_cast<unsigned long>(fresh.front().index));
    }
}

void ForgetSmsForTests()
{
    std::lock_guard<std::mutex> lock(listsLock);
    SMSlist_AtDevice.clear();
    SMSlist_AtSIM.clear();
    pNewSmsEvent = nullptr;
}

} // namespace Ztx
} // namespace DongleKit

extern "C" {

ZtResult ZTS_InitSmsService(void)
{
    Entry(__func__);
    ZtResult const check = ZTS_CheckSmsServiceStart();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    ZTS_SetSmsInit(1);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_UninitSmsService(void)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, __func__);
    }
    if (!ZTS_IsSmsInit()) {
        return Return(UNI_ERROR_NOT_INITIALIZED, __func__);
    }
    ZTS_SetSmsInit(0);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_GetSMSIndexList(unsigned long storageType, unsigned long* pMessageListSize, unsigned long* pMessageList)
{
    Entry(__func__);
    Number(__func__, "InParam", "storageType", static_cast<long long>(storageType));
    if (ZtResult const check = CheckSms(__func__)) {
        return check;
    }
    if (!pMessageListSize) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    std::vector<sms_info>* const list = ListOf(storageType);
    if (!list) {
        *pMessageListSize = 0;
        return Return(UNI_ERROR_SUCCESS, __func__);
    }
    using Reader = int (*)(std::vector<ApiXml::SmsMessage>&);
    bool const device = storageType == kStorageDevice;
    std::vector<sms_info> built;
    std::pair<Reader, int> const folders[] = {
        {device ? &ApiXml::request_sms_inbox_at_device : &ApiXml::request_sms_inbox_at_sim, -1},
        {device ? &ApiXml::request_sms_sentbox_at_device : &ApiXml::request_sms_sentbox_at_sim, kTagSent},
        {device ? &ApiXml::request_sms_draftsbox_at_device : &ApiXml::request_sms_draftsbox_at_sim, kTagDraft}};
    for (auto const& folder : folders) {
        std::vector<ApiXml::SmsMessage> messages;
        int const read = folder.first(messages);
        if (read != UNI_ERROR_SUCCESS) {
            return Return(static_cast<ZtResult>(read), __func__);
        }
        AppendAll(built, messages, folder.second);
    }
    // Without an array only the count is asked for.
    unsigned long const listed =
        pMessageList ? std::min<unsigned long>(*pMessageListSize, built.size()) : built.size();
    for (unsigned long i = 0; pMessageList && i < listed; ++i) {
        pMessageList[i] = built[i].index;
    }
    if (pMessageList && listed < built.size()) {
        WarnLeftOut("indexes", built.size() - listed);
    }
    {
        std::lock_guard<std::mutex> guard(listsLock);
        *list = std::move(built);
    }
    *pMessageListSize = listed;
    Number(__func__, "OutParam", "pMessageListSize", static_cast<long long>(listed));
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_GetSMS_Http(unsigned long storageType, unsigned long messageIndex, unsigned long* status,
                         unsigned long* one, sms_info* message)
{
    Entry(__func__);
    Number(__func__, "InParam", "storageType", static_cast<long long>(storageType));
    Number(__func__, "InParam", "messageIndex", static_cast<long long>(messageIndex));
    if (ZtResult const check = CheckSms(__func__)) {
        return check;
    }
    if (!status || !one || !message) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    std::lock_guard<std::mutex> guard(listsLock);
    std::vector<sms_info> const* const list = ListOf(storageType);
    if (!list) {
        return Return(UNI_ERROR_SMS_NOT_SUPPORTED, __func__);
    }
    auto const entry = std::find_if(list->begin(), list->end(),
                                    [&](sms_info const& candidate) { return candidate.index == messageIndex; });
    if (entry == list->end()) {
        return Return(UNI_ERROR_SMS_NOT_SUPPORTED, __func__);
    }
    *status = entry->status;
    *one = kReadMarker;
    std::copy(std::begin(entry->text), std::end(entry->text), message->text);
    std::copy(std::begin(entry->number), std::end(entry->number), message->number);
    message->year = entry->year;
    message->month = entry->month;
    message->day = entry->day;
    message->hour = entry->hour;
    message->minute = entry->minute;
    message->second = entry->second;
    Number(__func__, "OutParam", "status", static_cast<long long>(entry->status));
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_ModifySMSStatus(unsigned long storageType, unsigned long* pMessageIndex, unsigned long messageTag)
{
    Entry(__func__);
    Number(__func__, "InParam", "storageType", static_cast<long long>(storageType));
    Number(__func__, "InParam", "messageTag", static_cast<long long>(messageTag));
    if (ZtResult const check = CheckSms(__func__)) {
        return check;
    }
    if (!pMessageIndex) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    return Return(static_cast<ZtResult>(ApiXml::request_mark_sms_as_read({static_cast<long>(*pMessageIndex)})),
                  __func__);
}

ZtResult ZTS_DeleteSMS(unsigned long storageType, unsigned long MessageIndex, unsigned long MessageTag)
{
    Entry(__func__);
    Number(__func__, "InParam", "storageType", static_cast<long long>(storageType));
    Number(__func__, "InParam", "MessageIndex", static_cast<long long>(MessageIndex));
    Number(__func__, "InParam", "MessageTag", static_cast<long long>(MessageTag));
    if (ZtResult const check = CheckSms(__func__)) {
        return check;
    }
    if (storageType != kStorageDevice && storageType != kStorageSim) {
        return Return(ZT_RESULT_REPLY_WITHOUT_SUCCESS, __func__);
    }
    auto const remove =
        storageType == kStorageDevice ? &ApiXml::request_delete_sms_at_device : &ApiXml::request_delete_sms_at_sim;
    return Return(static_cast<ZtResult>(remove({static_cast<long>(MessageIndex)})), __func__);
}

ZtResult ZTS_SendSMS_Http(void*, wchar_t const* text, wchar_t const** recipients, unsigned long recipientCount,
                          unsigned long*)
{
    Entry(__func__);
    WideText(__func__, "InParam", "text", text);
    Number(__func__, "InParam", "recipientCount", static_cast<long long>(recipientCount));
    if (!text || (recipientCount > 0 && (!recipients || !recipients[0]))) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    char content[kSendTextBytes];
    UnicodeToUTF8(text, content, sizeof content);
    std::vector<std::string> phones;
    if (recipientCount > 0) {
        char number[kSendNumberBytes];
        UnicodeToUTF8(recipients[0], number, sizeof number);
        phones.push_back(number);
    }
    return Return(static_cast<ZtResult>(ApiXml::request_send_sms(content, phones, LocalDate())), __func__);
}

ZtResult ZTS_SetNewSMSCallback(ZtNewSmsCallback pCallback)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    pNewSmsEvent = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTS_SetNewClass0SmsHttpCallback(ZtClass0SmsCallback)
{
    Entry(__func__);
    return Return(ZTS_IsSdkAttached() ? UNI_ERROR_SUCCESS : UNI_ERROR_NOT_ATTACHED, __func__);
}

ZtResult ZTS_GetSmsStorebility(unsigned long, ZtSmsStorage*)
{
    Entry(__func__);
    return Return(ZTS_CheckSmsInit(), __func__);
}
}

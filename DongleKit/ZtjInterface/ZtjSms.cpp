// The form variant's message service: the cache of each store's messages and
// of delivery reports, the commands the modem carries out later (their outcome
// read by the SMS operation wait), and the news the polls bring.
#include "DongleKit/HttpAdapter/api_json/FormMessages.h"
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/Public/KitClock.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/Public/MessageStoreLimit.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "DongleKit/ZtsPublic/StateLevel.h"
#include "DongleKit/ZtxInterface/Utf8Text.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

using namespace DongleKit;
using namespace DongleKit::FunctionTrace;

namespace {

using Messages = std::vector<ApiForm::SmsRecord>;

// Storage types of the kit: 0 and 3 the SIM, 1 the device, 4 delivery reports.
constexpr unsigned long kStorageSim = 0;
constexpr unsigned long kStorageDevice = 1;
constexpr unsigned long kStorageSimToo = 3;
constexpr unsigned long kStorageReports = 4;
// The message commands whose outcome "sms_cmd_status_info" reports, and its states.
enum SmsCommand
{
    kStoreReady = 1,
    kSettings = 3,
    kSend = 4,
    kDelete = 6,
    kMarkRead = 7
};
constexpr long kCommandRunning = 1;
constexpr long kCommandFailed = 2;
constexpr long kCommandDone = 3;
// The store may take two minutes to be ready after the modem starts.
constexpr int kStoreReadyAsks = 120;
// The operation wait asks twice a second for at most 51 passes.
constexpr std::chrono::milliseconds kOperationHalfPeriod(500);
constexpr int kOperationPasses = 51;
// A send is asked after up to 11 waits, a second apart.
constexpr int kSendWaits = 11;
// A message not in the cache.
constexpr ZtResult kMessageNotFound = 802;
constexpr int kYearBase = 2000;
constexpr int kMinutesPerZoneQuarter = 15;
constexpr int kClassZero = 0;

std::recursive_mutex lock;
Messages SMSlist_AtDevice_Head;
Messages SMSlist_AtSIM_Head;
Messages SMSlist_Report_Head;
// Nothing fills it: the modem's broadcasts are only noticed.
Messages BroadcastList_Head;
std::atomic<bool> isOperatingSMS{false};
std::atomic<int> SMS_Storage_Type{-1};
std::atomic<ZtNewSmsCallback> _Ztj_pNewSmsEvent{nullptr};
std::atomic<ZtClass0SmsCallback> _Ztj_pNewClass0SmsHttpEvent{nullptr};
// No entry point the caller binds sets it.
std::atomic<ZtSessionStateCallback> Ztj_pCellBroadcastEvent{nullptr};

bool IsSimStorage(unsigned long storage)
{
    return storage == kStorageSim || storage == kStorageSimToo;
}

// Past the cap the oldest are left out, with a warning; the message lists
// hold the newest first, the reports' list last.
void KeepWithinCap(Messages& cached, bool newestLast = false)
{
    if (cached.size() <= kMaximumMessagesPerStore) {
        return;
    }
    size_t const leftOut = cached.size() - kMaximumMessagesPerStore;
    ZTLOG_Interface(KitLog::kKitFamily, KitLog::kThreadInformation, "WARN: %zu messages left out of a full cache",
                    leftOut);
    if (newestLast) {
        cached.erase(cached.begin(), cached.begin() + static_cast<std::ptrdiff_t>(leftOut));
    } else {
        cached.erase(cached.begin() + static_cast<std::ptrdiff_t>(kMaximumMessagesPerStore), cached.end());
    }
}

// The cached list of a storage; null for one without.
Messages* CachedList(unsigned long storage)
{
    if (storage == kStorageDevice) {
        return &SMSlist_AtDevice_Head;
    }
    if (IsSimStorage(storage)) {
        return &SMSlist_AtSIM_Head;
    }
    return storage == kStorageReports ? &SMSlist_Report_Head : nullptr;
}

bool ReportIndex()
{
    return ZTCFG_ReadInt("FEATURE", "SmsIsReportIndex", 0, ConfigFile::kFileName) != 0;
}

bool IsCompleteClassZero(ApiForm::SmsRecord const& message)
{
    return message.smsClass == kClassZero && message.receivedAllConcat == 1;
}

// A command claims the wait; false while another command waits.
bool Claim()
{
    bool expected = false;
    return isOperatingSMS.compare_exchange_strong(expected, true);
}

// The outcome of a claimed command: the last state read (failed before the first), the claim released.
long OperationWait(int command)
{
    long outcome = kCommandFailed;
    for (int pass = 0; pass < kOperationPasses; ++pass) {
        KitClock::Sleep(kOperationHalfPeriod);
        long state = 0;
        if (!ApiForm::ja_sms_rr_sms_operate_result(command, state)) {
            break;
        }
        outcome = state;
        if (state != kCommandRunning) {
            break;
        }
        KitClock::Sleep(kOperationHalfPeriod);
    }
    isOperatingSMS = false;
    return outcome;
}

void RemoveCached(unsigned long storage, long index)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (Messages* list = CachedList(storage)) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [index](ApiForm::SmsRecord const& message) { return message.index == index; }),
                    list->end());
    }
}

unsigned long StatusOfTag(long tag, unsigned long previous)
{
    switch (tag) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 3;
    case 3:
    case 4:
    case 11:
        return 2;
    default:
        return previous;
    }
}

void FillRecord(ApiForm::SmsRecord const& message, unsigned long storage, sms_info& record)
{
    if (ReportIndex()) {
        record.reference = static_cast<unsigned long>(message.reportReference);
    }
    record.status = StatusOfTag(message.tag, record.status);
    std::memset(record.text, 0, sizeof record.text);
    if (storage == kStorageReports) {
        int const digit = message.content.empty() ? 0 : message.content[0] - '0';
        std::memcpy(record.text, &digit, sizeof digit);
    } else if (auto text = ApiForm::decode_ucs2(message.content)) {
        size_t const length = std::min(text->size(), static_cast<size_t>(ZT_SMS_TEXT_CHARACTERS - 1));
        std::wmemcpy(record.text, text->data(), length);
    }
    std::memset(record.number, 0, sizeof record.number);
    Utf8Text::ToWide(message.number, record.number, ZT_SMS_NUMBER_CHARACTERS);
    bool const single = message.concatTotal == 0 && message.concatReceived == 0 && message.receivedAllConcat == 1;
    record.receivedParts = single ? 1 : static_cast<unsigned long>(message.concatReceived);
    record.totalParts = single ? 1 : static_cast<unsigned long>(message.concatTotal);
    if (message.tag == 0 || message.tag == 1 || storage == kStorageReports) {
        ApiForm::SmsDate const& date = message.date;
        record.year = date.year + kYearBase;
        record.month = date.month;
        record.day = date.day;
        record.hour = date.hour;
        record.minute = date.minute;
        record.second = date.second;
        record.timeZoneMinutes = date.zoneQuarters * kMinutesPerZoneQuarter;
    }
}

// Raises a new or grown message: class 0 as a whole record, the others by index.
void RaiseNewMessage(ApiForm::SmsRecord const& message, int storage)
{
    if (message.smsClass == kClassZero) {
        if (ZtClass0SmsCallback const callback = _Ztj_pNewClass0SmsHttpEvent.load()) {
            auto record = std::make_unique<sms_info>();
            FillRecord(message, static_cast<unsigned long>(storage), *record);
            callback(record.get());
        }
    } else if (ZtNewSmsCallback const callback = _Ztj_pNewSmsEvent.load()) {
        callback(static_cast<unsigned long>(storage), 0, static_cast<unsigned long>(message.index));
    }
}

// "MM.DD.YYYY hh:mm:ss Z" of the local time, Z the offset from UTC in quarter hours.
std::string LocalTimeText()
{
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    constexpr long kSecondsPerQuarter = 15 * 60;
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%4d %02d:%02d:%02d %+ld", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, local.tm_gmtoff / kSecondsPerQuarter);
    return text;
}

// After a send with report indexes: the sent message's reference, and the message gone from the modem.
ZtResult TakeSentReference(bool sent, unsigned long* pReference)
{
    Messages box;
    auto const read = sent ? &ApiForm::ja_sms_rr_sentbox_sms_at_device : &ApiForm::ja_sms_rr_draftbox_sms_at_device;
    if (!read(true, box)) {
        return UNI_ERROR_FALSE;
    }
    if (box.empty()) {
        return sent ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
    }
    if (pReference) {
        *pReference = sent ? static_cast<unsigned long>(box.front().submitReference) : 0;
    }
    if (ApiForm::ja_sms_rr_delete_sms({box.front().index}) != 0) {
        return UNI_ERROR_FALSE;
    }
    RemoveCached(kStorageDevice, box.front().index);
    return sent ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE;
}

// The checks of a message call: the service, a ready SIM, then its pointers.
ZtResult CheckMessageCall(bool pointersGiven)
{
    ZtResult const check = ZTS_CheckSmsInit();
    if (check != UNI_ERROR_SUCCESS) {
        return check;
    }
    if (!ZTS_IsPinReady()) {
        return UNI_ERROR_SIM_NOT_READY;
    }
    return pointersGiven ? ZtResult{UNI_ERROR_SUCCESS} : ZtResult{UNI_ERROR_INVALID_PARAMETER};
}

} // namespace

namespace DongleKit {
namespace Ztj {

void OnNewMessageFlag()
{
    ZtNewSmsCallback const callback = _Ztj_pNewSmsEvent.load();
    ZTLOG_PARA_CB(KitLog::kKitFamily, "_Ztj_pNewSmsEvent", reinterpret_cast<void const*>(callback));
    int const storage = SMS_Storage_Type.load();
    if (!callback || (storage != kStorageSim && storage != kStorageDevice && storage != kStorageSimToo)) {
        return;
    }
    Messages unread;
    auto const read =
        storage == kStorageDevice ? &ApiForm::ja_sms_rr_unread_sms_at_device : &ApiForm::ja_sms_rr_unread_sms_at_sim;
    if (!read(ReportIndex(), unread) || unread.empty()) {
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        Messages& cached = *CachedList(static_cast<unsigned long>(storage));
        for (ApiForm::SmsRecord const& message : unread) {
            auto known = std::find_if(cached.begin(), cached.end(),
                                      [&](ApiForm::SmsRecord const& other) { return other.index == message.index; });
            if (known != cached.end() && known->content.size() == message.content.size()) {
                continue;
            }
            if (known != cached.end()) {
                *known = message; // a concatenated message that grew
            } else {
                cached.insert(cached.begin(), message);
                KeepWithinCap(cached);
            }
            RaiseNewMessage(message, storage);
        }
    }
    for (ApiForm::SmsRecord const& message : unread) {
        if (IsCompleteClassZero(message)) {
            ZTJ_DeleteSMS(static_cast<unsigned long>(storage), static_cast<unsigned long>(message.index), 0);
        }
    }
}

void OnNewBroadcastFlag()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (ZtSessionStateCallback const callback = Ztj_pCellBroadcastEvent.load()) {
        callback(0, 0);
    }
}

void OnNewReportFlag()
{
    Messages reports;
    if (!ApiForm::ja_sms_rr_sms_report(ReportIndex(), reports) || reports.empty()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    SMSlist_Report_Head.insert(SMSlist_Report_Head.end(), reports.begin(), reports.end());
    KeepWithinCap(SMSlist_Report_Head, true);
    if (ZtNewSmsCallback const callback = _Ztj_pNewSmsEvent.load()) {
        for (ApiForm::SmsRecord const& report : SMSlist_Report_Head) {
            callback(kStorageReports, 1, static_cast<unsigned long>(report.index));
        }
    }
}

} // namespace Ztj
} // namespace DongleKit

extern "C" {

ZtResult ZTJ_InitSmsService(void)
{
    Entry(__func__);
    ZtResult const check = ZTS_CheckSmsServiceStart();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    bool ready = false;
    for (int ask = 0; ask < kStoreReadyAsks && !ready; ++ask) {
        long state = 0;
        ready = ApiForm::ja_sms_rr_sms_operate_result(kStoreReady, state) && state == kCommandDone;
        if (!ready) {
            KitClock::Sleep(std::chrono::seconds(1));
        }
    }
    if (!ready) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    isOperatingSMS = false;
    ZTS_SetSmsInit(1);
    ZtSmsSettings settings{};
    ZTJ_GetSMSConfig(&settings);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_UninitSmsService(void)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    if (!ZTS_IsSmsInit()) {
        return Return(UNI_ERROR_NOT_INITIALIZED, __func__);
    }
    ZTS_SetSmsInit(0);
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        ApiForm::sms_list_free(SMSlist_AtDevice_Head);
        ApiForm::sms_list_free(SMSlist_AtSIM_Head);
        ApiForm::sms_list_free(SMSlist_Report_Head);
        ApiForm::sms_list_free(BroadcastList_Head);
    }
    isOperatingSMS = false;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetSMSIndexList(unsigned long storageType, unsigned long* pMessageListSize, unsigned long* pMessageList)
{
    Entry(__func__);
    Number(__func__, "InParam", "storageType", static_cast<long long>(storageType));
    if (!ZTS_IsPinReady()) {
        return Return(UNI_ERROR_SIM_NOT_READY, __func__);
    }
    ZtResult const check = ZTS_CheckSmsInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!pMessageListSize || !pMessageList) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    if (storageType != kStorageDevice && !IsSimStorage(storageType)) {
        *pMessageListSize = 0;
        return Return(UNI_ERROR_SUCCESS, __func__);
    }
    bool const device = storageType == kStorageDevice;
    bool const reportIndex = ReportIndex();
    unsigned long const room = *pMessageListSize;
    unsigned long written = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        CachedList(storageType)->clear();
    }
    using Reader = bool (*)(bool, Messages&);
    for (Reader box : {device ? &ApiForm::ja_sms_rr_draftbox_sms_at_device : &ApiForm::ja_sms_rr_draftbox_sms_at_sim,
                       device ? &ApiForm::ja_sms_rr_sentbox_sms_at_device : &ApiForm::ja_sms_rr_sentbox_sms_at_sim,
                       device ? &ApiForm::ja_sms_rr_inbox_sms_at_device : &ApiForm::ja_sms_rr_inbox_sms_at_sim}) {
        Messages read;
        if (!box(reportIndex, read)) {
            return Return(UNI_ERROR_FALSE, __func__);
        }
        for (ApiForm::SmsRecord const& message : read) {
            if (message.smsClass != kClassZero && written < room) {
                pMessageList[written++] = static_cast<unsigned long>(message.index);
            }
        }
        std::lock_guard<std::recursive_mutex> guard(lock);
        Messages& cached = *CachedList(storageType);
        cached.insert(cached.begin(), read.begin(), read.end());
        KeepWithinCap(cached);
    }
    std::vector<long> classZero;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (ApiForm::SmsRecord const& message : *CachedList(storageType)) {
            if (IsCompleteClassZero(message)) {
                classZero.push_back(message.index);
            }
        }
    }
    for (long index : classZero) {
        ZTJ_DeleteSMS(static_cast<unsigned long>(SMS_Storage_Type.load()), static_cast<unsigned long>(index), 0);
    }
    *pMessageListSize = written;
    Number(__func__, "OutParam", "pMessageListSize", static_cast<long long>(written));
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetSMS_Http(unsigned long storageType, unsigned long messageIndex, unsigned long* status,
                         unsigned long* one, sms_info* message)
{
    Entry(__func__);
    Number(__func__, "InParam", "storageType", static_cast<long long>(storageType));
    Number(__func__, "InParam", "messageIndex", static_cast<long long>(messageIndex));
    ZtResult const check = CheckMessageCall(status && one && message);
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    bool complete = false;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        Messages const* list = CachedList(storageType);
        auto const found = list ? std::find_if(list->begin(), list->end(),
                                               [&](ApiForm::SmsRecord const& cached) {
                                                   return cached.index == static_cast<long>(messageIndex);
                                               })
                                : Messages::const_iterator();
        if (!list || found == list->end()) {
            return Return(kMessageNotFound, __func__);
        }
        FillRecord(*found, storageType, *message);
        *status = message->status;
        *one = 1;
        complete = found->receivedAllConcat == 1;
    }
    if (storageType == kStorageDevice && complete) {
        ZTJ_DeleteSMS(kStorageDevice, messageIndex, 0);
    } else if (storageType == kStorageReports) {
        RemoveCached(kStorageReports, static_cast<long>(messageIndex));
    }
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_ModifySMSStatus(unsigned long storageType, unsigned long* pMessageIndex, unsigned long messageTag)
{
    Entry(__func__);
    Number(__func__, "InParam", "storageType", static_cast<long long>(storageType));
    Number(__func__, "InParam", "messageTag", static_cast<long long>(messageTag));
    ZtResult const check = ZTS_CheckSmsInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!pMessageIndex) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    if (!Claim()) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    if (ApiForm::ja_sms_rr_mark_sms_as_read({static_cast<long>(*pMessageIndex)}) != 0) {
        isOperatingSMS = false;
        return Return(UNI_ERROR_FALSE, __func__);
    }
    return Return(OperationWait(kMarkRead) == kCommandDone ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE, __func__);
}

ZtResult ZTJ_DeleteSMS(unsigned long storageType, unsigned long MessageIndex, unsigned long MessageTag)
{
    Entry(__func__);
    Number(__func__, "InParam", "storageType", static_cast<long long>(storageType));
    Number(__func__, "InParam", "MessageIndex", static_cast<long long>(MessageIndex));
    Number(__func__, "InParam", "MessageTag", static_cast<long long>(MessageTag));
    ZtResult const check = CheckMessageCall(true);
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!Claim()) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    if (ApiForm::ja_sms_rr_delete_sms({static_cast<long>(MessageIndex)}) != 0) {
        isOperatingSMS = false;
        return Return(UNI_ERROR_FALSE, __func__);
    }
    if (OperationWait(kDelete) != kCommandDone) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    RemoveCached(storageType, static_cast<long>(MessageIndex));
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SendSMS_Http(void*, wchar_t const* text, wchar_t const** recipients, unsigned long recipientCount,
                          unsigned long* messageReference)
{
    ZtResult const check = CheckMessageCall(true);
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!text || !recipients || recipientCount == 0 ||
        std::any_of(recipients, recipients + recipientCount, [](wchar_t const* number) { return !number; })) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    if (!Claim()) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    bool const reportIndex = ReportIndex();
    if (ApiForm::ja_sms_rr_send_sms(text, std::vector<std::wstring>(recipients, recipients + recipientCount),
                                    LocalTimeText(), reportIndex) != 0) {
        isOperatingSMS = false;
        return Return(UNI_ERROR_FALSE, __func__);
    }
    long outcome = OperationWait(kSend);
    for (int wait = 1; wait < kSendWaits && outcome != kCommandDone; ++wait) {
        KitClock::Sleep(std::chrono::seconds(1));
        isOperatingSMS = true;
        outcome = OperationWait(kSend);
    }
    bool const sent = outcome == kCommandDone;
    if (!reportIndex) {
        return Return(sent ? UNI_ERROR_SUCCESS : UNI_ERROR_FALSE, __func__);
    }
    return Return(TakeSentReference(sent, messageReference), __func__);
}

ZtResult ZTJ_GetSMSCount(unsigned long* pDeviceUsed, unsigned long* pDeviceTotal, unsigned long* pSimUsed,
                         unsigned long* pSimTotal)
{
    if (!pDeviceUsed || !pDeviceTotal || !pSimUsed || !pSimTotal) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    ApiForm::SmsCount count;
    if (!ApiForm::ja_sms_rr_sms_count(count)) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    *pDeviceUsed = static_cast<unsigned long>(count.deviceUsed);
    *pDeviceTotal = static_cast<unsigned long>(count.deviceTotal);
    *pSimUsed = static_cast<unsigned long>(count.simUsed);
    *pSimTotal = static_cast<unsigned long>(count.simTotal);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetSmsStorebility(unsigned long storageType, ZtSmsStorage* storage)
{
    Entry(__func__);
    ZtResult const check = ZTS_CheckSmsInit();
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!storage) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    unsigned long counts[4] = {};
    if (ZTJ_GetSMSCount(&counts[0], &counts[1], &counts[2], &counts[3]) != UNI_ERROR_SUCCESS ||
        (storageType != kStorageDevice && !IsSimStorage(storageType))) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    size_t const first = storageType == kStorageDevice ? 0 : 2;
    storage->used1 = static_cast<unsigned int>(counts[first]);
    storage->total1 = static_cast<unsigned int>(counts[first + 1]);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_GetSMSConfig(ZtSmsSettings* settings)
{
    Entry(__func__);
    ZtResult const check = CheckMessageCall(settings != nullptr);
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    ApiForm::SmsSettings read;
    if (!ApiForm::ja_sms_rr_sms_details(read)) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    std::memset(settings->serviceCentre, 0, sizeof settings->serviceCentre);
    std::memcpy(settings->serviceCentre, read.centre.data(),
                std::min(read.centre.size(), sizeof settings->serviceCentre - 1));
    settings->validityPeriod = static_cast<unsigned int>(read.validityPeriod);
    settings->statusReport = static_cast<unsigned int>(read.statusReport);
    settings->newMessageStore = static_cast<unsigned int>(read.memStore);
    SMS_Storage_Type = static_cast<int>(read.memStore);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SetSMSConfig(ZtSmsSettings* settings)
{
    Entry(__func__);
    ZtResult const check = CheckMessageCall(settings != nullptr);
    if (check != UNI_ERROR_SUCCESS) {
        return Return(check, __func__);
    }
    if (!Claim()) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    // Every form value is percent-encoded, a "+" of the centre's number included.
    ApiForm::SmsConfig config;
    config.saveTime = static_cast<int>(settings->validityPeriod);
    config.centre = std::string(settings->serviceCentre, strnlen(settings->serviceCentre, sizeof settings->serviceCentre));
    config.keepStatus = settings->statusReport != 0;
    config.saveLocation = static_cast<int>(settings->newMessageStore);
    if (ApiForm::ja_sms_rr_sms_set_config(config) != 0) {
        isOperatingSMS = false;
        return Return(UNI_ERROR_FALSE, __func__);
    }
    if (OperationWait(kSettings) != kCommandDone) {
        return Return(UNI_ERROR_FALSE, __func__);
    }
    SMS_Storage_Type = static_cast<int>(settings->newMessageStore);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SetNewSMSCallback(ZtNewSmsCallback pCallback)
{
    Entry(__func__);
    ZTLOG_PARA_CB(KitLog::kKitFamily, "pCallback", reinterpret_cast<void const*>(pCallback));
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    _Ztj_pNewSmsEvent = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZTJ_SetNewClass0SmsHttpCallback(ZtClass0SmsCallback pCallback)
{
    Entry(__func__);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, __func__);
    }
    _Ztj_pNewClass0SmsHttpEvent = pCallback;
    return Return(UNI_ERROR_SUCCESS, __func__);
}
}

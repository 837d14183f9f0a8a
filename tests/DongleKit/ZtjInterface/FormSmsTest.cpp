// The form variant's message service against the real fake modem web server:
// listing, reading, news from the polls, the commands' waits and the settings.
#include "tests/DongleKit/ZtjInterface/FormVariantFixture.h"

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zorv {
namespace Testing {
namespace {

struct SmsNews
{
    unsigned long storage;
    unsigned long kind;
    unsigned long index;
    std::wstring classZeroText;
};

std::mutex smsNewsLock;
std::vector<SmsNews> smsNews;

void OnNewSms(unsigned long storage, unsigned long kind, unsigned long index)
{
    std::lock_guard<std::mutex> guard(smsNewsLock);
    smsNews.push_back({storage, kind, index, {}});
}

void OnClassZeroSms(sms_info* message)
{
    std::lock_guard<std::mutex> guard(smsNewsLock);
    smsNews.push_back({99, 0, message->index, message->text});
}

QString const kSetPath = "/goform/goform_set_cmd_process";

class FormSmsTest : public FormVariantTest
{
protected:
    void StartSms()
    {
        ASSERT_EQ(OpenAndStart(), 0u);
        ASSERT_EQ(ZTJ_SetNewSMSCallback(&OnNewSms), 0u);
        ASSERT_EQ(ZTJ_SetNewClass0SmsHttpCallback(&OnClassZeroSms), 0u);
        ASSERT_EQ(ZTJ_InitSmsService(), 0u);
    }

    // Waits until the callbacks have heard this much news in all; the news.
    static std::vector<SmsNews> WaitForNews(size_t count) { return WaitForItems(smsNewsLock, smsNews, count); }

    static std::vector<unsigned long> List(unsigned long storage, unsigned long room = 20)
    {
        std::vector<unsigned long> indexes(room, 0);
        unsigned long size = room;
        EXPECT_EQ(ZTJ_GetSMSIndexList(storage, &size, indexes.data()), 0u);
        indexes.resize(size);
        return indexes;
    }

    void TearDown() override
    {
        if (modem_)
            ZTJ_UninitSmsService();
        FormVariantTest::TearDown();
    }
};

TEST_F(FormSmsTest, ListingCachesEveryBoxAndReadingACompleteDeviceMessageDeletesIt)
{
    if (!EnterModemHost({R"({"messages": [{"id": 11, "text": "Hi", "number": "+4930123", "date": "26,2,3,9,5,7,+12"},)"
                         R"( {"id": 12, "class": 0, "text": "Flash"}, {"id": 13, "tag": 0, "text": "Old"},)"
                         R"( {"id": 14, "tag": 2}, {"id": 15, "tag": 3}, {"id": 21, "store": "SIM", "text": "Sim"}]})"}))
        return;
    unsigned long size = 5;
    unsigned long indexes[5];
    ASSERT_EQ(OpenAndStart(), 0u);
    EXPECT_EQ(ZTJ_GetSMSIndexList(1, &size, indexes), 33u);
    ASSERT_EQ(ZTJ_InitSmsService(), 0u);
    EXPECT_EQ(ZTJ_InitSmsService(), 601u);
    // Neither store: nothing listed, nothing asked.
    size = 5;
    EXPECT_EQ(ZTJ_GetSMSIndexList(2, &size, indexes), 0u);
    EXPECT_EQ(size, 0u);
    // Drafts, sent, inbox; the class-0 message is left out and deleted once complete.
    EXPECT_EQ(List(1), std::vector<unsigned long>({15, 14, 11, 13}));
    EXPECT_EQ(List(1, 2), std::vector<unsigned long>({15, 14}));
    EXPECT_EQ(List(0), std::vector<unsigned long>({21}));

    auto record = std::make_unique<sms_info>();
    unsigned long status = 9, one = 0;
    ASSERT_EQ(ZTJ_GetSMS_Http(1, 11, &status, &one, record.get()), 0u);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(one, 1u);
    EXPECT_STREQ(record->text, L"Hi");
    EXPECT_STREQ(record->number, L"+4930123");
    EXPECT_EQ(record->totalParts, 1u);
    EXPECT_EQ(record->receivedParts, 1u);
    EXPECT_EQ(record->year, 2026);
    EXPECT_EQ(record->month, 2);
    EXPECT_EQ(record->second, 7);
    EXPECT_EQ(record->timeZoneMinutes, 180);
    // Read from the device: gone there and from the cache.
    EXPECT_EQ(ZTJ_GetSMS_Http(1, 11, &status, &one, record.get()), 802u);
    // Read from the SIM: it stays.
    ASSERT_EQ(ZTJ_GetSMS_Http(0, 21, &status, &one, record.get()), 0u);
    EXPECT_EQ(ZTJ_GetSMS_Http(0, 21, &status, &one, record.get()), 0u);
    EXPECT_EQ(ZTJ_GetSMS_Http(1, 11, &status, &one, nullptr), 13u);

    QStringList const commands = Commands();
    EXPECT_EQ(commands.filter("goformId=DELETE_SMS&msg_id=12;").size(), 1);
    EXPECT_EQ(commands.filter("goformId=DELETE_SMS&msg_id=11;").size(), 1);
    EXPECT_EQ(commands.filter("msg_id=21;").size(), 0);
    // The message texts and numbers reach no trace line.
    for (QString const& line : KitLogLines())
        EXPECT_FALSE(line.contains("4930123")) << line.toStdString();
}

// As the XML variant's lists: a store of 300 keeps 256 in the cache, the
// rest left out with a warning.
TEST_F(FormSmsTest, AFullStoreKeepsTheCapInTheCacheWithAWarning)
{
    // A hundred per box (inbox, sent, drafts): a box's page stays within the kit's reply buffer.
    QStringList messages;
    for (int id = 1; id <= 300; ++id)
        messages << QString(R"({"id": %1, "tag": %2, "text": "m"})").arg(id).arg(id <= 100 ? 0 : id <= 200 ? 2 : 3);
    if (!EnterModemHost({R"({"messages": [)" + messages.join(", ") + "]}"}))
        return;
    StartSms();
    std::vector<unsigned long> const listed = List(1, 300);
    ASSERT_EQ(listed.size(), 300u);
    auto record = std::make_unique<sms_info>();
    int readable = 0;
    for (unsigned long index : listed)
    {
        unsigned long status = 0, one = 0;
        if (ZTJ_GetSMS_Http(1, index, &status, &one, record.get()) == 0u)
            ++readable;
    }
    EXPECT_EQ(readable, 256);
    QStringList const lines = KitLogLines();
    EXPECT_EQ(lines.filter("WARN: 44 messages left out of a full cache").size(), 1) << lines.join('\n').toStdString();
}

TEST_F(FormSmsTest, PollsRaiseNewGrownClassZeroMessagesAndReports)
{
    if (!EnterModemHost())
        return;
    ASSERT_NO_FATAL_FAILURE(StartSms());
    // A concatenated message raised when it comes and again when it grows.
    ChangeModem(R"({"messages": [{"id": 31, "text": "Part one", "complete": false, "total": 2, "received": 1}]})");
    std::vector<SmsNews> news = WaitForNews(1);
    ChangeModem(R"({"messages": [{"id": 31, "text": "Part one, part two", "total": 2, "received": 2}]})");
    news = WaitForNews(2);
    ASSERT_EQ(news.size(), 2u);
    for (SmsNews const& item : news)
    {
        EXPECT_EQ(item.storage, 1u);
        EXPECT_EQ(item.kind, 0u);
        EXPECT_EQ(item.index, 31u);
    }
    // Class 0: handed over whole, then deleted.
    ChangeModem(R"({"messages": [{"id": 32, "class": 0, "text": "Flash"}]})");
    news = WaitForNews(3);
    ASSERT_EQ(news.size(), 3u);
    EXPECT_EQ(news[2].storage, 99u);
    EXPECT_EQ(news[2].classZeroText, L"Flash");
    // Reports: every one still unread is raised again with each new one.
    ChangeModem(R"({"reports": [{"id": 41, "content": "0"}]})");
    news = WaitForNews(4);
    ChangeModem(R"({"reports": [{"id": 42, "content": "1"}]})");
    news = WaitForNews(7);
    ASSERT_EQ(news.size(), 7u);
    EXPECT_EQ(news[3].storage, 4u);
    EXPECT_EQ(news[3].kind, 1u);
    EXPECT_EQ(news[3].index, 41u);
    auto record = std::make_unique<sms_info>();
    unsigned long status = 0, one = 0;
    ASSERT_EQ(ZTJ_GetSMS_Http(4, 42, &status, &one, record.get()), 0u);
    int digit = -1;
    std::memcpy(&digit, record->text, sizeof digit);
    EXPECT_EQ(digit, 1);
    EXPECT_EQ(ZTJ_GetSMS_Http(4, 42, &status, &one, record.get()), 802u);
    EXPECT_TRUE(Commands().contains("goformId=DELETE_SMS&msg_id=32;"));
}

TEST_F(FormSmsTest, ACommandWhileAnotherWaitsIsRefused)
{
    if (!EnterModemHost({R"({"messages": [{"id": 51, "tag": 0}], "smsCommands": {"6": 1}})"}))
        return;
    ASSERT_NO_FATAL_FAILURE(StartSms());
    // The delete never ends: 51 passes, then 1.
    DongleKit::KitClock::SetSpeedUp(50);
    std::future<ZtResult> deletion = std::async(std::launch::async, [] { return ZTJ_DeleteSMS(1, 51, 0); });
    ASSERT_TRUE(modem_->WaitForLine("request POST " + kSetPath + " goformId=DELETE_SMS&msg_id=51;"));
    wchar_t const* recipients[] = {L"+79001112233"};
    EXPECT_EQ(ZTJ_SendSMS_Http(nullptr, L"Hello", recipients, 1, nullptr), 1u);
    unsigned long index = 51;
    EXPECT_EQ(ZTJ_ModifySMSStatus(1, &index, 0), 1u);
    EXPECT_EQ(deletion.get(), 1u);
    DongleKit::KitClock::SetSpeedUp(kSpeedUp);
    // The wait released: the next command goes out.
    EXPECT_EQ(ZTJ_ModifySMSStatus(1, &index, 0), 0u);
    EXPECT_EQ(Commands().size(), 2);
}

TEST_F(FormSmsTest, SendSettingsAndCounts)
{
    if (!EnterModemHost({R"({"messages": [{"id": 61}, {"id": 62, "store": "SIM", "tag": 2}]})"}))
        return;
    ASSERT_NO_FATAL_FAILURE(StartSms());
    wchar_t const* recipients[] = {L"+79001112233", L"+79004445566"};
    EXPECT_EQ(ZTJ_SendSMS_Http(nullptr, L"Привет", recipients, 2, nullptr), 0u);
    EXPECT_EQ(ZTJ_SendSMS_Http(nullptr, L"Hello", recipients, 0, nullptr), 13u);

    ZtSmsSettings settings{};
    ASSERT_EQ(ZTJ_GetSMSConfig(&settings), 0u);
    EXPECT_STREQ(settings.serviceCentre, "+79009000000");
    EXPECT_EQ(settings.newMessageStore, 1u);
    std::strcpy(settings.serviceCentre, "+79009999999");
    settings.validityPeriod = 2;
    settings.newMessageStore = 0;
    ASSERT_EQ(ZTJ_SetSMSConfig(&settings), 0u);
    ZtSmsSettings read{};
    ASSERT_EQ(ZTJ_GetSMSConfig(&read), 0u);
    EXPECT_STREQ(read.serviceCentre, "+79009999999");
    EXPECT_EQ(read.newMessageStore, 0u);

    ZtSmsStorage storage{};
    ASSERT_EQ(ZTJ_GetSmsStorebility(1, &storage), 0u);
    EXPECT_EQ(storage.used1, 2u); // the inbox message and the one sent just now
    EXPECT_EQ(storage.total1, 100u);
    ASSERT_EQ(ZTJ_GetSmsStorebility(3, &storage), 0u);
    EXPECT_EQ(storage.used1, 1u);
    EXPECT_EQ(storage.total1, 50u);
    EXPECT_EQ(ZTJ_GetSmsStorebility(4, &storage), 1u);

    QStringList const commands = Commands();
    ASSERT_EQ(commands.size(), 2);
    EXPECT_TRUE(commands[0].startsWith("goformId=SEND_SMS&Number=")) << commands[0].toStdString();
    EXPECT_TRUE(commands[0].contains("&encode_type=UNICODE&")) << commands[0].toStdString();
    EXPECT_EQ(commands[1], "goformId=SET_MESSAGE_CENTER&save_time=one_week&MessageCenter=%2B79009999999"
                           "&status_save=0&save_location=sim_card");
}

// With report indexes the send hands back the sent message's reference and
// clears it from the modem; a read message carries its report reference.
TEST_F(FormSmsTest, ReportIndexesComeBackWithTheSendAndTheRead)
{
    AddConfiguration("SmsIsReportIndex=1\n");
    if (!EnterModemHost({R"({"messages": [{"id": 71, "reportReference": 42}]})"}))
        return;
    ASSERT_NO_FATAL_FAILURE(StartSms());
    wchar_t const* recipients[] = {L"+79001112233"};
    unsigned long reference = 0;
    EXPECT_EQ(ZTJ_SendSMS_Http(nullptr, L"Hello", recipients, 1, &reference), 0u);
    // The fake numbers its messages from 100 and takes the id's low byte as the submit reference.
    EXPECT_EQ(reference, 100u);
    EXPECT_EQ(List(1), std::vector<unsigned long>({71}));
    auto record = std::make_unique<sms_info>();
    unsigned long status = 0, one = 0;
    ASSERT_EQ(ZTJ_GetSMS_Http(1, 71, &status, &one, record.get()), 0u);
    EXPECT_EQ(record->reference, 42u);
    QStringList const commands = Commands();
    ASSERT_GE(commands.size(), 2);
    EXPECT_TRUE(commands[0].endsWith("&save_flag=1")) << commands[0].toStdString();
    EXPECT_EQ(commands[1], "goformId=DELETE_SMS&msg_id=100;");
}

} // namespace
} // namespace Testing
} // namespace Zorv

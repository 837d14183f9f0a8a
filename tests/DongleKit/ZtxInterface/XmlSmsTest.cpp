// The XML variant's short messages against the fake modem.
#include "tests/DongleKit/ZtxInterface/XmlVariantFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <memory>
#include <vector>

using namespace DongleKit;
using Zorv::Testing::XmlVariantTest;

namespace {

// Checks the kit's message lists, new-message notices and sending against messages placed in the
// fake modem. MessagesStep turns them into a modem step; the kit reads them into a list for each
// store, from which ZTS_GetSMS_Http then serves single messages. Store 1 is the device and store 3
// the SIM. Notices arrive through a plain function, RecordNotice, which collects them in a global
// list under a lock while the test waits for its length with NoticeCount. Sending goes straight to
// the modem and is checked in its journal and by reading the messages back.
struct NewMessageNotice
{
    unsigned long store;
    unsigned long kind;
    unsigned long index;
};
std::mutex noticesLock;
// Global because the callback is a plain function without a context argument. Nothing clears it,
// so a second test that sets the callback would start with the notices of the first.
std::vector<NewMessageNotice> notices;

// The notice comes while the test thread is waiting, so the list is changed under the lock.
void RecordNotice(unsigned long store, unsigned long kind, unsigned long index)
{
    std::lock_guard<std::mutex> guard(noticesLock);
    notices.push_back({store, kind, index});
}

size_t NoticeCount()
{
    std::lock_guard<std::mutex> guard(noticesLock);
    return notices.size();
}

QString MessagesStep(QJsonArray const& messages)
{
    // The compact form keeps the step on a single line.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"messages", messages}}).toJson(QJsonDocument::Compact));
}

class XmlSmsTest : public XmlVariantTest
{
protected:
    // ASSERT needs a method that returns void, and a failure ends this method, not the test that
    // called it.
    void StartWithSmsService(QStringList const& modemSteps)
    {
        StartModem(modemSteps);
        ASSERT_EQ(OpenAndStart(), 0u);
        ASSERT_EQ(ZTS_InitSmsService(), 0u);
    }
};

TEST_F(XmlSmsTest, IndexListRunsInboxSentDraftsWithTheirTagsAndReadsFromIt)
{
    // The order is mixed on purpose: the list must come out by folder and not as the modem holds
    // the messages. Those without a folder count as inbox.
    QJsonArray const messages = {
        QJsonObject{{"store", "Device"}, {"id", 11}, {"unread", true}, {"content", "\u20AC and \U0001F600"},
                    {"phone", "+79001234567"}, {"date", "12.31.2014 23:59:58"}},
        QJsonObject{{"store", "Device"}, {"folder", "Drafts"}, {"id", 14}},
        QJsonObject{{"store", "Device"}, {"folder", "Sent"}, {"id", 13}},
        QJsonObject{{"store", "Device"}, {"id", 12}, {"unread", false}},
        QJsonObject{{"store", "SIM"}, {"id", 21}},
    };
    // StartWithSmsService is not used here, as the list must first be refused without the service.
    StartModem({MessagesStep(messages)});
    unsigned long indexes[8] = {};
    unsigned long size = 8;
    EXPECT_EQ(ZTS_GetSMSIndexList(1, &size, indexes), static_cast<ZtResult>(UNI_ERROR_NOT_INITIALIZED));
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTS_InitSmsService(), 0u);
    EXPECT_EQ(ZTS_InitSmsService(), static_cast<ZtResult>(UNI_ERROR_INITIALIZED));
    ASSERT_EQ(ZTS_GetSMSIndexList(1, &size, indexes), 0u);
    ASSERT_EQ(size, 4u);
    unsigned long const expected[] = {11, 12, 13, 14};
    // The tag tells the folder and whether an inbox message was read: 1 unread, 0 read, 2 sent, 3
    // draft.
    unsigned long const tags[] = {1, 0, 2, 3};
    auto message = std::make_unique<sms_info>();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(indexes[i], expected[i]);
        unsigned long tag = 99, one = 0;
        ASSERT_EQ(ZTS_GetSMS_Http(1, indexes[i], &tag, &one, message.get()), 0u);
        EXPECT_EQ(tag, tags[i]) << indexes[i];
        EXPECT_EQ(one, 1u);
    }
    // Both numbers go into size, as the message alone matters here. That overwrites the room,
    // which is why it is set again before the next list.
    ASSERT_EQ(ZTS_GetSMS_Http(1, 11, &size, &size, message.get()), 0u);
    // The emoji is compared as one character, which needs a wchar_t of 32 bits.
    EXPECT_EQ(std::wstring(message->text), L"\x20AC and \x1F600");
    EXPECT_EQ(std::wstring(message->number), L"+79001234567");
    EXPECT_EQ(message->year, 2014);
    // The modem writes the month first: 12.31.2014 is 31 December.
    EXPECT_EQ(message->month, 12);
    EXPECT_EQ(message->day, 31);
    EXPECT_EQ(message->hour, 23);
    EXPECT_EQ(message->minute, 59);
    EXPECT_EQ(message->second, 58);
    unsigned long tag = 0, one = 0;
    // Message 11 lies in the device store. The index is looked up in the store asked for, and a
    // miss is reported as "not supported".
    EXPECT_EQ(ZTS_GetSMS_Http(3, 11, &tag, &one, message.get()), static_cast<ZtResult>(UNI_ERROR_SMS_NOT_SUPPORTED));
    EXPECT_EQ(ZTS_GetSMS_Http(2, 11, &tag, &one, message.get()), static_cast<ZtResult>(UNI_ERROR_SMS_NOT_SUPPORTED));

    size = 8;
    // Store 2 is a valid question with an empty answer: success and a size of 0.
    EXPECT_EQ(ZTS_GetSMSIndexList(2, &size, indexes), 0u);
    EXPECT_EQ(size, 0u);
    size = 8;
    ASSERT_EQ(ZTS_GetSMSIndexList(3, &size, indexes), 0u);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(indexes[0], 21u);

    // Marking and deleting go to the modem; the lists stay until they are read again.
    unsigned long index = 11;
    EXPECT_EQ(ZTS_ModifySMSStatus(1, &index, 0), 0u);
    EXPECT_EQ(ZTS_DeleteSMS(1, 13, 2), 0u);
    EXPECT_EQ(ZTS_DeleteSMS(2, 13, 2), static_cast<ZtResult>(ZT_RESULT_REPLY_WITHOUT_SUCCESS));
    size = 8;
    ASSERT_EQ(ZTS_GetSMSIndexList(1, &size, indexes), 0u);
    ASSERT_EQ(size, 3u);
    // With 13 gone, 14 moves up from the fourth place to the third.
    EXPECT_EQ(indexes[2], 14u);
    ASSERT_EQ(ZTS_GetSMS_Http(1, 11, &tag, &one, message.get()), 0u);
    EXPECT_EQ(tag, 0u);
    // Texts and numbers never reach the trace.
    EXPECT_TRUE(KitLogLines().filter("79001234567").isEmpty());
}

TEST_F(XmlSmsTest, AFullStoreAndASmallArrayKeepTheirLimitsWithAWarning)
{
    // A hundred per folder: a folder's page stays within the kit's reply buffer.
    QJsonArray messages;
    for (int id = 1; id <= 300; ++id)
    {
        // Ids 1 to 100 are inbox, 101 to 200 sent and 201 to 300 drafts, which is also the order
        // of the list, so the entry at position n has id n + 1.
        char const* const folder = id <= 100 ? "Inbox" : id <= 200 ? "Sent" : "Drafts";
        messages.append(QJsonObject{{"store", "SIM"}, {"folder", folder}, {"id", id}, {"content", "m"}});
    }
    StartWithSmsService({MessagesStep(messages)});
    std::vector<unsigned long> indexes(300, 0);
    // One less than the list can keep, so that the list and the caller's array each reach their
    // own limit.
    unsigned long size = 255;
    ASSERT_EQ(ZTS_GetSMSIndexList(3, &size, indexes.data()), 0u);
    EXPECT_EQ(size, 255u);
    EXPECT_EQ(indexes[254], 255u);
    // The vector is longer than the room given, so a write past the 255th entry would show here.
    EXPECT_EQ(indexes[255], 0u);
    // The list keeps 256 messages: the 256th reads, the 257th is not there.
    unsigned long tag = 0, one = 0;
    auto message = std::make_unique<sms_info>();
    EXPECT_EQ(ZTS_GetSMS_Http(3, 256, &tag, &one, message.get()), 0u);
    EXPECT_EQ(ZTS_GetSMS_Http(3, 257, &tag, &one, message.get()), static_cast<ZtResult>(UNI_ERROR_SMS_NOT_SUPPORTED));
    QStringList const lines = KitLogLines();
    // 300 messages less the 256 kept leave 44 out, and 256 less the room of 255 leave 1 index out.
    // Each warning comes once: the two reads add none.
    EXPECT_EQ(lines.filter("WARN: 44 messages left out of a full list").size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter("WARN: 1 indexes left out of a full list").size(), 1);
}

TEST_F(XmlSmsTest, ANewMessageIsReportedOnceThoughTheNewsListsItUntilRead)
{
    StartModem();
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTS_SetNewSMSCallback(&RecordNotice), 0u);
    ChangeModem(MessagesStep({QJsonObject{{"id", 77}, {"unread", true}, {"new", true}, {"content", "hello"}}}));
    ASSERT_TRUE(modem_->WaitUntil([] { return NoticeCount() == 1; }));
    // Several further news records still list it.
    SyncJournal();
    int const news = CountRequests("<News><Request>");
    // Three more news records give a repeated notice the time to show up; checking at once would
    // prove little.
    ASSERT_TRUE(modem_->WaitUntil([&] { return CountRequests("<News><Request>") >= news + 3; }));
    EXPECT_EQ(NoticeCount(), 1u);
    // The step names no store, and the message is reported, and found below, in the SIM's.
    EXPECT_EQ(notices[0].store, 3u);
    EXPECT_EQ(notices[0].kind, 0u);
    EXPECT_EQ(notices[0].index, 77u);

    // Found in the SIM list before any index list.
    ASSERT_EQ(ZTS_InitSmsService(), 0u);
    unsigned long tag = 9, one = 0;
    auto message = std::make_unique<sms_info>();
    ASSERT_EQ(ZTS_GetSMS_Http(3, 77, &tag, &one, message.get()), 0u);
    EXPECT_EQ(tag, 1u);
    EXPECT_EQ(std::wstring(message->text), L"hello");

    // This step replaces the message list, so 78 is the only message left to report.
    ChangeModem(MessagesStep({QJsonObject{{"id", 78}, {"unread", true}, {"new", true}}}));
    ASSERT_TRUE(modem_->WaitUntil([] { return NoticeCount() == 2; }));
    EXPECT_EQ(notices[1].index, 78u);
    // Without a callback news messages are dropped.
    ASSERT_EQ(ZTS_SetNewSMSCallback(nullptr), 0u);
}

TEST_F(XmlSmsTest, SendingNeedsNoServiceAndSendsTheFirstNumberOnly)
{
    // The device is not even attached: sending works before any other call.
    StartModem();
    wchar_t const* numbers[] = {L"+79001111111", L"+79002222222", L"+79003333333"};
    // The text holds characters that XML must escape and one outside the 16-bit range; the
    // comparison further down shows that they survive the round trip.
    std::wstring const text = L"Price < 5 \x20AC & \x1F600";
    EXPECT_EQ(ZTS_SendSMS_Http(nullptr, text.c_str(), numbers, 3, nullptr), 0u);
    EXPECT_EQ(ZTS_SendSMS_Http(nullptr, L"none", nullptr, 0, nullptr), 0u);
    // A text longer than the modem takes is cut at a whole character.
    std::wstring const euros(300, L'\x20AC');
    // A euro sign takes 3 bytes in UTF-8: the 266 that remain make 798 bytes, and one more would
    // make 801.
    EXPECT_EQ(ZTS_SendSMS_Http(nullptr, euros.c_str(), numbers, 1, nullptr), 0u);
    SyncJournal();
    QStringList const sent = modem_->GetLines("request POST").filter("<SMS><Request><Send>");
    ASSERT_EQ(sent.size(), 3);
    // Three numbers were passed, and one is sent. Without numbers the request has no phone element
    // at all, yet the call succeeds.
    EXPECT_EQ(sent[0].count("<Phone>"), 1);
    EXPECT_EQ(sent[1].count("<Phone>"), 0);
    // The date is the time of sending, so only its form can be checked: month, day, year and time.
    EXPECT_TRUE(sent[0].contains(QRegularExpression(
        "<Priority>Normal</Priority><Date>[01][0-9]\\.[0-3][0-9]\\.20[0-9][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]</Date>")))
        << sent[0].toStdString();

    // The modem filed them as sent: they read back as they were written.
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTS_InitSmsService(), 0u);
    unsigned long indexes[4] = {};
    unsigned long size = 4;
    ASSERT_EQ(ZTS_GetSMSIndexList(1, &size, indexes), 0u);
    ASSERT_EQ(size, 3u);
    unsigned long tag = 0, one = 0;
    auto message = std::make_unique<sms_info>();
    ASSERT_EQ(ZTS_GetSMS_Http(1, indexes[0], &tag, &one, message.get()), 0u);
    EXPECT_EQ(tag, 2u);
    EXPECT_EQ(std::wstring(message->text), text);
    EXPECT_EQ(std::wstring(message->number), L"+79001111111");
    // The third message is the long one: sent messages are listed in the order they were sent.
    ASSERT_EQ(ZTS_GetSMS_Http(1, indexes[2], &tag, &one, message.get()), 0u);
    EXPECT_EQ(std::wstring(message->text), std::wstring(266, L'\x20AC'));
}

} // namespace

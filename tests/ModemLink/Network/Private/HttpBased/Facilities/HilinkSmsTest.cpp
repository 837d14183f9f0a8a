// SMS through a HiLink modem against the real fake modem web server: the
// send and its status reads, the list pages, marking read, the page bound.
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkSms.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HuaweiHilinkCommandController.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/ControllerFakeFixture.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/HilinkFakeFixture.h"
#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using Messages::IncomingSimpleSmsMessage;
using Messages::OutgoingSmsMessage;

namespace {

using IncomingList = QList<QSharedPointer<IncomingSimpleSmsMessage>>;

// Uses the real HuaweiHilinkCommandController and not the probe of the other HiLink tests, so
// sending and reading go through the controller's public calls and the log lines carry its name.
class HilinkSmsTest : public Testing::ControllerFakeFixture<HuaweiHilinkCommandController>
{
protected:
    // A modem that never decides costs milliseconds.
    void SetUp() override { HilinkSmsTimeBase::Default = HilinkSmsTimeBase{1}; }
    // Default is shared by the whole process, so the shortened value would otherwise reach the
    // tests that run later.
    void TearDown() override { HilinkSmsTimeBase::Default = saved_; }

    // The fake with its "hilink" object's members (JSON text without braces).
    void StartHilink(QString const& hilink, QStringList const& steps = {})
    {
        // The text becomes the members of the "hilink" object, so it must be empty or a valid
        // member list without a comma at its end.
        StartFake(QStringList{R"({"modem": {"hilink": {)" + hilink + "}}}"} + steps);
    }

    // The time stamp is fixed because it is sent along: the send's <Date> must read 2026-03-04
    // 05:06:07.
    static QSharedPointer<OutgoingSmsMessage> Outgoing(QString const& address, QString const& content)
    {
        QSharedPointer<OutgoingSmsMessage> message(new OutgoingSmsMessage());
        message->SetAddress(address);
        message->SetContent(content);
        message->SetTimeStamp(System::DateTime(true, 2026, 3, 4, 5, 6, 7));
        return message;
    }

    // Callers end the start text with a space after the path, so a longer path that begins the
    // same way is not counted.
    int Count(QStringList const& lines, QString const& start) const
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](QString const& l) { return l.startsWith(start); }));
    }

    // Initialised while the test object is constructed, which happens before SetUp shortens
    // Default, so it holds the original value.
    HilinkSmsTimeBase const saved_ = HilinkSmsTimeBase::Default;
};

// An inbox message as the fake lists it.
QJsonObject Inbox(int index, char const* smstat, int type, char const* date = "2026-01-02 03:04:05")
{
    QJsonObject message{{"Index", QString::number(40000 + index)}, {"Smstat", smstat},
                        {"Phone", "+7916000" + QString::number(1000 + index)},
                        {"Content", "text " + QString::number(index)}, {"SmsType", QString::number(type)}};
    // A null date leaves the member out, which is not the same as an empty date: the reader then
    // falls back on an earlier message's date.
    if (date != nullptr)
        message.insert("Date", date);
    return message;
}

// Gives one JSON member and not a whole object, ending with the brace of "sms". A caller relies on
// that last character when it adds a member.
QString SmsMessages(QJsonArray const& messages)
{
    return R"("sms": {"messages": )" + QString::fromUtf8(QJsonDocument(messages).toJson(QJsonDocument::Compact)) +
           "}";
}

} // namespace

TEST_F(HilinkSmsTest, TheSendWaitsForTheModemsVerdict)
{
    // Only an undecided answer is asked for again: three undecided reads make four in all, and a
    // modem that never decides is given up after 100. An unreadable or failed status read ends the
    // wait at once, a refused send is not followed by any status read, and an answer naming a
    // phone in both lists counts as sent.
    struct
    {
        char const* name;
        QString sms;
        QStringList steps;
        bool sent;
        int statusReads;
        char const* line; // null: neither verdict line
    } const cases[] = {
        {"sent at once", R"("sendOutcome": "sent")", {}, true, 1, "returned sending success"},
        {"sent after three undecided reads", R"("sendOutcome": "sent", "undecidedReads": 3)", {}, true, 4,
         "returned sending success"},
        {"failed", R"("sendOutcome": "failed")", {}, false, 1, "returned sending failure"},
        {"never decided", R"("sendOutcome": "never")", {}, false, 100, nullptr},
        {"both phones named",
         "",
         {R"({"path": "/api/sms/send-status", "reply": )"
          R"("<response><SucPhone>1</SucPhone><FailPhone>1</FailPhone></response>"})"},
         true, 1, "returned sending success"},
        {"status page of HTML",
         "",
         {R"({"path": "/api/sms/send-status", "reply": "<html><body>busy</html>"})"},
         false, 1, nullptr},
        {"status read fails", "", {R"({"path": "/api/sms/send-status", "fault": "status", "status": 500})"}, false,
         1, nullptr},
        {"send refused", "", {R"({"path": "/api/sms/send-sms", "reply": "<error><code>113018</code></error>"})"},
         false, 0, nullptr},
    };
    for (auto const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        StartHilink(R"("sms": {)" + testCase.sms + "}", testCase.steps);
        Testing::LogCapture log;
        EXPECT_EQ(controller_.TrySendSms(timeouts_, Outgoing("+79161234567", "hello")), testCase.sent);
        QStringList const lines = Requests();
        // The message must go out once however the wait ends, because a repeated send could reach
        // the recipient twice.
        EXPECT_EQ(Count(lines, "request POST /api/sms/send-sms "), 1);
        EXPECT_EQ(Count(lines, "request GET /api/sms/send-status "), testCase.statusReads);
        // Both lines are looked for in every case, so a wrong verdict is caught as well as a
        // missing one.
        for (char const* line : {"returned sending success", "returned sending failure"})
        {
            bool const expected = testCase.line != nullptr && QString(line) == testCase.line;
            EXPECT_EQ(log.ReadAll().contains(QString("HuaweiHilinkCommandController: api/sms/send-status ") + line),
                      expected)
                << line;
        }
        // Searched without the plus sign, so the number is found in whatever form it might be
        // logged. Neither the recipient nor the text may show up in the log.
        EXPECT_FALSE(log.ReadAll().contains("79161234567"));
        EXPECT_FALSE(log.ReadAll().contains("hello"));
    }
}

TEST_F(HilinkSmsTest, AnAddressWithAFramingCharacterIsRefusedUnsent)
{
    StartHilink("");
    // A line end, a quotation mark and the control character 0x1A, each after an otherwise
    // ordinary number.
    for (char const* address : {"+7916\r\n", "+7916\"", "+7916\x1a"})
    {
        SCOPED_TRACE(address);
        Testing::LogCapture log;
        EXPECT_FALSE(controller_.TrySendSms(timeouts_, Outgoing(address, "hello")));
        EXPECT_TRUE(log.ReadAll().contains("WARN") && log.ReadAll().contains("SendSms refused"));
    }
    // The refusal comes before any traffic, so not even the login state is asked for.
    EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(HilinkSmsTest, TheSendBodyCarriesTheTextEscapedWithItsLengthInUtf16Units)
{
    // The fake takes a send only when its XML reads and the length matches the text.
    QString const cases[] = {
        QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\x2c\x20\xd0\xbc\xd0\xb8\xd1\x80"),
        "a<b & c>\"d\"", QString::fromUtf8("emoji \xf0\x9f\x98\x80"), ""};
    // The announced length counts UTF-16 units of the unescaped text, while the journal gives
    // UTF-8 bytes of the escaped text. For a<b & c>"d" that is 11 units against 31 bytes; the
    // emoji text has 8 units, since the emoji takes two, and 10 bytes; the Cyrillic text has 11
    // units and 20 bytes. The empty text is a valid message of length 0.
    for (QString const& content : cases)
    {
        SCOPED_TRACE(content.toStdString());
        StartHilink("");
        EXPECT_TRUE(controller_.TrySendSms(timeouts_, Outgoing("+7 916 <1>", content)));
        // The journal shows the address and the text by their escaped UTF-8 lengths.
        QString const body = "<Index>-1</Index><Phones><Phone><" +
                             QString::number(QString("+7 916 &lt;1&gt;").toUtf8().size()) +
                             " bytes></Phone></Phones><Sca></Sca><Content><" +
                             QString::number(content.toHtmlEscaped().toUtf8().size()) + " bytes></Content><Length>" +
                             QString::number(content.size()) +
                             "</Length><Reserved>1</Reserved><Date>2026-03-04 05:06:07</Date>";
        QStringList const lines = Requests();
        // The send is the second request in the journal, so this guards the index below.
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1].toStdString(), Testing::HilinkCommandLine("sms/send-sms", body).toStdString());
    }
}

namespace {

struct SmsPageCase
{
    char const* name;
    QString xml;
    bool wellFormed;
    // The page's own <Count> element, not the number of unread messages found; 0 when the page has
    // none.
    int count;
    // "index|address|content|seconds|type" per unread message.
    QStringList unread;
};

QString Listed(HilinkSms::ListedMessage const& m)
{
    return m.index + "|" + m.address + "|" + m.content + "|" + QString::number(m.timeStamp.GetSeconds()) + "|" +
           QString::number(m.type);
}

// Expected times are built with the same DateTime constructor arguments as in the rest of the
// test, so no second count has to be written out by hand.
QString Seconds(int year, int month, int day, int hour, int minute, int second)
{
    return QString::number(System::DateTime(true, year, month, day, hour, minute, second).GetSeconds());
}

} // namespace

TEST(HilinkSmsListPageTest, UnreadMessagesAreGatheredWithValuesCarriedOver)
{
    // The time handed to the reader for messages that have no date and no earlier message to take
    // one from.
    System::DateTime const pageTime(1700000000);
    QString const first = "<Message><Smstat>0</Smstat><Index>7</Index><Phone>+71</Phone><Content>a &amp; b</Content>"
                          "<Date>2026-01-02 03:04:05</Date><SmsType>1</SmsType></Message>";
    QString const firstListed = "7|+71|a & b|" + Seconds(2026, 1, 2, 3, 4, 5) + "|1";
    // Values live on from message to message until an element replaces them. Message 8 names no
    // phone and no date, so it takes +71 and the date of message 7, but its empty <Content> does
    // replace the text. The state is unread if it contains a 0, so 10 counts as unread and 1 does
    // not. A type that is not a number gives 0.
    SmsPageCase const cases[] = {
        {"one unread", "<response><Count>1</Count><Messages>" + first + "</Messages></response>", true, 1,
         {firstListed}},
        {"read ones left out, any 0 in the state is unread",
         "<response><Messages><Message><Smstat>1</Smstat><Index>1</Index></Message><Message><Smstat>10</Smstat>"
         "<Index>2</Index></Message></Messages><Count>20</Count></response>",
         true, 20, {"2|||1700000000|0"}},
        {"a missing date carries over, the first one takes the page's time",
         "<response><Message><Smstat>0</Smstat><Index>1</Index><SmsType>2</SmsType></Message>" + first +
             "<Message><Smstat>0</Smstat><Index>8</Index><Content></Content><SmsType>7</SmsType></Message>"
             "</response>",
         true, 0,
         {"1|||1700000000|2", firstListed, "8|+71||" + Seconds(2026, 1, 2, 3, 4, 5) + "|7"}},
        {"a date of another form and a type that is no number",
         "<response><Message><Smstat>0</Smstat><Index>1</Index><Date>02.01.2026 03:04</Date><SmsType>x</SmsType>"
         "</Message></response>",
         true, 0, {"1|||259201|0"}},
        {"cut midway keeps the messages before", "<response><Count>2</Count>" + first + "<Message><Smstat>0",
         false, 2, {firstListed}},
        {"an error document", "<error><code>125003</code><message></message></error>", true, 0, {}},
        {"an HTML page", "<html><body><p>Busy<br></body></html>", false, 0, {}},
    };
    for (SmsPageCase const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        QList<HilinkSms::ListedMessage> unread;
        // Starts at a value no case expects, so a count of 0 shows that the reader set it, even
        // for a page it could not read.
        int count = -1;
        EXPECT_EQ(HilinkSms::ReadListPage(testCase.xml, pageTime, unread, count), testCase.wellFormed);
        EXPECT_EQ(count, testCase.count);
        QStringList listed;
        for (HilinkSms::ListedMessage const& message : unread)
            listed << Listed(message);
        EXPECT_EQ(listed.join('\n').toStdString(), testCase.unread.join('\n').toStdString());
    }
}

TEST_F(HilinkSmsTest, UnreadMessagesAreDeliveredAndMarkedReadOnce)
{
    // Four kinds of message: unread, already read, unread of type 7, and unread of type 2 without
    // a date. Only the first and the last are delivered.
    StartHilink(SmsMessages(QJsonArray{Inbox(1, "0", 1), Inbox(2, "1", 1), Inbox(3, "0", 7, "2026-02-03 04:05:06"),
                                       Inbox(4, "0", 2, nullptr)}));
    IncomingList messages;
    EXPECT_TRUE(controller_.TryReadSmses(timeouts_, messages));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0]->GetAddress().toStdString(), "+79160001001");
    EXPECT_EQ(messages[0]->GetContent().toStdString(), "text 1");
    EXPECT_EQ(messages[0]->GetTimeStamp(), System::DateTime(true, 2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(messages[0]->GetPartsCount(), 1);
    EXPECT_EQ(messages[0]->GetPartTimeStamp(0), messages[0]->GetTimeStamp());
    EXPECT_EQ(messages[0]->GetKind(), MESSAGE_KIND_IncomingSimpleSms);
    EXPECT_EQ(messages[1]->GetContent().toStdString(), "text 4");
    // The type-7 message before it gave its date.
    EXPECT_EQ(messages[1]->GetTimeStamp(), System::DateTime(true, 2026, 2, 3, 4, 5, 6));
    EXPECT_NE(messages[0]->GetMessageId(), messages[1]->GetMessageId());

    // Three are marked although two were delivered: the type-7 message is marked read too, so that
    // it does not come back with every later read. The message already read is left alone.
    QStringList const marked = Requests().filter("/api/sms/set-read ");
    ASSERT_EQ(marked.size(), 3);
    EXPECT_EQ(marked[0].toStdString(),
              Testing::HilinkCommandLine("sms/set-read", "<Index>40001</Index>").toStdString());
    EXPECT_TRUE(marked[1].contains("<Index>40003</Index>"));
    EXPECT_TRUE(marked[2].contains("<Index>40004</Index>"));

    // The fake has kept the marks, so a second read of the same inbox finds nothing new and still
    // succeeds.
    IncomingList again;
    EXPECT_TRUE(controller_.TryReadSmses(timeouts_, again));
    EXPECT_TRUE(again.isEmpty());
    // Requests() must hand out only lines not taken before, or the three marks of the first read
    // would show up here.
    EXPECT_TRUE(Requests().filter("/api/sms/set-read ").isEmpty());
}

TEST_F(HilinkSmsTest, FullPagesAreFollowedUpToTheBound)
{
    struct
    {
        int inbox;
        bool fullPages;
        int pages;
        bool warned;
    } const cases[] = {{19, false, 1, false}, {20, false, 2, false}, {25, false, 2, false}, {1, true, 50, true}};
    // A page holds 20 messages, and a full page means there may be another: 19 need one request,
    // 20 need a second that finds nothing more, and 25 come as 20 and 5. With fullPages the end
    // never shows, so the reading stops after 50 pages with a warning, still returns true and
    // delivers the one message once.
    for (auto const& testCase : cases)
    {
        SCOPED_TRACE(testCase.inbox);
        QJsonArray inbox;
        for (int i = 0; i < testCase.inbox; ++i)
            inbox << Inbox(i, "0", 1);
        // SmsMessages ends with the brace of "sms"; it is cut off to add "fullPages" to the same
        // object and then put back.
        StartHilink(SmsMessages(inbox).chopped(1) + R"(, "fullPages": )" + (testCase.fullPages ? "true" : "false") +
                    "}");
        Testing::LogCapture log;
        IncomingList messages;
        EXPECT_TRUE(controller_.TryReadSmses(timeouts_, messages));
        EXPECT_EQ(messages.size(), testCase.inbox);
        QStringList const pages = Requests().filter("request POST /api/sms/sms-list ");
        ASSERT_EQ(pages.size(), testCase.pages);
        // The last page number equals the number of requests, so pages are numbered from 1 without
        // gaps: 25 messages end with page 2.
        EXPECT_TRUE(pages.last().contains("<PageIndex>" + QString::number(testCase.pages) + "</PageIndex>"));
        EXPECT_EQ(pages[0].toStdString(),
                  Testing::HilinkCommandLine("sms/sms-list",
                                             "<PageIndex>1</PageIndex><ReadCount>20</ReadCount><BoxType>1</BoxType>"
                                             "<SortType>0</SortType><Ascending>0</Ascending>"
                                             "<UnreadPreferred>0</UnreadPreferred>")
                      .toStdString());
        EXPECT_EQ(log.ReadAll().contains("WARN") && log.ReadAll().contains("still full after 50 pages"),
                  testCase.warned);
    }
}

TEST_F(HilinkSmsTest, AModemThatAsksForALoginGetsOneSessionAroundTheWholeRead)
{
    struct
    {
        char const* name;
        QString hilink;
        QStringList steps;
        bool read;
        int delivered;
        // One login and one logout cover the list pages and the marks between them. A refused
        // login has no logout, and a failed list page still has one.
        QStringList sessionPaths; // login and logout POSTs, in order
        int listPages;
    } const cases[] = {
        {"two pages", R"("loginRequired": true, )", {}, true, 21, {"login", "logout"}, 2},
        {"list fails after the login", R"("loginRequired": true, )",
         {R"({"path": "/api/sms/sms-list", "fault": "status", "status": 500})"}, false, 0, {"login", "logout"}, 1},
        {"login refused", R"("loginRequired": true, "password": "other", )", {}, false, 0, {"login"}, 0},
    };
    for (auto const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        QJsonArray inbox;
        // One more than a page holds, so the session has to last over two list requests.
        for (int i = 0; i < 21; ++i)
            inbox << Inbox(i, "0", 1);
        // The cases' texts end with a comma and a space, because the "sms" member follows
        // directly.
        StartHilink(testCase.hilink + SmsMessages(inbox), testCase.steps);
        Testing::LogCapture log;
        IncomingList messages;
        EXPECT_EQ(controller_.TryReadSmses(timeouts_, messages), testCase.read);
        EXPECT_EQ(messages.size(), testCase.delivered);
        QStringList const lines = Requests();
        QStringList session;
        for (QString const& line : lines.filter(QRegExp("^request POST /api/user/log(in|out) ")))
            session << line.section(' ', 2, 2).section('/', 3);
        EXPECT_EQ(session.join(',').toStdString(), testCase.sessionPaths.join(',').toStdString());
        EXPECT_EQ(lines.filter("/api/sms/sms-list ").size(), testCase.listPages);
        // Compared with the case's name, so renaming that case changes what is expected here.
        EXPECT_EQ(log.ReadAll().contains("HuaweiHilinkCommandController: Could not login"),
                  QString(testCase.name) == "login refused");
    }
}

TEST_F(HilinkSmsTest, ACutPageDeliversWhatCameBeforeAndFailsWithoutTheTexts)
{
    // The first message is complete and the second is cut inside its state's end tag, so exactly
    // one message can be delivered although the page announces two.
    StartHilink("", {R"({"path": "/api/sms/sms-list", "reply": "<response><Count>2</Count><Messages><Message>)"
                     R"(<Smstat>0</Smstat><Index>5</Index><Phone>+79160001234</Phone><Content>secret words</Content>)"
                     R"(<SmsType>1</SmsType></Message><Message><Smstat>0</Sms"})"});
    Testing::LogCapture log;
    IncomingList messages;
    EXPECT_FALSE(controller_.TryReadSmses(timeouts_, messages));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0]->GetContent().toStdString(), "secret words");
    // The delivered message is marked read despite the failure, or the next read would deliver it
    // again.
    EXPECT_EQ(Requests().filter("/api/sms/set-read ").size(), 1);
    EXPECT_TRUE(log.ReadAll().contains("ERROR") && log.ReadAll().contains(": Could not parse XML: "));
    // A parse error is logged without the page's message texts and phone numbers, unlike the
    // operator list, whose parse error quotes the document.
    EXPECT_FALSE(log.ReadAll().contains("secret words"));
    EXPECT_FALSE(log.ReadAll().contains("79160001234"));
}

TEST_F(HilinkSmsTest, AMessageTheModemWillNotMarkReadIsStillDelivered)
{
    // The fault stays in place, so repeating the mark would not help either.
    StartHilink(SmsMessages(QJsonArray{Inbox(1, "0", 1)}),
                {R"({"path": "/api/sms/set-read", "fault": "status", "status": 500, "always": true})"});
    Testing::LogCapture log;
    IncomingList messages;
    // The mark comes second to the message: its failure is logged with the index, but the read
    // succeeds and the message is handed over.
    EXPECT_TRUE(controller_.TryReadSmses(timeouts_, messages));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(log.ReadAll().contains("Could not set message read. Message index: 40001"));
}

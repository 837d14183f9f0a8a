/*
 * Tests the functions that turn modem reply lines into readings, with no modem or controller
 * involved. Most hand back a result together with a note, whose level and text are what the caller
 * is to log, so the tests check both. The inputs concentrate on replies that are cut short, have
 * odd fields or take another layout, and fix what is returned for them. The operator tests also
 * need the network name table of GsmUtils, which their suite loads and unloads.
 */
#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtPrinters.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Network::Private::Facilities::AtControllerReplies;
using Zorv::Testing::CaseName;

namespace {

TEST(MessageRepliesTest, StorageFiguresOfTheFirstMemory)
{
    // A reply can describe three memories with three fields each. Only the first group counts
    // here: 3 used of 20, not 0 of 100.
    StorageReading const reading = ReadCpms("\"SM\",3,20,\"ME\",0,100,\"SM\",3,20");
    EXPECT_TRUE(reading.isRead);
    EXPECT_EQ(reading.used, 3);
    EXPECT_EQ(reading.total, 20);
    EXPECT_EQ(reading.note.level, Note::None);
    // The total is missing, so there is nothing to bound a walk through the storage with.
    EXPECT_FALSE(ReadCpms("\"SM\",3").isRead);
    // Counts a modem may send that no storage has: refused, with a warning.
    for (char const* odd : {"\"SM\",x,20", "\"SM\",3,2O", "\"SM\",,20", "\"SM\",-1,20", "\"SM\",0,-2147483648",
                            "\"SM\",21,20"})
    {
        // The odd figures are a letter, a letter O in place of a zero, an empty field, negative
        // numbers and more messages than places.
        StorageReading const refused = ReadCpms(odd);
        EXPECT_FALSE(refused.isRead) << odd;
        EXPECT_EQ(refused.note.level, Note::Warning) << odd;
    }
    // A full storage is still valid: the limit is used up to total, so 20 of 20 passes where 21 of
    // 20 does not.
    EXPECT_TRUE(ReadCpms("\"SM\",20,20").isRead);
    EXPECT_EQ(ReadCpms("\"ME\",0,2147483647").total, 2147483647);
}

TEST(MessageRepliesTest, StoredSmsStatus)
{
    // The same note is passed to each call. It has to stay at None through the three readable
    // statuses, so a warning at the end can come from the last call alone.
    Note note;
    EXPECT_FALSE(IsStoredSmsRead("0,,23", &note));
    EXPECT_TRUE(IsStoredSmsRead("1,,23", &note));
    EXPECT_TRUE(IsStoredSmsRead(" 3 ,\"x\",23", &note));
    EXPECT_EQ(note.level, Note::None);
    // The text-mode spelling is no number. It counts as unread in spite of its words, with a
    // warning, so the message is announced and not passed over.
    EXPECT_FALSE(IsStoredSmsRead("REC READ,,23", &note));
    EXPECT_EQ(note.level, Note::Warning);
}

TEST(MessageRepliesTest, StoredSmsPduOnItsOwnLineOrOnTheHeaderLine)
{
    // The remainder is the header after its prefix, with a PDU at its end removed. A trailing
    // blank with nothing behind it is no PDU, and neither is the final OK.
    struct Case
    {
        QStringList lines;
        bool split;
        char const* remainder;
        char const* pdu;
    } const cases[] = {
        {{"+CMGR: 1,,23", "0791AB", "OK"}, true, "1,,23", "0791AB"},
        // A real modem's form: the PDU after the length and a blank.
        {{"+CMGR: 1,,147 0791AB", "OK"}, true, "1,,147", "0791AB"},
        {{"+CMGR: 0,\"a b, c\",147  0791AB ", "OK"}, true, "0,\"a b, c\",147", "0791AB"},
        {{"+CMGR: 1,,147 ", "OK"}, false, "", ""},
        {{"+CMGR: 1,,23", "OK"}, false, "", ""},
        {{"+CMGR: 1,,23"}, false, "", ""},
        {{"OK"}, false, "", ""},
        {{}, false, "", ""},
    };
    for (Case const& c : cases)
    {
        QString remainder;
        QString pdu;
        EXPECT_EQ(SplitStoredSms(c.lines, &remainder, &pdu), c.split) << c.lines.join('|').toStdString();
        // The outputs are compared for a successful split only; after a failed one their content
        // is left open.
        if (c.split)
        {
            EXPECT_EQ(remainder, c.remainder);
            EXPECT_EQ(pdu, c.pdu);
        }
    }
}

struct SendingReplyCase
{
    char const* name;
    // Whether the modem had asked for the body before these lines came. It decides if a +CMGS line
    // can be believed.
    bool prompted;
    QStringList lines;
    SmsSendingReading::Kind kind;
    // The message reference for Sent, the CMS error code for Refused, and 0 where the reply gives
    // neither.
    int number;
    char const* note;
};

class SmsSendingReplyTest : public testing::TestWithParam<SendingReplyCase>
{
};

TEST_P(SmsSendingReplyTest, Outcome)
{
    SmsSendingReading const reading = ReadSmsSendingReply(GetParam().prompted, GetParam().lines);
    EXPECT_EQ(reading.kind, GetParam().kind);
    EXPECT_EQ(reading.number, GetParam().number);
    EXPECT_EQ(reading.note.text, GetParam().note);
}

// A send counts as successful once a +CMGS line follows the prompt, even if its reference is
// unreadable and becomes 0: reporting a failure could lead to the message being sent twice. The
// same line without a prompt proves nothing, as no body was sent. The note of an unanswered send
// joins the lines with colons, so "+CMGS: 3" and "OK" give "+CMGS: 3:OK".
INSTANTIATE_TEST_SUITE_P(
    Lines, SmsSendingReplyTest,
    testing::Values(
        SendingReplyCase{"Sent", true, {"+CMGS: 17", "OK"}, SmsSendingReading::Sent, 17, "Sent SMS id: 17"},
        SendingReplyCase{"ReferenceNoNumber", true, {"+CMGS: x", "OK"}, SmsSendingReading::Sent, 0,
                         "Sent SMS id: x"},
        SendingReplyCase{"RefusedBeforeThePrompt", false, {"+CMS ERROR: 38"}, SmsSendingReading::Refused, 38,
                         "SMS sending error code: 38"},
        SendingReplyCase{"OkWithoutReference", true, {"OK"}, SmsSendingReading::Unanswered, 0,
                         "Message sending failure, no error message: OK"},
        SendingReplyCase{"ReferenceWithoutPrompt", false, {"+CMGS: 3", "OK"}, SmsSendingReading::Unanswered, 0,
                         "Message sending failure, no error message: +CMGS: 3:OK"}),
    CaseName());

struct CusdCase
{
    char const* name;
    QString remainder;
    bool isReadable;
    // The value as received, even outside the standard range, such as 9; 6 stands in when the
    // reply is unreadable.
    int status;
    QString data;
    // 15 when there is text without a scheme, and 0 when there is no text or the reply is
    // unreadable.
    int dataCodingScheme;
};

class CusdReplyTest : public testing::TestWithParam<CusdCase>
{
};

TEST_P(CusdReplyTest, Fields)
{
    UssdReading const reading = ReadCusd(GetParam().remainder);
    EXPECT_EQ(reading.isReadable, GetParam().isReadable);
    EXPECT_EQ(reading.status, GetParam().status);
    EXPECT_EQ(reading.data, GetParam().data);
    EXPECT_EQ(reading.dataCodingScheme, GetParam().dataCodingScheme);
    // A readable reply leaves no note. For an unreadable one the note repeats the whole remainder,
    // blanks included.
    EXPECT_EQ(reading.note.text, reading.isReadable ? QString() : "ussdData: " + GetParam().remainder);
}

// The fields are read from left to right, so a bad status leaves the data empty while a bad scheme
// leaves the text already read, "AB", in place. With the quote unclosed, the text runs to the end
// of the line and becomes "AB,15"; the scheme of 15 is then the default and not the figure from
// the reply.
INSTANTIATE_TEST_SUITE_P(
    Lines, CusdReplyTest,
    testing::Values(CusdCase{"Full", " 1,\"C8329BFD06\",15", true, 1, "C8329BFD06", 15},
                    CusdCase{"StatusOnly", " 2", true, 2, "", 0},
                    CusdCase{"NoCodingScheme", " 0,\"Balance\"", true, 0, "Balance", 15},
                    CusdCase{"CommaInsideTheQuotes", " 0,\"10,50 EUR\",15", true, 0, "10,50 EUR", 15},
                    CusdCase{"StatusOutsideTheStandard", " 9,\"AB\",15,1", true, 9, "AB", 15},
                    CusdCase{"StatusNoNumber", " x,\"AB\",15", false, 6, "", 0},
                    CusdCase{"Empty", "", false, 6, "", 0},
                    CusdCase{"SchemeNoNumber", " 1,\"AB\",y", false, 6, "AB", 0},
                    CusdCase{"UnclosedQuote", " 1,\"AB,15", true, 1, "AB,15", 15}),
    CaseName());

struct OperatorListCase
{
    char const* name;
    QStringList lines;
    // Keyed by the code as a number, so leading zeros are lost: "01001" becomes 1001, in the key
    // and in a name made from it.
    QMap<unsigned int, QString> networks;
};

class OperatorListTest : public testing::TestWithParam<OperatorListCase>
{
protected:
    // The name table is state shared by the whole process, so it is loaded once for the suite. It
    // holds a single code, 25099, and the other cases therefore fall back on the names the modem
    // sent.
    static void SetUpTestSuite()
    {
        // QBuffer works on this array without copying it, so the array has to outlive the buffer;
        // both last until the table is loaded.
        QByteArray names("<Networks><Network NetworkId=\"25099\" Name=\"Velanta Home@1\"/></Networks>");
        QBuffer buffer(&names);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        GsmUtils::LoadNetworkNames(buffer);
    }

    // Without this, tests that run later in the same process would find a name for 25099.
    static void TearDownTestSuite() { GsmUtils::UnloadNetworkNames(); }
};

TEST_P(OperatorListTest, Entries)
{
    EXPECT_EQ(ReadOperatorList(GetParam().lines), GetParam().networks);
}

// A name is chosen in the order table, long name, short name, code. A modem's name is cut at the
// first @ and trimmed, so " Roam Net @x@y" gives "Roam Net", while the table's "Velanta Home@1"
// stays whole. A group counts as a network if it is closed, has at least four fields and quotes
// its name; the quotes are what separates a network from a mode list of four or more numbers.
// Control characters, raw or written as \0D, each become one replacement character.
INSTANTIATE_TEST_SUITE_P(
    Lines, OperatorListTest,
    testing::Values(
        OperatorListCase{"TwoTuplesThenTheModeLists",
                         {"+COPS: (2,\"Other\",\"OTH\",\"25001\",2),(1,\"Third\",\"3RD\",\"25002\",0),,(0,1,2,3,4),(0,1,2)"},
                         {{25001, "Other"}, {25002, "Third"}}},
        // The table's own name is used as it stands.
        OperatorListCase{"TableNameOverTheModems", {"+COPS: (2,\"Velanta\",\"VLNT\",\"25099\",7)"},
                         {{25099, "Velanta Home@1"}}},
        OperatorListCase{"ModemNameCutAtTheFirstAt", {"+COPS: (1,\" Roam Net @x@y\",\"RN\",\"26201\",2),,(0,1)"},
                         {{26201, "Roam Net"}}},
        OperatorListCase{"ShortNameWhenTheLongIsEmpty", {"+COPS: (1,\"\",\"RN\",\"26201\",2)"}, {{26201, "RN"}}},
        OperatorListCase{"CodeWhenBothNamesAreEmpty", {"+COPS: (1,\"\",\"\",\"01001\",2)"}, {{1001, "1001"}}},
        // A code that is no number reads as 0, and the names stay empty.
        OperatorListCase{"EmptyNamesAndNoNumber", {"+COPS: (1,\"\",\"\",\"abc\",2)"}, {{0, ""}}},
        // Any number of digits is a code; the lists after two commas stay out, however many fields they have.
        OperatorListCase{"SevenDigitCodeWithoutNames", {"+COPS: (2,\"\",\"\",\"3104100\",7),,(0,1,2,3,4),(0,1,2)"},
                         {{3104100, "3104100"}}},
        OperatorListCase{"TwoCommasInsideAQuotedName", {"+COPS: (2,\"A,,B\",\"AB\",\"25001\",2),,(0,1,2,3,4)"},
                         {{25001, "A,,B"}}},
        OperatorListCase{"ControlsInANameAreReplaced",
                         {QString::fromLatin1("+COPS: (2,\"Bad\x1b[2J\x85Net\\0DX\",\"B\",\"25001\",2)")},
                         {{25001, QString::fromUtf8("Bad\ufffd[2J\ufffdNet\ufffdX")}}},
        OperatorListCase{"CommasAndParenthesesInsideQuotes",
                         {"+COPS: (2,\"T-Mobile USA, In\",\"TMO (US)\",\"310260\",7),,(0,1,3),(0,2)"},
                         {{310260, "T-Mobile USA, In"}}},
        OperatorListCase{"EmptyFieldInsideATuple", {"+COPS: (2,\"T - Mobile\",,\"31026\")"}, {{31026, "T - Mobile"}}},
        OperatorListCase{"WrappedOverLines",
                         {"+COPS: (2,\"First\",\"F\",\"25001\",2),", "(1,\"Second\",\"S\",\"25002\",7),,(0-4),(0-2)"},
                         {{25001, "First"}, {25002, "Second"}}},
        OperatorListCase{"OneLinePerNetwork",
                         {"+COPS: (2,\"First\",\"F\",\"25001\",2)", "+COPS: (1,\"Second\",\"S\",\"25002\",7)"},
                         {{25001, "First"}, {25002, "Second"}}},
        OperatorListCase{"UnclosedTupleDropped", {"+COPS: (2,\"First\",\"F\",\"25001\",2),(1,\"Cut\",\"C\",\"250"}, {{25001, "First"}}},
        OperatorListCase{"RepeatedCodeKeepsTheLater",
                         {"+COPS: (2,\"First\",\"F\",\"25001\",2),(1,\"Second\",\"S\",\"25001\",7),,(0,1)"},
                         {{25001, "Second"}}},
        OperatorListCase{"ShortTupleSkipped", {"+COPS: (2,\"First\",\"25001\"),(1,\"B\",\"B\",\"25002\",0)"},
                         {{25002, "B"}}},
        OperatorListCase{"NoTuples", {"+COPS: ,,(0,1,2,3,4),(0,1,2)"}, {}},
        // Mode and format lists that follow without the two commas are no networks.
        OperatorListCase{"ModeListsRightAfterTheLastTuple",
                         {"+COPS: (2,\"Telekom.de\",\"TDG\",\"26201\",7),(1,\"vodafone.de\",\"Vodafone\",\"26202\",7)"
                          "(0,1,2,3,4),(0,1,2)"},
                         {{26201, "Telekom.de"}, {26202, "vodafone.de"}}},
        OperatorListCase{"OnlyModeListsOfFourFields", {"+COPS: (0,1,2,3),(1,2,3,4)"}, {}},
        OperatorListCase{"UnquotedNameIsNoOperator", {"+COPS: (1,Net,\"N\",\"26201\",2),(1,\"B\",\"B\",\"25002\",0)"},
                         {{25002, "B"}}}),
    CaseName());

} // namespace

/*
 * Checks which incoming lines become the reply and which are handed on as unsolicited. The reply
 * takes the lines that match the data pattern, the final result and, on request, the line after
 * the data; a collected echo is taken out again. Other lines go to the subscriber in the order
 * they came, or are logged and dropped when there is none. The last test goes through the two
 * steps of sending a message, the prompt and then the body.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtHelperFixture.h"

#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"

using namespace Zorv::Testing;
namespace R = Zorv::Network::Private::Facilities::AtResponsePatterns;

namespace {

QString const Pdu = "07919730071111F1040B919701119905F80000211062320150610CC8329BFD065DDF72363904";
// The 30 counts octets without the service centre part: the PDU has 76 hex digits, 38 octets, and
// its first 8 are that part.
QString const CmgrHeader = "+CMGR: 0,,30";

class ReplySortingTest : public AtHelperTest
{
protected:
    void SetUp() override
    {
        AtHelperTest::SetUp();
        // The new message has to get index 1, the one ReadMessage asks for.
        ASSERT_EQ(modem_.Control("sms add 0 " + Pdu).first(), "1");
    }

    // The PDU line has no prefix that a pattern could look for; it can be known only by its place
    // after the header, which is what the flag is about.
    QStringList ReadMessage(bool takeLineAfterData)
    {
        return Open().RetrieveAllStrings("AT+CMGR=1", R::REGEXP_AT_CMGR, Answered, AtHelper::AT_LOG_LEVEL_All,
                                         nullptr, takeLineAfterData);
    }
};

TEST_F(ReplySortingTest, LineAfterDataInOneBurstIsTakenWhenAskedFor)
{
    EXPECT_EQ(ReadMessage(true), (QStringList{CmgrHeader, Pdu, "OK"}));
    EXPECT_TRUE(unsolicited_.isEmpty());
}

TEST_F(ReplySortingTest, LineAfterDataIsUnsolicitedWhenNotAskedFor)
{
    // The PDU is not lost: it leaves the reply and goes to the subscriber.
    EXPECT_EQ(ReadMessage(false), (QStringList{CmgrHeader, "OK"}));
    EXPECT_EQ(unsolicited_, QStringList{Pdu});
}

TEST_F(ReplySortingTest, LineAfterDataInALaterRoundIsUnsolicited)
{
    // The count of lines to take ends with the round the data line came in.
    ASSERT_TRUE(modem_.Do("fault AT+CMGR=1 lines 1000"));
    EXPECT_EQ(ReadMessage(true), (QStringList{CmgrHeader, "OK"}));
    EXPECT_EQ(unsolicited_, QStringList{Pdu});
}

TEST_F(AtHelperTest, EchoIsRemovedWhenCollectedAndHandedOnOtherwise)
{
    ASSERT_TRUE(modem_.Do("set echo 1"));
    AtHelper& helper = Open();
    // "CSQ" is found in the echo as well: collected, then removed.
    EXPECT_EQ(helper.RetrieveAllStrings("AT+CSQ", "CSQ", Answered, AtHelper::AT_LOG_LEVEL_All, nullptr, false),
              (QStringList{"+CSQ: 21,99", "OK"}));
    EXPECT_TRUE(unsolicited_.isEmpty());
    EXPECT_EQ(helper.RetrieveAllStrings("AT+CSQ", "^\\+CSQ:", Answered, AtHelper::AT_LOG_LEVEL_All, nullptr, false),
              (QStringList{"+CSQ: 21,99", "OK"}));
    EXPECT_EQ(unsolicited_, QStringList{"AT+CSQ"});
    // DoSimpleCmd has no data pattern that could collect the echo, so the echo is handed on.
    EXPECT_TRUE(helper.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All));
    EXPECT_EQ(unsolicited_, (QStringList{"AT+CSQ", "AT"}));
}

TEST_F(AtHelperTest, UnsolicitedLinesAroundAndInsideAReplyKeepTheirOrder)
{
    AtHelper& helper = Open();
    // Lines waiting before the opening were dropped with it; these come after.
    ASSERT_TRUE(modem_.Do("send +CREG: 1 | RING"));
    ASSERT_TRUE(modem_.Do("inject AT+CSQ before +CDS: 25 | 0791 | +CBM: 88"));
    ASSERT_TRUE(modem_.Do("inject AT+CSQ after +CGREG: 5"));
    EXPECT_EQ(helper.RetrieveAllStrings("AT+CSQ", "^\\+CSQ:", Answered, AtHelper::AT_LOG_LEVEL_All, nullptr, false),
              (QStringList{"+CSQ: 21,99", "OK"}));
    // One list for three sources: the lines sent before the exchange, those put before the answer
    // and the one after it.
    EXPECT_EQ(unsolicited_, (QStringList{"+CREG: 1", "RING", "+CDS: 25", "0791", "+CBM: 88", "+CGREG: 5"}));
}

TEST_F(AtHelperTest, WithoutSubscriberAnUnsolicitedLineIsDroppedWithAWarning)
{
    // Made without Open(), which would subscribe to the unsolicited lines.
    AtHelper helper(modem_.GetPortPath(), {}, [this](QString line) { trace_.append(line); });
    ASSERT_TRUE(modem_.Do("send RING"));
    EXPECT_TRUE(helper.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_None));
    EXPECT_TRUE(log_.ReadAll().contains("WARN  Skipping response from COM: RING"));
    // Every answer comes framed in blank lines: none of them is traced.
    EXPECT_EQ(trace_, (QStringList{">>>DoSimpleCmd: AT", "    WRITE: AT", "    READ: RING", "    READ: OK",
                                   "<<<DoSimpleCmd: AT"}));
}

TEST_F(AtHelperTest, PromptWithoutLineEndIsALineAfterOneQuietRound)
{
    AtHelper& helper = Open();
    ASSERT_TRUE(helper.WriteData("AT+CMGS=23", true));
    EXPECT_EQ(helper.ReadPortData(R::REGEXP_AT_CMGS_REQUEST_AND_ERROR, QRegularExpression(), Answered, 0),
              QStringList{">"});
    // AT+CMGS announces the length without the service centre part: 48 hex digits are 24 octets,
    // less the leading 00 makes 23.
    QString const pdu = "0011000B919701119905F80000AA0AE8329BFD4697D9EC37";
    // 0x1A is Ctrl+Z, which ends the message body in the AT command set.
    ASSERT_TRUE(helper.WriteData(pdu + QChar(0x1a), false));
    EXPECT_EQ(helper.ReadPortData(R::REGEXP_AT_CMGS_OK_AND_ERROR, R::REGEXP_AT_CMGS, Answered, 0),
              (QStringList{"+CMGS: 1", "OK"}));
    EXPECT_EQ(modem_.GetJournal(), (QStringList{"AT+CMGS=23", "PDU " + pdu}));
}

} // namespace

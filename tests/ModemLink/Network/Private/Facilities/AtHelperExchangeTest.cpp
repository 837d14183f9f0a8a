/*
 * Sends commands to a fake modem process and checks how the transport turns the answer into a
 * success flag, an error code and a list of lines. The parameterised test shapes the answer to
 * AT+CSQ with a control line, then sends that command twice over one port: once for the flag, once
 * for the lines and the code. The other tests cover an answer that comes in pieces, the trace and
 * log of an exchange, and the pick of a single line. A control line has to be given before the
 * command it shapes.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtHelperFixture.h"

#include "tests/support/CaseName.h"
#include "tests/support/QtPrinters.h"

using namespace Zorv::Testing;

namespace {

struct FinalLineCase
{
    std::string name;
    QString fault;       // the control line that shapes the answer to AT+CSQ
    bool succeeds;       // DoSimpleCmd
    int errorCode;       // RetrieveAllStrings
    QStringList lines;   // RetrieveAllStrings with "^\+CSQ:|^\+CMS ERROR:" as data pattern
};

void PrintTo(FinalLineCase const& value, std::ostream* out)
{
    *out << value.name;
}

class FinalLineTest : public AtHelperTest, public testing::WithParamInterface<FinalLineCase>
{
};

TEST_P(FinalLineTest, ResultAndErrorCode)
{
    FinalLineCase const& item = GetParam();
    // An empty control line leaves the modem's ordinary answer in place, as in the Ok case.
    if (!item.fault.isEmpty())
    {
        ASSERT_TRUE(modem_.Do(item.fault));
    }
    AtHelper& helper = Open();
    ASSERT_TRUE(helper.IsPortOpen());
    // A reply that cannot end runs to its time-out, a finished one must not wait for it.
    int const timeout = item.lines.isEmpty() || item.errorCode == 500 ? Silent : Answered;

    // Time-outs count in the fixture's seconds of 200 ms: Silence and the cms 500 case give up
    // after 1, about 200 ms, while the other cases allow 100, about 20 s.
    EXPECT_EQ(helper.DoSimpleCmd("AT+CSQ", timeout, AtHelper::AT_LOG_LEVEL_All), item.succeeds);
    // Starts at -1 so that an expected 0 proves the call wrote the code and did not just leave the
    // variable alone.
    int errorCode = -1;
    EXPECT_EQ(helper.RetrieveAllStrings("AT+CSQ", "^\\+CSQ:|^\\+CMS ERROR:", timeout, AtHelper::AT_LOG_LEVEL_All,
                                        &errorCode, false),
              item.lines);
    EXPECT_EQ(errorCode, item.errorCode);
    // Neither an error reply nor silence counts as a port failure.
    EXPECT_EQ(readFailures_ + writeFailures_, 0);
}

// The number in the reply becomes the code, so "cme 10" gives 10, while a bare ERROR gives 100. An
// error with text in place of a number gives 0, as success does, and so does silence: the code
// alone does not tell a failure from a success.
INSTANTIATE_TEST_SUITE_P(
    Answers, FinalLineTest,
    testing::Values(FinalLineCase{"Ok", "", true, 0, {"+CSQ: 21,99", "OK"}},
                    FinalLineCase{"LowerCaseOk", "fault AT+CSQ lower", true, 0, {"+csq: 21,99", "ok"}},
                    FinalLineCase{"Error", "fault AT+CSQ error", false, 100, {"ERROR"}},
                    FinalLineCase{"CmeErrorNumber", "fault AT+CSQ cme 10", false, 10, {"+CME ERROR: 10"}},
                    FinalLineCase{"CmeErrorText", "fault AT+CSQ cme SIM not inserted", false, 0,
                                  {"+CME ERROR: SIM not inserted"}},
                    FinalLineCase{"CmsErrorAloneRunsToItsTimeOut", "fault AT+CSQ cms 500", false, 500,
                                  {"+CMS ERROR: 500"}},
                    FinalLineCase{"CommandNotSupported", "fault AT+CSQ notsupport", false, 0,
                                  {"COMMAND NOT SUPPORT"}},
                    FinalLineCase{"Silence", "fault AT+CSQ silence", false, 0, {}},
                    FinalLineCase{"GarbageBeforeTheAnswer", "fault AT+CSQ garbage", true, 0, {"+CSQ: 21,99", "OK"}}),
    CaseName());

TEST_F(AtHelperTest, AnswerInPiecesWithShortPausesIsReadAsWholeLines)
{
    // Rounds far longer than the pauses, whatever the machine's load.
    AtTimeBase::Default = AtTimeBase(2000, 200);
    ASSERT_TRUE(modem_.Do("fault AT+CSQ split 5"));
    int errorCode = -1;
    EXPECT_EQ(Open().RetrieveAllStrings("AT+CSQ", "^\\+CSQ:", Answered, AtHelper::AT_LOG_LEVEL_All, &errorCode, false),
              (QStringList{"+CSQ: 21,99", "OK"}));
    // A fragment cut off at a pause would not match the pattern and would turn up here.
    EXPECT_TRUE(unsolicited_.isEmpty());
}

// A final result like "+CME ERROR:": the command ends on it, its code logged.
TEST_F(AtHelperTest, CmsErrorLineEndsASimpleCommand)
{
    ASSERT_TRUE(modem_.Do("fault AT+CMGF=0 cms 500"));
    EXPECT_FALSE(Open().DoSimpleCmd("AT+CMGF=0", Answered, AtHelper::AT_LOG_LEVEL_Errors));
    EXPECT_TRUE(unsolicited_.isEmpty());
    EXPECT_TRUE(
        log_.ReadAll().contains("AtHelperLogger: AT+CMGF=0: no OK reply, returned: +CMS ERROR: 500 (invocation time: "));
}

TEST_F(AtHelperTest, TraceAndSummaryOfOneExchange)
{
    EXPECT_TRUE(Open().DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All));
    EXPECT_EQ(trace_, (QStringList{">>>DoSimpleCmd: AT", "    WRITE: AT", "    READ: OK", "<<<DoSimpleCmd: AT"}));
    EXPECT_TRUE(log_.ReadAll().contains("AtHelperLogger: AT: returned OK (invocation time: "));
}

TEST_F(AtHelperTest, SingleStringIsTheFirstMatchOrEmptyWithTheMissingPattern)
{
    AtHelper& helper = Open();
    // "^M" is a regular expression, a capital M at the start of a line, not a control character.
    // The whole line is returned, not just the match.
    EXPECT_EQ(helper.RetrieveSingleString("ATI", "^M", Answered, AtHelper::AT_LOG_LEVEL_Errors, nullptr),
              "Manufacturer: Standard Modem Works");
    // The call at level None comes first: after the one at level Errors the log holds the message,
    // and its absence could no longer be checked.
    EXPECT_EQ(helper.RetrieveSingleString("AT+CGMI", "^\\+CGMI:", Answered, AtHelper::AT_LOG_LEVEL_None, nullptr), "");
    EXPECT_FALSE(log_.ReadAll().contains("is missing"));
    EXPECT_EQ(helper.RetrieveSingleString("AT+CGMI", "^\\+CGMI:", Answered, AtHelper::AT_LOG_LEVEL_Errors, nullptr), "");
    EXPECT_TRUE(log_.ReadAll().contains(
        "AtHelper: pattern: ^\\+CGMI: is missing in data: OK"));
}

} // namespace

/*
 * Checks that PINs, unlock codes and passwords appear as stars wherever the transport writes a
 * command down. One part runs the masking function over single lines. The other plays a series of
 * exchanges with echo on, joins the trace, the unsolicited lines and the log, and searches them
 * for the codes. The modem's journal is looked at last, to show that the mask touches the records
 * and not the command sent.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtHelperFixture.h"

#include "ModemLink/Network/Private/Facilities/AtSecretMask.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtPrinters.h"

using namespace Zorv::Testing;
using Zorv::Network::Private::Facilities::AtSecretMask;

namespace {

struct MaskCase
{
    std::string name;
    QString line;
    QString masked;
};

void PrintTo(MaskCase const& value, std::ostream* out)
{
    *out << value.name;
}

class AtSecretMaskTest : public testing::TestWithParam<MaskCase>
{
};

TEST_P(AtSecretMaskTest, CodesReadStars)
{
    EXPECT_EQ(AtSecretMask::MaskCommand(GetParam().line), GetParam().masked);
}

// The mask is three stars whatever the length, so 1234 and 12345678 read the same. Quotes stay
// where the command had them, and so do the letter case of the command and the arguments that hold
// no code: "SC",1,"1234" becomes "SC",1,"***".
INSTANTIATE_TEST_SUITE_P(
    Commands, AtSecretMaskTest,
    testing::Values(MaskCase{"Pin", "AT+CPIN=\"1234\"", "AT+CPIN=\"***\""},
                    MaskCase{"PinUnquoted", "AT+CPIN=12345678", "AT+CPIN=***"},
                    MaskCase{"PukAndNewPin", "AT+CPIN=\"87654321\",\"1234\"", "AT+CPIN=\"***\",\"***\""},
                    MaskCase{"LowerCaseEcho", "at+cpin=\"1234\"", "at+cpin=\"***\""},
                    MaskCase{"CardUnlockCode", "AT^CARDLOCK=\"12345678\"", "AT^CARDLOCK=\"***\""},
                    MaskCase{"FacilityLockKeepsFacilityAndMode", "AT+CLCK=\"SC\",1,\"1234\"",
                             "AT+CLCK=\"SC\",1,\"***\""},
                    MaskCase{"FacilityLockQueryHasNoCode", "AT+CLCK=\"SC\",2", "AT+CLCK=\"SC\",2"},
                    MaskCase{"ChangePassword", "AT+CPWD=\"SC\",\"1234\",\"5678\"", "AT+CPWD=\"SC\",\"***\",\"***\""},
                    MaskCase{"PinQueryIsNoSecret", "AT+CPIN?", "AT+CPIN?"},
                    MaskCase{"OtherCommands", "AT+CUSD=1,\"*100#\",15", "AT+CUSD=1,\"*100#\",15"},
                    MaskCase{"StatusLine", "+CLCK: 1", "+CLCK: 1"}),
    CaseName());

// With echo on the modem sends the code back; a wrong one fails the exchange,
// and the reply pattern is missing: every trace and log line must still hide it.
TEST_F(AtHelperTest, CodesNeverReachTheTraceOrTheLog)
{
    ASSERT_TRUE(modem_.Do("set echo 1"));
    ASSERT_TRUE(modem_.Do("set pin 86421357"));
    ASSERT_TRUE(modem_.Do("set sim pin"));
    ASSERT_TRUE(modem_.Do("fault AT+CPWD=* lines 300"));
    AtHelper& helper = Open();
    EXPECT_FALSE(helper.DoSimpleCmd("AT+CPIN=\"43215678\"", Answered, AtHelper::AT_LOG_LEVEL_All));
    // A second wrong PIN, this time with a reply pattern, to reach the log message about missing
    // data as well.
    EXPECT_TRUE(helper.RetrieveSingleString("AT+CPIN=\"86420000\"", "^\\+CPIN:", Answered,
                                            AtHelper::AT_LOG_LEVEL_All, nullptr)
                    .isEmpty());
    // The right PIN. It is also the old password of the AT+CPWD below, which sets 24682468; the
    // last command changes that to 13571357, so these steps depend on their order.
    EXPECT_TRUE(helper.DoSimpleCmd("AT+CPIN=\"86421357\"", Answered, AtHelper::AT_LOG_LEVEL_All));
    EXPECT_FALSE(helper.DoSimpleCmd("AT+CLCK=\"SC\",1,\"97531111\"", Answered, AtHelper::AT_LOG_LEVEL_All));
    EXPECT_TRUE(
        helper.DoSimpleCmd("AT+CPWD=\"SC\",\"86421357\",\"24682468\"", Answered, AtHelper::AT_LOG_LEVEL_All));
    // The first transport lets go of the port before the second one opens it.
    helper_.reset();
    // Nobody listens here: the echo is logged as a skipped line.
    AtHelper quiet(modem_.GetPortPath(), {}, [this](QString line) { trace_.append(line); });
    EXPECT_TRUE(
        quiet.DoSimpleCmd("AT+CPWD=\"SC\",\"24682468\",\"13571357\"", Answered, AtHelper::AT_LOG_LEVEL_All));

    // Thread ids in the log's line heads are hexadecimal digits: left out.
    QString const log = log_.ReadAll().remove(QRegularExpression("\\[[0-9a-f]+\\]"));
    QString const everything = trace_.join('\n') + '\n' + unsolicited_.join('\n') + '\n' + log;
    // Eight-digit codes hardly turn up by chance among the times and numbers of a log, so a hit
    // means that a code got through.
    for (char const* code : {"43215678", "86420000", "86421357", "97531111", "24682468", "13571357"})
        EXPECT_FALSE(everything.contains(code)) << code << " in:\n" << everything.toStdString();
    // The search above would pass on empty records too; these lines prove that the commands were
    // recorded, in masked form.
    EXPECT_TRUE(trace_.contains("    READ: AT+CPIN=\"***\""));
    EXPECT_TRUE(everything.contains("Skipping response from COM: AT+CPWD=\"SC\",\"***\",\"***\""));
    EXPECT_TRUE(everything.contains("AtHelper: pattern: ^\\+CPIN: is missing in data: "));
    // The modem itself got the codes.
    EXPECT_TRUE(modem_.GetJournal().contains("AT+CPIN=\"43215678\""));
}

} // namespace

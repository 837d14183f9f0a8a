/*
 * Runs sample lines through the regular expressions that recognise modem replies. A case states
 * whether its pattern matches and, if it does, what is left of the line once the match is taken
 * out, which for most replies is the text of the fields. Two sets are tested side by side, R for
 * AtResponsePatterns and T for AtHelperPatterns. Both have a REGEXP_AT_OK, but the two differ over
 * blanks, so they cannot be exchanged.
 */
#include "ModemLink/Network/Private/Facilities/AtHelperPatterns.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Zorv::Network::Private::Facilities;

namespace {

struct PatternCase
{
    std::string name;
    // Only the address is kept; the case does not own the pattern.
    QRegularExpression const* pattern;
    QString line;
    bool matches;
    QString fields; // what is left when the match is taken out
};

// Makes a failed case show its name instead of a dump of its bytes. GoogleTest finds the function
// by its argument's type, so it has to stay in the same namespace as PatternCase.
void PrintTo(PatternCase const& value, std::ostream* out)
{
    *out << value.name;
}

class AtResponsePatternsTest : public testing::TestWithParam<PatternCase>
{
};

TEST_P(AtResponsePatternsTest, MatchesAndLeavesTheFields)
{
    PatternCase const& item = GetParam();
    EXPECT_EQ(AtPattern::Matches(*item.pattern, item.line), item.matches);
    // Without a match there are no fields to compare, and the empty string in such a case is just
    // a filler.
    if (item.matches)
    {
        EXPECT_EQ(AtPattern::Strip(item.line, *item.pattern), item.fields);
    }
}

namespace R = AtResponsePatterns;
namespace T = AtHelperPatterns;

// Near misses matter as much as hits: AT+CSQ must not pass for its own answer, +CGREG for +CREG,
// or SIM PIN2 for SIM PIN, although blanks after SIM PIN are allowed. Some patterns stop at the
// colon, so the fields of +CUSD and ^HCSQ begin with a blank, while "+CSQ: 21,99" leaves "21,99".
// Taking out a match means each place it occurs: "Rev 11.608" loses both numbers and leaves "Rev
// .". An error line leaves its number, 500 for "+CMS ERROR: 500".
INSTANTIATE_TEST_SUITE_P(
    Replies, AtResponsePatternsTest,
    testing::Values(
        PatternCase{"Csq", &R::REGEXP_AT_CSQ, "+CSQ: 21,99", true, "21,99"},
        PatternCase{"CsqLowerCase", &R::REGEXP_AT_CSQ, "+csq: 21,99", true, "21,99"},
        PatternCase{"CsqNotInsideALine", &R::REGEXP_AT_CSQ, "AT+CSQ", false, ""},
        PatternCase{"CregWithLocation", &R::REGEXP_AT_CREG, "+CREG: 2,1,\"00C3\",\"1A2B\"", true,
                    "2,1,\"00C3\",\"1A2B\""},
        PatternCase{"CregIsNotCgreg", &R::REGEXP_AT_CREG, "+CGREG: 2,1", false, ""},
        PatternCase{"Cpms", &R::REGEXP_AT_CPMS, "+CPMS: \"SM\",3,20,\"SM\",3,20,\"SM\",3,20", true,
                    "\"SM\",3,20,\"SM\",3,20,\"SM\",3,20"},
        PatternCase{"CopsLowerCase", &R::REGEXP_AT_COPS, "+cops: 0,0,\"Velanta\",7", true, "0,0,\"Velanta\",7"},
        PatternCase{"CmgrHeader", &R::REGEXP_AT_CMGR, "+CMGR: 0,,30", true, "0,,30"},
        PatternCase{"CusdKeepsItsBlank", &R::REGEXP_AT_CUSD, "+CUSD: 1,\"AAAA\",15", true, " 1,\"AAAA\",15"},
        PatternCase{"CusdOrErrorTakesError", &R::REGEXP_AT_CUSD_AND_ERROR, "ERROR", true, ""},
        PatternCase{"HuaweiSignal", &R::REGEXP_AT_HCSQ, "^HCSQ: \"LTE\",50,40,120,20", true,
                    " \"LTE\",50,40,120,20"},
        PatternCase{"NetworkState", &R::REGEXP_AT_NWSTATE, "%NWSTATE: 1,0", true, "1,0"},
        PatternCase{"ZjtRmnet", &R::REGEXP_AT_QRMNET_ZJT, "*QRMNET: 1", true, "1"},
        PatternCase{"CardLock", &R::REGEXP_AT_CARDLOCK, "^CARDLOCK: 1,3,0", true, "1,3,0"},
        PatternCase{"Iccid", &R::REGEXP_AT_ICCID, "ICCID: 8970199120000012345", true, "8970199120000012345"},
        PatternCase{"DigitsAnywhere", &R::REGEXP_DIGITS, "Rev 11.608", true, "Rev ."},
        PatternCase{"SimPin", &R::REGEXP_AT_CPIN_SIM_PIN, "SIM PIN", true, ""},
        PatternCase{"SimPinWithBlanks", &R::REGEXP_AT_CPIN_SIM_PIN, "SIM PIN   ", true, ""},
        PatternCase{"SimPin2IsNotSimPin", &R::REGEXP_AT_CPIN_SIM_PIN, "SIM PIN2", false, ""},
        PatternCase{"SimPin2", &R::REGEXP_AT_CPIN_SIM_PIN2, "SIM PIN2", true, ""},
        PatternCase{"PhNetPinLowerCase", &R::REGEXP_AT_CPIN_PH_NET_PIN, "ph-net pin", true, ""},
        PatternCase{"Ready", &R::REGEXP_AT_CPIN_READY, "READY", true, ""},
        PatternCase{"PromptWithBlank", &R::REGEXP_AT_CMGS_REQUEST, ">", true, ""},
        PatternCase{"CmsErrorEndsSubmission", &R::REGEXP_AT_CMGS_ERROR, "+CMS ERROR: 500", true, "500"},
        PatternCase{"CmsErrorInsteadOfPrompt", &R::REGEXP_AT_CMGS_REQUEST_AND_ERROR, "+CMS ERROR: 304", true, "304"},
        PatternCase{"CmsErrorInsteadOfOk", &R::REGEXP_AT_CMGS_OK_AND_ERROR, "+CMS ERROR: 500", true, "500"},
        PatternCase{"ControllerOkIsBare", &R::REGEXP_AT_OK, " OK", false, ""},
        PatternCase{"TransportOkTakesBlanks", &T::REGEXP_AT_OK, " ok ", true, ""},
        PatternCase{"StatusNotSupported", &T::REGEXP_AT_STATUS, "COMMAND NOT SUPPORT", true, ""},
        PatternCase{"StatusCmeError", &T::REGEXP_AT_STATUS, "+CME ERROR: 10", true, "10"},
        PatternCase{"StatusCmsError", &T::REGEXP_AT_STATUS, "+CMS ERROR: 500", true, "500"},
        PatternCase{"StatusNotInsideData", &T::REGEXP_AT_STATUS, "+CSQ: 21,99 OK", false, ""}),
    Zorv::Testing::CaseName());

// In Qt an empty expression matches at the start of any text, so this rule is AtPattern's own.
// With it QRegularExpression() can be passed to mean that there is no pattern.
TEST(AtPatternTest, AnEmptyPatternMatchesNothing)
{
    EXPECT_FALSE(AtPattern::Matches(QRegularExpression(), ""));
    EXPECT_FALSE(AtPattern::Matches(QRegularExpression(), "OK"));
}

} // namespace

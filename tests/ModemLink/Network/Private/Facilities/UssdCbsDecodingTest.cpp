#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Zorv::Network::Private::Facilities::GsmUtils;
using Zorv::Testing::CaseName;
using Zorv::Testing::LogCapture;

namespace {

struct UssdCase
{
    char const* name;
    int dcs;
    QString string;
    QString text;
    char const* logLine;
};

class DecodeUssdTest : public testing::TestWithParam<UssdCase>
{
};

TEST_P(DecodeUssdTest, DecodesByCodingGroup)
{
    LogCapture log;
    EXPECT_EQ(GsmUtils::DecodeUssd(GetParam().string, GetParam().dcs), GetParam().text);
    QString const written = log.ReadAll();
    if (GetParam().logLine[0] != '\0')
        EXPECT_TRUE(written.contains(GetParam().logLine)) << written.toStdString();
    else
        EXPECT_TRUE(written.isEmpty()) << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, DecodeUssdTest,
    testing::Values(
        UssdCase{"DefaultAlphabetAsGiven", 0x0F, "Balance: 10", "Balance: 10", ""},
        UssdCase{"FurtherLanguagesAsGiven", 0x21, "Hej", "Hej", ""},
        UssdCase{"ReservedAsGiven", 0x12, "0041", "0041", ""},
        UssdCase{"EightBitGeneral", 0x44, "414243", "ABC", ""},
        UssdCase{"Ucs2General", 0x48, "00410042", "AB", ""},
        UssdCase{"GeneralReservedAlphabetAsGiven", 0x4C, "0041", "0041", ""},
        UssdCase{"Ucs2WithHeaderKeepsHeader", 0x98, "050000410042", QString::fromUtf16(u"\u0500\u0041\u0042"), ""},
        UssdCase{"OnlyTheLowOctetCounts", 0x148, "0041", "A", ""},
        UssdCase{"Ucs2AfterLanguage", 0x11, "6537041F0440", QString::fromUtf8("Пр"),
                 "GsmUtils: (UCS2) alphabet character: en"},
        UssdCase{"SeptetsAfterLanguage", 0x10, "6577035966B3DF", "Hello", "GsmUtils: (7 bit) alphabet character: en"},
        UssdCase{"LanguageOnly", 0x10, "657703", "", "alphabet character: en"},
        UssdCase{"Compressed", 0x68, "0123456789AB", "????????????", "GsmUtils: cannot uncompress message: 0123"},
        UssdCase{"I1Protocol", 0xD5, "41", "??", "GsmUtils: cannot decode I1 protocol message: 41"},
        UssdCase{"WapForum", 0xE0, "4142", "????", "GsmUtils: cannot decode Defined by the WAP Forum message: 4142"},
        UssdCase{"MessageClassEightBit", 0xF4, "41", "A", ""},
        UssdCase{"MessageClassDefaultAlphabet", 0xF0, "41", "41", ""}),
    CaseName());

struct PageCase
{
    char const* name;
    char const* dcs;
    QString content;
    QString text;
};

class DecodeCbsTest : public testing::TestWithParam<PageCase>
{
};

TEST_P(DecodeCbsTest, PageTextWithoutTrailingCarriageReturns)
{
    EXPECT_EQ(GsmUtils::DecodeCbs(QString("12340032") + GetParam().dcs + "11" + GetParam().content), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DecodeCbsTest,
    testing::Values(PageCase{"Ucs2", "48", "00410042" + QString("000D").repeated(39), "AB"},
                    PageCase{"EightBit", "44", "48690D0D", "Hi"},
                    PageCase{"PackedSeptets", "0F",
                             "C8329BFD6E341A8D46A3D168341A8D46A3D168341A8D46A3D168341A8D46A3D168341A8D46A3D168341A8D46"
                             "A3D168341A8D46A3D168341A8D46A3D168341A8D46A3D168341A8D46A3D168341A8D46A3D100",
                             "Hello"},
                    PageCase{"ShortPage", "48", "", ""}),
    CaseName());

} // namespace

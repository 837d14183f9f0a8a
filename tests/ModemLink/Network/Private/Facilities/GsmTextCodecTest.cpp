#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Zorv::Network::Private::Facilities::GsmUtils;
using Zorv::Testing::CaseName;
using Zorv::Testing::LogCapture;

namespace {

struct SeptetCase
{
    char const* name;
    QString text;
    int fillBits;
    QString hex;
};

class Encode7BitTest : public testing::TestWithParam<SeptetCase>
{
};

TEST_P(Encode7BitTest, PacksSeptetsAfterTheFillBits)
{
    EXPECT_EQ(GsmUtils::Encode7Bit(GetParam().text, GetParam().fillBits), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Encode7BitTest,
    testing::Values(SeptetCase{"Hello", "hello", 0, "E8329BFD06"}, SeptetCase{"HelloAfterFillBit", "hello", 1, "D06536FB0D"},
                    SeptetCase{"EuroTakesEscapeAndCode", QString(QChar(0x20AC)), 0, "9B32"},
                    SeptetCase{"BracketsTakeFiveSeptets", "[x]", 0, "1B1E7EE303"},
                    SeptetCase{"CyrillicLeftOut", QString("a") + QChar(0x0416) + "b", 0, "6131"},
                    SeptetCase{"Empty", "", 0, ""}),
    CaseName());

class Decode7BitTest : public testing::TestWithParam<SeptetCase>
{
};

TEST_P(Decode7BitTest, UnpacksSeptetsAfterTheFillBits)
{
    EXPECT_EQ(GsmUtils::Decode7Bit(GetParam().hex, GetParam().fillBits), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Octets, Decode7BitTest,
    testing::Values(SeptetCase{"SevenSpareBitsArePadding", "abcdefg", 0, "61F1985C369F01"},
                    SeptetCase{"OneOctetWithFillBit", "A", 1, "82"}, SeptetCase{"Empty", "", 0, ""},
                    SeptetCase{"EscapedEuro", QString(QChar(0x20AC)), 0, "9B32"},
                    SeptetCase{"TrailingEscapeLost", "a", 0, "E10D"},
                    SeptetCase{"LowerCaseDigits", QString(QChar(0x00C5)), 0, "0e"}),
    CaseName());

struct CountedSeptetCase
{
    char const* name;
    QString hex;
    int septetCount;
    QString text;
};

class CountedDecode7BitTest : public testing::TestWithParam<CountedSeptetCase>
{
};

// A known count reads that many septets; without one the last octet's seven
// spare bits are padding (CR or 0), never a trailing "@".
TEST_P(CountedDecode7BitTest, ReadsTheCountOrDropsThePadding)
{
    EXPECT_EQ(GsmUtils::Decode7Bit(GetParam().hex, 0, GetParam().septetCount), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Octets, CountedDecode7BitTest,
    testing::Values(CountedSeptetCase{"CountKeepsATrailingAt", "61F1985C369F01", 8, "abcdefg@"},
                    CountedSeptetCase{"NoCountDropsZeroPadding", "61F1985C369F01", GsmUtils::UnknownSeptetCount,
                                      "abcdefg"},
                    CountedSeptetCase{"NoCountDropsCarriageReturnPadding", "61F1985C369F1B",
                                      GsmUtils::UnknownSeptetCount, "abcdefg"},
                    CountedSeptetCase{"CarriageReturnBeforeThePaddingStays", "61F1985C363700",
                                      GsmUtils::UnknownSeptetCount, "abcdef\r"},
                    CountedSeptetCase{"CountCutsTheText", "E8329BFD06", 3, "hel"},
                    CountedSeptetCase{"CountBeyondTheOctets", "E8329BFD06", 9, "hello"},
                    CountedSeptetCase{"FiveOctetsHaveNoPadding", "E8329BFD06", GsmUtils::UnknownSeptetCount, "hello"}),
    CaseName());

struct EscapeCase
{
    char const* name;
    QString hex;
    QString text;
    bool isWarned;
};

class EscapedSeptetTest : public testing::TestWithParam<EscapeCase>
{
};

// A code the extension table leaves out reads as in the default table, with a warning.
TEST_P(EscapedSeptetTest, ExtensionTableThenDefaultTable)
{
    LogCapture log;
    EXPECT_EQ(GsmUtils::Decode7Bit(GetParam().hex, 0, 2), GetParam().text);
    EXPECT_EQ(log.ReadAll().contains("GsmUtils: unknown escaped 7-bit GSM character with code"), GetParam().isWarned);
}

INSTANTIATE_TEST_SUITE_P(
    Septets, EscapedSeptetTest,
    testing::Values(EscapeCase{"FormFeed", "1B05", "\f", false},
                    EscapeCase{"Euro", "9B32", QString(QChar(0x20AC)), false},
                    EscapeCase{"UndefinedLetterReadAsItself", "9B20", "A", true},
                    EscapeCase{"SecondEscapeReadsASpace", "9B0D", " ", true}),
    CaseName());

TEST(GsmAlphabetTest, EveryCharacterSurvivesPackingAtEveryFill)
{
    QString const text = QString::fromUtf8("@£$¥èéùìòç\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡ABCDEFGHIJKLMNOPQRSTUV"
                             "WXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà€[]{}~^\\|");
    ASSERT_EQ(text.size(), 127 + 9);
    ASSERT_TRUE(GsmUtils::IsGoodFor7Bit(text));
    for (int fill = 0; fill < 7; ++fill)
        EXPECT_EQ(GsmUtils::Decode7Bit(GsmUtils::Encode7Bit(text, fill), fill).left(text.size()), text) << fill;
}

TEST(GsmAlphabetTest, SeptetCountsAndMembership)
{
    EXPECT_EQ(GsmUtils::GetTextLengthFor7Bit("a{b}"), 6);
    EXPECT_EQ(GsmUtils::GetTextLengthFor7Bit(QString(QChar(0x0416))), 1);
    EXPECT_FALSE(GsmUtils::IsGoodFor7Bit(QChar(0x0416)));
    EXPECT_FALSE(GsmUtils::IsGoodFor7Bit(QString("ab") + QChar(0x0416)));
    EXPECT_TRUE(GsmUtils::IsGoodFor7Bit(QString()));
    // The escape slot holds no character: encoding one would emit a bare escape.
    EXPECT_FALSE(GsmUtils::IsGoodFor7Bit(QChar(0x00B9)));
    EXPECT_FALSE(GsmUtils::IsGoodFor7Bit(QChar(0x00C7)));
    EXPECT_TRUE(GsmUtils::IsGoodFor7Bit(QChar(0x00E7)));
}

TEST(HexTextTest, EveryReaderTakesBothCases)
{
    EXPECT_EQ(GsmUtils::GetBytes("0a"), QByteArray(1, '\x0A'));
    EXPECT_EQ(GsmUtils::GetBytes("fF"), QByteArray(1, '\xFF'));
    EXPECT_EQ(GsmUtils::GetUshorts("d83dDE00"), (QVector<unsigned short>{0xD83D, 0xDE00, 0}));
    EXPECT_EQ(GsmUtils::GetHexValue('c'), 12);
    EXPECT_EQ(GsmUtils::GetHexValue('g'), 0);
    int position = 0;
    EXPECT_EQ(GsmUtils::ParseOctet("0a", position), 0x0A);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(GsmUtils::ParseOctet("0aF", position), 0x0F);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(GsmUtils::ParseOctet("0a", position), 0);
    EXPECT_EQ(position, 6);
    position = 0;
    EXPECT_EQ(GsmUtils::ParseOctet("G1", position), 0);
    EXPECT_EQ(GsmUtils::GetBytes("0A1"), QByteArray(1, '\x0A'));
    EXPECT_EQ(GsmUtils::DecodeBytes(QByteArray("\x00\xAB\x7F", 3)), "00AB7F");
    EXPECT_EQ(GsmUtils::GetOctet(0xC5), "C5");
    EXPECT_EQ(GsmUtils::ReverseOctets("12345"), "21435");
}

TEST(HexTextTest, ByteAndUnitTextsEndAtTheFirstZero)
{
    EXPECT_EQ(GsmUtils::Decode8Bit("41004243"), "A");
    EXPECT_EQ(GsmUtils::DecodeUcs2("004100000042"), "A");
    EXPECT_EQ(GsmUtils::GetUshorts("00410042"), (QVector<unsigned short>{0x41, 0x42, 0}));
    EXPECT_EQ(GsmUtils::DecodeUshorts({0x41, 0, 0x42}), "0041");
    EXPECT_EQ(GsmUtils::EncodeUcs2(QString("A") + QChar(0) + "B"), "0041");
}

TEST(HexTextTest, EightBitAndUcs2Conversions)
{
    QString const emoji = QString::fromUtf8("Ж😀");
    EXPECT_EQ(GsmUtils::EncodeUcs2(emoji), "0416D83DDE00");
    EXPECT_EQ(GsmUtils::DecodeUcs2("0416D83DDE00"), emoji);
    EXPECT_EQ(GsmUtils::Encode8Bit(QString::fromUtf8("Aé") + QChar(0x0416)), "41E93F");
    EXPECT_EQ(GsmUtils::Decode8Bit("41E9"), QString::fromUtf8("Aé"));
}

} // namespace

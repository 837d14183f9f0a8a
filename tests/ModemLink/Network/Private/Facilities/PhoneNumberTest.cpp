#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <gtest/gtest.h>

using Zorv::Network::Private::Facilities::GsmUtils;

namespace {

TEST(PhoneNumberTest, RecognisesWrittenNumbers)
{
    EXPECT_TRUE(GsmUtils::IsPhoneNumber("+7 (901) 234-56-78"));
    EXPECT_TRUE(GsmUtils::IsPhoneNumber("*100#"));
    EXPECT_TRUE(GsmUtils::IsPhoneNumber(""));
    EXPECT_FALSE(GsmUtils::IsPhoneNumber("+7 901 x"));
    EXPECT_FALSE(GsmUtils::IsPhoneNumber(QString::fromUtf8("900 Ж")));
    EXPECT_FALSE(GsmUtils::IsPhoneNumber("12\x01"));
    // Control characters count as space for Qt, but CR and LF frame AT commands.
    for (char const* framed : {"+7901\r", "+7901\nATD112", "12\t34", "12\x1A"})
        EXPECT_FALSE(GsmUtils::IsPhoneNumber(framed)) << framed;
}

TEST(PhoneNumberTest, NormalisedFormsAndComparisonKeys)
{
    struct
    {
        QString written;
        QString normalized;
        QString key;
    } const cases[] = {
        {"+7 (901) 234-56-78", "+79012345678", "2345678"},
        {"8 901 234 56 78", "89012345678", "2345678"},
        {"*100#", "*100#", "*100#"},
        {"900", "900", "900"},
        {"01234567", "01234567", "1234567"},
        {"InfoBank", "", "InfoBank"},
        {QString::fromUtf8("٠١٢"), QString::fromUtf8("٠١٢"), QString::fromUtf8("٠١٢")},
    };
    for (auto const& item : cases)
    {
        EXPECT_EQ(GsmUtils::NormalizePhoneNumber(item.written), item.normalized) << item.written.toStdString();
        EXPECT_EQ(GsmUtils::NormalizeAddressForComparison(item.written), item.key) << item.written.toStdString();
    }
}

TEST(AtStringTest, Unquote)
{
    struct
    {
        QString answer;
        QString value;
    } const cases[] = {
        {"  \"MegaNet\"  ", "MegaNet"}, {"\"\\41BC\"", "ABC"},    {"\"\\4a\"", "J"},
        {"\"one\",2", "one"},           {"25002", "25002"},       {"ab\"cd\"ef", "abcd"},
        {"\"x\\4", "x"},                {"", ""},
    };
    for (auto const& item : cases)
        EXPECT_EQ(GsmUtils::UnquoteAtString(item.answer), item.value) << item.answer.toStdString();
}

} // namespace

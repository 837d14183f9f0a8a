// Plural forms chosen by number, in the two rules the texts use.
#include "Widgetry/Localization/PluralText.h"

#include <gtest/gtest.h>

using Zorv::Localization::PluralText;

namespace {

// A bar separates the forms and %n marks where the number goes. PluralText is given no language,
// just the forms and the number.
QString const English = "%n attempt left|%n attempts left";
QString const Russian = QString::fromUtf8("осталась %n попытка|осталось %n попытки|осталось %n попыток");

TEST(PluralTextTest, TheFormFollowsTheNumber)
{
    struct Case
    {
        QString const& forms;
        int number;
        char const* expected;
    };
    // Russian goes by the last digits: 21 and 101 take the first form and 22 the second, but 11,
    // 12 and 14, and so 111 and 112, take the third in spite of their last digit. English keeps
    // its first form for 1 alone, so 21 is plural.
    Case const cases[] = {
        {English, 1, "1 attempt left"},
        {English, 0, "0 attempts left"},
        {English, 2, "2 attempts left"},
        {English, 21, "21 attempts left"},
        {Russian, 1, "осталась 1 попытка"},
        {Russian, 21, "осталась 21 попытка"},
        {Russian, 101, "осталась 101 попытка"},
        {Russian, 2, "осталось 2 попытки"},
        {Russian, 4, "осталось 4 попытки"},
        {Russian, 22, "осталось 22 попытки"},
        {Russian, 0, "осталось 0 попыток"},
        {Russian, 5, "осталось 5 попыток"},
        {Russian, 11, "осталось 11 попыток"},
        {Russian, 12, "осталось 12 попыток"},
        {Russian, 14, "осталось 14 попыток"},
        {Russian, 111, "осталось 111 попыток"},
        {Russian, 112, "осталось 112 попыток"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(PluralText(c.forms, c.number), QString::fromUtf8(c.expected)) << c.number;
}

// An override file may hold a text of one form: it stands for every number.
TEST(PluralTextTest, ATextOfOneFormServesEveryNumber)
{
    EXPECT_EQ(PluralText("Tries: %n", 1), "Tries: 1");
    EXPECT_EQ(PluralText("Tries: %n", 7), "Tries: 7");
    // Without %n the text comes back as it stands.
    EXPECT_EQ(PluralText("No number", 3), "No number");
}

} // namespace

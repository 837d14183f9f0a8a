/*
 * Checks how a StringBuilder indents and formats what is streamed into it, and how StringUtils
 * splits, searches and replaces text. The builder tests turn on one piece of state: whether the
 * next text starts a line and so gets the indentation first. The text and splitting rules are
 * tables of input and expected result, run in a loop.
 */
#include "Basis/System/StringBuilder.h"
#include "Basis/System/StringUtils.h"
#include "Basis/System/Version.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Zorv::System;

// Two levels give four spaces. They are written before the first text of a line, so "a" gets them
// and "b" does not, and WriteLine writes them on an otherwise empty line too.
TEST(StringBuilderTest, IndentationAppliesOncePerLine)
{
    StringBuilder b;
    b.IncreaseIndentation();
    b.IncreaseIndentation();
    b.WriteLine();
    b << "a" << "b";
    b.WriteLine();
    EXPECT_EQ(QString(b), QString("    \n    ab\n"));
}

TEST(StringBuilderTest, NegativeIndentationWritesNone)
{
    StringBuilder b;
    // The level falls below zero here, and the lines written after it simply get no spaces.
    b.DecreaseIndentation();
    b << "x";
    b.WriteLine() << "y";
    EXPECT_EQ(QString(b), QString("x\ny"));
}

TEST(StringBuilderTest, RemoveClearsLineStart)
{
    StringBuilder b;
    b.IncreaseIndentation();
    b << "abc";
    b.WriteLine();
    // Takes the two indentation spaces off the front and leaves "abc" with its line end. It also
    // ends the line-start state, so "z" gets no indentation although it follows a newline.
    b.Remove(0, 2);
    b << "z";
    EXPECT_EQ(QString(b), QString("abc\nz"));
}

TEST(StringBuilderTest, LineEndsInsideTextDoNotIndent)
{
    // Only the start of the appended text is indented; the newline inside it does not make "b" the
    // start of a line, as WriteLine would.
    StringBuilder b;
    b.IncreaseIndentation();
    b << "a\nb";
    EXPECT_EQ(QString(b), QString("  a\nb"));
}

// Floating values take the general form with six significant digits, so 1500000.0 becomes 1.5e+06.
// A std::string ends at its first zero byte, and the length given to Append counts bytes: two
// bytes make the single letter é and leave out the x.
TEST(StringBuilderTest, TextFormsOfValues)
{
    struct Case
    {
        std::function<void(StringBuilder&)> write;
        char const* expected;
    } const cases[] = {
        {[](StringBuilder& b) { b << true; }, "True"},
        {[](StringBuilder& b) { b << false; }, "False"},
        {[](StringBuilder& b) { b << 0.1; }, "0.1"},
        {[](StringBuilder& b) { b << 1500000.0; }, "1.5e+06"},
        {[](StringBuilder& b) { b << 2.5f; }, "2.5"},
        {[](StringBuilder& b) { b << 100.0; }, "100"},
        {[](StringBuilder& b) { b << -5; }, "-5"},
        {[](StringBuilder& b) { b << 4294967295u; }, "4294967295"},
        {[](StringBuilder& b) { b << -9223372036854775807LL; }, "-9223372036854775807"},
        {[](StringBuilder& b) { b << 'A'; }, "A"},
        {[](StringBuilder& b) { b << std::string("ab\0cd", 5); }, "ab"},
        {[](StringBuilder& b) { b << Version("1.02"); }, "1.02"},
        {[](StringBuilder& b) { b.Append("\xc3\xa9x", 2); }, "\xc3\xa9"},
    };
    for (auto const& c : cases)
    {
        StringBuilder b;
        c.write(b);
        EXPECT_EQ(QString(b), QString::fromUtf8(c.expected));
    }
}

TEST(StringBuilderTest, ClearKeepsLineEndAndResetsIndentation)
{
    StringBuilder b;
    b.IncreaseIndentation();
    b << "a";
    // The level set above no longer applies to the text that follows, and the length counts from
    // the cleared state.
    b.Clear();
    b << "b";
    EXPECT_EQ(QString(b), QString("b"));
    EXPECT_EQ(b.GetLength(), 1);
}

// Each character of the separator text splits on its own. When empty parts are kept, a separator
// at the end yields a last empty part, so "a;b," gives three parts and "," gives two.
TEST(StringUtilsTest, SplitByAny)
{
    struct Case
    {
        QString text;
        Qt::SplitBehavior behaviour;
        QStringList expected;
    } const cases[] = {
        {"a,,b", Qt::KeepEmptyParts, {"a", "", "b"}},
        {"a,,b", Qt::SkipEmptyParts, {"a", "b"}},
        {"a;b,", Qt::KeepEmptyParts, {"a", "b", ""}},
        {"a;b,", Qt::SkipEmptyParts, {"a", "b"}},
        {"", Qt::KeepEmptyParts, {""}},
        {"", Qt::SkipEmptyParts, {}},
        {",", Qt::KeepEmptyParts, {"", ""}},
        {"abc", Qt::KeepEmptyParts, {"abc"}},
    };
    for (auto const& c : cases)
        EXPECT_EQ(StringUtils::SplitByAny(c.text, ",;", c.behaviour), c.expected) << c.text.toStdString();
}

// When the first \r and the first \n stand side by side, that pair is the separator, in either
// order. So in "a\r\nb\rc\r\n" the lone \r stays inside "b\rc". When they stand apart, as in
// "a\rb\nc", each one ends a line.
TEST(StringUtilsTest, SplitLinesDecidesTheConventionFromFirstOccurrences)
{
    struct Case
    {
        QString text;
        Qt::SplitBehavior behaviour;
        QStringList expected;
    } const cases[] = {
        {"a\r\nb\rc\r\n", Qt::KeepEmptyParts, {"a", "b\rc", ""}},
        {"a\n\rb", Qt::KeepEmptyParts, {"a", "b"}},
        {"a\nb\n", Qt::KeepEmptyParts, {"a", "b", ""}},
        {"a\rb", Qt::KeepEmptyParts, {"a", "b"}},
        {"a\rb\nc", Qt::KeepEmptyParts, {"a", "b", "c"}},
        {"a\r\n\r\nb", Qt::SkipEmptyParts, {"a", "b"}},
    };
    for (auto const& c : cases)
        EXPECT_EQ(StringUtils::SplitLines(c.text, c.behaviour), c.expected);
}

// The last argument is where the search starts: the comma at index 3 is not found from 4, and a
// start beyond the end gives -1. A null CFString becomes a QString that is empty but not null.
TEST(StringUtilsTest, IndexOfAnyAndFromCFString)
{
    EXPECT_EQ(StringUtils::IndexOfAny("abc,d", ",;", 0), 3);
    EXPECT_EQ(StringUtils::IndexOfAny("abc,d", ",;", 4), -1);
    EXPECT_EQ(StringUtils::IndexOfAny("abc", ",", 10), -1);
    QString const empty = StringUtils::FromCFString(nullptr);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
}

// Each character is replaced one for one, so \r\n becomes two replacement characters. The cases
// cover the separators U+2028 and U+2029 and the direction controls U+202A to U+202E and U+2066 to
// U+2069, with the characters just outside these ranges as the counter-check.
TEST(StringUtilsTest, ReplaceControlCharactersLeavesNoLineBreakOrTurn)
{
    QChar const r = QChar::ReplacementCharacter;
    struct Case
    {
        QString text;
        QString expected;
    } const cases[] = {
        {"MTS\r\nRUS", QString("MTS") + r + r + "RUS"},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029), QString("a") + r + "b" + r},
        {QString("x") + QChar(0x202A) + QChar(0x202B) + QChar(0x202C) + QChar(0x202D) + QChar(0x202E),
         QString("x") + r + r + r + r + r},
        {QString(QChar(0x2066)) + QChar(0x2067) + QChar(0x2068) + QChar(0x2069), QString(4, r)},
        // Their neighbours, and marks that change no order, stay.
        {QString(QChar(0x2027)) + QChar(0x202F) + QChar(0x2065) + QChar(0x206A) + QChar(0x200E),
         QString(QChar(0x2027)) + QChar(0x202F) + QChar(0x2065) + QChar(0x206A) + QChar(0x200E)},
        {QString::fromUtf8("Кафе Café"), QString::fromUtf8("Кафе Café")},
    };
    for (auto const& c : cases)
        EXPECT_EQ(StringUtils::ReplaceControlCharacters(c.text), c.expected) << c.text.toStdString();
}

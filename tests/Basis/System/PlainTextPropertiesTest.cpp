#include "Basis/System/PlainTextProperties.h"

#include <gtest/gtest.h>

using Zorv::System::PlainTextProperties;

namespace {

struct ParseCase
{
    char const* text;
    char const* key;
    char const* expected;  // nullptr: the key is absent
};

TEST(PlainTextPropertiesTest, ParsesLinesAndEscapes)
{
    ParseCase const cases[] = {
        {"a=1\r\nb=2\n\nc=3\r", "c", "3"},
        {"a=1\n\rb=2", "b", "2"},
        {"x", "x", nullptr},
        {"key = value", "key ", " value"},
        {"k=a=b", "k", "a=b"},
        {"=v", "", "v"},
        {"k=", "k", nullptr},
        {"k=\\", "k", nullptr},
        {"k=a\\tb", "k", "a\tb"},
        {"k=a\\qb", "k", "ab"},
        {"k=\\\\", "k", "\\"},
        {"k=\\\"x\\\"", "k", "\"x\""},
        {"k=\\a\\b\\f\\n\\r\\v\\'", "k", "\a\b\f\n\r\v'"},
        {"k=1\nk=2", "k", "2"},
        {"k=1\nk=", "k", "1"},
        {"# a=b", "# a", "b"},
    };
    for (ParseCase const& c : cases)
    {
        PlainTextProperties const properties(QString::fromUtf8(c.text));
        if (c.expected == nullptr)
            EXPECT_FALSE(properties.Contains(c.key)) << c.text;
        else
            EXPECT_EQ(properties.GetString(c.key, "<default>"), QString::fromUtf8(c.expected)) << c.text;
    }
}

struct NumberCase
{
    char const* value;
    bool int32Converts;
    int64_t int64;  // meaningful when it converts as a 64-bit number
    bool int64Converts;
    double floating;
    bool floatConverts;
};

TEST(PlainTextPropertiesTest, TypedGettersConvertWholeValuesOnly)
{
    NumberCase const cases[] = {
        {" 42 ", true, 42, true, 42.0, true},
        {"-7", true, -7, true, -7.0, true},
        {"+5", true, 5, true, 5.0, true},
        {"42abc", false, 0, false, 0, false},
        {"0x10", false, 0, false, 0, false},
        {"2147483648", false, 2147483648LL, true, 2147483648.0, true},
        {"1.5e3", false, 0, false, 1500.0, true},
        {"abc", false, 0, false, 0, false},
        {"", false, 0, false, 0, false},
    };
    for (NumberCase const& c : cases)
    {
        PlainTextProperties properties;
        properties.Merge("k", c.value);
        EXPECT_EQ(properties.GetInt32("k", -99), c.int32Converts ? static_cast<int32_t>(c.int64) : -99) << c.value;
        EXPECT_EQ(properties.GetInt64("k", -99), c.int64Converts ? c.int64 : -99) << c.value;
        EXPECT_DOUBLE_EQ(properties.GetFloat("k", -0.5), c.floatConverts ? c.floating : -0.5) << c.value;
    }
    PlainTextProperties const empty;
    EXPECT_EQ(empty.GetInt32("missing", 3), 3);
    EXPECT_EQ(empty.GetString("missing", "d"), "d");
}

TEST(PlainTextPropertiesTest, MergeOfKeyKeepsEmptyValues)
{
    PlainTextProperties properties("k=1");
    properties.Merge("k", "");
    EXPECT_TRUE(properties.Contains("k"));
    EXPECT_EQ(properties.GetString("k", "d"), "");
    properties.Merge("k", "a\\tb");
    EXPECT_EQ(properties.GetString("k", "d"), "a\\tb");
    properties.Clear();
    EXPECT_FALSE(properties.Contains("k"));
}

TEST(PlainTextPropertiesTest, AddingSetsReplacesSharedKeys)
{
    PlainTextProperties set("a=1\nb=2");
    set += PlainTextProperties("a=9\nz=1");
    EXPECT_EQ(set.GetHttpUrlParameters(false), "a=9&b=2&z=1");
}

TEST(PlainTextPropertiesTest, QueryTextIsOrderedAndEncoded)
{
    PlainTextProperties set;
    set.Merge("b", "2");
    set.Merge("a", "1");
    set.Merge("c", "");
    set.Merge("B", "up");
    EXPECT_EQ(set.GetHttpUrlParameters(false), "B=up&a=1&b=2");
    EXPECT_EQ(set.GetHttpUrlParameters(true), "B=up&a=1&b=2&c=");

    PlainTextProperties hostile;
    hostile.Merge("model", "x&admin=1 #=%");
    hostile.Merge("name", QString::fromUtf8("Zürich"));
    EXPECT_EQ(hostile.GetHttpUrlParameters(false), "model=x%26admin%3D1%20%23%3D%25&name=Z%C3%BCrich");

    EXPECT_EQ(PlainTextProperties().GetHttpUrlParameters(true), "");
    PlainTextProperties onlyEmpty;
    onlyEmpty.Merge("e", "");
    EXPECT_EQ(onlyEmpty.GetHttpUrlParameters(false), "");
}

} // namespace

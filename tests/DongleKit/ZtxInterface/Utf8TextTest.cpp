// Message texts between UTF-8 and wide characters.
#include "DongleKit/ZtxInterface/Utf8Text.h"

#include <gtest/gtest.h>

using namespace DongleKit;

namespace {

TEST(Utf8TextTest, ToWideTakesWholeCharactersAndReplacesInvalidBytes)
{
    struct Case
    {
        std::string source;
        size_t room;
        std::wstring expected;
    } const cases[] = {
        {"\xE2\x82\xAC", 10, L"\x20AC"},
        {"a\xC3\xA9", 10, L"a\xE9"},
        {"\xF0\x9F\x98\x80!", 10, L"\x1F600!"},
        // A sequence cut by the end of the source (a text cut at its byte limit) is left out.
        {"ab\xE2\x82", 10, L"ab"},
        // Bytes that are no UTF-8: a stray continuation, an overlong form, a lead without continuation.
        {"a\x80z", 10, L"a\xFFFDz"},
        {"\xC0\xAF", 10, L"\xFFFD\xFFFD"},
        {"\xE2(z", 10, L"\xFFFD(z"},
        {"\xED\xA0\x80", 10, L"\xFFFD"},
        // The terminator always fits.
        {"abcdef", 4, L"abc"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, L"\x1F600"},
    };
    for (Case const& c : cases)
    {
        wchar_t destination[16];
        std::fill(std::begin(destination), std::end(destination), L'#');
        size_t const written = Utf8Text::ToWide(c.source, destination, c.room);
        EXPECT_EQ(std::wstring(destination), c.expected) << c.source;
        EXPECT_EQ(written, c.expected.size()) << c.source;
        EXPECT_EQ(destination[c.room], L'#') << "written past the room: " << c.source;
    }
}

TEST(Utf8TextTest, FromWideWritesWholeSequencesWithinTheRoom)
{
    struct Case
    {
        std::wstring source;
        size_t room;
        std::string expected;
    } const cases[] = {
        {L"\x20AC", 10, "\xE2\x82\xAC"},
        {L"\x1F600", 10, "\xF0\x9F\x98\x80"},
        {L"a\xE9", 10, "a\xC3\xA9"},
        // A character that does not fit whole is left out with all after it.
        {L"ab\x20AC", 5, "ab"},
        {L"\x1F600", 4, ""},
        // Surrogates and values beyond Unicode become U+FFFD.
        {std::wstring(1, static_cast<wchar_t>(0xD800)), 10, "\xEF\xBF\xBD"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), 10, "\xEF\xBF\xBD"},
    };
    for (Case const& c : cases)
    {
        char destination[16];
        std::fill(std::begin(destination), std::end(destination), '#');
        size_t const written = Utf8Text::FromWide(c.source.c_str(), destination, c.room);
        EXPECT_EQ(std::string(destination), c.expected);
        EXPECT_EQ(written, c.expected.size());
        EXPECT_EQ(destination[c.room], '#');
    }
}

} // namespace

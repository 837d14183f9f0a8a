// The kit's reader of "config.ini": its own INI rules, one table of the edge cases.
#include "DongleKit/Public/ConfigFile.h"
#include "tests/DongleKit/KitTestFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

using DongleKit::ConfigFile::Find;
using Zorv::Testing::KitTestFolder;

namespace {

// Each row asks for a key of section "FEATURE". A header that is a shorter beginning of that name
// opens the section too ("[FEAT]", even "[]"), a longer one does not. Blanks before the key pass
// right after the header but not on a later line. The value is kept as written, blanks and quotes
// included, the first of two equal keys wins, and a 0xFF byte ends the text.
TEST(KitConfigFileTest, ValuesAreFoundByTheKitsOwnRules)
{
    struct Case
    {
        char const* content;
        char const* key;
        bool found;
        // Compared only where found is true, so the empty strings in the other rows expect
        // nothing.
        char const* value;
    } const cases[] = {
        {"[FEATURE]\nSdkType=2\n", "SdkType", true, "2"},
        {"[FEAT]\nSdkType=2\n", "SdkType", true, "2"},
        {"[FEATURES]\nSdkType=2\n", "SdkType", false, ""},
        {"[]\nSdkType=4\n", "SdkType", true, "4"},
        {"[FEATURE]\nWriteLog=1\n SdkType=2\n", "SdkType", false, ""},
        {"[FEATURE]\n   SdkType=2\n", "SdkType", true, "2"},
        {"[FEATURE]\nSdkType  =2\n", "SdkType", true, "2"},
        {"[FEATURE]\nSdkType= 2\n", "SdkType", true, " 2"},
        {"[FEATURE]\nSdkType=\"2\" \n", "SdkType", true, "\"2\" "},
        {"[FEATURE]\nSdkType=2\nSdkType=3\n", "SdkType", true, "2"},
        {"[FEATURE]\rWriteLog=1\rSdkType=2\r", "SdkType", true, "2"},
        {"[FEATURE]\r\nWriteLog=1\r\nSdkType=2\r\n", "SdkType", true, "2"},
        {"[FEATURE]\n;SdkType=2\n", "SdkType", false, ""},
        {"[FEATURE]\n#SdkType=2\n", "#SdkType", true, "2"},
        {"[FEATURE]\n=2\n", "", false, ""},
        {"[FEATURE]\nSdkType\n", "SdkType", false, ""},
        {"[FEATURE]\nSdkType=a=b\n", "SdkType", true, "a=b"},
        {"[OTHER]\nSdkType=2\n[FEATURE]\nWriteLog=1\n", "SdkType", false, ""},
        {"[OTHER]\nSdkType=9\n[FEATURE]\nSdkType=2\n", "SdkType", true, "2"},
        {"[FEATURE] SdkType=5\n", "SdkType", true, "5"},
        {"[FEATURE]\nSdkType=2\xff\nWriteLog=1\n", "WriteLog", false, ""},
        {"[FEATURE]\nSdkType=2\xff", "SdkType", true, "2"},
    };
    for (Case const& c : cases)
    {
        std::string value;
        EXPECT_EQ(Find(c.content, std::strlen(c.content), "FEATURE", c.key, value), c.found) << c.content;
        if (c.found)
        {
            EXPECT_EQ(value, c.value) << c.content;
        }
    }
}

// 16191 bytes is the longest file that is still read; with one byte more the whole file counts as
// missing, although the setting stands at its very start.
TEST(KitConfigFileTest, ALongerFileThanTheReadersBufferCountsAsMissing)
{
    std::string const setting = "[HTTPSERVER]\nSERVER_URL= http://127.0.0.1:1\n";
    for (size_t const size : {size_t(16191), size_t(16192)})
    {
        // The setting takes 44 bytes, so 16147 semicolons fill the file up to 16191. They form one
        // comment line and add no key.
        KitTestFolder folder(QByteArray::fromStdString(setting + std::string(size - setting.size(), ';')));
        // The preset text shows that a failed read leaves the caller's buffer as it was.
        char url[64] = "unchanged";
        bool const found = ZTCFG_ReadString("HTTPSERVER", "SERVER_URL", url, sizeof url, "config.ini");
        EXPECT_EQ(found, size == 16191) << size;
        EXPECT_STREQ(url, found ? " http://127.0.0.1:1" : "unchanged") << size;
    }
}

TEST(KitConfigFileTest, ReadsCutToTheBufferAndBadArgumentsAreNotFound)
{
    KitTestFolder folder("[FEATURE]\nWriteLog=12345678\nGetStatisticType=x\n");
    // No element is a terminator, so the one found afterwards must come from the reader: of
    // "12345678", four bytes hold "123" and the final zero.
    char shortBuffer[4] = {'a', 'b', 'c', 'd'};
    ASSERT_TRUE(ZTCFG_ReadString("FEATURE", "WriteLog", shortBuffer, sizeof shortBuffer, "config.ini"));
    EXPECT_EQ(std::string(shortBuffer, 4), std::string("123\0", 4));
    EXPECT_EQ(ZTCFG_ReadInt("FEATURE", "WriteLog", 7, "config.ini"), 12345678);
    // The default stands in for a missing key only; a value that is there but is no number, such
    // as "x" below, gives 0 instead of 7.
    EXPECT_EQ(ZTCFG_ReadInt("FEATURE", "Missing", 7, "config.ini"), 7);
    EXPECT_EQ(ZTCFG_ReadInt("FEATURE", "GetStatisticType", 7, "config.ini"), 0);
    // Shared by the refused calls below, so the single comparison at the end shows that none of
    // them wrote to it.
    char buffer[8] = "same";
    EXPECT_FALSE(ZTCFG_ReadString(nullptr, "WriteLog", buffer, sizeof buffer, "config.ini"));
    EXPECT_FALSE(ZTCFG_ReadString("FEATURE", nullptr, buffer, sizeof buffer, "config.ini"));
    EXPECT_FALSE(ZTCFG_ReadString("FEATURE", "WriteLog", nullptr, sizeof buffer, "config.ini"));
    EXPECT_FALSE(ZTCFG_ReadString("FEATURE", "WriteLog", buffer, 0, "config.ini"));
    EXPECT_FALSE(ZTCFG_ReadString("FEATURE", "WriteLog", buffer, sizeof buffer, nullptr));
    EXPECT_FALSE(ZTCFG_ReadString("FEATURE", "WriteLog", buffer, sizeof buffer, "../config.ini"));
    EXPECT_STREQ(buffer, "same");
}

} // namespace

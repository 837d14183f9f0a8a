/*
 * Checks Path's text rules and its temporary names. The text rules are one table of computed and
 * expected strings and touch no files. GenerateTempPath is tested apart, because its result
 * depends on which folders exist.
 */
#include "Basis/System/IO/Path.h"
#include "Basis/System/StringBuilder.h"
#include "tests/Basis/System/IO/IOTestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using Zorv::System::StringBuilder;
using Zorv::System::IO::Path;

namespace {

// Starts a builder with the given text, so that Append can be checked as a plain string like the
// other rules.
QString Appended(QString const& start, QString const& part)
{
    StringBuilder builder;
    builder << start;
    return Path::Append(builder, part).ToString();
}

} // namespace

// Both slash and backslash count as separators, but the one added is a slash, and only after a
// first part that is not empty and doesn't already end in one. The second part is not looked at,
// hence "/a//b". An extension starts at the last dot of the last component: "b.tar.gz" gives
// "b.tar" and ".profile" gives nothing. Quotes are left out only if the name already has one at
// each end, so a lone quote becomes three.
TEST(PathTest, TextRules)
{
    struct Case
    {
        char const* rule;
        // Computed while the table is built, before the first comparison runs.
        QString actual;
        QString expected;
    } const cases[] = {
        {"Combine with empty second part", Path::Combine("a", ""), "a"},
        {"Combine after a separator", Path::Combine("a/", "b"), "a/b"},
        {"Combine after a backslash", Path::Combine("a\\", "b"), "a\\b"},
        {"Combine adds a separator", Path::Combine("a", "b"), "a/b"},
        {"Combine keeps an absolute second part", Path::Combine("/a", "/b"), "/a//b"},
        {"Combine with empty first part", Path::Combine("", "b"), "b"},
        {"Append adds a separator", Appended("a", "b"), "a/b"},
        {"Append after a separator", Appended("a\\", "b"), "a\\b"},
        {"Append of nothing", Appended("a", ""), "a"},
        {"Append to an empty builder", Appended("", "b"), "b"},
        {"GetFileName", Path::GetFileName("/a/b.txt"), "b.txt"},
        {"GetFileName after a backslash", Path::GetFileName("a\\b"), "b"},
        {"GetFileName of a folder path", Path::GetFileName("/a/b/"), ""},
        {"GetFileName without separator", Path::GetFileName("name"), "name"},
        {"GetFileNameWithoutExtension cuts the last dot", Path::GetFileNameWithoutExtension("a/b.tar.gz"), "b.tar"},
        {"GetFileNameWithoutExtension of a dot name", Path::GetFileNameWithoutExtension("x/.profile"), ""},
        {"GetFileNameWithoutExtension of a trailing dot", Path::GetFileNameWithoutExtension("a/b."), "b"},
        {"GetFileNameWithoutExtension ignores folder dots", Path::GetFileNameWithoutExtension("d.d/file"), "file"},
        {"GetDirectoryName", Path::GetDirectoryName("/a/b"), "/a"},
        {"GetDirectoryName of a folder path", Path::GetDirectoryName("/a/b/"), "/a/b"},
        {"GetDirectoryName drops the root", Path::GetDirectoryName("/a"), ""},
        {"GetDirectoryName without separator", Path::GetDirectoryName("a"), ""},
        {"GetDirectoryName at a backslash", Path::GetDirectoryName("a\\b"), "a"},
        {"QuoteFileName of a quoted name", Path::QuoteFileName("\"a b\""), "\"a b\""},
        {"QuoteFileName of a lone quote", Path::QuoteFileName("\""), "\"\"\""},
        {"QuoteFileName of nothing", Path::QuoteFileName(""), "\"\""},
        {"QuoteFileName of a half-quoted name", Path::QuoteFileName("\"a"), "\"\"a\""},
        {"QuoteFileName leaves inner quotes", Path::QuoteFileName("a\"b"), "\"a\"b\""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.rule;
}

TEST(PathTest, GenerateTempPathGivesAFreeNameFromTheLastComponent)
{
    // The trailing slash is ignored, so the name is built from "data"; with no folder given, it
    // lies in /tmp.
    QString const name = Path::GenerateTempPath("/x/data/", "");
    EXPECT_TRUE(name.startsWith("/tmp/data_")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".tmp")) << name.toStdString();
    // Six characters stand between the underscore and ".tmp".
    EXPECT_EQ(name.length(), QString("/tmp/data_XXXXXX.tmp").length());
    EXPECT_FALSE(QFileInfo::exists(name));

    Zorv::Testing::Scratch scratch;
    QString const folder = scratch.MakeFolder("t");
    // The last component is taken after the final separator, and its extension stays in the name:
    // "report.xml_", then the varying part.
    QString const inFolder = Path::GenerateTempPath("a\\b/report.xml", folder);
    EXPECT_EQ(Path::GetDirectoryName(inFolder), folder);
    EXPECT_TRUE(Path::GetFileName(inFolder).startsWith("report.xml_"));
    // Only a name is handed out; no file is left holding it.
    EXPECT_TRUE(Zorv::Testing::EntriesOf(folder).isEmpty());

    // A folder that doesn't exist gives an empty result, not an exception, so callers have to
    // check for it.
    EXPECT_EQ(Path::GenerateTempPath("/x/data", scratch.Path("missing")), QString());
}

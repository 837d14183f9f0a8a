#include "Service/Update/Private/ContentArchive.h"

#include "tests/Service/Update/TestArchives.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>

namespace ContentArchiveTesting {

using namespace UpdateArchiveTesting;
using Zorv::Testing::TestRoot;
using Zorv::Update::Private::ContentArchive;

class ContentArchiveTest : public testing::Test
{
protected:
    QString Target() const { return root_.GetPath() + "/target"; }
    QString ArchivePath() const { return root_.GetPath() + "/item.zip"; }

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Target())); }

    TestRoot root_;
};

// Sizes stated beyond the bound, alone or only once added: the sum is never
// formed past it, so it cannot wrap below it.
TEST_F(ContentArchiveTest, StatedSizesPastTheBoundAreRefusedWithoutOverflow)
{
    int64_t const huge = std::numeric_limits<int64_t>::max();
    struct Case
    {
        char const* name;
        QList<DeclaredEntry> entries;
    } const cases[] = {
        {"a ten-byte entry, then one near 2^63", {{"a", "0123456789", 10}, {"b", "x", huge}}},
        {"one near 2^63 first", {{"b", "x", huge}}},
        {"each under the bound, both over it", {{"a", "0123456789", 10}, {"b", "x", 65530}}},
    };
    ContentArchive::Limits limits;
    limits.maxUnpackedBytes = 64 * 1024;
    for (Case const& c : cases)
    {
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(ArchivePath(), DeclaredSizeZip(c.entries)));
        QString error;
        EXPECT_FALSE(ContentArchive::Unpack(ArchivePath(), Target(), error, limits)) << c.name;
        EXPECT_EQ(error, "more than 65536 bytes unpacked") << c.name;
        EXPECT_FALSE(QFile::exists(Target() + "/b")) << c.name;
    }
    // The same shape within the bound unpacks.
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(ArchivePath(),
                                             DeclaredSizeZip({{"a", "0123456789", 10}, {"b", "x", 1}})));
    QString error;
    EXPECT_TRUE(ContentArchive::Unpack(ArchivePath(), Target(), error, limits)) << error.toStdString();
}

TEST_F(ContentArchiveTest, NamesWithADotComponentAreRefusedAndTheTargetStaysAFolder)
{
    struct Case
    {
        QString name;
        ArchiveEntry::Kind kind;
    } const cases[] = {
        {".", ArchiveEntry::File},
        {"./", ArchiveEntry::Folder},
        {"a/.", ArchiveEntry::File},
        {"./a", ArchiveEntry::File},
        {"a/./b", ArchiveEntry::File},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(WriteZip(ArchivePath(), {{c.name, "over the folder", c.kind}, {"after", "x"}}));
        QString error;
        EXPECT_FALSE(ContentArchive::Unpack(ArchivePath(), Target(), error)) << c.name.toStdString();
        EXPECT_EQ(error, "\"" + c.name + "\" is no name below the target");
        EXPECT_TRUE(QFileInfo(Target()).isDir()) << c.name.toStdString();
        EXPECT_FALSE(QFile::exists(Target() + "/after")) << c.name.toStdString();
    }
    // Dots inside a name are a name.
    ASSERT_TRUE(WriteZip(ArchivePath(), {{".hidden", "h"}, {"a..b/c.d", "c"}, {"dir/", "", ArchiveEntry::Folder}}));
    QString error;
    EXPECT_TRUE(ContentArchive::Unpack(ArchivePath(), Target(), error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Target() + "/a..b/c.d").isFile());
    EXPECT_TRUE(QFileInfo(Target() + "/dir").isDir());
}

} // namespace ContentArchiveTesting

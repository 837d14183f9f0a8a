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

// Little-endian fields of a zip's records.
void Put(QByteArray& bytes, qint64 at, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[static_cast<int>(at) + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

QByteArray Field(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    Put(bytes, 0, value, size);
    return bytes;
}

// The zip with its end record declaring the count, there or in a zip64
// record and locator put in front of it, as a hostile writer would.
QByteArray Declaring(QByteArray zip, quint64 entries, bool zip64)
{
    int const end = zip.lastIndexOf("PK\x05\x06");
    if (!zip64)
    {
        Put(zip, end + 8, entries, 2);
        Put(zip, end + 10, entries, 2);
        return zip;
    }
    QByteArray const size = zip.mid(end + 12, 4) + QByteArray(4, '\0');
    QByteArray const offset = zip.mid(end + 16, 4) + QByteArray(4, '\0');
    QByteArray const record = "PK\x06\x06" + Field(44, 8) + Field(45, 2) + Field(45, 2) + Field(0, 8) +
                              Field(entries, 8) + Field(entries, 8) + size + offset;
    QByteArray const locator = "PK\x06\x07" + Field(0, 4) + Field(end, 8) + Field(1, 4);
    zip.insert(end, record + locator);
    int const moved = end + record.size() + locator.size();
    Put(zip, moved + 8, 0xFFFF, 2);
    Put(zip, moved + 10, 0xFFFF, 2);
    Put(zip, moved + 16, 0xFFFFFFFF, 4);
    return zip;
}

QList<ArchiveEntry> SmallFiles(int count)
{
    QList<ArchiveEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.append({"entry-" + QString::number(i), "x"});
    return entries;
}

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

// The end records are read before the library loads the directory: a count
// over the bound, or a directory longer than that many entries take, is
// refused whatever the records claim.
TEST_F(ContentArchiveTest, DirectoriesBeyondTheEntryBoundAreRefusedFromTheirEndRecords)
{
    ContentArchive::Limits limits;
    limits.maxEntries = 4;
    QString const source = Target() + "/../source.zip";
    auto const zipOf = [&](int count) {
        EXPECT_TRUE(WriteZip(source, SmallFiles(count)));
        return Zorv::Testing::ReadTestFile(source);
    };
    struct Case
    {
        char const* name;
        QByteArray zip;
        QString error; // empty: unpacked
    } const cases[] = {
        {"five entries", zipOf(5), "its directory declares 5 entries, more than 4"},
        {"a zip64 record declaring a million", Declaring(zipOf(3), 1000000, true),
         "its directory declares 1000000 entries, more than 4"},
        {"forty entries declared as one", Declaring(zipOf(40), 1, false), "its directory spans "},
        {"forty entries declared as one by zip64", Declaring(zipOf(40), 1, true), "its directory spans "},
        {"three entries", zipOf(3), ""},
        {"three entries counted by zip64", Declaring(zipOf(3), 3, true), ""},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(QDir(Target()).removeRecursively() && QDir().mkpath(Target()));
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(ArchivePath(), c.zip));
        QString error;
        EXPECT_EQ(ContentArchive::Unpack(ArchivePath(), Target(), error, limits), c.error.isEmpty()) << c.name;
        EXPECT_EQ(error.left(c.error.size()), c.error) << c.name << ": " << error.toStdString();
        EXPECT_EQ(QFile::exists(Target() + "/entry-0"), c.error.isEmpty()) << c.name;
    }
}

TEST_F(ContentArchiveTest, AnArchiveOverItsSizeBoundIsRefusedUnread)
{
    ContentArchive::Limits limits;
    limits.maxArchiveBytes = 64;
    ASSERT_TRUE(WriteZip(ArchivePath(), {{"big", "more than the archive may have"}}));
    QString error;
    EXPECT_FALSE(ContentArchive::Unpack(ArchivePath(), Target(), error, limits));
    EXPECT_EQ(error, "the archive has " + QString::number(QFileInfo(ArchivePath()).size()) + " bytes, more than 64");
    EXPECT_FALSE(QFile::exists(Target() + "/big"));
}

TEST_F(ContentArchiveTest, ACancelEndsTheUnpackBeforeTheNextEntry)
{
    ASSERT_TRUE(WriteZip(ArchivePath(), SmallFiles(3)));
    ContentArchive::Limits limits;
    limits.isCanceled = Zorv::System::Delegate<bool()>([this] { return QFile::exists(Target() + "/entry-0"); });
    QString error;
    EXPECT_FALSE(ContentArchive::Unpack(ArchivePath(), Target(), error, limits));
    EXPECT_EQ(error, "the unpack was canceled");
    EXPECT_FALSE(QFile::exists(Target() + "/entry-1"));
}

} // namespace ContentArchiveTesting

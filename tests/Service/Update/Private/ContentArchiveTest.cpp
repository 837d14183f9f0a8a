#include "Service/Update/Private/ContentArchive.h"

#include "tests/Service/Update/TestArchives.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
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
    QByteArray const record = "PK\x06\x06" + LittleEndian(44, 8) + LittleEndian(45, 2) + LittleEndian(45, 2) +
                              LittleEndian(0, 8) + LittleEndian(entries, 8) + LittleEndian(entries, 8) + size + offset;
    QByteArray const locator = "PK\x06\x07" + LittleEndian(0, 4) + LittleEndian(end, 8) + LittleEndian(1, 4);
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

// Writers put "./" in front of names they were given so, and "./" itself as a
// folder: the prefix goes and that folder is the target. Any other dot
// component is refused, the leading one of a file naming the target too.
TEST_F(ContentArchiveTest, NamesWithADotComponentAreRefusedAndTheTargetStaysAFolder)
{
    struct Case
    {
        QString name;
        ArchiveEntry::Kind kind;
        QString error; // empty: unpacked
    } const cases[] = {
        {".", ArchiveEntry::File, "is no name below the target"},
        {"./", ArchiveEntry::Folder, ""},
        {".", ArchiveEntry::Folder, ""},
        {"./.", ArchiveEntry::File, "is no name below the target"},
        {"a/.", ArchiveEntry::File, "is no name below the target"},
        {"./a", ArchiveEntry::File, ""},
        {"././a", ArchiveEntry::File, "is no name below the target"},
        {"a/./b", ArchiveEntry::File, "is no name below the target"},
        {"./../escaped", ArchiveEntry::File, "points outside the target"},
        {"./a/../", ArchiveEntry::Folder, "points outside the target"},
        {".//escaped", ArchiveEntry::File, "points outside the target"},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(QDir(Target()).removeRecursively() && QDir().mkpath(Target()));
        ASSERT_TRUE(WriteZip(ArchivePath(), {{c.name, "over the folder", c.kind}, {"after", "x"}}));
        QString error;
        EXPECT_EQ(ContentArchive::Unpack(ArchivePath(), Target(), error), c.error.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(error, c.error.isEmpty() ? "" : "\"" + c.name + "\" " + c.error) << c.name.toStdString();
        EXPECT_TRUE(QFileInfo(Target()).isDir()) << c.name.toStdString();
        EXPECT_EQ(QFile::exists(Target() + "/after"), c.error.isEmpty()) << c.name.toStdString();
        EXPECT_FALSE(QFile::exists(root_.GetPath() + "/escaped")) << c.name.toStdString();
    }
    // Dots inside a name are a name; the prefix goes from folders and files alike.
    ASSERT_TRUE(WriteZip(ArchivePath(), {{"./", "", ArchiveEntry::Folder},
                                         {".hidden", "h"},
                                         {"./a..b/c.d", "c"},
                                         {"./dir/", "", ArchiveEntry::Folder}}));
    QString error;
    EXPECT_TRUE(ContentArchive::Unpack(ArchivePath(), Target(), error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Target() + "/a..b/c.d").isFile());
    EXPECT_TRUE(QFileInfo(Target() + "/dir").isDir());
}

// A name that fills its 16-bit length is quoted cut in the refusal, which goes to the log.
TEST_F(ContentArchiveTest, ARefusedNameIsQuotedCut)
{
    QString const name = "../" + QString(65000, 'n');
    ASSERT_TRUE(WriteZip(ArchivePath(), {{name, "x"}}));
    QString error;
    EXPECT_FALSE(ContentArchive::Unpack(ArchivePath(), Target(), error));
    EXPECT_EQ(error, "\"" + name.left(256) + "...\" points outside the target");
}

// Names that pass the checks but that the file system cannot make: the
// folder maker's and the library writer's refusals quote the path they
// tried, and reach the log cut all the same.
TEST_F(ContentArchiveTest, ANameTheFileSystemRefusesIsCutInTheRefusal)
{
    struct Case
    {
        char const* name;
        QString entry;
    } const cases[] = {
        {"a folder name too long", QString(65000, 'd') + "/file"},
        {"a file name too long", QString(65000, 'f')},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(WriteZip(ArchivePath(), {{c.entry, "x"}})) << c.name;
        QString error;
        EXPECT_FALSE(ContentArchive::Unpack(ArchivePath(), Target(), error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_LE(error.size(), 1024) << c.name << ": " << error.left(300).toStdString();
    }
}

// Each folder of a name costs every later entry below it a walk of the path,
// so thousands of entries each thousands of folders deep would keep the
// unpack busy for an hour: a name deeper than content nests is refused before
// any folder of it is made.
TEST_F(ContentArchiveTest, ANameNestedDeeperThanContentIsRefusedUnmade)
{
    QString const deeper = " is nested more than 32 levels deep";
    struct Case
    {
        char const* name;
        QString entry;
        ArchiveEntry::Kind kind;
        QString error; // empty: unpacked
    } const cases[] = {
        {"a file 32 deep", QString("d/").repeated(31) + "f", ArchiveEntry::File, ""},
        {"a folder 32 deep", "./" + QString("d/").repeated(32), ArchiveEntry::Folder, ""},
        {"a file 33 deep", QString("d/").repeated(32) + "f", ArchiveEntry::File, deeper},
        {"a folder 33 deep", QString("d/").repeated(33), ArchiveEntry::Folder, deeper},
        {"a file 2,000 deep", QString("d/").repeated(1999) + "f", ArchiveEntry::File, deeper},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(QDir(Target()).removeRecursively() && QDir().mkpath(Target()));
        ASSERT_TRUE(WriteZip(ArchivePath(), {{c.entry, "x", c.kind}})) << c.name;
        QString error;
        EXPECT_EQ(ContentArchive::Unpack(ArchivePath(), Target(), error), c.error.isEmpty()) << c.name;
        QString const quoted = "\"" + (c.entry.size() > 256 ? c.entry.left(256) + "..." : c.entry) + "\"";
        EXPECT_EQ(error, c.error.isEmpty() ? "" : quoted + c.error) << c.name;
        EXPECT_EQ(QFileInfo(Target() + "/d").isDir(), c.error.isEmpty()) << c.name;
    }
}

// A zip without a directory, read from the front: the folder, deflated data
// of that many zeros in it and, when the length is stated at the end, its
// sizes only in a descriptor after the data; then a file "after".
QByteArray StreamedFolder(QByteArray const& name, int zeros, bool lengthAtEnd)
{
    QByteArray const plain(zeros, '\0');
    QByteArray const zlib = qCompress(plain, 9);
    // qCompress puts a 4-byte length and a 2-byte header before the deflated
    // bytes and a 4-byte checksum after them.
    QByteArray const deflated = zlib.mid(6, zlib.size() - 10);
    uint64_t const crc = Crc32(plain);
    auto const header = [](QByteArray const& entry, int flags, int method, uint64_t crc, uint64_t packed,
                           uint64_t size) {
        return "PK\x03\x04" + LittleEndian(20, 2) + LittleEndian(flags, 2) + LittleEndian(method, 2) +
               LittleEndian(0, 4) + LittleEndian(crc, 4) + LittleEndian(packed, 4) + LittleEndian(size, 4) +
               LittleEndian(entry.size(), 2) + LittleEndian(0, 2) + entry;
    };
    int const lengthAtEndFlag = 0x08, deflate = 8;
    QByteArray zip = lengthAtEnd ? header(name, lengthAtEndFlag, deflate, 0, 0, 0) + deflated + "PK\x07\x08" +
                                       LittleEndian(crc, 4) + LittleEndian(deflated.size(), 4) +
                                       LittleEndian(plain.size(), 4)
                                 : header(name, 0, deflate, crc, deflated.size(), plain.size()) + deflated;
    zip += header("after", 0, 0, Crc32("x"), 1, 1) + "x";
    // Where the library reading from the front stops.
    return zip + "PK\x01\x02";
}

// Skipping a folder's data whose length only follows it, the library inflates
// it all unasked, uncounted and past any stop: such a folder is refused. One
// whose length is stated is skipped as ever.
TEST_F(ContentArchiveTest, AFolderWhoseLengthFollowsItsDataIsRefused)
{
    int const zeros = 1024 * 1024;
    QString const noLength = " is a folder whose data's length is not stated before it";
    struct Case
    {
        char const* name;
        QByteArray zip;
        QString error; // empty: unpacked
    } const cases[] = {
        {"the target, its length after", StreamedFolder("./", zeros, true), "\"./\"" + noLength},
        {"a folder, its length after", StreamedFolder("d/", zeros, true), "\"d/\"" + noLength},
        {"the target, its length stated", StreamedFolder("./", zeros, false), ""},
        {"an empty folder, its length stated", StreamedFolder("d/", 0, false), ""},
    };
    ContentArchive::Limits limits;
    limits.maxUnpackedBytes = 64 * 1024;
    for (Case const& c : cases)
    {
        ASSERT_TRUE(QDir(Target()).removeRecursively() && QDir().mkpath(Target()));
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(ArchivePath(), c.zip));
        QString error;
        EXPECT_EQ(ContentArchive::Unpack(ArchivePath(), Target(), error, limits), c.error.isEmpty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(QFile::exists(Target() + "/after"), c.error.isEmpty()) << c.name;
    }
}

// The zip with one field of its end record, at that offset in the record, set.
QByteArray WithEndField(QByteArray zip, int field, quint64 value, int size)
{
    Put(zip, zip.lastIndexOf("PK\x05\x06") + field, value, size);
    return zip;
}

// The zip with its directory declared to start later by that many bytes, and
// to be shorter by as many: it still ends where the end record begins.
QByteArray WithDirectoryStartMoved(QByteArray zip, int bytes)
{
    int const end = zip.lastIndexOf("PK\x05\x06");
    Put(zip, end + 12, qFromLittleEndian<quint32>(zip.constData() + end + 12) - bytes, 4);
    Put(zip, end + 16, qFromLittleEndian<quint32>(zip.constData() + end + 16) + bytes, 4);
    return zip;
}

// The end record is read before the library loads the directory: only a
// plain directory right before it passes, no zip64 record is followed, and a
// count over the bound, or a directory longer than that many entries take, is
// refused whatever the record claims.
TEST_F(ContentArchiveTest, OnlyPlainDirectoriesWithinTheEntryBoundAreUnpacked)
{
    ContentArchive::Limits limits;
    limits.maxEntries = 4;
    QString const source = Target() + "/../source.zip";
    auto const zipOf = [&](int count) {
        EXPECT_TRUE(WriteZip(source, SmallFiles(count)));
        return Zorv::Testing::ReadTestFile(source);
    };
    QString const zip64 = "it has a zip64 locator before its end record";
    QString const allOnes16 = "its end record has a 16-bit field of all ones, which sends readers to zip64";
    QString const allOnes32 = "its end record has a 32-bit field of all ones, which sends readers to zip64";
    QByteArray const one = zipOf(1);
    QByteArray const three = zipOf(3);
    int const oneDirectoryBytes = qFromLittleEndian<quint32>(one.constData() + one.lastIndexOf("PK\x05\x06") + 12);
    struct Case
    {
        char const* name;
        QByteArray zip;
        QString error; // empty: unpacked
    } const cases[] = {
        {"five entries", zipOf(5), "its directory declares 5 entries, more than 4"},
        {"forty entries declared as one", Declaring(zipOf(40), 1, false), "its directory spans "},
        {"a zip64 record declaring a million", Declaring(three, 1000000, true), zip64},
        {"forty entries declared as one by zip64", Declaring(zipOf(40), 1, true), zip64},
        {"three entries counted by zip64", Declaring(three, 3, true), zip64},
        {"a zip64 record of another signature", HostileZip64(Zip64Record::ForeignSignature, 3), zip64},
        {"a zip64 record in the comment", HostileZip64(Zip64Record::InTheComment, 3), zip64},
        {"a zip64 record naming a later directory", HostileZip64(Zip64Record::NamingALaterDirectory, 3), zip64},
        {"a count of all ones", Declaring(three, 0xFFFF, false), allOnes16},
        {"a disk of all ones", WithEndField(three, 4, 0xFFFF, 2), allOnes16},
        {"a size of all ones", WithEndField(three, 12, 0xFFFFFFFF, 4), allOnes32},
        {"an offset of all ones", WithEndField(three, 16, 0xFFFFFFFF, 4), allOnes32},
        {"a second disk", WithEndField(three, 4, 1, 2), "its end record names another disk"},
        {"bytes put in front", "#!/bin/sh\n" + three, "its directory of "},
        {"a directory ending before its end record", WithEndField(three, 12, 46, 4), "its directory of 46 bytes at "},
        {"one entry declared as four", Declaring(one, 4, false),
         "its directory declares 4 entries, more than its " + QString::number(oneDirectoryBytes) + " bytes hold"},
        {"no entries declared in a directory", Declaring(one, 0, false), "its directory declares no entries in "},
        {"a directory starting inside a header", WithDirectoryStartMoved(three, 4),
         "its directory does not begin with a directory header"},
        {"bytes after the end record", three + "trailing", "its end record's comment is followed by bytes other than zeros"},
        {"three entries", three, ""},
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

// The zip with a comment of that many bytes after its end record.
QByteArray WithComment(QByteArray zip, int bytes)
{
    Put(zip, zip.lastIndexOf("PK\x05\x06") + 20, static_cast<quint64>(bytes), 2);
    return zip + QByteArray(bytes, 'c');
}

// The zip's entries, then in place of its end record one that declares an
// empty directory right before it, with a comment of that many bytes.
QByteArray DeclaringNothingBefore(QByteArray const& zip, int commentBytes)
{
    int const end = zip.lastIndexOf("PK\x05\x06");
    return zip.left(end) + "PK\x05\x06" + QByteArray(12, '\0') + LittleEndian(static_cast<uint64_t>(end), 4) +
           LittleEndian(static_cast<uint64_t>(commentBytes), 2) + QByteArray(commentBytes, 'c');
}

// The library finds the end record only in the file's last 16 KiB and reads
// the entries from the front when it finds none there: a record further back
// is refused, so that the directory judged is the one read. After the comment
// come at most a block's zeros, as writers that write in blocks pad.
TEST_F(ContentArchiveTest, TheEndRecordIsWhereTheLibraryLooksAndOnlyZerosFollowItsComment)
{
    QString const source = Target() + "/../source.zip";
    auto const zipOf = [&](int count) {
        EXPECT_TRUE(WriteZip(source, SmallFiles(count)));
        return Zorv::Testing::ReadTestFile(source);
    };
    QByteArray const three = zipOf(3);
    QByteArray const crowd = zipOf(300);
    QString const notThere = "its end record starts ";
    QString const notZeros = "its end record's comment is followed by bytes other than zeros";
    struct Case
    {
        char const* name;
        QByteArray zip;
        QString error; // empty: unpacked
        bool hasEntries;
    } const cases[] = {
        {"a comment of 16,361 bytes", WithComment(three, 16361), "", true},
        {"a comment of 16,362 bytes", WithComment(three, 16362),
         notThere + "16384 bytes before the file's end, where the unpacking library does not look for it", false},
        {"a block's zeros but one", three + QByteArray(10239, '\0'), "", true},
        {"a block of zeros", three + QByteArray(10240, '\0'),
         "its end record's comment is followed by 10240 bytes, a block or more", false},
        {"zeros, then a byte", three + QByteArray(100, '\0') + "x", notZeros, false},
        {"a comment and zeros of 16 KiB", WithComment(three, 8000) + QByteArray(8362, '\0'), notThere + "16384 ",
         false},
        {"a comment running past the file's end", WithEndField(WithComment(three, 10), 20, 11, 2),
         "its end record's comment runs past the file's end", false},
        // The library would find nothing and read the 300 entries from the front.
        {"an empty directory declared after 300 entries, a comment of 16,362 bytes",
         DeclaringNothingBefore(crowd, 16362), notThere + "16384 ", false},
        // Found there, the empty directory is what the library reads.
        {"an empty directory declared after 300 entries, a comment of 16,361 bytes",
         DeclaringNothingBefore(crowd, 16361), "", false},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(QDir(Target()).removeRecursively() && QDir().mkpath(Target()));
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(ArchivePath(), c.zip));
        QString error;
        EXPECT_EQ(ContentArchive::Unpack(ArchivePath(), Target(), error), c.error.isEmpty()) << c.name;
        EXPECT_EQ(error.left(c.error.size()), c.error) << c.name << ": " << error.toStdString();
        EXPECT_EQ(QFile::exists(Target() + "/entry-0"), c.hasEntries) << c.name;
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

/*
 * Covers reading, writing, copying, safe replacement and backup rotation of single files. Each
 * test prepares files in a Scratch, calls File, and then compares content, mode and the folder's
 * full list of entries, so that leftover temporary files show up. Where a failure is expected, the
 * exception's exact message is compared and the surviving files are checked as well.
 */
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "tests/Basis/System/IO/IOTestSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Zorv::System::IO;
using Zorv::Testing::Content;
using Zorv::Testing::EntriesOf;
using Zorv::Testing::ModeOf;
using Zorv::Testing::Scratch;

TEST(FileTest, ReadsWholeFiles)
{
    Scratch scratch;
    QByteArray const empty = File::ReadAllBytes(scratch.MakeFile("empty"));
    EXPECT_TRUE(empty.isEmpty());
    // The text is four characters but six bytes, as its last two characters take two bytes each in
    // UTF-8; GetLength below counts the bytes.
    EXPECT_EQ(File::ReadAllText(scratch.MakeFile("text", "gr\xc3\xbc\xc3\x9f")), QString::fromUtf8("gr\xc3\xbc\xc3\x9f"));
    EXPECT_EQ(File::GetLength(scratch.Path("text")), 6);
}

TEST(FileTest, ReadAllBytesRefusesTwoGibibytes)
{
    Scratch scratch;
    QString const path = scratch.MakeFile("sparse");
    // Extending the file makes it 2147483648 bytes long, one more than a signed 32-bit int holds,
    // without writing that much data. The cast comes before the shift because 1 << 31 does not fit
    // an int.
    ASSERT_EQ(truncate(QFile::encodeName(path).constData(), off_t(1) << 31), 0);
    try
    {
        File::ReadAllBytes(path);
        ADD_FAILURE() << "no exception";
    }
    catch (IOException const& e)
    {
        EXPECT_EQ(e.GetMessage(), "Cannot read the file \"" + path + "\" because it's longer that 2 Gb");
    }
}

TEST(FileTest, WriteReplacesTheTargetAtomically)
{
    Scratch scratch;
    QString const path = scratch.MakeFile("target", "old content", 0640);
    // The open descriptor stays with the old file even after its name passes to another one, which
    // lets the test read the old content later.
    int const oldFile = open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(oldFile, 0);

    File::WriteAllText(path, QString::fromUtf8("new \xe2\x82\xac"), false);
    EXPECT_EQ(Content(path), QByteArray("new \xe2\x82\xac"));
    // The new file takes over the mode of the one it replaces.
    EXPECT_EQ(ModeOf(path), mode_t(0640));
    EXPECT_EQ(EntriesOf(scratch.Path("")), QStringList({"target"}));

    // The old file was replaced, not truncated and rewritten.
    char buffer[32] = {};
    // 11 is the length of "old content"; a rewrite in place would give the 7 bytes of the new
    // text. One byte of the buffer is held back so that the string stays zero-terminated.
    EXPECT_EQ(read(oldFile, buffer, sizeof buffer - 1), 11);
    EXPECT_STREQ(buffer, "old content");
    close(oldFile);

    // With true as the last argument, the new file ends up readable and writable for all.
    File::WriteAllBytes(scratch.Path("fresh"), QByteArray("x"), true);
    EXPECT_EQ(ModeOf(scratch.Path("fresh")), mode_t(0666));
    File::AppendAllText(scratch.Path("fresh"), "yz", false);
    EXPECT_EQ(Content(scratch.Path("fresh")), QByteArray("xyz"));
    EXPECT_EQ(EntriesOf(scratch.Path("")), QStringList({"fresh", "target"}));
}

TEST(FileTest, CopyKeepsModeAndTimesAndRefusesLinkedDestinations)
{
    Scratch scratch;
    QString const source = scratch.MakeFile("source", "data", 0751);
    // The first entry is the access time, the second the modification time. They differ so that a
    // copy which mixed them up would fail the check below.
    timespec const times[2] = {{1000000000, 0}, {1200000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);

    File::Copy(source, scratch.Path("copy"), false);
    EXPECT_EQ(Content(scratch.Path("copy")), QByteArray("data"));
    EXPECT_EQ(ModeOf(scratch.Path("copy")), mode_t(0751));
    EXPECT_EQ(QFileInfo(scratch.Path("copy")).lastModified().toSecsSinceEpoch(), 1200000000);

    QString const victim = scratch.MakeFile("victim", "untouched", 0600);
    ASSERT_EQ(symlink(QFile::encodeName(victim).constData(), QFile::encodeName(scratch.Path("link")).constData()), 0);
    // Overwriting is allowed here, so the refusal comes from the destination being a link.
    EXPECT_THROW(File::Copy(source, scratch.Path("link"), true), IOException);
    EXPECT_EQ(Content(victim), QByteArray("untouched"));
    EXPECT_EQ(ModeOf(victim), mode_t(0600));
}

TEST(FileTest, SafeReplaceAndSafeDelete)
{
    Scratch scratch;
    QString const temporary = scratch.MakeFolder("temporary");
    QString const source = scratch.MakeFile("source", "new");
    QString const destination = scratch.MakeFile("destination", "old");

    // This call uses up the source, which is why the same call below fails.
    File::SafeReplace(source, destination, temporary);
    EXPECT_EQ(Content(destination), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_TRUE(EntriesOf(temporary).isEmpty());

    // A source that cannot move: the destination comes back.
    try
    {
        File::SafeReplace(source, destination, temporary);
        ADD_FAILURE() << "no exception";
    }
    catch (IOException const& e)
    {
        EXPECT_EQ(e.GetMessage(), "Cannot rename \"" + source + "\" to \"" + destination + "\"");
    }
    // The destination still holds "new" from the first call, which shows that it was put back.
    EXPECT_EQ(Content(destination), QByteArray("new"));
    EXPECT_TRUE(EntriesOf(temporary).isEmpty());

    File::SafeDelete(destination, temporary);
    EXPECT_FALSE(QFileInfo::exists(destination));

    // A folder cannot be deleted as a file, so it is moved aside instead.
    QString const folder = scratch.MakeFolder("folder");
    try
    {
        // The folder can only be moved aside, and with a missing temporary folder there is no
        // place to move it to.
        File::SafeDelete(folder, scratch.Path("missing"));
        ADD_FAILURE() << "no exception";
    }
    catch (IOException const& e)
    {
        EXPECT_EQ(e.GetMessage(), QString("Cannot create temporary file"));
    }
    File::SafeDelete(folder, temporary);
    EXPECT_FALSE(QFileInfo::exists(folder));
    QStringList const moved = EntriesOf(temporary);
    // This must stop the test on failure, since first() may not be called on an empty list.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(moved.first().startsWith("folder_") && moved.first().endsWith(".tmp"));
}

TEST(FileTest, RotateBackupFilesShiftsNumbers)
{
    // Each file is made holding its own name; "after" lists name:content.
    struct Case
    {
        // A run of X in the pattern is where the number goes; without one the number is added at
        // the end.
        char const* pattern;
        // The highest number kept. With 3, r.bak3 is dropped, r.bak2 becomes r.bak3 and r.bak1
        // becomes r.bak2, which frees number 1; r.bak itself stays. With 0 nothing changes. With
        // 10 the numbers have two digits, so b09 becomes b10.
        uint8_t count;
        QStringList before;
        QStringList after;
    } const cases[] = {
        {"r.bak", 0, {"r.bak1", "r.bak2"}, {"r.bak1:r.bak1", "r.bak2:r.bak2"}},
        {"r.bak", 3, {"r.bak", "r.bak1", "r.bak2", "r.bak3"}, {"r.bak:r.bak", "r.bak2:r.bak1", "r.bak3:r.bak2"}},
        {"r.bak", 3, {"r.bak1", "r.bak3"}, {"r.bak2:r.bak1"}},
        {"log_XXXXXX.txt", 3, {"log_1.txt", "log_2.txt"}, {"log_2.txt:log_1.txt", "log_3.txt:log_2.txt"}},
        {"b", 10, {"b01", "b09", "b10"}, {"b02:b01", "b10:b09"}},
    };
    for (Case const& c : cases)
    {
        // Rows reuse the same names, so each needs an empty folder.
        Scratch scratch;
        for (QString const& name : c.before)
            scratch.MakeFile(name, name.toUtf8());
        File::RotateBackupFiles(scratch.Path(c.pattern), c.count);

        QStringList after;
        for (QString const& name : EntriesOf(scratch.Path("")))
            after << name + ":" + QString::fromUtf8(Content(scratch.Path(name)));
        // The count is converted because a uint8_t would be printed as a character.
        EXPECT_EQ(after, c.after) << c.pattern << " count " << int(c.count);
    }
}

#include "Basis/System/CappedFile.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using Zorv::System::AppendCapped;
using Zorv::System::RuntimePaths;
using Zorv::Testing::ModeOf;
using Zorv::Testing::ReadTestFile;
using Zorv::Testing::WriteTestFile;

namespace {

// Lines "line NNNNN\n", 11 bytes each.
QByteArray Lines(int count)
{
    QByteArray content;
    for (int i = 0; i < count; ++i)
        content += "line " + QByteArray::number(i).rightJustified(5, '0') + "\n";
    return content;
}

class CappedFileTest : public testing::Test
{
protected:
    void SetUp() override { savedMask_ = ::umask(0); }
    void TearDown() override { ::umask(savedMask_); }

    QString const path_ = RuntimePaths::GetRoot() + "/Status.csv";
    mode_t savedMask_ = 0;
};

TEST_F(CappedFileTest, ANewFileAndAnOlderOpenOneAreTheOwnersOnlyWhateverTheUmask)
{
    ASSERT_TRUE(AppendCapped(path_, "first\n", 1000, 0600));
    EXPECT_EQ(ModeOf(path_), 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), 0644), 0);
    ASSERT_TRUE(AppendCapped(path_, "second\n", 1000, 0600));
    EXPECT_EQ(ModeOf(path_), 0600u);
    EXPECT_EQ(ReadTestFile(path_), "first\nsecond\n");
}

TEST_F(CappedFileTest, ALinkOrAFifoInTheFilesPlaceIsNeitherWrittenNorWaitedOn)
{
    QString const victim = RuntimePaths::GetRoot() + "/victim";
    ASSERT_TRUE(WriteTestFile(victim, "precious\n"));
    mode_t const victimMode = ModeOf(victim);
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(path_).constData()), 0);
    EXPECT_FALSE(AppendCapped(path_, "line\n", 1000, 0600));
    EXPECT_EQ(ReadTestFile(victim), "precious\n");
    EXPECT_EQ(ModeOf(victim), victimMode);

    ASSERT_EQ(::unlink(QFile::encodeName(path_).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path_).constData(), 0666), 0);
    EXPECT_FALSE(AppendCapped(path_, "line\n", 1000, 0600));
    EXPECT_EQ(ModeOf(path_), 0666u) << "nothing that is not a regular file is changed";
}

TEST_F(CappedFileTest, AtTheCapTheOldestLinesGoAndTheNewestStay)
{
    struct Case
    {
        char const* name;
        int lines;       // of 11 bytes before the append
        QByteArray first; // the first line kept
    } const cases[] = {
        // 990 bytes + 18 > 1000: from byte 300 on, the first whole line is line 28 (bytes 308..318).
        {"JustOverTheCap", 90, "line 00028\n"},
        // 11000 bytes, far past it (an earlier version's file): only the newest 700 bytes' lines stay.
        {"FarPastTheCap", 1000, "line 00937\n"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTestFile(path_, Lines(c.lines)));
        ASSERT_TRUE(AppendCapped(path_, "the newest status\n", 1000, 0600));
        QByteArray const content = ReadTestFile(path_);
        EXPECT_TRUE(content.startsWith(c.first)) << content.left(30).toStdString();
        EXPECT_TRUE(content.endsWith("line " + QByteArray::number(c.lines - 1).rightJustified(5, '0') + "\nthe newest status\n"));
        EXPECT_LE(content.size(), 1000);
        EXPECT_EQ(QDir(RuntimePaths::GetRoot()).entryList({"*.tmp"}, QDir::AllEntries | QDir::System), QStringList());
    }
}

} // namespace

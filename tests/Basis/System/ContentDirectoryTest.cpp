/*
 * Checks how a process chooses the content directory it will use, leaves a mark file named after
 * its pid in that directory's usage folder, and how such names parse back. The choice tests pass
 * MarkUse a writer, WriteThenChange, that runs the hook betweenChoiceAndCheck once the mark is
 * written, so a test can change the install folder at the very moment a race would. The last test
 * plants entries from a forked child under another uid and expects a fallback name that
 * ParseMarkName still accepts. Paths hang off RuntimePaths::GetRoot(), and the counts of usage
 * folders hold only if nothing else has left folders there.
 */
#include "Basis/System/ContentDirectory.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Zorv::System::ContentDirectory;

// True when one of this process's descriptors holds the file of that device and inode.
bool HoldsOpen(dev_t device, ino_t inode)
{
    // QDir::System keeps descriptors of pipes, sockets and devices in the listing, which would
    // otherwise be left out.
    QDir const descriptors("/proc/self/fd");
    for (QString const& name : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    {
        struct stat status{};
        // stat follows the link to the open file itself, so device and inode still match after the
        // file's name has been removed. The descriptor that served the listing is closed by now
        // and just fails the call.
        if (::stat(QFile::encodeName(descriptors.filePath(name)).constData(), &status) == 0 &&
            status.st_dev == device && status.st_ino == inode)
            return true;
    }
    return false;
}

// The pid has to fit 32 bits and be written in one way only: 4294967295 is the largest accepted,
// while 4294967296 must be refused rather than wrap to 0. Zero, leading zeros, signs and spaces
// are refused, and a random suffix must be exactly 16 lowercase hex digits.
TEST(ContentDirectoryTest, OnlyAProgramsPrefixAndADecimalPidNameAMark)
{
    struct Case
    {
        char const* name;
        char const* program; // null: no mark
        uint32_t pid;
    } const cases[] = {
        {"Service_1", "Service", 1},
        {"Agent_4194304", "Agent", 4194304},
        {"FixAssist_4294967295", "FixAssist", 4294967295u},
        {"Agent_4294967296", nullptr, 0},
        {"Agent_12345678901", nullptr, 0},
        {"Agent_0", nullptr, 0},
        {"Agent_012", nullptr, 0},
        {"Agent_+12", nullptr, 0},
        {"Agent_-12", nullptr, 0},
        {"Agent_ 12", nullptr, 0},
        {"Agent_12 ", nullptr, 0},
        {"Agent_12x", nullptr, 0},
        {"Agent_", nullptr, 0},
        {"Agent", nullptr, 0},
        {"agent_12", nullptr, 0},
        {"Other_12", nullptr, 0},
        {"_12", nullptr, 0},
        {"Agent_\xd9\xa1", nullptr, 0}, // an Arabic-Indic digit one
        // The random name a program takes when another user holds its own.
        {"Agent_12.0123456789abcdef", "Agent", 12},
        {"Service_4294967295.ffffffffffffffff", "Service", 4294967295u},
        {"Agent_12.", nullptr, 0},
        {"Agent_12.0123456789abcde", nullptr, 0},
        {"Agent_12.0123456789abcdef0", nullptr, 0},
        {"Agent_12.0123456789ABCDEF", nullptr, 0},
        {"Agent_12.0123456789abcdeg", nullptr, 0},
        {"Agent_12.0123456789abcdef.0123456789abcdef", nullptr, 0},
        {"Agent_.0123456789abcdef", nullptr, 0},
        {"Agent_012.0123456789abcdef", nullptr, 0},
        {"Agent_4294967296.0123456789abcdef", nullptr, 0},
        {".aside.0123456789abcdef", nullptr, 0}, // what the service moves off its mark's name
    };
    for (Case const& c : cases)
    {
        // Values that no case yields, so a refused name is seen to leave both outputs untouched.
        QString program = "unchanged";
        uint32_t pid = 7;
        // Decoding as UTF-8 turns the bytes d9 a1 into a single character that Unicode counts as a
        // digit, which a plain isDigit() check would let through.
        bool const parsed = ContentDirectory::ParseMarkName(QString::fromUtf8(c.name), &program, &pid);
        EXPECT_EQ(parsed, c.program != nullptr) << c.name;
        EXPECT_EQ(program, c.program != nullptr ? QString(c.program) : QString("unchanged")) << c.name;
        EXPECT_EQ(pid, c.program != nullptr ? c.pid : 7u) << c.name;
    }
}

// Ends in a slash because callers append the directory name directly.
QString InstallLocation()
{
    return Zorv::System::RuntimePaths::GetRoot() + "/install/";
}

// The mark's usual name, for example Agent_4321 for pid 4321. It asks for the pid of the calling
// process, so a forked child would get a different name than its parent.
QString MarkIn(QString const& contentName)
{
    return ContentDirectory::GetUsageDirectory(contentName) + "/Agent_" + QString::number(::getpid());
}

// Between a choice and its check, what the writer's call does stands for an
// install or the clean-up of the service.
std::function<void()> betweenChoiceAndCheck;
// Writes first and runs the hook second, so the change falls after the mark exists and before
// MarkUse looks at the choice again. Returning the real writer's result lets MarkUse carry on as
// usual.
QString WriteThenChange(QString const& usageDirectory, QString const& mark)
{
    QString const written = ContentDirectory::WriteMark(usageDirectory, mark);
    if (betweenChoiceAndCheck)
        betweenChoiceAndCheck();
    return written;
}

class ContentChoiceAgainTest : public testing::Test
{
protected:
    // The hooks capture locals of the test body by reference, so one left in place would reach
    // into a finished test.
    void TearDown() override { betweenChoiceAndCheck = nullptr; }
};

TEST_F(ContentChoiceAgainTest, AMarkFollowsTheDirectoryThatReplacedTheChoiceMeanwhile)
{
    ASSERT_TRUE(QDir().mkpath(InstallLocation() + "Content.00000001"));
    int changes = 0;
    betweenChoiceAndCheck = [&changes] {
        // Only the first call swaps the directories. The second choice then survives its check,
        // which makes two writes in total.
        if (changes++ == 0)
        {
            // The new directory is made before the old one goes, so there is one to choose
            // throughout.
            ASSERT_TRUE(QDir().mkpath(InstallLocation() + "Content.00000002"));
            ASSERT_TRUE(QDir(InstallLocation() + "Content.00000001").removeRecursively());
        }
    };
    QString mark;
    EXPECT_EQ(ContentDirectory::MarkUse(InstallLocation(), "Agent", &mark, &WriteThenChange),
              InstallLocation() + "Content.00000002");
    EXPECT_EQ(mark, MarkIn("Content.00000002"));
    EXPECT_TRUE(QFileInfo(mark).isFile());
    // The mark written for the abandoned choice has to go, or it would keep naming a live pid in a
    // directory that is not used.
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content.00000001")));
    EXPECT_EQ(changes, 2);
}

TEST_F(ContentChoiceAgainTest, ADirectoryThatKeepsChangingEndsTheChoicesAtTheBound)
{
    int changes = 0;
    betweenChoiceAndCheck = [&changes] {
        // Each write adds a directory with the next number, so a choice is outdated as soon as its
        // mark is written and the check cannot succeed.
        ASSERT_TRUE(QDir().mkpath(InstallLocation() + "Content." + QString::number(++changes)));
    };
    Zorv::Testing::LogCapture log;
    QString mark;
    QString const chosen = ContentDirectory::MarkUse(InstallLocation(), "Agent", &mark, &WriteThenChange);
    EXPECT_EQ(changes, ContentDirectory::MAX_CHOICES);
    // The last choice is made before the last directory appears, hence one less than the bound:
    // the first write creates Content.1, which the second choice then takes.
    EXPECT_EQ(chosen, InstallLocation() + "Content." + QString::number(ContentDirectory::MAX_CHOICES - 1));
    EXPECT_TRUE(QFileInfo(mark).isFile());
    // The usage folders of the abandoned choices stay behind, one for each choice; only the marks
    // in them are removed.
    EXPECT_EQ(QDir(ContentDirectory::GetUsageRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              ContentDirectory::MAX_CHOICES);
    int marks = 0;
    for (QString const& name : QDir(ContentDirectory::GetUsageRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        marks += QDir(ContentDirectory::GetUsageDirectory(name)).entryList(QDir::Files).size();
    EXPECT_EQ(marks, 1) << "every earlier mark went";
    EXPECT_TRUE(log.ReadAll().contains("ERROR The content directory changed " +
                                       QString::number(ContentDirectory::MAX_CHOICES) + " times while it was chosen; "))
        << log.ReadAll().toStdString();
}

// In the sticky usage folder a program cannot remove another user's file,
// and any name it could fall back on can be planted too: whatever holds its
// mark's name, it marks under a random name beside it, which counts as its
// pid's, and leaves the planted entry as it was.
TEST(ContentMarkNameTest, AMarkNameAnotherUserHoldsGivesWayToARandomOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant as another user";
    // The child that plants the entries runs under another uid and needs search permission on the
    // root to reach the usage folder.
    ASSERT_EQ(::chmod(QFile::encodeName(Zorv::System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(InstallLocation() + "Content"));
    QString const usage = ContentDirectory::GetUsageDirectory("Content");
    ContentDirectory::CreateUsageDirectory(usage);
    // Worked out before the fork, so the child plants under the parent's pid and not its own.
    QString const taken = MarkIn("Content");
    // Target of the planted link; its content shows whether something was written through that
    // link.
    QString const victim = Zorv::System::RuntimePaths::GetRoot() + "/victim.txt";
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(victim, "keep"));
    struct Case
    {
        char const* what;
        std::function<bool()> plant; // as uid 65534
        mode_t type;
    } const cases[] = {
        {"an empty file", [&] { return Zorv::Testing::WriteTestFile(taken, ""); }, S_IFREG},
        {"a link", [&] { return QFile::link(victim, taken); }, S_IFLNK},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(taken).constData(), 0644) == 0; }, S_IFIFO},
        {"a folder", [&] { return QDir().mkpath(taken + "/inside"); }, S_IFDIR},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Dropping privileges in a child leaves this process root for the next case. The results
        // tell a failed drop (2) from a failed plant (3).
        Zorv::Testing::ForkedChild nobody([&](Zorv::Testing::ChildChannel&) {
            return !Zorv::Testing::DropToNobody() ? 2 : c.plant() ? 0 : 3;
        });
        ASSERT_EQ(nobody.Wait(60000), 0);
        Zorv::Testing::LogCapture log;

        QString mark;
        EXPECT_EQ(ContentDirectory::MarkUse(InstallLocation(), "Agent", &mark), InstallLocation() + "Content");

        EXPECT_TRUE(mark.startsWith(taken + ".")) << mark.toStdString();
        QString program;
        uint32_t pid = 0;
        EXPECT_TRUE(ContentDirectory::ParseMarkName(QFileInfo(mark).fileName(), &program, &pid));
        EXPECT_EQ(program, "Agent");
        EXPECT_EQ(pid, uint32_t(::getpid()));
        struct stat status{};
        // lstat does not follow links, so a link standing in for the mark would fail the
        // regular-file check.
        ASSERT_EQ(::lstat(QFile::encodeName(mark).constData(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_size == 0);
        EXPECT_EQ(status.st_mode & 07777, 0644u);
        // Kept because status is overwritten below, and the mark's path can no longer be asked
        // once it is unmarked.
        struct stat const made = status;
        EXPECT_TRUE(HoldsOpen(made.st_dev, made.st_ino)) << "held open until unmarked";
        ASSERT_EQ(::lstat(QFile::encodeName(taken).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, c.type) << "the planted entry is left as it was";
        EXPECT_EQ(status.st_uid, 65534u);
        EXPECT_EQ(Zorv::Testing::ReadTestFile(victim), "keep");
        EXPECT_TRUE(log.ReadAll().contains("WARN  The content-usage file " + taken + " cannot be this process's"))
            << log.ReadAll().toStdString();

        ContentDirectory::UnmarkUse(mark);
        EXPECT_FALSE(QFileInfo::exists(mark));
        EXPECT_FALSE(HoldsOpen(made.st_dev, made.st_ino));
        // Frees the name for the next case. The planted folder is not empty and needs the
        // recursive removal; for the link, remove() takes the link and leaves the victim in place.
        ASSERT_TRUE(QDir(taken).exists() ? QDir(taken).removeRecursively() : QFile::remove(taken));
    }
    // A file of this process's own under the name, left by an earlier one of
    // that pid, is the mark still.
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(taken, ""));
    QString mark;
    ContentDirectory::MarkUse(InstallLocation(), "Agent", &mark);
    EXPECT_EQ(mark, taken);
}

} // namespace

// The report runs' private folder: held for its life, and removed at a later
// start only once no agent holds it, with real second processes as the
// user's other agents.
#include "Plugins/Summary/SummaryCore/Support/ReportFolder.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Zorv;
using Zorv::Support::ReportFolder;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::ModeOf;
using Zorv::Testing::WriteTestFile;

namespace {

class ReportFolderTest : public testing::Test
{
protected:
    QString Path(QString const& name) const { return base_.filePath(name); }
    QStringList ReportFolders() const { return QDir(base_.path()).entryList({"report-*"}, QDir::Dirs); }

    QTemporaryDir base_;
};

TEST_F(ReportFolderTest, AnotherAgentsFolderStaysUntilThatAgentHasCrashed)
{
    QString const base = base_.path();
    // Another agent of the same user, with a report output in its folder.
    ForkedChild other([&base](ChildChannel& channel) {
        std::unique_ptr<ReportFolder> folder = ReportFolder::Make(base);
        channel.Send(folder && WriteTestFile(folder->GetPath() + "/netinfo0.txt", "output") ? 'M' : 'N');
        channel.Receive(60000);
        return 0;
    });
    ASSERT_EQ(other.GetChannel().Receive(), 'M');
    QStringList const othersFolders = ReportFolders();
    ASSERT_EQ(othersFolders.size(), 1);
    QString const othersFolder = Path(othersFolders[0]);
    EXPECT_EQ(ModeOf(othersFolder), 0700u);
    EXPECT_EQ(ModeOf(othersFolder + "/in-use"), 0600u);
    EXPECT_FALSE(QFile::exists(othersFolder + "/in-use.pending"));

    std::unique_ptr<ReportFolder> first = ReportFolder::Make(base);
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFile::exists(othersFolder + "/netinfo0.txt"));

    ::kill(other.GetPid(), SIGKILL);
    EXPECT_EQ(other.Wait(), -SIGKILL);
    // The next start: the crashed agent's folder goes, the running one's stays.
    std::unique_ptr<ReportFolder> second = ReportFolder::Make(base);
    ASSERT_TRUE(second);
    EXPECT_FALSE(QFileInfo::exists(othersFolder));
    EXPECT_TRUE(QFileInfo::exists(first->GetPath() + "/in-use"));
    EXPECT_EQ(ReportFolders().size(), 2);

    first.reset();
    second.reset();
    EXPECT_EQ(ReportFolders(), QStringList());
}

TEST_F(ReportFolderTest, OnlyReportFoldersWhoseInUseFileIsFreeGo)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(WriteTestFile(elsewhere.filePath("in-use"), ""));
    enum Entry
    {
        FreeLock,    // a folder with an "in-use" file no one holds
        NoLock,      // a folder without one (being made)
        PendingLock, // only the file an agent locks before naming it "in-use"
        HeldLock,    // an "in-use" file another process holds
        PlainFile,
        LinkToFolder, // to a folder with a free "in-use" file
    };
    struct
    {
        char const* name;
        Entry entry;
        bool removed;
    } const cases[] = {
        {"report-crashed", FreeLock, true},   {"report-making", NoLock, false},
        {"report-naming", PendingLock, false}, {"report-held", HeldLock, false},
        {"report-file", PlainFile, false},     {"report-link", LinkToFolder, false},
        {"notes-crashed", FreeLock, false},
    };
    for (auto const& c : cases)
    {
        QString const path = Path(c.name);
        if (c.entry == PlainFile)
            ASSERT_TRUE(WriteTestFile(path, "kept"));
        else if (c.entry == LinkToFolder)
            ASSERT_TRUE(QFile::link(elsewhere.path(), path));
        else
            ASSERT_TRUE(WriteTestFile(path + "/netinfo0.txt", "output"));
        if (c.entry == FreeLock || c.entry == HeldLock)
        {
            ASSERT_TRUE(WriteTestFile(path + "/in-use", ""));
        }
        if (c.entry == PendingLock)
        {
            ASSERT_TRUE(WriteTestFile(path + "/in-use.pending", ""));
        }
    }
    QByteArray const held = QFile::encodeName(Path("report-held/in-use"));
    ForkedChild holder([&held](ChildChannel& channel) {
        int const fd = ::open(held.constData(), O_RDONLY | O_CLOEXEC);
        channel.Send(fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'H' : 'N');
        channel.Receive(60000);
        return 0;
    });
    ASSERT_EQ(holder.GetChannel().Receive(), 'H');

    ReportFolder::RemoveLeftovers(base_.path());
    for (auto const& c : cases)
        EXPECT_EQ(QFileInfo::exists(Path(c.name)) || QFileInfo(Path(c.name)).isSymLink(), !c.removed) << c.name;
    EXPECT_TRUE(QFile::exists(Path("report-held/netinfo0.txt")));
    EXPECT_TRUE(QFile::exists(elsewhere.filePath("in-use")));
    EXPECT_EQ(holder.Wait(), 0);
}

} // namespace

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/support/CostlyEntries.h"
#include "tests/support/DrivenTickCount.h"
#include "tests/support/FolderChain.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UsageFolderCostTesting {

using namespace Zorv;
using namespace Zorv::Testing;
using System::ContentDirectory;
using System::IO::Directory;

// A pid no process has: above the kernel's pid_max.
QString const DEAD_PID = "4194305";

// Another user on the machine, who is not the stranger.
uid_t const OTHER_USER = 70001;

// What a forked child returns when it may not have a mount namespace of its own.
int const NO_MOUNT_NAMESPACE = 77;

bool Rename(QString const& from, QString const& to)
{
    return rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Runs the body as uid 65534 in a child; true when it returned 0.
bool AsNobody(std::function<bool()> const& body)
{
    ForkedChild nobody([&](ChildChannel&) { return !DropToNobody() ? 2 : body() ? 0 : 3; });
    return nobody.Wait(120000) == 0;
}

// The line a start logs for what it left of a user's.
QString LeftLine(int entries, uid_t owner, long long bytes)
{
    return "UpdatesManager: The clean-up left " + QString::number(entries) + " entries of uid " +
           QString::number(owner) + " where they stand, " + QString::number(bytes) + " bytes allocated";
}

QString const END_LINE = "UpdatesManager: The clean-up listed ";

// A usage folder of the live content, which the start sweeps, in a root
// others cannot reach through but by the folders the service makes for them.
class UsageFolderCostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TearDown();
        ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
        ASSERT_TRUE(MakeTestFolder(ServiceSettings::GetInstallLocation() + "Content"));
        ContentDirectory::CreateUsageDirectory(usage_);
    }
    void TearDown() override
    {
        System::IO::SetTreeRemovalTakeHook(nullptr);
        for (QString const& name : Directory::GetDirectories(ServiceSettings::GetInstallLocation(), "Content*"))
            Directory::Delete(ServiceSettings::GetInstallLocation() + name, false);
        Directory::Delete(ContentDirectory::GetUsageRoot(), false);
    }

    QString const usage_ = ContentDirectory::GetUsageDirectory("Content");
    // Only the entries bound a clean-up here, however slow the machine.
    DrivenTickCount const still_{DrivenTickCount::Pace::Still};
};

// Another user's file, which a stranger renamed into a usage folder from a
// folder he may write, keeps every byte: root removes a name there at most,
// never what a file holds, and one too costly to remove stays under its
// name. Renamed into a folder of the stranger's there, he watches it and
// renames it back at its first open, or once the clean-up ended; at the
// sticky top he cannot. The owner's descriptor reads it whole either way.
TEST_F(UsageFolderCostTest, AnotherUsersFileRenamedIntoAUsageFolderKeepsEveryByte)
{
    QString const shared = System::RuntimePaths::GetRoot() + "/shared";
    ASSERT_TRUE(MakeTestFolder(shared));
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 0777), 0);
    QString const file = shared + "/kept";
    // What the stranger's rename back came to.
    enum Back : int
    {
        RENAMED = 0,
        GONE = 1,
        REFUSED = 6
    };
    struct Row
    {
        int bytes;
        char const* planted;
        Back back;
    } const rows[] = {
        {256 << 10, "mine/Agent_", GONE}, {4 << 20, "mine/Agent_", RENAMED}, {4 << 20, "Agent_", REFUSED}};
    for (Row const& row : rows)
    {
        QString const planted = usage_ + "/" + row.planted + DEAD_PID;
        QByteArray const content(row.bytes, 'k');
        ASSERT_TRUE(WriteTestFile(file, content));
        ASSERT_EQ(chown(QFile::encodeName(file).constData(), OTHER_USER, OTHER_USER), 0);
        long long const allocated = AllocatedBytes(file);
        ForkedChild owner([&](ChildChannel& channel) {
            if (!DropToUser(OTHER_USER))
                return 2;
            int const held = open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
            if (held < 0)
                return 3;
            channel.Send('O');
            if (channel.Receive(120000) != 'R')
                return 4;
            QByteArray read(row.bytes, '\0');
            return pread(held, read.data(), row.bytes, 0) == row.bytes && read == content ? 0 : 5;
        });
        ASSERT_EQ(owner.GetChannel().Receive(60000), 'O');
        ForkedChild stranger([&](ChildChannel& channel) -> int {
            if (!DropToNobody() || !MakeTestFolder(usage_ + "/mine"))
                return 2;
            int const watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (!Rename(file, planted) || inotify_add_watch(watch, QFile::encodeName(planted).constData(), IN_OPEN) < 0)
                return 3;
            channel.Send('P');
            for (int round = 0; round < 6000; ++round)
            {
                pollfd opened{watch, POLLIN, 0};
                if (poll(&opened, 1, 20) > 0 || channel.Receive(0) == 'E')
                    return Rename(planted, file) ? RENAMED : errno == ENOENT ? GONE : REFUSED;
            }
            return 5;
        });
        ASSERT_EQ(stranger.GetChannel().Receive(60000), 'P');

        Update::UpdatesManager::DeleteOutdatedContent();
        stranger.GetChannel().Send('E');
        EXPECT_EQ(stranger.Wait(60000), row.back) << row.bytes << " " << row.planted;
        owner.GetChannel().Send('R');
        EXPECT_EQ(owner.Wait(60000), 0) << row.bytes << " " << row.planted << ": the owner's descriptor";
        QString const kept = row.back == RENAMED ? file : planted;
        if (row.back != GONE)
        {
            EXPECT_EQ(ReadTestFile(kept), content) << row.bytes << " " << row.planted;
            EXPECT_EQ(AllocatedBytes(kept), allocated) << row.bytes << " " << row.planted;
        }
        QFile::remove(file);
        QFile::remove(planted);
    }
}

// A stranger's entries whose removal would hold the start for seconds (a
// file of many runs and no hole, a folder grown and emptied, whose listing
// costs its blocks too) stay where they stand at every start, each counted
// with its bytes in one line, and the rest of the folder goes.
TEST_F(UsageFolderCostTest, AStrangersCostlyEntriesStayAndAreCountedAndTheRestGoes)
{
    QString const collapsed = usage_ + "/Agent_" + DEAD_PID;
    QString const emptied = usage_ + "/Agent_7";
    ASSERT_TRUE(AsNobody([&] {
        return MakeCollapsedFile(collapsed, 16384) && MakeEmptiedFolder(emptied, 6000) &&
               WriteTestFile(emptied + "/small", "s") && WriteTestFile(usage_ + "/notes.txt", "n") &&
               MakeTestFolder(usage_ + "/tree") && MakeChain(usage_ + "/tree", 20, "c");
    }));
    long long const bytes = AllocatedBytes(collapsed) + AllocatedBytes(emptied);
    ASSERT_GT(AllocatedBytes(emptied), System::IO::MaximumTakenBytes);
    for (int start = 1; start <= 2; ++start)
    {
        LogCapture log;
        Update::UpdatesManager::DeleteOutdatedContent();
        QString const text = log.ReadAll();
        EXPECT_EQ(EntriesOf(usage_), QStringList({"Agent_" + DEAD_PID, "Agent_7"})) << start;
        EXPECT_EQ(EntriesOf(emptied), QStringList({"small"})) << start;
        EXPECT_TRUE(text.contains(LeftLine(2, 65534, bytes))) << start << text.toStdString();
        EXPECT_TRUE(text.contains(END_LINE)) << start;
        if (start == 1)
        {
            EXPECT_TRUE(text.contains("UpdatesManager: 2 entries that are no usage mark went from " + usage_))
                << text.toStdString();
        }
    }
    EXPECT_EQ(EntriesOf(ContentDirectory::GetUsageRoot()), QStringList({"Content"})) << "no holding folder stays";
}

// A stranger swaps a costly file of his in for his cheap entry's name after
// the look found it cheap: the look again in the holding folder sees it, and
// it goes back under the name whole, counted.
TEST_F(UsageFolderCostTest, ACostlyFileSwappedInAfterTheLookGoesBackWhole)
{
    QString const mark = usage_ + "/Agent_" + DEAD_PID;
    QString const prepared = usage_ + "/prepared";
    QByteArray const content(3 << 20, 'p');
    ASSERT_TRUE(AsNobody([&] { return WriteTestFile(mark, "") && WriteTestFile(prepared, content); }));
    long long const bytes = AllocatedBytes(prepared);
    int swaps = 0;
    System::IO::SetTreeRemovalTakeHook([&](QString const& path) {
        if (path == mark && swaps++ == 0)
        {
            EXPECT_TRUE(AsNobody([&] { return Rename(prepared, mark); }));
        }
    });
    LogCapture log;
    Update::UpdatesManager::DeleteOutdatedContent();
    System::IO::SetTreeRemovalTakeHook(nullptr);

    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(ReadTestFile(mark), content);
    EXPECT_EQ(EntriesOf(usage_), QStringList({"Agent_" + DEAD_PID}));
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains(LeftLine(1, 65534, bytes))) << text.toStdString();
    EXPECT_TRUE(text.contains(END_LINE));
}

// Mounts a stranger's folder holds, on a sub-folder and on a file beside a
// small chain, are passed by, never gone into nor asked: the chain and every
// other entry go, the mounts stay untouched, and one line names the first
// and counts the rest. Made in a child's own mount namespace.
TEST_F(UsageFolderCostTest, MountPointsInAStrangersFolderArePassedByAndTheRestGoes)
{
    QString const fz = usage_ + "/fz";
    QString const mounted = System::RuntimePaths::GetRoot() + "/mounted";
    ASSERT_TRUE(WriteTestFile(mounted, "mounted"));
    ASSERT_TRUE(AsNobody([&] {
        return MakeTestFolder(fz + "/m") && WriteTestFile(fz + "/f", "covered") && WriteTestFile(fz + "/other", "o") &&
               MakeTestFolder(fz + "/chain") && MakeChain(fz + "/chain", 30, "c");
    }));
    ForkedChild child([&](ChildChannel&) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return NO_MOUNT_NAMESPACE;
        if (mount("tmpfs", QFile::encodeName(fz + "/m").constData(), "tmpfs", 0, "size=1m") != 0 ||
            !WriteTestFile(fz + "/m/kept", "kept") ||
            mount(QFile::encodeName(mounted).constData(), QFile::encodeName(fz + "/f").constData(), nullptr, MS_BIND,
                  nullptr) != 0)
            return 3;
        LogCapture log;
        Update::UpdatesManager::DeleteOutdatedContent();
        QString const text = log.ReadAll();
        QString const line = "UpdatesManager: The clean-up passed by the mount point " + fz;
        bool const isNamed = text.contains(line + "/m and 1 more") || text.contains(line + "/f and 1 more");
        return EntriesOf(fz) != QStringList({"f", "m"})                                  ? 4
               : ReadTestFile(fz + "/m/kept") != "kept" || ReadTestFile(fz + "/f") != "mounted" ? 5
               : !isNamed || !text.contains(END_LINE)                                    ? 6
                                                                                         : 0;
    });
    int const result = child.Wait(120000);
    if (result == NO_MOUNT_NAMESPACE)
        GTEST_SKIP() << "no mount namespace of its own here: that needs root (CAP_SYS_ADMIN)";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadTestFile(fz + "/f"), "covered");
}

// What a crash left in a holding folder of an earlier start is taken first by
// the same rule: the cheap goes, the costly stays there counted, and the
// folder is never swept as a usage folder.
TEST_F(UsageFolderCostTest, WhatAnEarlierHoldingFolderKeepsIsTakenByTheSameRule)
{
    QString const earlier = ContentDirectory::GetUsageRoot() + "/.taking.0123456789abcdef";
    ASSERT_TRUE(MakeTestFolder(earlier));
    ASSERT_EQ(chmod(QFile::encodeName(earlier).constData(), 0777), 0);
    ASSERT_TRUE(AsNobody([&] {
        return WriteTestFile(earlier + "/.taken.1", "small") &&
               WriteTestFile(earlier + "/.taken.2", QByteArray(2 << 20, 'g'));
    }));
    ASSERT_EQ(chmod(QFile::encodeName(earlier).constData(), 0700), 0);
    long long const bytes = AllocatedBytes(earlier + "/.taken.2");
    LogCapture log;
    Update::UpdatesManager::DeleteOutdatedContent();

    EXPECT_EQ(EntriesOf(earlier), QStringList({".taken.2"}));
    EXPECT_EQ(EntriesOf(ContentDirectory::GetUsageRoot()), QStringList({".taking.0123456789abcdef", "Content"}));
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains(LeftLine(1, 65534, bytes))) << text.toStdString();
    EXPECT_FALSE(text.contains("content-usage directory: " + earlier)) << text.toStdString();
}

} // namespace UsageFolderCostTesting

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/Process.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutdatedContentTesting {

using namespace Zorv;
using namespace Zorv::Testing;
using System::ContentDirectory;
using System::IO::Directory;
using Update::Private::UpdateHelper;

QString Install(QString const& name)
{
    return ServiceSettings::GetInstallLocation() + name;
}

QString Usage(QString const& name)
{
    return ContentDirectory::GetUsageDirectory(name);
}

QString OwnPid()
{
    return QString::number(QCoreApplication::applicationPid());
}

// A pid no process has: above the kernel's pid_max.
QString const DEAD_PID = "4194305";

class OutdatedContentTest : public testing::Test
{
protected:
    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        for (QString const& name : Directory::GetDirectories(ServiceSettings::GetInstallLocation(), "Content*"))
            Directory::Delete(Install(name), false);
        Directory::Delete(ContentDirectory::GetUsageRoot(), false);
    }

    static void Make(QStringList const& contentNames)
    {
        for (QString const& name : contentNames)
            ASSERT_TRUE(QDir().mkpath(Install(name))) << name.toStdString();
    }

    static void Mark(QString const& contentName, QString const& markName)
    {
        ASSERT_TRUE(WriteTestFile(Usage(contentName) + "/" + markName, ""));
    }

    static QStringList Outdated()
    {
        QStringList names;
        for (QString const& path : UpdateHelper::GetOutdatedContentPaths())
            names << QDir(path).dirName();
        return names;
    }
};

TEST_F(OutdatedContentTest, OnlyUnmarkedOlderDirectoriesAreOutdated)
{
    struct Case
    {
        char const* what;
        QStringList directories;
        QList<QPair<QString, QString>> marks; // content name, mark name
        QStringList outdated;
    };
    Case const cases[] = {
        {"no numbered directory", {"Content"}, {}, {}},
        {"the newest is protected even unmarked", {"Content.00000001", "Content.00000002"}, {}, {"Content.00000001"}},
        {"an agent's live mark",
         {"Content.00000001", "Content.00000002"},
         {{"Content.00000001", "Agent_" + OwnPid()}},
         {}},
        {"a dead process's mark",
         {"Content.00000001", "Content.00000002"},
         {{"Content.00000001", "Agent_" + DEAD_PID}},
         {"Content.00000001"}},
        {"marks without a number",
         {"Content.00000001", "Content.00000002"},
         {{"Content.00000001", "Agent"}, {"Content.00000001", "Agent_x"}, {"Content.00000001", "_"}},
         {"Content.00000001"}},
        {"a name of no program of the system",
         {"Content.00000001", "Content.00000002"},
         {{"Content.00000001", "anything_" + OwnPid()}, {"Content.00000001", "agent_" + OwnPid()}},
         {"Content.00000001"}},
        {"Content.0 is never the newest", {"Content.0"}, {}, {"Content.0"}},
        {"a name without a number", {"Content.backup", "Content.00000003"}, {}, {"Content.backup"}},
        {"equal numbers: one of them goes", {"Content.5", "Content.00000005"}, {}, {}},
        // Programs choose Content.5 by name; the clean-up protects by number.
        {"name and number orders split", {"Content.5", "Content.00000006"}, {}, {"Content.5"}},
    };
    for (Case const& c : cases)
    {
        TearDown();
        Make(c.directories);
        for (auto const& mark : c.marks)
            Mark(mark.first, mark.second);
        QStringList outdated = Outdated();
        if (QString(c.what).startsWith("equal numbers"))
        {
            EXPECT_EQ(outdated.size(), 1) << c.what;
            continue;
        }
        outdated.sort();
        EXPECT_EQ(outdated, c.outdated) << c.what;
    }
}

TEST_F(OutdatedContentTest, AnUnreadableProcessListMakesNothingOutdated)
{
    Make({"Content.00000001", "Content.00000002"});
    LogCapture log;
    EXPECT_TRUE(UpdateHelper::GetOutdatedContentPaths(QList<uint32_t>()).isEmpty());
    EXPECT_TRUE(UpdateHelper::GetOutdatedContentPaths(QList<uint32_t>{1}).isEmpty()) << "a list without this process";
    EXPECT_TRUE(log.ReadAll().contains("WARN  UpdateHelper: The process list cannot be read"));
    EXPECT_EQ(UpdateHelper::GetOutdatedContentPaths(System::Process::GetProcesses()),
              QStringList{Install("Content.00000001")});
}

TEST_F(OutdatedContentTest, TheCleanUpDeletesOutdatedAndStaleUsageDirectoriesAndLogsEach)
{
    Make({"Content", "Content.00000001", "Content.00000002", "Content.00000003"});
    Mark("Content", "Service_" + OwnPid());
    Mark("Content.00000001", "Agent_" + DEAD_PID);
    Mark("Content.00000002", "FixAssist_" + OwnPid());
    Mark("Content.00000007", "Agent_" + OwnPid());
    LogCapture log;
    Update::UpdatesManager::DeleteOutdatedContent();

    EXPECT_FALSE(QDir(Install("Content.00000001")).exists());
    EXPECT_FALSE(QDir(Usage("Content.00000001")).exists()) << "its usage folder goes at the same start";
    EXPECT_FALSE(QDir(Usage("Content.00000007")).exists()) << "no content directory of that name";
    for (char const* kept : {"Content", "Content.00000002", "Content.00000003"})
        EXPECT_TRUE(QDir(Install(kept)).exists()) << kept;
    EXPECT_TRUE(QFile::exists(Usage("Content") + "/Service_" + OwnPid()));
    EXPECT_TRUE(QFile::exists(Usage("Content.00000002") + "/FixAssist_" + OwnPid()));
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("UpdatesManager: Deleting outdated content directory: " + Install("Content.00000001")));
    EXPECT_TRUE(
        text.contains("UpdatesManager: Deleting outdated content-usage directory: " + Usage("Content.00000001")));
    EXPECT_TRUE(
        text.contains("UpdatesManager: Deleting outdated content-usage directory: " + Usage("Content.00000007")));
    EXPECT_EQ(text.count("UpdatesManager: Deleting outdated"), 3) << text.toStdString();
}

// A setup the user has started counts as waiting no longer; one never started
// still does.
TEST_F(OutdatedContentTest, StartCleansUpAndForgetsOnlyAStartedSetup)
{
    ServiceSettings::InitializeSettings();
    for (bool const isStarted : {false, true})
    {
        Make({"Content.00000001", "Content.00000002"});
        ServiceSettings::SetUpdateFileName("Download/setup.run");
        ServiceSettings::SetDownloadFolderCleanAllowed(isStarted);
        Update::UpdatesManager manager;

        manager.Start();

        EXPECT_FALSE(QDir(Install("Content.00000001")).exists()) << isStarted;
        EXPECT_TRUE(QDir(Install("Content.00000002")).exists()) << isStarted;
        EXPECT_EQ(ServiceSettings::GetUpdateFileName(), isStarted ? "" : "Download/setup.run");
        manager.Stop();
    }
    ServiceSettings::SetDownloadFolderCleanAllowed(false);
    ServiceSettings::SetUpdateFileName(QString());
}

// Usage folders are open to every user: what one plants there is removed
// with the folder, never followed to what it points at.
TEST_F(OutdatedContentTest, ALinkAnotherUserPlantedInAUsageFolderIsRemovedNotFollowed)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    QString const victim = System::RuntimePaths::GetRoot() + "/victim";
    ASSERT_TRUE(WriteTestFile(victim + "/keep.txt", "keep"));
    Make({"Content.00000001", "Content.00000002"});
    for (QString const& name : {QString("Content.00000001"), QString("Content.00000009")})
    {
        ContentDirectory::CreateUsageDirectory(Usage(name));
        ForkedChild nobody([&](ChildChannel&) {
            if (!DropToNobody())
                return 2;
            QByteArray const link = QFile::encodeName(Usage(name) + "/Agent_" + DEAD_PID);
            return symlink(QFile::encodeName(victim).constData(), link.constData()) == 0 ? 0 : 3;
        });
        ASSERT_EQ(nobody.Wait(60000), 0) << name.toStdString();
    }
    Update::UpdatesManager::DeleteOutdatedContent();
    EXPECT_FALSE(QDir(Install("Content.00000001")).exists());
    EXPECT_FALSE(QDir(Usage("Content.00000001")).exists());
    EXPECT_FALSE(QDir(Usage("Content.00000009")).exists());
    EXPECT_EQ(ReadTestFile(victim + "/keep.txt"), "keep");
}

// Runs the body as uid 65534 in a child; true when it returned 0.
bool AsNobody(std::function<bool()> const& body)
{
    ForkedChild nobody([&](ChildChannel&) { return !DropToNobody() ? 2 : body() ? 0 : 3; });
    return nobody.Wait(60000) == 0;
}

// A mark counts only when its owner is the user its process runs as: another
// user's file named after a running process keeps nothing.
TEST_F(OutdatedContentTest, AMarkAnotherUserMadeForARunningProcessKeepsNothing)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    Make({"Content.00000001", "Content.00000002"});
    ContentDirectory::CreateUsageDirectory(Usage("Content.00000001"));
    QString const forged = Usage("Content.00000001") + "/Agent_" + OwnPid();
    ASSERT_TRUE(AsNobody([&] { return WriteTestFile(forged, ""); }));
    EXPECT_EQ(Outdated(), QStringList{"Content.00000001"});
    ASSERT_TRUE(QFile::remove(forged));
    Mark("Content.00000001", "Agent_" + OwnPid());
    EXPECT_TRUE(Outdated().isEmpty()) << "the same name made by this process's user";
}

// While the service deletes a stale usage folder, a user swaps a sub-folder
// of theirs for a link to root's files between the listing and the open:
// the link goes, the files stay.
TEST_F(OutdatedContentTest, ASubFolderSwappedForALinkDuringTheCleanUpIsRemovedNotFollowed)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    QString const victim = System::RuntimePaths::GetRoot() + "/victim";
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(WriteTestFile(victim + "/file" + QString::number(i), "root's"));
    Make({"Content.00000001"});
    ContentDirectory::CreateUsageDirectory(Usage("Content.00000009"));
    QString const own = Usage("Content.00000009") + "/own";
    ASSERT_TRUE(AsNobody([&] { return WriteTestFile(own + "/file", "mine"); }));
    int swaps = 0;
    System::IO::SetTreeRemovalOpenHook([&](QString const& path) {
        if (path != own || swaps++ != 0)
            return;
        EXPECT_TRUE(AsNobody([&] {
            return QFile::rename(own, own + ".old") && QFile::link(victim, own);
        }));
    });
    Update::UpdatesManager::DeleteOutdatedContent();
    System::IO::SetTreeRemovalOpenHook(nullptr);

    EXPECT_EQ(swaps, 1);
    EXPECT_FALSE(QDir(Usage("Content.00000009")).exists());
    EXPECT_EQ(QDir(victim).entryList(QDir::Files).size(), 200);
    EXPECT_EQ(ReadTestFile(victim + "/file0"), "root's");
}

// Two programs choose and mark under the content lock; the directory a
// running one reads stays, and goes once it has ended.
TEST_F(OutdatedContentTest, ADirectoryARunningProgramReadsSurvivesUntilItEnds)
{
    auto program = [](ChildChannel& channel) {
        System::GlobalCriticalSection contentLock(ContentDirectory::LOCK_NAME,
                                                  System::GlobalCriticalSection::FileUse::Existing);
        if (!ContentDirectory::Lock(contentLock, "the test's mark"))
            return 2;
        QString const name = ContentDirectory::ChooseName(ServiceSettings::GetInstallLocation());
        ContentDirectory::CreateUsageDirectory(Usage(name));
        bool const marked = ContentDirectory::CreateUsageMark(Usage(name) + "/Agent_" + QString::number(getpid()));
        contentLock.Unlock();
        channel.Send(marked ? 'm' : 'f');
        channel.Receive(60000);
        return 0;
    };
    System::GlobalCriticalSection owner(ContentDirectory::LOCK_NAME, System::GlobalCriticalSection::FileUse::Own);
    Make({"Content.00000001"});
    ForkedChild first(program);
    ASSERT_EQ(first.GetChannel().Receive(60000), 'm');
    Make({"Content.00000002"});
    ForkedChild second(program);
    ASSERT_EQ(second.GetChannel().Receive(60000), 'm');
    EXPECT_TRUE(QFile::exists(Usage("Content.00000002") + "/Agent_" + QString::number(second.GetPid())));
    Make({"Content.00000003"});

    Update::UpdatesManager::DeleteOutdatedContent();
    for (char const* kept : {"Content.00000001", "Content.00000002", "Content.00000003"})
        EXPECT_TRUE(QDir(Install(kept)).exists()) << kept;

    // The second child holds a copy of the first one's pipe: a close is no end for it.
    first.GetChannel().Send('q');
    EXPECT_EQ(first.Wait(), 0);
    Update::UpdatesManager::DeleteOutdatedContent();
    EXPECT_FALSE(QDir(Install("Content.00000001")).exists());
    EXPECT_FALSE(QDir(Usage("Content.00000001")).exists());
    EXPECT_TRUE(QDir(Install("Content.00000002")).exists());
    second.GetChannel().Send('q');
    EXPECT_EQ(second.Wait(), 0);
}

} // namespace OutdatedContentTesting

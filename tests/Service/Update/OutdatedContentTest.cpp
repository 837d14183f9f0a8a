#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/DirectoryListing.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/Process.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ContentCleanUp.h"
#include "Service/Update/Private/ContentMarks.h"
#include "Service/Update/Private/ProcessFacts.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/support/DrivenTickCount.h"
#include "tests/support/FolderChain.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/HardLinkSetting.h"
#include "tests/support/HeldProgram.h"
#include "tests/support/ListingOrder.h"
#include "tests/support/RefusedOpenat2.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OwnProcessNamespace.h"
#include "tests/support/SleepingProcesses.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitingThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace OutdatedContentTesting {

using namespace Zorv;
using namespace Zorv::Testing;
using System::ContentDirectory;
using System::IO::Directory;
using Update::Private::ContentMarks;
using Update::Private::ProcessFacts;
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

// The installed program of a mark's prefix, as the service finds it.
QString Installed(QString const& program)
{
    return System::RuntimePaths::GetInstallDirectory() + "/" + ContentDirectory::GetProgramFileName(program);
}

QString PidOf(HeldProgram const& program)
{
    return QString::number(program.GetPid());
}

// Empty marks of that many ended processes in the folder; false when one could not be made.
bool MakeDeadMarks(QString const& folder, int count)
{
    int const usage = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    bool made = usage >= 0;
    for (int i = 0; made && i < count; ++i)
    {
        std::string const name = "Agent_" + std::to_string(4194305 + i);
        int const mark = openat(usage, name.c_str(), O_WRONLY | O_CREAT, 0644);
        made = mark >= 0 && close(mark) == 0;
    }
    if (usage >= 0)
        close(usage);
    return made;
}

int FilesIn(QString const& folder)
{
    return QDir(folder).entryList(QDir::Files).size();
}

// The numbered directories that the start's judgement finds outdated against
// what it reads of the processes, where anyone may link another user's file.
QStringList OutdatedAgainst(ProcessFacts& processes, std::function<bool()> const& isStopped = {})
{
    QStringList const names = UpdateHelper::GetNumberedContentNames();
    ContentMarks const marks(names, processes, isStopped, false);
    QStringList outdated;
    for (QString const& path : UpdateHelper::GetOutdatedContentPaths(names, marks))
        outdated << QDir(path).dirName();
    return outdated;
}

// Runs the body as uid 65534 in a child; true when it returned 0.
bool AsNobody(std::function<bool()> const& body)
{
    ForkedChild nobody([&](ChildChannel&) { return !DropToNobody() ? 2 : body() ? 0 : 3; });
    return nobody.Wait(60000) == 0;
}

// An installed agent that holds its mark of a random name in the usage folder
// open, as one does whose own mark name another user took: a file opened
// before its exec stays open in it, and takes such a name once the pid is
// known. mark is set to its path, or left empty when it could not be made.
std::unique_ptr<HeldProgram> AgentHoldingARandomMark(QString const& usage, QString* mark)
{
    QByteArray const opened = QFile::encodeName(usage + "/opened");
    auto agent = std::make_unique<HeldProgram>(Installed("Agent"), [&opened] {
        return ::open(opened.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644) >= 0;
    });
    QString const named = usage + "/Agent_" + PidOf(*agent) + ContentDirectory::RandomSuffix();
    if (agent->IsHeld() && QFile::rename(QFile::decodeName(opened), named))
        *mark = named;
    return agent;
}

// A forked child's body: as uid 65534, says 'S' and waits until the test
// closes its input.
int SleepAsNobody(ChildChannel& channel)
{
    if (!DropToNobody())
        return 2;
    channel.Send('S');
    channel.Receive(120000);
    return 0;
}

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
            ASSERT_TRUE(MakeTestFolder(Install(name))) << name.toStdString();
    }

    static void Mark(QString const& contentName, QString const& markName)
    {
        ASSERT_TRUE(WriteTestFile(Usage(contentName) + "/" + markName, ""));
    }

    // Against the processes running now.
    static QStringList Outdated(std::function<bool()> const& isStopped = {})
    {
        ProcessFacts processes;
        return OutdatedAgainst(processes, isStopped);
    }

    // Only the entries bound a clean-up here, however slow the machine: the
    // tests of its time drive the clock themselves.
    DrivenTickCount const still_{DrivenTickCount::Pace::Still};
};

TEST_F(OutdatedContentTest, OnlyUnmarkedOlderDirectoriesAreOutdated)
{
    HeldProgram const agent(Installed("Agent"));
    ASSERT_TRUE(agent.IsHeld());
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
         {{"Content.00000001", "Agent_" + PidOf(agent)}},
         {}},
        {"a process of the user's that runs another program",
         {"Content.00000001", "Content.00000002"},
         {{"Content.00000001", "Agent_" + OwnPid()}},
         {"Content.00000001"}},
        {"the agent named as another program",
         {"Content.00000001", "Content.00000002"},
         {{"Content.00000001", "FixAssist_" + PidOf(agent)}, {"Content.00000001", "Service_" + PidOf(agent)}},
         {"Content.00000001"}},
        {"a pid written with a leading zero",
         {"Content.00000001", "Content.00000002"},
         {{"Content.00000001", "Agent_0" + PidOf(agent)}},
         {"Content.00000001"}},
        // A program reads one directory: what else its pid marks keeps nothing.
        {"one agent's marks in several directories",
         {"Content.00000001", "Content.00000002", "Content.00000003"},
         {{"Content.00000001", "Agent_" + PidOf(agent)}, {"Content.00000002", "Agent_" + PidOf(agent)}},
         {"Content.00000001"}},
        {"one agent's marks, its newest in the newest directory",
         {"Content.00000001", "Content.00000002", "Content.00000003"},
         {{"Content.00000001", "Agent_" + PidOf(agent)}, {"Content.00000003", "Agent_" + PidOf(agent)}},
         {"Content.00000001", "Content.00000002"}},
        {"newest as the programs choose, by name",
         {"Content.5", "Content.00000006", "Content.00000007"},
         {{"Content.5", "Agent_" + PidOf(agent)}, {"Content.00000006", "Agent_" + PidOf(agent)}},
         {"Content.00000006"}},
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
         {{"Content.00000001", "anything_" + PidOf(agent)}, {"Content.00000001", "agent_" + PidOf(agent)}},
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

// Where openat2 is refused (an older kernel, or a system call filter written
// before it), the marks are still read: a live agent's mark keeps its
// directory, and an unmarked older one is still found outdated.
TEST_F(OutdatedContentTest, WhereOpenat2IsRefusedALiveMarkStillKeepsItsDirectory)
{
    HeldProgram const agent(Installed("Agent"));
    ASSERT_TRUE(agent.IsHeld());
    Make({"Content.00000001", "Content.00000002", "Content.00000003"});
    Mark("Content.00000001", "Agent_" + PidOf(agent));
    QString const report = Install("report");
    ForkedChild child([&](ChildChannel&) {
        if (!RefusesOpenat2())
            return 3;
        return WriteTestFile(report, Outdated().join(' ').toUtf8()) ? 0 : 4;
    });
    ASSERT_EQ(child.Wait(60000), 0);
    EXPECT_EQ(ReadTestFile(report).toStdString(), "Content.00000002");
    QFile::remove(report);
}

TEST_F(OutdatedContentTest, AnUnreadableProcessListMakesNothingOutdated)
{
    Make({"Content.00000001", "Content.00000002"});
    LogCapture log;
    for (QList<uint32_t> const& list : {QList<uint32_t>(), QList<uint32_t>{1}})
    {
        ProcessFacts processes(list);
        EXPECT_TRUE(OutdatedAgainst(processes).isEmpty()) << list.size() << " listed, this process not among them";
        ContentMarks marks({"Content.00000001"}, processes, {}, false);
        EXPECT_TRUE(marks.KeptAgain({"Content.00000001"}, {}).contains("Content.00000001"))
            << "nor is it outdated in the check before a delete";
    }
    EXPECT_TRUE(log.ReadAll().contains("WARN  UpdatesManager: The process list cannot be read"));
    EXPECT_EQ(Outdated(), QStringList{"Content.00000001"});
}

TEST_F(OutdatedContentTest, TheCleanUpDeletesOutdatedAndStaleUsageDirectoriesAndLogsEach)
{
    HeldProgram const service(Installed("Service"));
    HeldProgram const fixAssist(Installed("FixAssist"));
    ASSERT_TRUE(service.IsHeld() && fixAssist.IsHeld());
    Make({"Content", "Content.00000001", "Content.00000002", "Content.00000003"});
    Mark("Content", "Service_" + PidOf(service));
    Mark("Content.00000001", "Agent_" + DEAD_PID);
    Mark("Content.00000002", "FixAssist_" + PidOf(fixAssist));
    Mark("Content.00000007", "Agent_" + PidOf(fixAssist));
    LogCapture log;
    Update::UpdatesManager::DeleteOutdatedContent();

    EXPECT_FALSE(QDir(Install("Content.00000001")).exists());
    EXPECT_FALSE(QDir(Usage("Content.00000001")).exists()) << "its usage folder goes at the same start";
    EXPECT_FALSE(QDir(Usage("Content.00000007")).exists()) << "no content directory of that name";
    for (char const* kept : {"Content", "Content.00000002", "Content.00000003"})
        EXPECT_TRUE(QDir(Install(kept)).exists()) << kept;
    EXPECT_TRUE(QFile::exists(Usage("Content") + "/Service_" + PidOf(service)));
    EXPECT_TRUE(QFile::exists(Usage("Content.00000002") + "/FixAssist_" + PidOf(fixAssist)));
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
        manager.ListenersOpened();
        manager.WaitForQueueDrained();

        EXPECT_FALSE(QDir(Install("Content.00000001")).exists()) << isStarted;
        EXPECT_TRUE(QDir(Install("Content.00000002")).exists()) << isStarted;
        EXPECT_EQ(ServiceSettings::GetUpdateFileName(), isStarted ? "" : "Download/setup.run");
        manager.Stop();
    }
    ServiceSettings::SetDownloadFolderCleanAllowed(false);
    ServiceSettings::SetUpdateFileName(QString());
}

// The start's clean-up waits for the service's pipes to listen; a stop that
// comes first ends the wait and leaves the clean-up unrun.
TEST_F(OutdatedContentTest, TheStartsCleanUpWaitsForThePipesAndAStopBeforeThemSkipsIt)
{
    ServiceSettings::InitializeSettings();
    for (bool const isListening : {false, true})
    {
        Make({"Content.00000001", "Content.00000002"});
        Update::UpdatesManager manager;

        manager.Start();
        EXPECT_TRUE(QDir(Install("Content.00000001")).exists()) << isListening;
        if (isListening)
        {
            manager.ListenersOpened();
            manager.WaitForQueueDrained();
        }
        manager.Stop();

        EXPECT_EQ(QDir(Install("Content.00000001")).exists(), !isListening) << isListening;
    }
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

// A mark counts only when its owner is the user its process runs as: another
// user's file named after a running agent keeps nothing; and a mark of that
// user's own keeps nothing while its process runs another program.
TEST_F(OutdatedContentTest, AMarkKeepsContentOnlyForItsOwnersRunningProgram)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    HeldProgram const agent(Installed("Agent"));
    ASSERT_TRUE(agent.IsHeld());
    Make({"Content.00000001", "Content.00000002"});
    ContentDirectory::CreateUsageDirectory(Usage("Content.00000001"));
    QString const forged = Usage("Content.00000001") + "/Agent_" + PidOf(agent);
    ASSERT_TRUE(AsNobody([&] { return WriteTestFile(forged, ""); }));
    EXPECT_EQ(Outdated(), QStringList{"Content.00000001"});
    ASSERT_TRUE(QFile::remove(forged));
    Mark("Content.00000001", "Agent_" + PidOf(agent));
    EXPECT_TRUE(Outdated().isEmpty()) << "the same name made by the agent's user";

    // Any process of the stranger's own, say a sleep, keeps nothing.
    ForkedChild sleeper(&SleepAsNobody);
    ASSERT_EQ(sleeper.GetChannel().Receive(60000), 'S');
    QString const own = Usage("Content.00000002") + "/Agent_" + QString::number(sleeper.GetPid());
    Make({"Content.00000003"});
    ContentDirectory::CreateUsageDirectory(Usage("Content.00000002"));
    ASSERT_TRUE(AsNobody([&] { return WriteTestFile(own, ""); }));
    EXPECT_EQ(Outdated(), QStringList{"Content.00000002"});
    HeldProgram const strangersAgent(Installed("Agent"), true);
    ASSERT_TRUE(strangersAgent.IsHeld());
    QString const strangers = Usage("Content.00000002") + "/Agent_" + PidOf(strangersAgent);
    ASSERT_TRUE(AsNobody([&] { return WriteTestFile(strangers, ""); }));
    EXPECT_TRUE(Outdated().isEmpty()) << "a stranger's running agent keeps what it reads";
    EXPECT_EQ(sleeper.Wait(), 0);
}

// A stranger plants an empty file under a running agent's mark name, which
// the agent cannot remove from the sticky folder: the agent marks under a
// random name beside it, which it holds open, and what it reads stays through
// the start's clean-up once a newer directory is there; the planted file
// goes, and the directory once the agent has ended.
TEST_F(OutdatedContentTest, AnAgentWhoseMarkNameAStrangerTookKeepsItsOutdatedContentThroughTheCleanUp)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    Make({"Content.00000001"});
    QString const usage = Usage("Content.00000001");
    ContentDirectory::CreateUsageDirectory(usage);
    QString mark;
    std::unique_ptr<HeldProgram> agent = AgentHoldingARandomMark(usage, &mark);
    ASSERT_FALSE(mark.isEmpty());
    QString const taken = usage + "/Agent_" + PidOf(*agent);
    ASSERT_TRUE(AsNobody([&] { return WriteTestFile(taken, ""); }));

    Make({"Content.00000002"});
    Update::UpdatesManager::DeleteOutdatedContent();

    EXPECT_TRUE(QDir(Install("Content.00000001")).exists());
    EXPECT_TRUE(QFileInfo(mark).isFile());
    EXPECT_FALSE(QFileInfo::exists(taken)) << "another user's file under a mark's name";
    agent->End();
    Update::UpdatesManager::DeleteOutdatedContent();
    EXPECT_FALSE(QDir(Install("Content.00000001")).exists());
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

// Two running programs mark what they chose, as MarkUse does; the directory
// a running one reads stays, and goes once it has ended.
TEST_F(OutdatedContentTest, ADirectoryARunningProgramReadsSurvivesUntilItEnds)
{
    auto markAs = [](HeldProgram const& program, QString const& prefix) {
        QString const name = ContentDirectory::ChooseName(ServiceSettings::GetInstallLocation());
        ContentDirectory::CreateUsageDirectory(Usage(name));
        return ContentDirectory::CreateUsageMark(Usage(name) + "/" + prefix + "_" + PidOf(program));
    };
    Make({"Content.00000001"});
    HeldProgram first(Installed("Agent"));
    ASSERT_TRUE(first.IsHeld());
    ASSERT_TRUE(markAs(first, "Agent"));
    Make({"Content.00000002"});
    HeldProgram second(Installed("FixAssist"));
    ASSERT_TRUE(second.IsHeld());
    ASSERT_TRUE(markAs(second, "FixAssist"));
    Make({"Content.00000003"});

    Update::UpdatesManager::DeleteOutdatedContent();
    for (char const* kept : {"Content.00000001", "Content.00000002", "Content.00000003"})
        EXPECT_TRUE(QDir(Install(kept)).exists()) << kept;

    first.End();
    Update::UpdatesManager::DeleteOutdatedContent();
    EXPECT_FALSE(QDir(Install("Content.00000001")).exists());
    EXPECT_FALSE(QDir(Usage("Content.00000001")).exists());
    EXPECT_TRUE(QDir(Install("Content.00000002")).exists());
    EXPECT_TRUE(QDir(ServiceSettings::GetInstallLocation()).entryList(QDir::Hidden | QDir::Dirs).filter(".outdated.").isEmpty());
}

// Users write into the usage folders: at the start only marks stay, empty
// regular files of a program's name and a pid, each owned by the user that
// process runs as; whatever else is there goes, never followed: also a
// stranger's file named after another user's live process or thread, which
// would otherwise stay and take each start's share.
TEST_F(OutdatedContentTest, WhatIsNoUsageMarkGoesFromTheUsageFoldersAtTheStart)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    QString const victim = System::RuntimePaths::GetRoot() + "/victim";
    ASSERT_TRUE(WriteTestFile(victim + "/keep.txt", "keep"));
    Make({"Content"});
    QString const usage = Usage("Content");
    ContentDirectory::CreateUsageDirectory(usage);
    ForkedChild sleeper(&SleepAsNobody);
    ASSERT_EQ(sleeper.GetChannel().Receive(60000), 'S');
    WaitingThread const thread;
    QString const threadMark = "Agent_" + QString::number(thread.GetId());
    // Marks of running processes, each made by its process's user; the marks
    // of ended ones count no more and go.
    QStringList const marks = {"Service_1", "FixAssist_" + OwnPid()};
    // A process has one mark in a folder: of what its user wrote under its
    // pid, one name stays.
    QStringList const strangersOwn = {"Agent_" + QString::number(sleeper.GetPid()),
                                      "Agent_" + QString::number(sleeper.GetPid()) + ContentDirectory::RandomSuffix(),
                                      "FixAssist_" + QString::number(sleeper.GetPid())};
    for (QString const& mark : marks)
        ASSERT_TRUE(WriteTestFile(usage + "/" + mark, ""));
    ASSERT_TRUE(AsNobody([&] {
        QByteArray const big(1 << 20, 'x');
        bool made = true;
        for (QString const& mark : strangersOwn)
            made = made && WriteTestFile(usage + "/" + mark, "");
        return made && WriteTestFile(usage + "/Agent_1", "") &&
               WriteTestFile(usage + "/" + threadMark, "") && WriteTestFile(usage + "/Agent_" + DEAD_PID, "") &&
               WriteTestFile(usage + "/Service_4294967295", "") && WriteTestFile(usage + "/Agent_" + OwnPid(), big) &&
               WriteTestFile(usage + "/notes.txt", "") &&
               WriteTestFile(usage + "/.hidden", "") && WriteTestFile(usage + "/tree/a/b/c", "deep") &&
               QFile::link(victim, usage + "/Agent_6") && QFile::link(victim, usage + "/folder") &&
               mkfifo(QFile::encodeName(usage + "/Agent_7").constData(), 0644) == 0 &&
               QDir().mkpath(usage + "/Agent_8");
    }));
    LogCapture log;
    Update::UpdatesManager::DeleteOutdatedContent();
    QStringList left = QDir(usage).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int strangersLeft = 0;
    for (QString const& mark : strangersOwn)
        strangersLeft += left.removeAll(mark);
    EXPECT_EQ(strangersLeft, 1);
    left.sort();
    QStringList expected = marks;
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadTestFile(victim + "/keep.txt"), "keep");
    EXPECT_TRUE(log.ReadAll().contains("UpdatesManager: 14 entries that are no usage mark went from " + usage))
        << log.ReadAll().toStdString();
    EXPECT_EQ(sleeper.Wait(), 0);
}

// Users may fill a usage folder without end: one start goes through its
// share of entries, says so, and the next start takes the rest.
TEST_F(OutdatedContentTest, AStartGoesThroughItsShareOfEntriesAndTheNextTakesTheRest)
{
    Make({"Content"});
    QString const usage = Usage("Content");
    ContentDirectory::CreateUsageDirectory(usage);
    int const beyond = 500;
    ASSERT_TRUE(MakeDeadMarks(usage, Update::Private::ContentCleanUp::MAXIMUM_ENTRIES_PER_START + beyond));
    auto const left = [&usage] { return FilesIn(usage); };
    LogCapture log;

    Update::UpdatesManager::DeleteOutdatedContent();
    EXPECT_GE(left(), beyond);
    EXPECT_LE(left(), beyond + 10) << "the share's few other entries are the folders";
    EXPECT_TRUE(log.ReadAll().contains("entries, all one start takes; the rest waits")) << log.ReadAll().toStdString();

    Update::UpdatesManager::DeleteOutdatedContent();
    EXPECT_EQ(left(), 0);
}

// A stranger nests folders deeper than one start goes through: each start
// removes at least half its entries' worth of the chain, from the top, and
// moves the rest up for the next; the chain goes at the third.
TEST_F(OutdatedContentTest, AChainDeeperThanAStartsShareGoesOverStartsHalfAShareAtLeastEach)
{
    int const entriesPerStart = 1000;
    Make({"Content"});
    QString const usage = Usage("Content");
    ContentDirectory::CreateUsageDirectory(usage);
    ASSERT_TRUE(MakeChain(usage, entriesPerStart + 100, "nest", 0));
    LogCapture log;

    // What a start moves up lies beside the rest of the chain: all of the
    // usage folder's tree counts.
    int entries = Testing::EntriesBelow(usage);
    for (int start = 1; start <= 3; ++start)
    {
        Update::Private::ContentCleanUp([] { return false; }, entriesPerStart).Run();
        int const left = Testing::EntriesBelow(usage);
        EXPECT_TRUE(left == 0 || left <= entries - entriesPerStart / 2 + 10) << "start " << start << ": " << left;
        entries = left;
    }
    EXPECT_EQ(entries, 0);
    EXPECT_FALSE(log.ReadAll().contains("Cannot delete")) << log.ReadAll().toStdString();
}

// Each usage folder has its share of a start's entries: a full one first in
// the listing leaves the next its share.
TEST_F(OutdatedContentTest, EachUsageFolderGoesThroughItsShareOfAStartsEntries)
{
    int const entriesPerStart = 1000;
    QStringList const names = {"Content", "Content.00000002"};
    Make(names);
    for (QString const& name : names)
    {
        ContentDirectory::CreateUsageDirectory(Usage(name));
        ASSERT_TRUE(MakeDeadMarks(Usage(name), 2 * entriesPerStart));
    }

    Update::Private::ContentCleanUp([] { return false; }, entriesPerStart).Run();

    for (QString const& name : names)
        EXPECT_LE(FilesIn(Usage(name)), 2 * entriesPerStart - entriesPerStart / 2 + 10) << name.toStdString();
}

// A stranger makes each entry of a usage folder cost what they like, far
// more than a start's share of entries is meant to: a start removes for its
// time at most, on the clock the work reads, whatever the shape of what they
// planted, and each start removes some of it until it is gone. Here each
// read of the clock is a millisecond, so a walk that reads it once a level
// takes a millisecond a level.
TEST_F(OutdatedContentTest, AStartRemovesForItsTimeAtMostAndEachStartRemovesSome)
{
    int const maximum = Update::Private::ContentCleanUp::MAXIMUM_MILLISECONDS_PER_START;
    struct Row
    {
        char const* what;
        std::function<bool(QString const&)> plant;
    } const rows[] = {
        {"a chain of folders", [](QString const& usage) { return MakeChain(usage, 2 * maximum, "nest", 0); }},
        {"names of ended processes", [](QString const& usage) { return MakeDeadMarks(usage, 4 * maximum); }},
        {"a fan of folders",
         [](QString const& usage) {
             bool made = true;
             for (int i = 0; made && i < 2 * maximum; ++i)
                 made = QDir().mkpath(usage + "/fan/" + QString::number(i) + "/leaf");
             return made;
         }},
    };
    for (Row const& row : rows)
    {
        TearDown();
        Make({"Content"});
        QString const usage = Usage("Content");
        ContentDirectory::CreateUsageDirectory(usage);
        ASSERT_TRUE(row.plant(usage)) << row.what;
        DrivenTickCount const clock(DrivenTickCount::Pace::MillisecondEachRead);
        int entries = Testing::EntriesBelow(usage);
        int start = 0;
        for (; entries > 0 && start < 100; ++start)
        {
            uint32_t const before = DrivenTickCount::Now();
            Update::Private::ContentCleanUp([] { return false; }).Run();
            int const left = Testing::EntriesBelow(usage);
            EXPECT_LE(int(DrivenTickCount::Now() - before), maximum + 20) << row.what << ", start " << start;
            EXPECT_LT(left, entries) << row.what << ", start " << start;
            if (start == 0)
            {
                EXPECT_GT(left, 0) << row.what << ": far more than a start's time went at once";
            }
            entries = left;
        }
        EXPECT_EQ(entries, 0) << row.what << " after " << start << " starts";
    }
}


// A stranger fills an old directory's usage folder with names of marks of a
// live process of theirs: a stop asked meanwhile ends the judgement at once,
// and so it does the check before a delete; a judgement the stop ended
// outdates nothing.
TEST_F(OutdatedContentTest, AStopEndsTheJudgementOfAFolderFullOfAStrangersMarks)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    Make({"Content.00000001", "Content.00000002"});
    QString const usage = Usage("Content.00000001");
    ContentDirectory::CreateUsageDirectory(usage);
    ForkedChild sleeper(&SleepAsNobody);
    ASSERT_EQ(sleeper.GetChannel().Receive(60000), 'S');
    QString const mark = "Agent_" + QString::number(sleeper.GetPid());
    ASSERT_TRUE(AsNobody([&] {
        bool made = true;
        for (int i = 0; made && i < 1000; ++i)
            made = WriteTestFile(usage + "/" + mark + ContentDirectory::RandomSuffix(), "");
        return made;
    }));
    ASSERT_EQ(Outdated(), QStringList{"Content.00000001"}) << "unstopped, the marks keep nothing";
    int const stopAt = 10;
    int asked = 0;
    auto const stopAfterSome = [&asked, stopAt] { return ++asked >= stopAt; };

    EXPECT_TRUE(Outdated(stopAfterSome).isEmpty());
    EXPECT_EQ(asked, stopAt) << "the judgement asks before each process it looks at and ends at the first yes";
    asked = 0;
    ProcessFacts processes;
    ContentMarks marks(UpdateHelper::GetNumberedContentNames(), processes, {}, false);
    ASSERT_FALSE(marks.IsKept("Content.00000001"));
    EXPECT_TRUE(marks.KeptAgain({"Content.00000001"}, stopAfterSome).contains("Content.00000001"));
    EXPECT_EQ(asked, stopAt);
    EXPECT_EQ(sleeper.Wait(), 0);
}

// A stranger fills an old directory's usage folder past what a start goes
// through, as often as they like: the directory goes at the first start all
// the same, unless a running agent's mark is among the names.
TEST_F(OutdatedContentTest, AUsageFolderFilledPastAStartsShareKeepsItsDirectoryOnlyByALiveMark)
{
    HeldProgram const agent(Installed("Agent"));
    ASSERT_TRUE(agent.IsHeld());
    for (bool const isMarked : {false, true})
    {
        TearDown();
        Make({"Content.00000001", "Content.00000002"});
        QString const usage = Usage("Content.00000001");
        ContentDirectory::CreateUsageDirectory(usage);
        if (isMarked)
            Mark("Content.00000001", "Agent_" + PidOf(agent));
        ASSERT_TRUE(MakeDeadMarks(usage, Update::Private::ContentCleanUp::MAXIMUM_ENTRIES_PER_START + 500));

        Update::UpdatesManager::DeleteOutdatedContent();

        EXPECT_EQ(QDir(Install("Content.00000001")).exists(), isMarked) << isMarked;
    }
}

// Among others' names, the running programs' marks under their own names
// count, and another user's file under such a name does not.
TEST_F(OutdatedContentTest, AmongOthersNamesOnlyTheRunningProgramsOwnMarksCount)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    HeldProgram const agent(Installed("Agent"));
    ASSERT_TRUE(agent.IsHeld());
    QString const name = "Content.00000001";
    QString const mark = Usage(name) + "/Agent_" + PidOf(agent);
    struct Row
    {
        char const* what;
        bool isAgents;
        bool isKept;
    } const rows[] = {{"the agent's own mark", true, true}, {"a stranger's file under its name", false, false}};
    for (Row const& row : rows)
    {
        TearDown();
        Make({name});
        ContentDirectory::CreateUsageDirectory(Usage(name));
        ASSERT_TRUE(MakeDeadMarks(Usage(name), 50));
        ASSERT_TRUE(row.isAgents ? WriteTestFile(mark, "") : AsNobody([&] { return WriteTestFile(mark, ""); }));
        ProcessFacts processes;
        EXPECT_EQ(ContentMarks({name}, processes, {}, false).IsKept(name), row.isKept) << row.what;
    }
}

// An agent whose mark name a stranger took holds its mark of a random name
// open, among others' names: that mark counts, and only while the agent runs;
// the stranger's file under the agent's own name never does.
TEST_F(OutdatedContentTest, AMarkOfARandomNameTheAgentHoldsOpenCounts)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    QString const name = "Content.00000001";
    Make({name});
    ContentDirectory::CreateUsageDirectory(Usage(name));
    QString mark;
    std::unique_ptr<HeldProgram> agent = AgentHoldingARandomMark(Usage(name), &mark);
    ASSERT_FALSE(mark.isEmpty());
    ASSERT_TRUE(AsNobody([&] { return WriteTestFile(Usage(name) + "/Agent_" + PidOf(*agent), ""); }));
    ASSERT_TRUE(MakeDeadMarks(Usage(name), 50));

    auto const isKept = [&name] {
        ProcessFacts processes;
        return ContentMarks({name}, processes, {}, false).IsKept(name);
    };
    EXPECT_TRUE(isKept());
    agent->End();
    EXPECT_FALSE(isKept());
}

// The look-ups of every running process's mark names and open files ask the
// stop: one that comes during either keeps every directory.
TEST_F(OutdatedContentTest, AStopEndsTheLookUpsOfTheProgramsMarks)
{
    QString const name = "Content.00000001";
    Make({name});
    ContentDirectory::CreateUsageDirectory(Usage(name));
    ASSERT_TRUE(MakeDeadMarks(Usage(name), 1));
    QList<uint32_t> const listed = System::Process::GetProcesses();
    ProcessFacts unstopped(listed);
    ASSERT_FALSE(ContentMarks({name}, unstopped, {}, false).IsKept(name));
    // A question a process for its mark names, then at least one a process
    // for its open files.
    for (int const stopAt : {1 + listed.size() / 2, 1 + listed.size() + listed.size() / 2})
    {
        int asked = 0;
        ProcessFacts processes(listed);
        ContentMarks const marks({name}, processes, [&asked, stopAt] { return ++asked >= stopAt; }, false);
        EXPECT_TRUE(marks.IsKept(name)) << stopAt;
        EXPECT_EQ(asked, stopAt);
    }
}

// The share a folder left in the first pass goes, in the second, to those
// whose share ran out: a full folder listed before an empty one takes it.
TEST_F(OutdatedContentTest, TheSecondPassGivesWhatIsLeftToTheFoldersThatStillHoldEntries)
{
    int const entriesPerStart = 1000;
    Make({"Content", "Content.00000002"});
    for (QString const& name : {QString("Content"), QString("Content.00000002")})
        ContentDirectory::CreateUsageDirectory(Usage(name));
    System::IO::DirectoryListing root(ContentDirectory::GetUsageRoot());
    ASSERT_TRUE(root.Next());
    QString const full = Usage(root.GetName());
    ASSERT_TRUE(MakeDeadMarks(full, 2 * entriesPerStart));

    Update::Private::ContentCleanUp([] { return false; }, entriesPerStart).Run();

    EXPECT_LE(FilesIn(full), entriesPerStart + 10) << "the folders themselves are the few other entries";
}

// A hard link of a running agent's mark into a newer directory's usage folder
// (where the kernel lets a user link another user's file; root stands in for
// the stranger) takes no place in the agent's newest mark: the directory it
// marked stays, and the newer one.
TEST_F(OutdatedContentTest, ALinkOfALiveMarkIntoANewerFolderKeepsBothDirectories)
{
    ASSERT_TRUE(GiveHardLinkSetting("0"));
    HeldProgram const agent(Installed("Agent"));
    ASSERT_TRUE(agent.IsHeld());
    Make({"Content.00000001", "Content.00000002", "Content.00000003"});
    QString const name = "/Agent_" + PidOf(agent);
    Mark("Content.00000001", name.mid(1));
    ContentDirectory::CreateUsageDirectory(Usage("Content.00000002"));
    ASSERT_EQ(link(QFile::encodeName(Usage("Content.00000001") + name).constData(),
                   QFile::encodeName(Usage("Content.00000002") + name).constData()),
              0);

    EXPECT_TRUE(Outdated().isEmpty());
    Update::UpdatesManager::DeleteOutdatedContent();
    for (char const* kept : {"Content.00000001", "Content.00000002"})
        EXPECT_TRUE(QFileInfo(Usage(kept) + name).isFile()) << kept;
}

// A program marks an outdated directory while the clean-up deletes it, as it
// chose it before it left its name: the check before the delete finds the
// mark of a program running since before the clean-up, of one started since
// and of a process that ran another program when the judgement read it (a pid
// may also be another process's by now), and the directory stays; a program
// whose newest mark the judgement found in a newer directory reads that one,
// and keeps nothing else.
TEST_F(OutdatedContentTest, AMarkMadeWhileADirectoryIsDeletedKeepsItUnlessItsProgramReadsANewerOne)
{
    HeldProgram const running(Installed("Agent"));
    ASSERT_TRUE(running.IsHeld());
    enum class Marker
    {
        RunningBefore,
        StartedSince,
        ListedRunningAnother,
    };
    struct Row
    {
        char const* what;
        Marker marker;
        bool readsTheNewest;
        bool isKept;
    } const rows[] = {{"a program running before", Marker::RunningBefore, false, true},
                      {"a program started since", Marker::StartedSince, false, true},
                      {"a process listed running another program", Marker::ListedRunningAnother, false, true},
                      {"a program that reads the newest", Marker::RunningBefore, true, false}};
    for (Row const& row : rows)
    {
        TearDown();
        Make({"Content.00000001", "Content.00000002"});
        ContentDirectory::CreateUsageDirectory(Usage("Content.00000001"));
        if (row.readsTheNewest)
            Mark("Content.00000002", "Agent_" + PidOf(running));
        QString const aside = Install(Update::Private::ContentCleanUp::ASIDE_PREFIX + "Content.00000001");
        std::unique_ptr<HeldProgram> started;
        if (row.marker == Marker::ListedRunningAnother)
            started = std::make_unique<HeldProgram>(Installed("Agent"), HeldProgram::AtRun{});
        bool isMarked = false;
        // Asked first while the judgement looks at the processes it has
        // listed, when the program starts; the mark comes once the directory
        // has left its name.
        auto const markOnceAside = [&] {
            if (row.marker == Marker::StartedSince && !started)
                started = std::make_unique<HeldProgram>(Installed("Agent"));
            if (!isMarked && QFileInfo::exists(aside))
            {
                isMarked = !started || started->Run();
                Mark("Content.00000001", "Agent_" + PidOf(started ? *started : running));
            }
            return false;
        };

        Update::Private::ContentCleanUp(markOnceAside).Run();

        EXPECT_TRUE(isMarked) << row.what;
        EXPECT_EQ(QDir(Install("Content.00000001")).exists(), row.isKept) << row.what;
    }
}

// However long the judgement took, the outdated directories go before any
// usage folder, in a time of their own, and so at the first start; the
// usage folders wait.
TEST_F(OutdatedContentTest, OutdatedDirectoriesHaveTheirTimeHoweverLongTheJudgementTook)
{
    Make({"Content.00000001", "Content.00000002"});
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(WriteTestFile(Install("Content.00000001") + "/file" + QString::number(i), "x"));
    QString const usage = Usage("Content.00000002");
    ContentDirectory::CreateUsageDirectory(usage);
    ASSERT_TRUE(MakeDeadMarks(usage, 100));
    DrivenTickCount const clock(DrivenTickCount::Pace::MillisecondEachRead);
    bool isJudged = false;
    // Asked first while the judgement looks at the processes.
    auto const aLongJudgement = [&isJudged] {
        if (!isJudged)
            DrivenTickCount::Advance(2 * Update::Private::ContentCleanUp::MAXIMUM_MILLISECONDS_PER_START);
        isJudged = true;
        return false;
    };

    Update::Private::ContentCleanUp(aLongJudgement).Run();

    EXPECT_TRUE(isJudged);
    QString const aside = Update::Private::ContentCleanUp::ASIDE_PREFIX + "Content.00000001";
    for (QString const& name : {QString("Content.00000001"), aside})
        EXPECT_FALSE(QFileInfo::exists(Install(name))) << name.toStdString();
    EXPECT_GT(FilesIn(usage), 0);
}

// Many processes run, old directories are many, and a mark of each process
// stands in a usage folder that the start sweeps: one check before the
// deletes, of them all together, reads each process once more at most, the
// sweep reads none again, and so what the start reads of the processes
// stays within twice their number however many directories are outdated.
// The start runs in a process namespace of its own, so that the other
// tests' processes, which come and go meanwhile, are not read and counted.
TEST_F(OutdatedContentTest, TheStartReadsEachProcessTwiceAtMostHoweverManyDirectoriesGoAndMarksNameIt)
{
    int constexpr SLEEPERS = 200;
    // The namespace's first process and the sleepers.
    int constexpr PROCESSES = SLEEPERS + 1;
    struct Row
    {
        int outdated;
        bool isEachMarked;
    } const rows[] = {{1, false}, {3, false}, {3, true}};
    for (Row const& row : rows)
    {
        TearDown();
        QStringList names;
        for (int number = 1; number <= row.outdated + 1; ++number)
            names << QString("Content.%1").arg(number, 8, 10, QChar('0'));
        Make(names);
        for (QString const& name : names)
            ContentDirectory::CreateUsageDirectory(Usage(name));
        QString const lookUps = System::RuntimePaths::GetRoot() + "/look-ups";
        QFile::remove(lookUps);
        // The newest directory stays, and its usage folder is swept.
        QString const swept = Usage(names.last());

        int const result = RunInOwnProcessNamespace([&] {
            SleepingProcesses const sleepers(SLEEPERS);
            if (sleepers.GetCount() != SLEEPERS)
                return 1;
            for (pid_t const pid : sleepers.GetPids())
            {
                if (row.isEachMarked && !WriteTestFile(swept + "/Agent_" + QString::number(pid), ""))
                    return 3;
            }
            LogCapture log;
            Update::Private::ContentCleanUp([] { return false; }).Run();
            QRegularExpressionMatch const made =
                QRegularExpression("made (\\d+) look-ups in /proc").match(log.ReadAll());
            return made.hasMatch() && WriteTestFile(lookUps, made.captured(1).toUtf8()) ? 0 : 2;
        });

        std::string const what = std::to_string(row.outdated) + " outdated" + (row.isEachMarked ? ", marked" : "");
        if (result == NO_PROCESS_NAMESPACE)
            GTEST_SKIP() << "no process namespace of its own here: that needs root (CAP_SYS_ADMIN)";
        ASSERT_EQ(result, 0) << what;
        QFile file(lookUps);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_LE(file.readAll().toInt(), 2 * PROCESSES + 32) << what;
        file.remove();
        for (int i = 0; i < row.outdated; ++i)
            EXPECT_FALSE(QDir(Install(names.at(i))).exists()) << names.at(i).toStdString() << ", " << what;
        EXPECT_EQ(FilesIn(swept), row.isEachMarked ? SLEEPERS : 0) << "a mark of a live process stays, " << what;
    }
}

// A stranger's process writes a mark for each of its threads' ids into two
// usage folders: a thread is no process, and one mark stays in each.
TEST_F(OutdatedContentTest, MarksNamedAfterThreadsOfAStrangersProcessGo)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    QStringList const names = {"Content", "Content.00000001"};
    Make(names);
    for (QString const& name : names)
        ContentDirectory::CreateUsageDirectory(Usage(name));
    int const threads = 8;
    QStringList const folders = {Usage(names.at(0)), Usage(names.at(1))};
    ForkedChild stranger([&](ChildChannel& channel) { return MarkEachThreadAsNobody(channel, folders, threads); });
    ASSERT_EQ(stranger.GetChannel().Receive(60000), 'S');
    ASSERT_EQ(FilesIn(Usage("Content")), 2 * (threads + 1));

    Update::UpdatesManager::DeleteOutdatedContent();

    QString const process = "_" + QString::number(stranger.GetPid());
    for (QString const& name : names)
    {
        QStringList const left = QDir(Usage(name)).entryList(QDir::Files);
        ASSERT_EQ(left.size(), 1) << name.toStdString();
        EXPECT_TRUE(left.first().endsWith(process)) << left.first().toStdString();
    }
    EXPECT_EQ(stranger.Wait(), 0);
}

// A crashed agent's mark stays under a pid that the same user's
// troubleshooter has taken since: the sweep keeps the troubleshooter's mark,
// wherever the listing puts the stale ones.
TEST_F(OutdatedContentTest, TheMarkOfTheProgramAPidRunsStaysBesideStaleMarksOfThatPid)
{
    HeldProgram const fixAssist(Installed("FixAssist"));
    ASSERT_TRUE(fixAssist.IsHeld());
    Make({"Content"});
    QString const live = "FixAssist_" + PidOf(fixAssist);
    Mark("Content", live);
    QString const stale = "Agent_" + PidOf(fixAssist);
    Mark("Content", stale);
    // A stale mark that is listed before the live one.
    ASSERT_TRUE(MakeOneListedBefore(Usage("Content"), stale, live,
                                    [](QString const& path) { return WriteTestFile(path, ""); }));

    Update::UpdatesManager::DeleteOutdatedContent();

    EXPECT_EQ(QDir(Usage("Content")).entryList(QDir::Files), QStringList{live});
}

} // namespace OutdatedContentTesting

/*
 * Tests which content directory the service chooses, how it marks that directory as in use and how
 * the mark follows an update or is cleaned up. Steps run on a queue as in the service, while the
 * checks look at the real folders, modes and log lines under the test root. The mark is a file
 * named after the process inside a usage folder that other users can write to, so several cases
 * act as another user in a forked child. Further cases hold the content lock elsewhere to show
 * which steps wait for it: the clean-up does, the mark does not.
 */
#include "Service/ServiceContent.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/Environment.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "ModemLink/Network/Device.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/ContentLockHolder.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ServiceContentTesting {

using namespace Zorv;
using namespace Zorv::Testing;

QString InstallLocation()
{
    // The location ends in a slash, as callers append directory names to it directly.
    return ServiceSettings::GetInstallLocation();
}

QString MarkName()
{
    // Holds the id of the calling process, so a forked child would get a different name than the
    // test.
    return "Service_" + QString::number(QCoreApplication::applicationPid());
}

QString MarkIn(QString const& contentName)
{
    return ServiceContent::GetContentUsageDirectory(contentName) + "/" + MarkName();
}

void MakeDirectories(QStringList const& names)
{
    // ASSERT leaves just this helper; a calling test goes on and fails at its own checks.
    for (QString const& name : names)
        ASSERT_TRUE(MakeTestFolder(InstallLocation() + name)) << name.toStdString();
}

class ServiceContentTest : public testing::Test
{
protected:
    ServiceContentTest() : queue_("MainService::Invoker"), content_(serviceLock_, queue_) {}

    // A tree removal's open hook refers to what its case holds: a case that
    // fails before it takes its hook away leaves none to later clean-ups.
    void TearDown() override { System::IO::SetTreeRemovalOpenHook(nullptr); }

    // Runs a step on the service queue, as the main service does.
    void OnQueue(void (ServiceContent::*step)())
    {
        ServiceContent* content = &content_;
        // The call returns when the step is done, so a test can look at the file system right
        // after it.
        queue_.InvokeNowOrSync(System::Delegate<void()>(content, step));
    }

    System::CriticalSection serviceLock_;
    System::SingleThreadSynchronizeInvoke queue_;
    // Declared last because it refers to the lock and the queue: it is built after them and
    // destroyed before them.
    ServiceContent content_;
};

struct ChoiceCase
{
    std::string name;
    QStringList directories;
    QStringList files;
    QString expected;
};

class ContentChoiceTest : public ServiceContentTest, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(ContentChoiceTest, ChoosesTheNameThatSortsLastAndMarksIt)
{
    ChoiceCase const c = GetParam();
    MakeDirectories(c.directories);
    for (QString const& file : c.files)
        ASSERT_TRUE(WriteTestFile(InstallLocation() + file, "not a directory"));

    OnQueue(&ServiceContent::MarkContentInUse);

    // The directory, the mark's path and the file on disk are checked separately, because the
    // directory is chosen even when no mark can be written.
    EXPECT_EQ(content_.GetServiceContentDir(), InstallLocation() + c.expected);
    EXPECT_EQ(content_.GetServiceContentUsageMark(), MarkIn(c.expected));
    EXPECT_TRUE(QFileInfo(MarkIn(c.expected)).isFile());
    EXPECT_TRUE(MarkIn(c.expected).endsWith("/Velanta/Velanta Internet/ContentUsage/" + c.expected + "/" + MarkName()));
    struct stat usage;
    ASSERT_EQ(stat(QFile::encodeName(ServiceContent::GetContentUsageDirectory(c.expected)).constData(), &usage), 0);
    // The mask drops the file type and keeps the sticky bit with the permissions. 01777 lets each
    // user add a mark but not remove another user's.
    EXPECT_EQ(usage.st_mode & 07777, 01777u) << "agents write their marks there too";
}

// As text, Content.9 comes after Content.10 because 9 is greater than 1; numbers padded to eight
// digits sort in their numeric order. By character code the small a would come after B, so
// choosing Content.B shows that letter case is ignored in the order, though not in the prefix.
// With nothing installed the name is still Content, without a check that it exists.
INSTANTIATE_TEST_SUITE_P(
    Names, ContentChoiceTest,
    testing::Values(
        ChoiceCase{"NewestNumbered", {"Content", "Content.00000001", "Content.00000002"}, {}, "Content.00000002"},
        ChoiceCase{"OnlyContent", {"Content"}, {}, "Content"},
        ChoiceCase{"NothingInstalled", {}, {}, "Content"},
        ChoiceCase{"ComparedAsText", {"Content", "Content.9", "Content.10"}, {}, "Content.9"},
        ChoiceCase{"LetterCaseIgnoredInOrder", {"Content.a", "Content.B"}, {}, "Content.B"},
        ChoiceCase{"LowerCasePrefixNeverMatches", {"Content", "content.00000005"}, {}, "Content"},
        ChoiceCase{"PlainFileIsNoDirectory", {"Content"}, {"Content.00000009"}, "Content"}),
    CaseName());

TEST(ServiceContentChoiceTest, UnreadableOrMissingInstallLocationChoosesContent)
{
    EXPECT_EQ(ServiceContent::ChooseContentDirectoryName(System::RuntimePaths::GetRoot() + "/missing/"), "Content");
    QString const locked = System::RuntimePaths::GetRoot() + "/locked/";
    ASSERT_TRUE(QDir().mkpath(locked + "Content.00000003"));
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0700), 0);
    // The root is opened to other users so that the child fails at the locked folder itself and
    // not on the way to it.
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    // Dropping to another user cannot be undone, so it happens in a child. Exit code 2 means that
    // the drop failed and 1 that a wrong name was chosen; the owner would find Content.00000003
    // here.
    ForkedChild nobody([&](ChildChannel&) {
        if (!Zorv::Testing::DropToNobody())
            return 2;
        return ServiceContent::ChooseContentDirectoryName(locked) == "Content" ? 0 : 1;
    });
    EXPECT_EQ(nobody.Wait(60000), 0);
}

TEST_F(ServiceContentTest, CleanDeletesTheMarkAndKeepsThePaths)
{
    MakeDirectories({"Content"});
    OnQueue(&ServiceContent::MarkContentInUse);
    OnQueue(&ServiceContent::Invoker_CleanContent);
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content")));
    EXPECT_EQ(content_.GetServiceContentDir(), InstallLocation() + "Content");
}

TEST_F(ServiceContentTest, ContentUpdateTellsTheAgentsFirstThenMovesTheMarkAndTheDevices)
{
    MakeDirectories({"Content"});
    OnQueue(&ServiceContent::MarkContentInUse);
    // Made after the first mark, so the service starts on Content and has something newer to move
    // to.
    MakeDirectories({"Content.00000001"});

    QString directoryWhenTold;
    QStringList itemsTold;
    content_.ContentUpdated.Add([&](QString const& path, QStringList const& items) {
        // Read inside the handler, since the question is which directory is current while the
        // agents are being told; it must still be the old one.
        directoryWhenTold = content_.GetServiceContentDir();
        itemsTold = items;
    });
    content_.NotifyContentUpdated(InstallLocation() + "Content.00000001", {"item1", "item2"});
    queue_.InvokeNowOrSync(System::Delegate<void()>([] {})); // the reload was posted before this

    EXPECT_EQ(directoryWhenTold, InstallLocation() + "Content");
    EXPECT_EQ(itemsTold, (QStringList{"item1", "item2"}));
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content")));
    EXPECT_TRUE(QFileInfo(MarkIn("Content.00000001")).isFile());
    EXPECT_EQ(content_.GetServiceContentDir(), InstallLocation() + "Content.00000001");
    // The devices hold the directory in a static of their own, so it has to be moved along with
    // the service's.
    EXPECT_EQ(Network::Device::GetContentDir(), InstallLocation() + "Content.00000001");
}

// The clock the lock's time limit reads: each reading counts, so a second
// reading means a try failed and the preparation waits. Readings move the
// given milliseconds on.
std::atomic<int> clockReadings{0};
std::atomic<uint32_t> clockStep{1};
uint32_t CountedTicks()
{
    // Reading n returns n times the step: with a step of 10000 the readings are 10000, 20000 and
    // so on, so a time limit would run out after a few readings without a real wait.
    return static_cast<uint32_t>(++clockReadings) * clockStep;
}

class ContentLockTest : public ServiceContentTest
{
protected:
    void SetUp() override
    {
        clockReadings = 0;
        System::Environment::SetTickCountSource(&CountedTicks);
    }
    void TearDown() override
    {
        // The counting clock goes before the base teardown, so later code reads the real one.
        System::Environment::SetTickCountSource(nullptr);
        ServiceContentTest::TearDown();
    }
};

// The service makes, moves and deletes its mark without the content lock, so
// neither its start, a reload nor its stop ever waits for another holder
// (the lock's clock is never read).
TEST_F(ContentLockTest, AHoldElsewhereDelaysNoStepOfTheMark)
{
    // SetUp resets the readings but leaves the step as it stands, so a case sets the one it needs.
    clockStep = 10000;
    LogCapture log;
    MakeDirectories({"Content"});
    ASSERT_TRUE(ServiceContent::MakeContentLock());
    std::unique_ptr<ForkedChild> const holder = HoldContentLock(ContentLockHolder::OwnersOtherProcess);
    ASSERT_TRUE(holder);
    // Making the lock and starting its holder may have read the clock, so the count starts again
    // from zero here.
    clockReadings = 0;

    OnQueue(&ServiceContent::MarkContentInUse);
    EXPECT_TRUE(QFileInfo(MarkIn("Content")).isFile());
    MakeDirectories({"Content.00000001"});
    OnQueue(&ServiceContent::ReloadContent);
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content")));
    EXPECT_TRUE(QFileInfo(MarkIn("Content.00000001")).isFile());
    OnQueue(&ServiceContent::Invoker_CleanContent);
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content.00000001")));

    EXPECT_EQ(clockReadings.load(), 0) << "a step waited for the lock";
    EXPECT_FALSE(log.ReadAll().contains("ERROR")) << log.ReadAll().toStdString();
    EXPECT_EQ(holder->Wait(), 0);
}

// The service's clean-up at its start takes the content lock, which another
// of its threads may hold for its own short work: it waits for that holder,
// and is not left out as if a stranger held it; the mark never waits.
TEST_F(ServiceContentTest, TheStartsCleanUpWaitsForAHolderInTheServiceAndTheMarkForNone)
{
    LogCapture log;
    MakeDirectories({"Content"});
    // A usage folder with no content directory of that name and no marks in it, which the clean-up
    // is expected to delete.
    QString const outdatedUsage = ServiceContent::GetContentUsageDirectory("Content.00000001");
    ASSERT_TRUE(MakeTestFolder(outdatedUsage));
    System::GlobalCriticalSection installing(ServiceContent::CONTENT_LOCK_NAME,
                                             System::GlobalCriticalSection::FileUse::Own);
    ASSERT_TRUE(installing.TryLock());

    // This thread holds the lock and waits for the step, so a step that wanted the lock would
    // never return.
    OnQueue(&ServiceContent::MarkContentInUse);
    EXPECT_EQ(content_.GetServiceContentUsageMark(), MarkIn("Content"));
    EXPECT_TRUE(QFileInfo(MarkIn("Content")).isFile());
    // Needs a thread of its own, because it blocks until the lock is released below.
    std::thread cleanUp(&Update::UpdatesManager::DeleteOutdatedContent);
    QString const waiting = "Waiting for a holder in this process: " +
                            System::RuntimePaths::GetLockPath(ServiceContent::CONTENT_LOCK_NAME);
    bool const waits = RunUntil([&] { return log.ReadAll().count(waiting) == 1; });
    // Released once the waiting line has appeared or the wait has run out. The checks follow the
    // join, since leaving the test with a thread still joinable would end the process.
    installing.Unlock();
    cleanUp.join();

    EXPECT_TRUE(waits) << log.ReadAll().toStdString();
    // The clean-up must not have reported the lock as unavailable: it waited and then did its
    // work, as the deleted folder below shows.
    EXPECT_FALSE(log.ReadAll().contains("The content lock")) << log.ReadAll().toStdString();
    EXPECT_TRUE(QFileInfo(MarkIn("Content")).isFile());
    EXPECT_FALSE(QDir(outdatedUsage).exists());
}

// Whatever the umask: the folders above the usage folder are 0755, the usage
// folder is open to every user's agent on purpose (sticky) and the marks are
// 0644, so another user's agent still reaches it and marks its use.
TEST_F(ServiceContentTest, FolderAndMarkModesDoNotDependOnTheUmask)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    MakeDirectories({"Content"});
    QString const usage = ServiceContent::GetContentUsageDirectory("Content");
    // Three levels above the usage folder. The path is worked out as text, so it holds while the
    // folders do not exist.
    QString const top = QDir::cleanPath(usage + "/../../..");
    // A mask of 077 would turn a plain 0755 into 0700 and 0644 into 0600, while 0 takes nothing
    // away; the modes must come out the same under both.
    for (mode_t mask : {mode_t(0), mode_t(077)})
    {
        SCOPED_TRACE(mask);
        // Folders that already exist would keep their modes, so each pass starts without them.
        System::IO::Directory::Delete(top, false);
        // The umask belongs to the whole process and so covers the queue's thread too. It is put
        // back as soon as the step is done, before the child is forked.
        mode_t const saved = umask(mask);
        OnQueue(&ServiceContent::MarkContentInUse);
        umask(saved);
        EXPECT_EQ(ModeOf(top), 0755u);
        EXPECT_EQ(ModeOf(QDir::cleanPath(usage + "/../..")), 0755u);
        EXPECT_EQ(ModeOf(QDir::cleanPath(usage + "/..")), 0755u);
        EXPECT_EQ(ModeOf(usage), 01777u);
        EXPECT_EQ(ModeOf(MarkIn("Content")), 0644u);
        ForkedChild agent([&usage](ChildChannel&) {
            if (!Zorv::Testing::DropToNobody())
                return 2;
            QString const mark = usage + "/Agent_65534";
            return System::ContentDirectory::CreateUsageMark(mark) && ModeOf(mark) == 0644 ? 0 : 1;
        });
        EXPECT_EQ(agent.Wait(60000), 0) << "another user's agent cannot mark its use";
        OnQueue(&ServiceContent::Invoker_CleanContent);
    }
}

// Whatever another user left under the mark's name, at the start or at a
// reload after an install, goes aside in one rename: never followed, never
// walked (a tree of theirs could hold the start up for as long as they like);
// the mark is this process's own new file, and the start's sweep later takes
// the entry moved aside as what is no mark.
TEST_F(ServiceContentTest, EntriesPlantedUnderTheMarkNameByAnotherUserAreMovedAsideNotFollowedNorWalked)
{
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    // The target of the planted link: its text would change if the mark were written through the
    // link.
    QString const victim = System::RuntimePaths::GetRoot() + "/victim.txt";
    ASSERT_TRUE(WriteTestFile(victim, "keep"));
    struct Case
    {
        char const* what;
        std::function<bool(QString const& markPath)> plant; // as uid 65534
        QString inside;                                      // a file in what was planted, if any
    } const cases[] = {
        {"a link", [&](QString const& at) { return QFile::link(victim, at); }, QString()},
        {"a file", [](QString const& at) { return WriteTestFile(at, "planted"); }, QString()},
        {"a tree", [](QString const& at) { return WriteTestFile(at + "/a/b/file", "theirs"); }, "/a/b/file"},
    };
    QStringList walked;
    // Records each path that a tree removal opens, so an empty list shows that nothing planted was
    // walked.
    System::IO::SetTreeRemovalOpenHook([&walked](QString const& path) { walked << path; });
    for (bool const atReload : {false, true})
    {
        for (Case const& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (atReload ? " at a reload" : " at the start"));
            // The previous case may have left Content.00000001, which sorts after Content and
            // would be chosen at the start.
            for (QString const& name : System::IO::Directory::GetDirectories(InstallLocation(), "Content*"))
                System::IO::Directory::Delete(InstallLocation() + name, false);
            MakeDirectories({"Content"});
            QString const contentName = atReload ? "Content.00000001" : "Content";
            QString const usage = ServiceContent::GetContentUsageDirectory(contentName);
            // The usage folder has to exist, open to other users, before the child can plant an
            // entry in it.
            System::ContentDirectory::CreateUsageDirectory(usage);
            // For a reload the service is already running on Content, and the entry waits under
            // the mark's name for the next directory.
            if (atReload)
                OnQueue(&ServiceContent::MarkContentInUse);
            QString const markPath = MarkIn(contentName); // named after this process, not the child
            ForkedChild nobody([&](ChildChannel&) { return !DropToNobody() ? 2 : c.plant(markPath) ? 0 : 3; });
            ASSERT_EQ(nobody.Wait(60000), 0);
            LogCapture log;

            if (atReload)
            {
                MakeDirectories({contentName});
                OnQueue(&ServiceContent::ReloadContent);
            }
            else
                OnQueue(&ServiceContent::MarkContentInUse);

            EXPECT_EQ(content_.GetServiceContentUsageMark(), markPath);
            // lstat does not follow links, so a link left under the name would fail the check for
            // a regular file. The owner and the size of 0 tell the new mark from the planted file.
            struct stat mark;
            ASSERT_EQ(lstat(QFile::encodeName(markPath).constData(), &mark), 0);
            EXPECT_TRUE(S_ISREG(mark.st_mode) && mark.st_uid == geteuid() && mark.st_size == 0);
            EXPECT_EQ(ReadTestFile(victim), "keep");
            EXPECT_TRUE(walked.isEmpty()) << walked.join(' ').toStdString();
            // Hidden and System widen the listing beyond ordinary files and folders, so an entry
            // of another kind would be found too.
            QStringList const aside = QDir(usage).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                            QDir::NoDotAndDotDot).filter(".aside.");
            ASSERT_EQ(aside.size(), 1);
            QString program;
            uint32_t pid = 0;
            // The name must not parse as a mark, or the sweep would take the entry for a running
            // process's use of the content.
            EXPECT_FALSE(System::ContentDirectory::ParseMarkName(aside.first(), &program, &pid));
            if (!c.inside.isEmpty())
            {
                // The planted tree is complete at its new place, as a single rename leaves it.
                EXPECT_EQ(ReadTestFile(usage + "/" + aside.first() + c.inside), "theirs");
            }
            EXPECT_TRUE(log.ReadAll().contains("WARN  Another entry held the content-usage file's name " + markPath +
                                               "; it was moved aside to " + usage + "/" + aside.first()))
                << log.ReadAll().toStdString();

            Update::UpdatesManager::DeleteOutdatedContent();
            EXPECT_FALSE(QFileInfo::exists(usage + "/" + aside.first())) << "the sweep takes it";
            EXPECT_TRUE(QFileInfo(markPath).isFile());
            OnQueue(&ServiceContent::Invoker_CleanContent);
            // The sweep does walk the planted tree when it deletes it, so those paths are dropped
            // before the next case.
            walked.clear();
        }
    }
}

TEST_F(ServiceContentTest, AMarkThatCannotBeWrittenIsLoggedAndTheDirectoryStillChosen)
{
    LogCapture log;
    MakeDirectories({"Content"});
    // A plain file where the folder belongs stops the mark for root as well, whom permissions
    // alone would not hold back.
    ASSERT_TRUE(WriteTestFile(ServiceContent::GetContentUsageDirectory("Content"), "a file in the folder's place"));
    OnQueue(&ServiceContent::MarkContentInUse);
    EXPECT_TRUE(log.ReadAll().contains("ERROR Failed to create content-usage file: "));
    EXPECT_EQ(content_.GetServiceContentDir(), InstallLocation() + "Content");
}

} // namespace ServiceContentTesting

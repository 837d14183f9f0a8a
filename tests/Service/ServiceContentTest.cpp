#include "Service/ServiceContent.h"

#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "ModemLink/Network/Device.h"
#include "Service/ServiceSettings.h"
#include "tests/support/CaseName.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ServiceContentTesting {

using namespace Zorv;
using namespace Zorv::Testing;

QString InstallLocation()
{
    return ServiceSettings::GetInstallLocation();
}

QString MarkName()
{
    return "Service_" + QString::number(QCoreApplication::applicationPid());
}

QString MarkIn(QString const& contentName)
{
    return ServiceContent::GetContentUsageDirectory(contentName) + "/" + MarkName();
}

void MakeDirectories(QStringList const& names)
{
    for (QString const& name : names)
        ASSERT_TRUE(QDir().mkpath(InstallLocation() + name)) << name.toStdString();
}

class ServiceContentTest : public testing::Test
{
protected:
    ServiceContentTest() : queue_("MainService::Invoker"), content_(serviceLock_, queue_) {}

    // Runs a step on the service queue, as the main service does.
    void OnQueue(void (ServiceContent::*step)())
    {
        ServiceContent* content = &content_;
        queue_.InvokeNowOrSync(System::Delegate<void()>(content, step));
    }

    System::CriticalSection serviceLock_;
    System::SingleThreadSynchronizeInvoke queue_;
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

    OnQueue(&ServiceContent::Invoker_PrepareContent);

    EXPECT_EQ(content_.GetServiceContentDir(), InstallLocation() + c.expected);
    EXPECT_EQ(content_.GetServiceContentUsageMark(), MarkIn(c.expected));
    EXPECT_TRUE(QFileInfo(MarkIn(c.expected)).isFile());
    EXPECT_TRUE(MarkIn(c.expected).endsWith("/Velanta/Velanta Internet/ContentUsage/" + c.expected + "/" + MarkName()));
    struct stat usage;
    ASSERT_EQ(stat(QFile::encodeName(ServiceContent::GetContentUsageDirectory(c.expected)).constData(), &usage), 0);
    EXPECT_EQ(usage.st_mode & 07777, 01777u) << "agents write their marks there too";
}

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
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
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
    OnQueue(&ServiceContent::Invoker_PrepareContent);
    OnQueue(&ServiceContent::Invoker_CleanContent);
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content")));
    EXPECT_EQ(content_.GetServiceContentDir(), InstallLocation() + "Content");
}

TEST_F(ServiceContentTest, ContentUpdateTellsTheAgentsFirstThenMovesTheMarkAndTheDevices)
{
    MakeDirectories({"Content"});
    OnQueue(&ServiceContent::Invoker_PrepareContent);
    MakeDirectories({"Content.00000001"});

    QString directoryWhenTold;
    QStringList itemsTold;
    content_.ContentUpdated.Add([&](QString const& path, QStringList const& items) {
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
    EXPECT_EQ(Network::Device::GetContentDir(), InstallLocation() + "Content.00000001");
}

// Whether the kernel lists a thread of this process as waiting for an flock on the file.
bool WaitsForLock(QString const& lockFile)
{
    struct stat file;
    if (stat(QFile::encodeName(lockFile).constData(), &file) != 0)
        return false;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    QString const pid = QString::number(getpid());
    QString const inode = ":" + QString::number(file.st_ino);
    for (QString const& line : QString::fromLatin1(locks.readAll()).split('\n'))
    {
        // "2: -> FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
        QStringList const fields = line.simplified().split(' ');
        if (fields.size() >= 7 && fields[1] == "->" && fields[2] == "FLOCK" && fields[5] == pid &&
            fields[6].endsWith(inode))
            return true;
    }
    return false;
}

TEST_F(ServiceContentTest, AnotherProcessHoldingTheContentLockDelaysPreparation)
{
    MakeDirectories({"Content"});
    // The child holds the lock while it installs a newer directory.
    ForkedChild installer([](ChildChannel& channel) {
        System::GlobalCriticalSection lock(ServiceContent::CONTENT_LOCK_NAME);
        lock.Lock();
        channel.Send('L');
        if (channel.Receive(120000) != 'P')
            return 1;
        if (!QDir().mkpath(InstallLocation() + "Content.00000004"))
            return 2;
        lock.Unlock();
        return 0;
    });
    ASSERT_EQ(installer.GetChannel().Receive(), 'L');
    ServiceContent* content = &content_;
    queue_.InvokeNowOrAsync(System::Delegate<void()>(content, &ServiceContent::Invoker_PrepareContent));
    // Only once the preparation waits for the lock may the installer go on.
    QString const lockFile = System::RuntimePaths::GetLockPath(ServiceContent::CONTENT_LOCK_NAME);
    bool waiting = false;
    for (int poll = 0; poll < 6000 && !waiting; ++poll)
    {
        waiting = WaitsForLock(lockFile);
        if (!waiting)
            usleep(10000);
    }
    EXPECT_TRUE(waiting) << "the preparation never waited for the content lock";
    installer.GetChannel().Send('P');
    EXPECT_EQ(installer.Wait(120000), 0);
    queue_.InvokeNowOrSync(System::Delegate<void()>([] {}));
    EXPECT_EQ(content_.GetServiceContentDir(), InstallLocation() + "Content.00000004");
}

TEST_F(ServiceContentTest, EntriesPlantedUnderTheMarkNameByAnotherUserAreReplacedNotFollowed)
{
    MakeDirectories({"Content"});
    OnQueue(&ServiceContent::Invoker_PrepareContent);
    OnQueue(&ServiceContent::Invoker_CleanContent);
    QString const victim = System::RuntimePaths::GetRoot() + "/victim.txt";
    ASSERT_TRUE(WriteTestFile(victim, "keep"));
    ASSERT_EQ(chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    QString const markPath = MarkIn("Content"); // named after this process, not the child

    for (bool plantLink : {true, false})
    {
        ForkedChild nobody([&](ChildChannel&) {
            if (!Zorv::Testing::DropToNobody())
                return 2;
            if (plantLink)
                return symlink(QFile::encodeName(victim).constData(), QFile::encodeName(markPath).constData()) == 0 ? 0
                                                                                                                  : 3;
            return WriteTestFile(markPath, "planted") ? 0 : 4;
        });
        ASSERT_EQ(nobody.Wait(60000), 0) << plantLink;

        OnQueue(&ServiceContent::Invoker_PrepareContent);

        struct stat mark;
        ASSERT_EQ(lstat(QFile::encodeName(markPath).constData(), &mark), 0);
        EXPECT_TRUE(S_ISREG(mark.st_mode)) << plantLink;
        EXPECT_EQ(mark.st_uid, geteuid()) << plantLink;
        EXPECT_EQ(mark.st_size, 0) << plantLink;
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "keep");
        OnQueue(&ServiceContent::Invoker_CleanContent);
    }
}

TEST_F(ServiceContentTest, AMarkThatCannotBeWrittenIsLoggedAndTheDirectoryStillChosen)
{
    LogCapture log;
    MakeDirectories({"Content"});
    ASSERT_TRUE(WriteTestFile(ServiceContent::GetContentUsageDirectory("Content"), "a file in the folder's place"));
    OnQueue(&ServiceContent::Invoker_PrepareContent);
    EXPECT_TRUE(log.ReadAll().contains("ERROR Failed to create content-usage file: "));
    EXPECT_EQ(content_.GetServiceContentDir(), InstallLocation() + "Content");
}

} // namespace ServiceContentTesting

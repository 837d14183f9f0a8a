// The real program's start beside other holders of the content lock. Another
// process of root's may hold it: the start only tries the lock, so its pipes
// serve while the lock is still held and the pending install stays pending,
// and its mark needs no lock; the next start after the holder let go installs
// it. No other user can hold it: the start replaces a file an earlier version
// left open to all, whoever holds that.
#include "Basis/System/RuntimePaths.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ContentLockHolder.h"

#include <QDir>
#include <sys/stat.h>

using namespace Zorv;
using Zorv::Testing::ContentLockHolder;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::ServiceProgramForeignPeerTest;

TEST_F(ServiceProgramForeignPeerTest, AContentLockAnotherProcessHoldsLeavesTheInstallPendingAndThePipesServing)
{
    QString const pendingRoot = Update::Private::UpdateHelper::GetPendingInstallOnServiceStartPath();
    QString const pending = pendingRoot + "/0";
    ASSERT_TRUE(QDir().mkpath(pending));
    std::unique_ptr<ForkedChild> const holder = Testing::HoldContentLock(ContentLockHolder::OwnersOtherProcess);
    ASSERT_TRUE(holder);

    StartServing();
    // The content work runs on the update queue, beside the pipes; the first
    // step that finds the lock kept says so, once for them all.
    QString const held = "ERROR The content lock is held by another process, though the service's run lock was "
                         "free at this start: an earlier process still holds it, a service held in a call of one "
                         "of its content steps, or an install run; ";
    QString const leftOut = held + "installing the items pending in " + pendingRoot +
                            ", which stay pending, is left out, as is each content step after it until the lock is "
                            "free";
    EXPECT_TRUE(WaitUntil([&] { return ReadLog().contains("UpdatesManager: The start's clean-up begins"); }))
        << qPrintable(ReadLog());
    EXPECT_TRUE(QDir(pending).exists());
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    EXPECT_EQ(log.count(leftOut), 1) << qPrintable(log);
    EXPECT_EQ(log.count("The content lock"), 1) << qPrintable(log);
    EXPECT_FALSE(log.contains("the content-usage mark")) << "the mark took the lock";
    EXPECT_FALSE(log.contains("stayed held")) << "a start step waited for the lock";
    EXPECT_FALSE(log.contains("Installing items from")) << qPrintable(log);
    EXPECT_TRUE(QDir(pending).exists());
    EXPECT_EQ(holder->Wait(), 0);

    QFile::remove(LogPath());
    StartServing();
    EXPECT_TRUE(WaitUntil([&] { return ReadLog().contains("UpdatesManager: The start's clean-up begins"); }));
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const next = ReadLog();
    EXPECT_TRUE(next.contains("UpdateInstaller: Installing items from: " + pending)) << qPrintable(next);
    EXPECT_FALSE(next.contains("The content lock")) << qPrintable(next);
    EXPECT_FALSE(QDir(pending).exists());
    QFile::remove(LogPath());
}

// A stranger who took the lock through an earlier version's file before the
// start holds a file the service no longer locks: every step of the start runs.
TEST_F(ServiceProgramForeignPeerTest, AStrangersHoldOfTheContentLockFromBeforeTheStartLeavesNoStepOut)
{
    QString const pending = Update::Private::UpdateHelper::GetPendingInstallOnServiceStartPath() + "/0";
    ASSERT_TRUE(QDir().mkpath(pending));
    std::unique_ptr<ForkedChild> const stranger =
        Testing::HoldContentLock(ContentLockHolder::StrangerThroughAnEarlierFile);
    ASSERT_TRUE(stranger);

    StartServing();
    EXPECT_TRUE(WaitUntil([&] { return ReadLog().contains("UpdatesManager: The start's clean-up begins"); }));
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    QString const lockPath = System::RuntimePaths::GetLockPath(System::ContentDirectory::LOCK_NAME);
    EXPECT_TRUE(
        log.contains("Lock file " + lockPath + " was open to others (mode 644); it is replaced by one of our own"))
        << qPrintable(log);
    EXPECT_FALSE(log.contains("The content lock")) << qPrintable(log);
    EXPECT_TRUE(log.contains("UpdateInstaller: Installing items from: " + pending)) << qPrintable(log);
    EXPECT_FALSE(QDir(pending).exists());
    struct stat status{};
    ASSERT_EQ(::lstat(QFile::encodeName(lockPath).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Now nobody can take it again.
    EXPECT_FALSE(Testing::HoldContentLock(ContentLockHolder::StrangerThroughAnEarlierFile));
    EXPECT_EQ(stranger->Wait(), 0);
    QFile::remove(LogPath());
}

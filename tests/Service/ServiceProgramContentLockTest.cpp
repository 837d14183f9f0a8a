// The real program's start while another user holds the content lock, which
// every user may open: the start only tries the lock, so its pipes serve while
// the lock is still held and the pending install stays pending, and its mark
// needs no lock; the next start after the holder let go installs it.
#include "Service/Update/Private/UpdateHelper.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ContentLockHolder.h"

#include <QDir>

using namespace Zorv;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::ServiceProgramForeignPeerTest;

TEST_F(ServiceProgramForeignPeerTest, AContentLockAStrangerHoldsLeavesTheInstallPendingAndThePipesServing)
{
    QString const pendingRoot = Update::Private::UpdateHelper::GetPendingInstallOnServiceStartPath();
    QString const pending = pendingRoot + "/0";
    ASSERT_TRUE(QDir().mkpath(pending));
    std::unique_ptr<ForkedChild> const holder = Testing::HoldContentLockAsNobody();
    ASSERT_TRUE(holder);

    StartServing();
    QString const log = ReadLog();
    QString const held = "ERROR The content lock is held by another process; ";
    EXPECT_TRUE(
        log.contains(held + "installing the items pending in " + pendingRoot + ", which stay pending, is left out"))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(held + "recording the installed packages, which stay pending, is left out"))
        << qPrintable(log);
    EXPECT_FALSE(log.contains("the content-usage mark")) << "the mark took the lock";
    // The clean-up runs on the update queue, beside the pipes.
    QString const leftOut = held + "deleting outdated content directories is left out";
    EXPECT_TRUE(WaitUntil([&] { return ReadLog().contains(leftOut); })) << qPrintable(ReadLog());
    EXPECT_FALSE(log.contains("stayed held")) << "a start step waited for the lock";
    EXPECT_FALSE(log.contains("Installing items from")) << qPrintable(log);
    EXPECT_TRUE(QDir(pending).exists());
    Terminate();
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(holder->Wait(), 0);

    QFile::remove(LogPath());
    StartServing();
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const next = ReadLog();
    EXPECT_TRUE(next.contains("UpdateInstaller: Installing items from: " + pending)) << qPrintable(next);
    EXPECT_FALSE(next.contains("The content lock")) << qPrintable(next);
    EXPECT_FALSE(QDir(pending).exists());
    QFile::remove(LogPath());
}

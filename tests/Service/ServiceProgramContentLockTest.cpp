// The real program's start while another user holds the content lock, which
// every user may open: the pending install waits the lock's limit once, stays
// pending, and the steps after it only try, so the pipes come after one limit.
#include "Service/Update/Private/UpdateHelper.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ContentLockHolder.h"

#include <QDir>

using namespace Zorv;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::ServiceProgramForeignPeerTest;

TEST_F(ServiceProgramForeignPeerTest, AContentLockAStrangerHoldsLeavesThePendingInstallPendingAndThePipesServed)
{
    QString const pending = Update::Private::UpdateHelper::GetPendingInstallOnServiceStartPath() + "/0";
    ASSERT_TRUE(QDir().mkpath(pending));
    std::unique_ptr<ForkedChild> const holder = Testing::HoldContentLockAsNobody();
    ASSERT_TRUE(holder);

    StartServing();
    int exitCode = 0;
    QString const agent = Testing::ServiceProgramFakeAgent({}, "request SetLedTurnedOn b:false\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(holder->Wait(), 0);

    QString const log = ReadLog();
    QString const heldFor = "ERROR The content lock stayed held by another process for 30 s; ";
    EXPECT_TRUE(log.contains(heldFor + "installing the items pending in " +
                             Update::Private::UpdateHelper::GetPendingInstallOnServiceStartPath() +
                             ", which stay pending, is left out"))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(heldFor + "recording the installed packages, which stay pending, is left out"))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(heldFor + "the content-usage mark is left out")) << qPrintable(log);
    EXPECT_TRUE(QDir(pending).exists());
}

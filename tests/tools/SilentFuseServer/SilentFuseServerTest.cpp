// The silent FUSE server serves its file until the file is unlinked and then
// answers nothing; its end frees whatever waits on the mount.
#include "Basis/System/RuntimePaths.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/SilentFuseServerProcess.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// Mounts the server, reads its file once while it answers, silences it, and then lets a forked
// child get stuck in stat on the mount. The child sends its letter before the stat, because it can
// send nothing while it hangs. The wait for the "unanswered" line proves that its request has
// reached the server; without it the server could end before the child had asked. Only then is the
// server destroyed, and the child's 0 means that its stat came back with an error instead of
// hanging on.
TEST(SilentFuseServerTest, AnswersUntilTheUnlinkThenNothingAndItsEndFreesTheWaiter)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the server mounts as root does for a user";
    QString const root = System::RuntimePaths::GetRoot();
    ASSERT_TRUE(MakeTestFolder(root + "/mount"));
    QByteArray const bytes = "the bytes the file holds";
    ASSERT_TRUE(WriteTestFile(root + "/source", bytes));
    auto server = std::make_unique<SilentFuseServerProcess>(root + "/mount", "file", root + "/source");
    ASSERT_TRUE(server->IsMounted()) << qPrintable(server->GetStandardError());
    QFile served(server->PathOf("file"));
    ASSERT_TRUE(served.open(QIODevice::ReadOnly));
    EXPECT_EQ(served.readAll(), bytes);
    served.close();
    ASSERT_TRUE(server->Silence());

    QByteArray const path = QFile::encodeName(server->PathOf("file"));
    ForkedChild looker([&path](ChildChannel& channel) {
        channel.Send('L');
        struct stat status;
        return ::stat(path.constData(), &status) != 0 ? 0 : 1;
    });
    ASSERT_EQ(looker.GetChannel().Receive(60000), 'L');
    ASSERT_EQ(server->WaitForLines("unanswered ", 1).size(), 1);
    EXPECT_EQ(server->CountUnansweredFrom(looker.GetPid()), 1);
    server.reset();

    EXPECT_EQ(looker.Wait(60000), 0) << "the look fails once the server has ended";
}

} // namespace

// A make only looks up what stands: a create in a folder, even of a name that
// stands there, takes that folder's lock, which another user's listing of it
// into a page of his silent FUSE file keeps for as long as he likes.
#include "Basis/System/Folders.h"

#include "tests/support/HeldListings.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {
namespace {

// Asleep in a mkdir for the lock of the folder it creates in: only the held
// one's is taken. Neither a wait for memory nor one elsewhere counts.
bool WaitsInAMake(pid_t child)
{
    QString const process = "/proc/" + QString::number(child);
    QByteArray const call = ReadTestFile(process + "/syscall");
    bool const making = call.startsWith(QByteArray::number(SYS_mkdir) + " ") ||
                        call.startsWith(QByteArray::number(SYS_mkdirat) + " ");
    return making && ReadTestFile(process + "/wchan") == "filename_create";
}

TEST(FoldersTest, AMakeBelowAStrangersHeldListingCreatesNothingInTheFolderHeld)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount the stranger's file";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Stands, as /var/lib does above the service's folders; its entry cached.
    QString const standing = scratch.path() + "/held/standing";
    ASSERT_TRUE(QDir().mkpath(standing));
    struct Case
    {
        char const* name;
        std::function<bool()> make;
        // The folder made, with its mode; none when only one that stands is asked for.
        QString made;
        mode_t mode;
    } const cases[] = {
        {"a path whose parents stand", [&] { return System::CreateFolderPath(standing + "/leaf", 0700); },
         standing + "/leaf", 0700},
        {"a folder that stands", [&] { return System::MakeFolder(QFile::encodeName(standing), 0700); }, {}, 0},
        {"a folder with its mode whose parent is missing",
         [&] {
             uid_t owner = 1;
             return System::MakeFolderWithMode(standing + "/new/leaf", System::NamedOnlyFolderMode, &owner) &&
                    owner == 0;
         },
         standing + "/new/leaf", System::NamedOnlyFolderMode},
    };
    // Before the listings: their end lets the makers that wait end.
    std::vector<std::unique_ptr<ForkedChild>> makers;
    HeldListings listings(scratch.path());
    QString problem;
    ASSERT_TRUE(listings.Hold({scratch.path() + "/held"}, &problem)) << qPrintable(problem);
    for (Case const& row : cases)
    {
        SCOPED_TRACE(row.name);
        makers.emplace_back(new ForkedChild([&row](ChildChannel& channel) {
            channel.Send(row.make() ? 'Y' : 'N');
            return 0;
        }));
        ForkedChild& maker = *makers.back();
        char answer = 0;
        ASSERT_TRUE(RunUntil([&] {
            return answer != 0 || (answer = maker.GetChannel().Receive(0)) != 0 || WaitsInAMake(maker.GetPid());
        }));
        EXPECT_EQ(answer, 'Y') << "it waits in a mkdir in the folder held";
        // One that waits ends with the listings.
        if (answer == 0)
            continue;
        EXPECT_EQ(maker.Wait(), 0);
        if (!row.made.isEmpty())
        {
            EXPECT_EQ(ModeOf(row.made), row.mode);
        }
    }
}

} // namespace
} // namespace Testing
} // namespace Zorv

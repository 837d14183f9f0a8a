#include "Basis/System/IO/BoundedFileRead.h"

#include "Basis/System/IO/FileSystemCalls.h"
#include "tests/Basis/System/IO/IOTestSupport.h"
#include "tests/support/FileLease.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RunUntil.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

using Zorv::System::IO::BoundedFileRead;
using Zorv::System::IO::FileDescriptor;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::Scratch;
using Outcome = BoundedFileRead::Outcome;

namespace {

// The call the process sleeps in, as /proc shows it; -1 while it runs, which
// it does from the moment it is woken.
int SleepingCall(pid_t pid)
{
    QFile file("/proc/" + QString::number(pid) + "/syscall");
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool isNumber = false;
    int const call = file.readAll().split(' ').first().toInt(&isNumber);
    return isNumber ? call : -1;
}

bool MakeLink(QString const& target, QString const& link)
{
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// A socket's entry at the path, which stays after its socket is closed.
QString MakeSocket(QString const& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QByteArray const encoded = QFile::encodeName(path);
    if (size_t(encoded.size()) >= sizeof address.sun_path)
        return path;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    FileDescriptor const bound(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (bound.IsValid())
        bind(bound.Get(), reinterpret_cast<sockaddr const*>(&address), sizeof address);
    return path;
}

} // namespace

// What stands at the path decides, on the entry opened: only a regular file
// within the cap is read, a FIFO without a writer returns at once, and a file
// that tells no size reads empty.
TEST(BoundedFileReadTest, OnlyARegularFileWithinTheCapIsRead)
{
    Scratch scratch;
    qint64 const cap = 16;
    struct Case
    {
        char const* name;
        std::function<QString()> make;
        Outcome outcome;
        QByteArray bytes;
    } const cases[] = {
        {"a file of the cap", [&] { return scratch.MakeFile("cap", QByteArray(cap, 'c')); }, Outcome::Read,
         QByteArray(cap, 'c')},
        {"an empty file", [&] { return scratch.MakeFile("empty"); }, Outcome::Read, {}},
        {"a file a byte over the cap", [&] { return scratch.MakeFile("over", QByteArray(cap + 1, 'o')); },
         Outcome::TooLarge, {}},
        {"a link to a file", [&] {
             MakeLink(scratch.MakeFile("target", "linked"), scratch.Path("link"));
             return scratch.Path("link");
         },
         Outcome::Read, "linked"},
        {"a folder", [&] { return scratch.MakeFolder("folder"); }, Outcome::NotRegular, {}},
        {"a FIFO without a writer", [&] {
             QString const fifo = scratch.Path("fifo");
             mkfifo(QFile::encodeName(fifo).constData(), 0600);
             return fifo;
         },
         Outcome::NotRegular, {}},
        {"a device", [] { return QString("/dev/zero"); }, Outcome::NotRegular, {}},
        {"a link to a device", [&] {
             MakeLink("/dev/null", scratch.Path("device"));
             return scratch.Path("device");
         },
         Outcome::NotRegular, {}},
        {"a link to a socket", [&] {
             MakeLink(MakeSocket(scratch.Path("socket")), scratch.Path("to-socket"));
             return scratch.Path("to-socket");
         },
         Outcome::NotRegular, {}},
        {"a link to a file of /proc", [&] {
             MakeLink("/proc/self/status", scratch.Path("proc"));
             return scratch.Path("proc");
         },
         Outcome::Read, {}},
        {"a file of /proc, which tells no size", [] { return QString("/proc/self/status"); }, Outcome::Read, {}},
        {"nothing", [&] { return scratch.Path("missing"); }, Outcome::CannotOpen, {}},
    };
    for (Case const& c : cases)
    {
        BoundedFileRead const read(c.make(), cap);
        EXPECT_EQ(read.GetOutcome(), c.outcome) << c.name;
        EXPECT_EQ(read.GetBytes(), c.bytes) << c.name;
        EXPECT_EQ(read.GetOpenError().isEmpty(), c.outcome != Outcome::CannotOpen) << c.name;
    }
}

// A writer's open() of a FIFO waits for a reader's, and any open for reading
// releases it: a link to the FIFO is refused without one, and the writer
// stays where it was until the test's own reader comes.
TEST(BoundedFileReadTest, ALinkToAFifoIsRefusedAndItsBlockedWriterStaysBlocked)
{
    Scratch scratch;
    QByteArray const fifo = QFile::encodeName(scratch.Path("fifo"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    QString const link = scratch.Path("link");
    ASSERT_EQ(symlink(fifo.constData(), QFile::encodeName(link).constData()), 0);
    ForkedChild writer([&](ChildChannel& channel) {
        int const end = openat(AT_FDCWD, fifo.constData(), O_WRONLY | O_CLOEXEC);
        // Then asleep in another call until the test ends it.
        channel.Receive(120000);
        return end >= 0 ? 0 : 1;
    });
    auto const isInItsOpen = [&writer] { return SleepingCall(writer.GetPid()) == SYS_openat; };
    ASSERT_TRUE(Zorv::Testing::RunUntil(isInItsOpen));

    BoundedFileRead const read(link, 16);

    EXPECT_EQ(read.GetOutcome(), Outcome::NotRegular);
    EXPECT_TRUE(isInItsOpen()) << "the writer was released";
    FileDescriptor const reader(open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(writer.Wait(120000), 0);
}

// A file's owner may hold a write lease on it, and an open for reading that
// waited would wait out the lease's break (45 s by default) each time: the
// read gives up at once instead.
TEST(BoundedFileReadTest, AFileUnderALeaseIsNotWaitedFor)
{
    Scratch scratch;
    QString const path = scratch.MakeFile("leased", "held");
    Zorv::Testing::FileLease lease;
    ASSERT_TRUE(lease.Take(path));

    BoundedFileRead const read(path, 16);

    EXPECT_EQ(read.GetOutcome(), Outcome::CannotOpen);
    EXPECT_FALSE(read.GetOpenError().isEmpty());
}

#include "Basis/System/IO/BoundedFileRead.h"

#include "tests/Basis/System/IO/IOTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using Zorv::System::IO::BoundedFileRead;
using Zorv::Testing::Scratch;
using Outcome = BoundedFileRead::Outcome;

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
             QString const link = scratch.Path("link");
             symlink(QFile::encodeName(scratch.MakeFile("target", "linked")).constData(),
                     QFile::encodeName(link).constData());
             return link;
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

#include "Basis/System/GlobalCriticalSection.h"

#include "Basis/System/Environment.h"
#include "Basis/System/LockFile.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Zorv::System;
using namespace Zorv::Testing;

namespace {

char const* const LockName = "ZorvLCK_ttyUSB2";
char const* const SharedLockName = "VelantaContent";

// In a child process: holds its own lock object on the test's commands.
// 'T' tries the lock (answer 'L' taken, 'B' busy), 'U' unlocks (answer 'u').
int LockAgent(ChildChannel& channel, bool dropToNobody, char const* name = LockName)
{
    if (dropToNobody && !Zorv::Testing::DropToNobody())
        return 2;
    GlobalCriticalSection lock(name);
    for (;;)
    {
        char const command = channel.Receive(60000);
        if (command == 'T')
            channel.Send(lock.TryLock() ? 'L' : 'B');
        else if (command == 'U')
        {
            lock.Unlock();
            channel.Send('u');
        }
        else
            return 0;
    }
}

char Ask(ForkedChild& child, char command)
{
    child.GetChannel().Send(command);
    return child.GetChannel().Receive();
}

// In a child: as nobody, on the test's 'T', plants an entry and answers 'L'
// (or 'F' when it could not), then waits for the end.
int PlantAsNobody(ChildChannel& channel, std::function<bool()> const& plant)
{
    if (!Zorv::Testing::DropToNobody())
        return 2;
    if (channel.Receive(60000) != 'T')
        return 3;
    channel.Send(plant() ? 'L' : 'F');
    channel.Receive(60000);
    return 0;
}

QString LogText()
{
    QFile file(Logger::GetInstance()->GetFilename());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class GlobalCriticalSectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Logger::GetInstance()->SetFilename(RuntimePaths::GetRoot() + "/test.log");
        Logger::GetInstance()->SetLogEnabled(true);
    }
    void TearDown() override
    {
        Logger::GetInstance()->SetLogEnabled(false);
        Environment::SetTickCountSource(nullptr);
    }
};

TEST_F(GlobalCriticalSectionTest, TwoObjectsOfOneNameExcludeEachOtherInOneProcess)
{
    GlobalCriticalSection first(LockName);
    GlobalCriticalSection second(LockName);
    ASSERT_TRUE(first.TryLock());
    EXPECT_FALSE(second.TryLock());
    first.Unlock();
    EXPECT_TRUE(second.TryLock());
}

// The holder of the lock that takes it again holds it still, in every form,
// and one unlock lets it go.
TEST_F(GlobalCriticalSectionTest, TheHolderTakingTheLockAgainHoldsItStill)
{
    GlobalCriticalSection lock(LockName);
    ASSERT_TRUE(lock.TryLock());
    EXPECT_TRUE(lock.TryLock());
    EXPECT_TRUE(lock.TryLockAgainstOtherProcesses(120000));
    EXPECT_TRUE(lock.LockWithin(0));
    lock.Lock();
    GlobalCriticalSection other(LockName);
    EXPECT_FALSE(other.TryLock());
    lock.Unlock();
    EXPECT_TRUE(other.TryLock());
}

// Threads of one process that each open the lock wait for each other when
// they try against other processes, and the gate a thread entered may be left
// by another; another process's hold still fails the try at once.
TEST_F(GlobalCriticalSectionTest, ATryAgainstOtherProcessesWaitsForThisProcessesHolderOnly)
{
    GlobalCriticalSection first(LockName);
    GlobalCriticalSection second(LockName);
    ASSERT_TRUE(first.TryLock());
    std::atomic<int> taken{-1};
    std::thread trying([&] { taken = second.TryLockAgainstOtherProcesses(120000) ? 1 : 0; });
    QString const waiting = "Waiting for a holder in this process: " + RuntimePaths::GetLockPath(LockName);
    bool const waited = RunUntil([&] { return LogText().contains(waiting); });
    EXPECT_EQ(taken.load(), -1);
    first.Unlock();
    trying.join();
    EXPECT_TRUE(waited) << LogText().toStdString();
    EXPECT_EQ(taken.load(), 1);
    EXPECT_FALSE(first.TryLock());
    second.Unlock();

    ForkedChild holder([](ChildChannel& channel) { return LockAgent(channel, false); });
    ASSERT_EQ(Ask(holder, 'T'), 'L');
    EXPECT_FALSE(first.TryLockAgainstOtherProcesses(120000));
    EXPECT_EQ(LogText().count(waiting), 1) << "waited for another process as if it were this one";
    ASSERT_EQ(Ask(holder, 'U'), 'u');
    EXPECT_TRUE(first.TryLockAgainstOtherProcesses(120000));
}

// A child made while the parent holds the lock inherits the parent's gate
// but not its hold: once the parent lets go, the child takes the lock.
TEST_F(GlobalCriticalSectionTest, AChildForkedWhileThisProcessHoldsTakesTheLockOnceItIsLetGo)
{
    GlobalCriticalSection held(LockName);
    ASSERT_TRUE(held.TryLock());
    ForkedChild child([](ChildChannel& channel) { return LockAgent(channel, false); });
    EXPECT_EQ(Ask(child, 'T'), 'B');
    held.Unlock();
    EXPECT_EQ(Ask(child, 'T'), 'L');
    EXPECT_FALSE(held.TryLock());
}

TEST_F(GlobalCriticalSectionTest, AnotherProcessHoldingTheLockKeepsUsOut)
{
    ForkedChild holder([](ChildChannel& channel) { return LockAgent(channel, false); });
    ASSERT_EQ(Ask(holder, 'T'), 'L');

    GlobalCriticalSection lock(LockName);
    EXPECT_FALSE(lock.TryLock());
    EXPECT_FALSE(LogText().contains("ERROR")) << "a busy lock is no error";

    ASSERT_EQ(Ask(holder, 'U'), 'u');
    EXPECT_TRUE(lock.TryLock());
    EXPECT_EQ(Ask(holder, 'T'), 'B');
    EXPECT_EQ(holder.Wait(), 0);
}

TEST_F(GlobalCriticalSectionTest, LockTakenAtOnceIsOneLineAndAWaitForAnotherHolderOneMore)
{
    {
        GlobalCriticalSection lock(LockName);
        lock.Lock();
        EXPECT_EQ(LogText().count(": Locked: "), 1);
        EXPECT_FALSE(LogText().contains("Waiting for")) << LogText().toStdString();
        lock.Unlock();
    }
    // The destructor's unlock after the explicit one is no second line.
    EXPECT_EQ(LogText().count(": Unlocked: "), 1);
    ForkedChild holder([](ChildChannel& channel) { return LockAgent(channel, false); });
    ASSERT_EQ(Ask(holder, 'T'), 'L');
    // The holder logs into the same file.
    int const lockedBefore = LogText().count(": Locked: ");
    GlobalCriticalSection lock(LockName);
    std::thread waiter([&lock] { lock.Lock(); });
    EXPECT_TRUE(RunUntil([] { return LogText().contains(": Waiting for: "); }));
    EXPECT_EQ(Ask(holder, 'U'), 'u');
    waiter.join();
    EXPECT_EQ(LogText().count(": Locked: "), lockedBefore + 1);
    EXPECT_EQ(LogText().count(": Waiting for: "), 1);
    EXPECT_EQ(Ask(holder, 'T'), 'B');
    EXPECT_EQ(holder.Wait(), 0);
}

std::atomic<uint32_t> lockWaitTicks{0};
uint32_t AdvancingTicks()
{
    return lockWaitTicks += 100;
}

TEST_F(GlobalCriticalSectionTest, TryLockWithSecondsTriesAboutTenTimesThenGivesUp)
{
    ForkedChild holder([](ChildChannel& channel) { return LockAgent(channel, false); });
    ASSERT_EQ(Ask(holder, 'T'), 'L');
    GlobalCriticalSection lock(LockName);

    // Every clock reading moves 100 ms on: one before the first try, one after each.
    lockWaitTicks = 0;
    Environment::SetTickCountSource(&AdvancingTicks);
    EXPECT_FALSE(lock.TryLock(1));
    EXPECT_EQ(lockWaitTicks.load() / 100 - 1, 10u);
    Environment::SetTickCountSource(nullptr);

    ASSERT_EQ(Ask(holder, 'U'), 'u');
    EXPECT_TRUE(lock.TryLock(1));
}

// CI runs as root, which would hide a lock file or folder that other users
// cannot open: the other side here runs as nobody, under a restrictive umask.
class CrossUserTest : public GlobalCriticalSectionTest
{
protected:
    void SetUp() override
    {
        GlobalCriticalSectionTest::SetUp();
        ASSERT_EQ(::chmod(RuntimePaths::GetRoot().toLocal8Bit().constData(), 0755), 0);
        savedMask_ = ::umask(077);
        ASSERT_TRUE(Zorv::System::MakeLockFolder(RuntimePaths::GetLockDirectory()));
    }
    void TearDown() override
    {
        ::umask(savedMask_);
        GlobalCriticalSectionTest::TearDown();
    }
    mode_t savedMask_ = 0;
};

class CrossUserLockTest : public CrossUserTest, public testing::WithParamInterface<bool>
{
};

// The lock folder is root's: another user can make no lock file there, and
// shares the one root made.
TEST_P(CrossUserLockTest, RootAndNobodyShareOneLockThatOnlyRootMakes)
{
    bool const rootCreatesTheFile = GetParam();
    if (!rootCreatesTheFile)
    {
        ForkedChild early([](ChildChannel& channel) { return LockAgent(channel, true, SharedLockName); });
        EXPECT_EQ(Ask(early, 'T'), 'B');
        EXPECT_EQ(early.Wait(), 0);
        EXPECT_FALSE(QFile::exists(RuntimePaths::GetLockPath(SharedLockName)));
    }
    GlobalCriticalSection rootLock(SharedLockName);
    ForkedChild nobody([](ChildChannel& channel) { return LockAgent(channel, true, SharedLockName); });
    ASSERT_TRUE(rootLock.TryLock());
    EXPECT_EQ(Ask(nobody, 'T'), 'B');
    rootLock.Unlock();
    EXPECT_EQ(Ask(nobody, 'T'), 'L');
    EXPECT_FALSE(rootLock.TryLock());
    EXPECT_EQ(nobody.Wait(), 0);
}

// The locks only their owner takes: a modem port's, and the service's content
// lock (a name of its own here).
struct OwnLock
{
    char const* name;
    GlobalCriticalSection::FileUse use;
} const OwnLocks[] = {
    {LockName, GlobalCriticalSection::FileUse::Shared},
    {SharedLockName, GlobalCriticalSection::FileUse::Own},
};

// No other user can keep the service from its modem or its content: it can
// make no such lock, and cannot open root's (0600).
TEST_F(CrossUserTest, ALockOnlyItsOwnerTakesNobodyCanNeitherMakeNorHold)
{
    for (OwnLock const& own : OwnLocks)
    {
        SCOPED_TRACE(own.name);
        char const* const name = own.name;
        ForkedChild early([name](ChildChannel& channel) { return LockAgent(channel, true, name); });
        EXPECT_EQ(Ask(early, 'T'), 'B');
        EXPECT_EQ(early.Wait(), 0);
        GlobalCriticalSection lock(name, own.use);
        EXPECT_TRUE(lock.TryLock());
        struct stat status{};
        ASSERT_EQ(::lstat(QFile::encodeName(RuntimePaths::GetLockPath(name)).constData(), &status), 0);
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        lock.Unlock();
        ForkedChild nobody([name](ChildChannel& channel) { return LockAgent(channel, true, name); });
        EXPECT_EQ(Ask(nobody, 'T'), 'B');
        EXPECT_TRUE(lock.TryLock());
        EXPECT_EQ(nobody.Wait(), 0);
    }
}

// Such a lock is 0600: one of root's left open to others (an earlier version
// made them 0644) and held by another user through that opening is replaced,
// so the holder keeps only a file nobody locks any more.
TEST_F(CrossUserTest, ALockOnlyItsOwnerTakesOpenToOthersIsReplacedByAnOwnerOnlyOne)
{
    for (OwnLock const& own : OwnLocks)
    {
        SCOPED_TRACE(own.name);
        QString const path = RuntimePaths::GetLockPath(own.name);
        QByteArray const name = QFile::encodeName(path);
        {
            GlobalCriticalSection made(own.name, own.use);
            ASSERT_TRUE(made.IsOpen());
        }
        struct stat status{};
        ASSERT_EQ(::lstat(name.constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        ASSERT_EQ(::chmod(name.constData(), 0644), 0);
        // It opens the file itself: the lock objects of another user open none.
        ForkedChild nobody([&name](ChildChannel& channel) {
            return PlantAsNobody(channel,
                                 [&name] { return ::flock(::open(name.constData(), O_RDONLY), LOCK_EX) == 0; });
        });
        ASSERT_EQ(Ask(nobody, 'T'), 'L');
        GlobalCriticalSection lock(own.name, own.use);
        EXPECT_TRUE(lock.TryLock());
        ASSERT_EQ(::lstat(name.constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_TRUE(LogText().contains("Lock file " + path +
                                       " was open to others (mode 644); it is replaced by one of our own"))
            << LogText().toStdString();
        nobody.GetChannel().Send('Q');
        EXPECT_EQ(nobody.Wait(), 0);
    }
}

// The owner's lock (the service's content lock): another user can put
// nothing in its place, a file, a FIFO, a link or a folder, whether before
// the owner made it or after it went, so the owner's lock is always its own
// file.
TEST_F(CrossUserTest, AnotherUserCanPutNothingInPlaceOfAnOwnLock)
{
    QString const path = RuntimePaths::GetLockPath(SharedLockName);
    QByteArray const name = QFile::encodeName(path);
    QString const victim = RuntimePaths::GetRoot() + "/victim";
    ASSERT_TRUE(QFile(victim).open(QIODevice::WriteOnly));
    struct Case
    {
        char const* what;
        std::function<bool()> plant;
    } const cases[] = {
        {"a file", [&name] { return ::close(::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL, 0644)) == 0; }},
        {"a FIFO", [&name] { return ::mkfifo(name.constData(), 0666) == 0; }},
        {"a link", [&] { return ::symlink(QFile::encodeName(victim).constData(), name.constData()) == 0; }},
        {"a folder", [&name] { return ::mkdir(name.constData(), 0755) == 0; }},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (bool const ownerMadeItFirst : {false, true})
        {
            ::unlink(name.constData());
            if (ownerMadeItFirst)
            {
                ASSERT_TRUE(GlobalCriticalSection(SharedLockName, GlobalCriticalSection::FileUse::Own).IsOpen());
            }
            ForkedChild nobody([&c](ChildChannel& channel) { return PlantAsNobody(channel, c.plant); });
            EXPECT_EQ(Ask(nobody, 'T'), 'F');
            nobody.GetChannel().Send('Q');
            EXPECT_EQ(nobody.Wait(), 0);
            GlobalCriticalSection own(SharedLockName, GlobalCriticalSection::FileUse::Own);
            EXPECT_TRUE(own.LockWithin(0));
            struct stat status{};
            ASSERT_EQ(::lstat(name.constData(), &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_uid, ::geteuid());
        }
    }
    EXPECT_FALSE(LogText().contains("replaced by one of our own")) << LogText().toStdString();
    EXPECT_EQ(Zorv::Testing::ReadTestFile(victim), QByteArray());
}

TEST_F(CrossUserTest, AnExistingLockIsOnlyOpenedNeverMade)
{
    auto const openAsNobody = [](ChildChannel&) {
        if (!Zorv::Testing::DropToNobody())
            return 2;
        GlobalCriticalSection lock(SharedLockName, GlobalCriticalSection::FileUse::Existing);
        return lock.IsOpen() && lock.TryLock() ? 0 : 1;
    };
    QByteArray const name = QFile::encodeName(RuntimePaths::GetLockPath(SharedLockName));
    ::unlink(name.constData());
    EXPECT_EQ(ForkedChild(openAsNobody).Wait(), 1);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(name)));

    GlobalCriticalSection made(SharedLockName);
    EXPECT_EQ(ForkedChild(openAsNobody).Wait(), 0);
}

std::atomic<uint32_t> limitTicks{0};
uint32_t SecondsApartTicks()
{
    return limitTicks += 1000;
}

TEST_F(GlobalCriticalSectionTest, LockWithinGivesUpAtTheTimeLimitOfAHolder)
{
    ForkedChild holder([](ChildChannel& channel) { return LockAgent(channel, false); });
    ASSERT_EQ(Ask(holder, 'T'), 'L');
    GlobalCriticalSection lock(LockName);
    // Every clock reading moves a second on: the limit passes after 30 tries.
    limitTicks = 0;
    Environment::SetTickCountSource(&SecondsApartTicks);
    EXPECT_FALSE(lock.LockWithin(30000));
    EXPECT_EQ(limitTicks.load() / 1000, 31u);
    Environment::SetTickCountSource(nullptr);

    ASSERT_EQ(Ask(holder, 'U'), 'u');
    EXPECT_TRUE(lock.LockWithin(30000));
}

// A wait for another process's holder, and one for a holder in this process,
// ends at the first try after its stop question says yes; the lock stays free.
TEST_F(GlobalCriticalSectionTest, AWaitForAHolderEndsWhenItsStopIsAskedFor)
{
    int const AnswersBeforeTheStop = 3;
    std::atomic<int> asked{0};
    auto const isStopped = [&asked] { return ++asked > AnswersBeforeTheStop; };
    ForkedChild holder([](ChildChannel& channel) { return LockAgent(channel, false); });
    ASSERT_EQ(Ask(holder, 'T'), 'L');
    GlobalCriticalSection lock(LockName);
    EXPECT_FALSE(lock.LockWithin(300000, isStopped));
    EXPECT_EQ(asked.load(), AnswersBeforeTheStop + 1);
    ASSERT_EQ(Ask(holder, 'U'), 'u');

    asked = 0;
    GlobalCriticalSection first(LockName);
    ASSERT_TRUE(first.TryLock());
    EXPECT_FALSE(lock.TryLockAgainstOtherProcesses(300000, isStopped));
    EXPECT_EQ(asked.load(), AnswersBeforeTheStop + 1);
    first.Unlock();
    EXPECT_TRUE(lock.TryLock());
    EXPECT_EQ(Ask(holder, 'T'), 'B');
    EXPECT_EQ(holder.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(WhoCreatesTheFile, CrossUserLockTest, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                             return info.param ? "RootFirst" : "NobodyFirst";
                         });

TEST_F(GlobalCriticalSectionTest, LockThatCannotOpenReportsOnceAndFailsEveryOperation)
{
    {
        GlobalCriticalSection lock("../escape");
        EXPECT_EQ(LogText().count("cannot open"), 1);
        EXPECT_FALSE(lock.TryLock());
        lock.Lock();
        lock.Lock();
        EXPECT_EQ(LogText().count("Error locking a file"), 3);
    }
    EXPECT_FALSE(QFile::exists(RuntimePaths::GetRoot() + "/run/escape"));
}

// A shared lock behind a link stays unusable; the process's own lock (a port's
// here) replaces the link with its file. Neither follows it.
TEST_F(GlobalCriticalSectionTest, LockFileIsNeverFollowedThroughALink)
{
    QString const target = RuntimePaths::GetRoot() + "/target";
    ASSERT_TRUE(Zorv::System::MakeLockFolder(RuntimePaths::GetLockDirectory()));
    for (char const* name : {SharedLockName, LockName})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QFile::link(target, RuntimePaths::GetLockPath(name)));
        GlobalCriticalSection lock(name);
        EXPECT_EQ(lock.TryLock(), name == LockName);
        EXPECT_FALSE(QFile::exists(target));
    }
}

// What the holder writes (its pid) reaches another opener of the lock; only a
// holder writes, and only into the file it holds, never into one put at its
// path meanwhile.
TEST_F(GlobalCriticalSectionTest, TheHoldersTextGoesOnlyIntoTheFileItHolds)
{
    char const* const name = "VelantaOwnRun";
    GlobalCriticalSection holder(name, GlobalCriticalSection::FileUse::Own);
    GlobalCriticalSection other(name, GlobalCriticalSection::FileUse::Own);
    EXPECT_FALSE(holder.WriteWhileHeld("1\n"));
    ASSERT_TRUE(holder.TryLock());
    ASSERT_TRUE(holder.WriteWhileHeld("4711\n"));
    EXPECT_EQ(other.ReadHoldersText(32), "4711\n");
    ASSERT_TRUE(holder.WriteWhileHeld("12\n"));
    EXPECT_EQ(other.ReadHoldersText(32), "12\n");

    QString const path = RuntimePaths::GetLockPath(name);
    ASSERT_TRUE(QFile::rename(path, path + ".held"));
    ASSERT_TRUE(WriteTestFile(path, "put here"));
    EXPECT_FALSE(holder.WriteWhileHeld("13\n"));
    EXPECT_EQ(ReadTestFile(path), "put here");
    EXPECT_EQ(ReadTestFile(path + ".held"), "12\n");
}

} // namespace

/*
 * Checks what the transport does when the port itself is the trouble: held by another process,
 * closed in the middle of a command, unplugged, barred by the permission delegate, or unable to
 * take more bytes. Read and write failures are counted apart, so a test can tell which side
 * noticed the loss. A failed read or write leaves the port closed, while withdrawn permission
 * leaves it open. Forked children play the other processes, and a bare pseudo-terminal stands in
 * for the modem where the test has to control the far side.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtHelperFixture.h"

#include "Basis/System/GlobalCriticalSection.h"
#include "tests/support/ForkedChild.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Zorv::Testing;
using Zorv::System::GlobalCriticalSection;

namespace {

TEST_F(AtHelperTest, PortLockedByAnotherProcessStaysClosed)
{
    // The lock is named after the port's file name only.
    QString const lockName = "ZorvLCK_" + QFileInfo(modem_.GetPortPath()).fileName();
    ForkedChild holder([&lockName](ChildChannel& channel) {
        GlobalCriticalSection lock(lockName);
        // 'L' tells the parent that the lock is held, 'B' that it could not be had.
        channel.Send(lock.TryLock() ? 'L' : 'B');
        // Blocks with the lock still in scope; returning now would destroy it before the parent
        // has tried the port.
        channel.Receive(60000);
        return 0;
    });
    // The port is opened only after the child's word, or the two processes would race for the
    // lock.
    ASSERT_EQ(holder.GetChannel().Receive(), 'L');

    AtHelper& helper = Open();
    EXPECT_FALSE(helper.IsPortOpen());
    EXPECT_FALSE(helper.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("ERROR Could not obtain a global lock for the " + modem_.GetPortPath() + " port"));
    EXPECT_TRUE(log.contains("AtHelper: writing data to a closed port"));
    EXPECT_TRUE(log.contains("AtHelperLogger: AT: writing to COM port failed"));
    EXPECT_TRUE(modem_.GetJournal().isEmpty());
    // A port that never opened raises no failure event, although the command on it fails.
    EXPECT_EQ(readFailures_ + writeFailures_, 0);
    EXPECT_EQ(holder.Wait(), 0);
}

TEST_F(AtHelperTest, ExclusiveModeKeepsOutOpenersWithoutTheLock)
{
    // The kernel lets a privileged process open a terminal in spite of its exclusive mode, so the
    // child has to become another user before it tries, and that takes root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to open the port as another user";
    // Open to everyone, so that only the exclusive mode can refuse the open.
    QByteArray const device = QFile::encodeName(QFileInfo(modem_.GetPortPath()).canonicalFilePath());
    ASSERT_EQ(::chmod(device.constData(), 0666), 0);
    AtHelper& helper = Open();
    ASSERT_TRUE(helper.IsPortOpen());
    ForkedChild nobody([&device](ChildChannel&) {
        if (!Zorv::Testing::DropToNobody())
            return 2;
        int const fd = ::open(device.constData(), O_RDWR | O_NOCTTY);
        // Only EBUSY gives 0. An open that succeeds or fails for another reason, such as EACCES,
        // gives 1, and 2 means that the user could not be changed.
        return fd < 0 && errno == EBUSY ? 0 : 1;
    });
    EXPECT_EQ(nobody.Wait(), 0);
    EXPECT_TRUE(helper.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All));
}

TEST_F(AtHelperTest, PortClosedMidCommandFailsTheReadOnce)
{
    ASSERT_TRUE(modem_.Do("fault AT+CSQ close"));
    AtHelper& helper = Open();
    EXPECT_FALSE(helper.DoSimpleCmd("AT+CSQ", Answered, AtHelper::AT_LOG_LEVEL_All));
    EXPECT_EQ(readFailures_, 1);
    EXPECT_FALSE(helper.IsPortOpen());

    // The port is closed by now, so this command fails before anything is written and raises no
    // second event: the counts stay at 1 and 0.
    EXPECT_FALSE(helper.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All));
    EXPECT_EQ(readFailures_, 1);
    EXPECT_EQ(writeFailures_, 0);
    EXPECT_TRUE(log_.ReadAll().contains("AtHelper: writing data to a closed port"));
}

TEST_F(AtHelperTest, ModemUnpluggedBetweenExchangesFailsTheWrite)
{
    AtHelper& helper = Open();
    ASSERT_TRUE(helper.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All));
    ASSERT_TRUE(modem_.Do("unplug"));
    // An exchange begins with its write, so the loss shows there and no read failure is counted.
    EXPECT_FALSE(helper.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_All));
    EXPECT_EQ(writeFailures_, 1);
    EXPECT_EQ(readFailures_, 0);
    EXPECT_FALSE(helper.IsPortOpen());
    EXPECT_TRUE(log_.ReadAll().contains("AtHelper: Error writing to COM port"));
}

TEST_F(AtHelperTest, ModemUnpluggedWhileIdleFailsTheNextRead)
{
    AtHelper& helper = Open();
    ASSERT_TRUE(modem_.Do("unplug"));
    // Called directly, with no command written first, so that the loss is met by the read.
    EXPECT_TRUE(helper.ReadPortData(QRegularExpression(), QRegularExpression(), Answered, 0).isEmpty());
    EXPECT_EQ(readFailures_, 1);
    EXPECT_FALSE(helper.IsPortOpen());
}

TEST_F(AtHelperTest, WithdrawnPermissionEndsALongReadAtTheNextRound)
{
    ASSERT_TRUE(modem_.Do("fault AT+CSQ silence"));
    // Atomic because the owner thread writes it while the transport reads it through the delegate.
    std::atomic<bool> permitted{true};
    AtHelper& helper = Open([&permitted]() { return permitted.load(); });
    std::thread owner([this, &permitted]() {
        // Waits until the command has reached the modem, so that permission goes while the answer
        // is awaited and not before the write.
        modem_.Await("^AT\\+CSQ$");
        permitted = false;
    });
    // 120 s of the time base would outlast the test.
    EXPECT_FALSE(helper.DoSimpleCmd("AT+CSQ", 120, AtHelper::AT_LOG_LEVEL_All));
    // The thread refers to the local flag and has to end before the flag goes out of scope.
    owner.join();
    EXPECT_TRUE(log_.ReadAll().contains("AtHelper: stopping current read action: operation not permitted"));
    EXPECT_TRUE(helper.IsPortOpen());
    EXPECT_FALSE(helper.WriteData("AT", true));
    EXPECT_TRUE(log_.ReadAll().contains("AtHelper: stopping current write action: operation not permitted"));
}

// A bare pseudo-terminal whose far side the test reads, or leaves full.
class RawPty
{
public:
    RawPty()
    {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0)
            path_ = QString::fromLocal8Bit(name);
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~RawPty()
    {
        ::close(master_);
        ::close(slave_);
    }
    QString const& GetPath() const { return path_; }

    // Returns once the expected number of bytes is in, or with fewer when 30 s pass without data.
    // It can also return more, as the last read takes up to 1024 bytes.
    QByteArray Drain(int expected)
    {
        QByteArray received;
        while (received.size() < expected)
        {
            pollfd descriptor{master_, POLLIN, 0};
            if (::poll(&descriptor, 1, 30000) != 1)
                break;
            char buffer[1024];
            ssize_t const count = ::read(master_, buffer, sizeof buffer);
            if (count > 0)
                received.append(buffer, static_cast<int>(count));
        }
        return received;
    }

private:
    int master_ = -1;
    // Kept open for the object's whole life: on Linux the master side reads as an error (EIO)
    // while nobody has the slave side open.
    int slave_ = -1;
    QString path_;
};

TEST_F(AtHelperTest, ShortWritesGoOnUntilEveryByteIsOut)
{
    AtTimeBase::Default = AtTimeBase(2000, 200);
    RawPty pty;
    AtHelper& helper = Open(pty.GetPath());
    ASSERT_TRUE(helper.IsPortOpen());
    // Far more than the terminal holds at once.
    QString const body = QString("0123456789ABCDEF").repeated(16384);
    QByteArray received;
    // The body is 16 * 16384 = 262144 bytes. It has to be drained on another thread while
    // WriteData runs, since the terminal fills up long before the end.
    std::thread reader([&pty, &received, &body]() { received = pty.Drain(body.size()); });
    EXPECT_TRUE(helper.WriteData(body, false));
    // Joined before the comparison, because the reader assigns the buffer at its very end.
    reader.join();
    EXPECT_EQ(received, body.toLatin1());
    EXPECT_EQ(writeFailures_, 0);
}

TEST_F(AtHelperTest, WriteThatCannotFinishFails)
{
    RawPty pty;
    AtHelper& helper = Open(pty.GetPath());
    ASSERT_TRUE(helper.IsPortOpen());
    // Nobody drains the terminal here, so the same 262144 bytes get stuck. The stalled write
    // counts as a failure and closes the port, just as an unplugged modem does.
    EXPECT_FALSE(helper.WriteData(QString("0123456789ABCDEF").repeated(16384), false));
    EXPECT_EQ(writeFailures_, 1);
    EXPECT_FALSE(helper.IsPortOpen());
    EXPECT_TRUE(log_.ReadAll().contains("AtHelper: Error writing to COM port"));
}

} // namespace

// Peers that try to exhaust the service's memory, threads, descriptors and
// log: each is a real second process on a real socket unless the fault can
// only be forced inside the process.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "tests/Basis/Communication/TransportTestSupport.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <linux/sockios.h>
#include <malloc.h>
#include <new>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <thread>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of heap bytes (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace Zorv::Communication;
using Zorv::System::RuntimePaths;
using Zorv::System::SingleThreadSynchronizeInvoke;
using Zorv::Testing::CallFrame;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::Endpoint;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::LogCapture;
using Zorv::Testing::RawLink;

namespace {

uid_t const Nobody = 65534;
using Zorv::Testing::DropToNobody;

size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 const info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

void SendAll(int fd, QByteArray const& bytes)
{
    for (int done = 0; done < bytes.size();)
    {
        ssize_t const sent =
            ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        done += static_cast<int>(sent);
    }
}

// Reads one whole frame; false when the connection ended first.
bool ReadFrame(int fd)
{
    int length = 0;
    if (::recv(fd, &length, sizeof length, MSG_WAITALL) != sizeof length || length < 0)
        return false;
    QByteArray payload(length, '\0');
    return ::recv(fd, payload.data(), static_cast<size_t>(length), MSG_WAITALL) == length;
}

// True when the other end closed the socket (before anything else arrived).
bool SeesTheEnd(int fd)
{
    pollfd descriptor{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&descriptor, 1, 20000) == 1 && ::recv(fd, &byte, 1, 0) == 0;
}

// Asks "Add" over a fresh connection: 'A' answered, 'R' refused (closed at once).
char TryCall(int fd)
{
    SendAll(fd, CallFrame(RemoteInvoker::Request, 1, "Add", 2, 3));
    pollfd descriptor{fd, POLLIN, 0};
    char byte = 0;
    if (::poll(&descriptor, 1, 20000) != 1)
        return '?';
    return ::recv(fd, &byte, 1, MSG_PEEK) == 1 ? 'A' : 'R';
}

// The listening side: every connection gets a TestInvoker and is kept, ended
// or not, until the end of the test.
class Keeper
{
public:
    explicit Keeper(QString const& pipeName, ListenerRules const& rules = {}) : pipeName_(pipeName)
    {
        PipeProtocol::StartListening(
            pipeName,
            [this](QSharedPointer<Protocol> connection) {
                QSharedPointer<Endpoint> const endpoint(new Endpoint);
                {
                    Zorv::System::CriticalSectionLock guard(lock_);
                    endpoints_.append(endpoint);
                }
                endpoint->Attach(connection);
            },
            rules);
    }
    ~Keeper()
    {
        PipeProtocol::StopListening(pipeName_);
        Zorv::System::CriticalSectionLock guard(lock_);
        endpoints_.clear();
    }

    // Waits until count connections have ended.
    bool WaitForEnded(int count)
    {
        for (int turn = 0; turn < 20000; ++turn)
        {
            {
                Zorv::System::CriticalSectionLock guard(lock_);
                int ended = 0;
                for (auto const& endpoint : endpoints_)
                    ended += endpoint->disposedCount > 0 ? 1 : 0;
                if (ended >= count)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    QString pipeName_;
    Zorv::System::CriticalSection lock_;
    QList<QSharedPointer<Endpoint>> endpoints_;
};

// Limits a test lowers, restored afterwards.
class LimitsOverride
{
public:
    explicit LimitsOverride(ConnectionLimits const& limits) : saved_(Listener::GetLimits())
    {
        Listener::SetLimits(limits);
    }
    ~LimitsOverride() { Listener::SetLimits(saved_); }

private:
    ConnectionLimits saved_;
};

// Peers are forked before the test starts any thread and wait for a go: a
// child forked while another thread holds an allocator lock hangs in it.
class HostilePeerTest : public testing::Test
{
protected:
    // An ordinary user must be able to reach the pipe folder inside the test root.
    void SetUp() override { ::chmod(QFile::encodeName(RuntimePaths::GetRoot()).constData(), 0755); }

    LogCapture log_;
};

} // namespace

TEST_F(HostilePeerTest, AnnouncedButUnsentFramesAllocateNothing)
{
    QString const name = "Velanta_Announce_Pipe";
    ForkedChild peer([&name](ChildChannel& channel) {
        channel.Receive();
        std::vector<int> sockets;
        int const announced = FrameLimits::Largest;
        for (int i = 0; i < 4; ++i)
        {
            int const fd = PipeProtocol::ConnectSocket(name);
            SendAll(fd, QByteArray(reinterpret_cast<char const*>(&announced), 4) + QByteArray(1000, 'x'));
            sockets.push_back(fd);
        }
        // Everything sent has been taken in by the other side.
        for (int fd : sockets)
        {
            int unread = 1;
            for (int turn = 0; turn < 20000 && ::ioctl(fd, SIOCOUTQ, &unread) == 0 && unread > 0; ++turn)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (unread != 0)
                return 2;
        }
        channel.Send('S');
        channel.Receive(60000);
        return 0;
    });
    Keeper keeper(name);
    size_t const before = HeapInUse();
    peer.GetChannel().Send('G');
    ASSERT_EQ(peer.GetChannel().Receive(), 'S');
    size_t const grown = HeapInUse() - before;
    // Four announced 64 MiB frames used to take 256 MiB at once.
    EXPECT_LT(grown, 8u * 1024 * 1024) << grown;
    EXPECT_EQ(peer.Wait(), 0);
}

TEST_F(HostilePeerTest, UnreadAnswersCloseTheConnectionAtTheBound)
{
    QString const name = "Velanta_Unread_Pipe";
    {
        ForkedChild peer([&name](ChildChannel& channel) {
            channel.Receive();
            int const fd = PipeProtocol::ConnectSocket(name);
            // 40 answers of 2 MiB each, none of them read.
            QByteArray const request = CallFrame(RemoteInvoker::Request, 1, "Reverse", QString(1024 * 1024, 'r'));
            for (int i = 0; i < 40; ++i)
                SendAll(fd, request);
            channel.Send('S');
            channel.Receive(60000);
            return 0;
        });
        Keeper keeper(name);
        peer.GetChannel().Send('G');
        ASSERT_EQ(peer.GetChannel().Receive(60000), 'S');
        ASSERT_TRUE(keeper.WaitForEnded(1));
        EXPECT_EQ(peer.Wait(), 0);
    }
    QString const content = log_.ReadAll();
    EXPECT_EQ(content.count("bytes wait to be sent and the peer reads none of them; closing the connection"), 1)
        << content.toStdString();
    // The queued answers fail with one line and a count, not one line each.
    EXPECT_LE(content.count("Sending failed: the connection has ended\n"), 1) << content.toStdString();
}

// Not only the first frame: any frame that has started must complete in time.
TEST_F(HostilePeerTest, SilentAndHalfSentFramesAreClosedAfterTheLimit)
{
    ConnectionLimits limits;
    limits.admissionMilliseconds = 200;
    limits.frameMilliseconds = 300;
    LimitsOverride override(limits);
    QString const name = "Velanta_Silent_Pipe";
    ForkedChild peer([&name](ChildChannel& channel) {
        channel.Receive();
        int const silent = PipeProtocol::ConnectSocket(name);
        int const halfSent = PipeProtocol::ConnectSocket(name);
        int const laterHalfSent = PipeProtocol::ConnectSocket(name);
        int const length = 100;
        QByteArray const halfFrame = QByteArray(reinterpret_cast<char const*>(&length), 4) + "0123456789";
        SendAll(halfSent, halfFrame);
        SendAll(laterHalfSent, CallFrame(RemoteInvoker::Request, 1, "Add", 2, 3));
        if (!ReadFrame(laterHalfSent))
            return 3;
        SendAll(laterHalfSent, halfFrame);
        return SeesTheEnd(silent) && SeesTheEnd(halfSent) && SeesTheEnd(laterHalfSent) ? 0 : 2;
    });
    Keeper keeper(name);
    peer.GetChannel().Send('G');
    EXPECT_EQ(peer.Wait(30000), 0);
    ASSERT_TRUE(keeper.WaitForEnded(3));
    QString const content = log_.ReadAll();
    EXPECT_EQ(content.count("No complete frame within 200 ms of connecting; closing the connection"), 2)
        << content.toStdString();
    EXPECT_EQ(content.count("A frame of 100 bytes was not complete within 300 ms; closing the connection"), 1)
        << content.toStdString();
}

// 'N' opens one more connection (on each pipe in turn) and answers 'A'
// (served) or 'R' (refused); 'C' closes the oldest one. The peer ends when
// the test closes its input.
int ConnectionAgent(ChildChannel& channel, QStringList const& pipeNames, bool asNobody)
{
    if (asNobody && !DropToNobody())
        return 5;
    std::vector<int> sockets;
    for (int opened = 0;; )
    {
        char const command = channel.Receive(60000);
        if (command == 'N')
        {
            sockets.push_back(PipeProtocol::ConnectSocket(pipeNames[opened++ % pipeNames.size()]));
            channel.Send(TryCall(sockets.back()));
        }
        else if (command == 'C' && !sockets.empty())
        {
            ::close(sockets.front());
            sockets.erase(sockets.begin());
            channel.Send('c');
        }
        else
            return 0;
    }
}

QString Ask(ForkedChild& agent, char command, int times)
{
    QString answers;
    for (int i = 0; i < times; ++i)
    {
        agent.GetChannel().Send(command);
        answers += QChar::fromLatin1(agent.GetChannel().Receive(30000));
    }
    return answers;
}

TEST_F(HostilePeerTest, ConnectionsAreBoundedPerUserAndPerListener)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a second user";
    ConnectionLimits limits;
    limits.perListener = 5;
    limits.perUser = 3;
    LimitsOverride override(limits);
    QString const name = "Velanta_Bounded_Pipe";
    ForkedChild flooder([&name](ChildChannel& channel) { return ConnectionAgent(channel, {name}, false); });
    ForkedChild agent([&name](ChildChannel& channel) { return ConnectionAgent(channel, {name}, true); });
    Keeper keeper(name);

    // One user's flood leaves room for another user.
    EXPECT_EQ(Ask(flooder, 'N', 4), QString("AAAR"));
    EXPECT_EQ(Ask(agent, 'N', 3), QString("AAR"));
    QString const content = log_.ReadAll();
    EXPECT_TRUE(content.contains("WARN  PipeProtocol: Refused a connection: uid 0 holds 3 connections (the limit)"))
        << content.toStdString();
    EXPECT_TRUE(content.contains("WARN  PipeProtocol: Refused a connection: 5 connections are open (the limit)"))
        << content.toStdString();

    // A connection that has ended frees its place, even while its owner keeps it.
    EXPECT_EQ(Ask(flooder, 'C', 1), QString("c"));
    ASSERT_TRUE(keeper.WaitForEnded(1));
    EXPECT_EQ(Ask(agent, 'N', 1), QString("A"));
    // The agent holds the flooder's input too: it ends first.
    EXPECT_EQ(agent.Wait(), 0);
    EXPECT_EQ(flooder.Wait(), 0);
}

namespace {

// Makes the handshake of a fresh connection and reads the whole answer: 'A'
// answered, 'R' closed unanswered.
char Handshake(int fd, bool passesPeerRule)
{
    SendAll(fd, CallFrame(RemoteInvoker::Request, 1, "Handshake", passesPeerRule));
    return ReadFrame(fd) ? 'A' : 'R';
}

// Nothing unread and no end: the service holds the connection.
bool IsOpen(int fd)
{
    pollfd descriptor{fd, POLLIN, 0};
    return ::poll(&descriptor, 1, 0) == 0;
}

} // namespace

// Strangers that fill a listener do not shut out a peer that passes the peer
// rule: it is admitted over the limit and the oldest stranger makes room;
// a stranger over the limit is closed at its handshake.
TEST_F(HostilePeerTest, APeerInControlOverTheLimitTakesTheOldestStrangersPlace)
{
    ConnectionLimits limits;
    limits.perListener = 3;
    LimitsOverride override(limits);
    QString const name = "Velanta_Places_Pipe";
    ListenerRules rules;
    rules.admittedByHandshake = true;
    // Every peer here is of the test's uid: its handshake alone tells.
    rules.mayPassPeerRule = [](PeerCredentials const&) { return true; };
    Keeper keeper(name, rules);
    std::vector<int> strangers;
    for (int i = 0; i < 3; ++i)
    {
        strangers.push_back(PipeProtocol::ConnectSocket(name));
        EXPECT_EQ(Handshake(strangers.back(), false), 'A');
    }
    int const inControl = PipeProtocol::ConnectSocket(name);
    EXPECT_EQ(Handshake(inControl, true), 'A');
    // The room was made before the answer.
    EXPECT_TRUE(SeesTheEnd(strangers[0]));
    EXPECT_TRUE(IsOpen(strangers[1]) && IsOpen(strangers[2]) && IsOpen(inControl));
    ASSERT_TRUE(keeper.WaitForEnded(1));
    int const late = PipeProtocol::ConnectSocket(name);
    EXPECT_EQ(Handshake(late, false), 'R');
    EXPECT_TRUE(IsOpen(strangers[1]) && IsOpen(strangers[2]) && IsOpen(inControl));
    EXPECT_EQ(log_.ReadAll().count("WARN  PipeProtocol: Closing a connection of uid " + QString::number(::geteuid()) +
                                   ", which has not passed the peer rule, to make room over the limit"),
              2)
        << log_.ReadAll().toStdString();
    for (int fd : strangers)
        ::close(fd);
    ::close(inControl);
    ::close(late);
}

// Listeners that share their admissions share their limit: a stranger's
// connections on both count together, root's have the room kept beyond
// them, and once that is full a stranger's oldest connection makes room.
TEST_F(HostilePeerTest, SharedAdmissionsKeepRoomForPeersThatMayPassAndTakeAStrangersPlaceBeyond)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a second user";
    ConnectionLimits limits;
    limits.perListener = 4;
    limits.keptForControl = 2;
    LimitsOverride override(limits);
    QStringList const names{"Velanta_SharedA_Pipe", "Velanta_SharedB_Pipe"};
    ForkedChild stranger([&names](ChildChannel& channel) { return ConnectionAgent(channel, names, true); });
    ListenerRules rules;
    rules.admissions = std::make_shared<ConnectionAdmissions>();
    rules.mayPassPeerRule = [](PeerCredentials const& peer) { return peer.known && peer.uid == 0; };
    Keeper first(names[0], rules);
    Keeper second(names[1], rules);

    EXPECT_EQ(Ask(stranger, 'N', 5), QString("AAAAR"));
    std::vector<int> root;
    for (int i = 0; i < 3; ++i)
    {
        root.push_back(PipeProtocol::ConnectSocket(names[i % 2]));
        EXPECT_EQ(TryCall(root.back()), 'A') << i;
    }
    // The stranger's first connection, on the first pipe, made room for root's third.
    EXPECT_TRUE(first.WaitForEnded(1));
    EXPECT_EQ(Ask(stranger, 'N', 1), QString("R"));
    QString const content = log_.ReadAll();
    EXPECT_EQ(content.count("WARN  PipeProtocol: Refused a connection: 4 connections are open (the limit)"), 1)
        << content.toStdString();
    EXPECT_EQ(content.count("WARN  PipeProtocol: Refused a connection: 6 connections are open (the limit)"), 1)
        << content.toStdString();
    EXPECT_EQ(content.count("WARN  PipeProtocol: Closing a connection of uid 65534, which has not passed the peer "
                            "rule, to make room over the limit"),
              1)
        << content.toStdString();
    EXPECT_EQ(stranger.Wait(), 0);
    for (int fd : root)
        ::close(fd);
}

namespace {

std::atomic<uint32_t> frozenTicks{0};

uint32_t FrozenTicks()
{
    return frozenTicks.load();
}

} // namespace

// A connect flood is cut at the uid's rate (root is exempt), and the
// refusals come in full a few times, then as one count a minute.
TEST_F(HostilePeerTest, NewConnectionsOfAUserAreLimitedPerSecondAndTheirRefusalsCounted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a second user";
    ConnectionLimits limits;
    limits.perUserPerSecond = 3;
    LimitsOverride override(limits);
    QString const name = "Velanta_Rate_Pipe";
    ForkedChild flooder([&name](ChildChannel& channel) { return ConnectionAgent(channel, {name}, true); });
    ForkedChild root([&name](ChildChannel& channel) { return ConnectionAgent(channel, {name}, false); });
    frozenTicks = 5000;
    Zorv::System::Environment::SetTickCountSource(&FrozenTicks);
    {
        Keeper keeper(name);
        EXPECT_EQ(Ask(flooder, 'N', 10), QString("AAARRRRRRR"));
        EXPECT_EQ(Ask(root, 'N', 10), QString("AAAAAAAAAA"));
        frozenTicks += 1000;
        EXPECT_EQ(Ask(flooder, 'N', 1), QString("A"));
        QString const refusal = "WARN  PipeProtocol: Refused a connection: uid 65534 opened more than 3 connections "
                                "within a second";
        EXPECT_EQ(log_.ReadAll().count(refusal + "\n"), 5) << log_.ReadAll().toStdString();
        // The next line of any peer after the minute brings the count.
        frozenTicks += 60000;
        EXPECT_EQ(Ask(flooder, 'N', 4), QString("AAAR"));
        QString const content = log_.ReadAll();
        int const summary = content.indexOf(refusal + " (2 more lines of this kind from uid 65534 within 60 s)\n");
        EXPECT_GT(summary, 0) << content.toStdString();
        EXPECT_GT(content.lastIndexOf(refusal + "\n"), summary) << content.toStdString();
        EXPECT_EQ(content.count(refusal + "\n"), 6) << content.toStdString();
        EXPECT_EQ(root.Wait(), 0);
        EXPECT_EQ(flooder.Wait(), 0);
    }
    Zorv::System::Environment::SetTickCountSource(nullptr);
}

namespace {

std::atomic<int> failedAccepts{0};

// Out of descriptors for the first three accepts, as a process at its limit.
int AcceptOutOfDescriptors(int socket, sockaddr* address, socklen_t* size, int flags)
{
    if (failedAccepts.fetch_add(1) < 3)
    {
        errno = EMFILE;
        return -1;
    }
    return ::accept4(socket, address, size, flags);
}

} // namespace

// A sanitized process cannot run out of descriptors for real (the sanitizers'
// own checks need some and report false errors without them): accept fails
// here as it would at the limit.
TEST_F(HostilePeerTest, AcceptKeepsGoingAfterRunningOutOfDescriptors)
{
    QString const name = "Velanta_Descriptors_Pipe";
    ForkedChild peer([&name](ChildChannel& channel) {
        channel.Receive();
        return TryCall(PipeProtocol::ConnectSocket(name)) == 'A' ? 0 : 2;
    });
    // Counted from nothing in each run, also when the test runs again in its process.
    failedAccepts = 0;
    Listener::SetAcceptFunction(&AcceptOutOfDescriptors);
    {
        Keeper keeper(name);
        peer.GetChannel().Send('G');
        EXPECT_EQ(peer.Wait(30000), 0);
    }
    Listener::SetAcceptFunction(nullptr);
    QString const content = log_.ReadAll();
    EXPECT_EQ(content.count("PipeProtocol: Cannot accept a connection: Too many open files; trying again"), 2)
        << content.toStdString();
    EXPECT_TRUE(content.contains("Too many open files; trying again (2 more times)")) << content.toStdString();
}

namespace {

char* RefuseOverOneKibibyte(size_t size)
{
    if (size > 1024)
        throw std::bad_alloc();
    return new char[size];
}

} // namespace

// An exhausted heap aborts under the sanitizer, so the receive path's
// allocation is made to fail here.
TEST_F(HostilePeerTest, ReceiveThatRunsOutOfMemoryEndsItsConnectionTheNormalWay)
{
    FrameCutter::SetAllocateFunction(&RefuseOverOneKibibyte);
    {
        RawLink link;
        int const length = 4096;
        link.Write(QByteArray(reinterpret_cast<char const*>(&length), 4) + QByteArray(2000, 'x'));
        EXPECT_TRUE(link.disposed.WaitOne(20000));
        EXPECT_TRUE(link.WaitForEnd());
        EXPECT_EQ(link.disposedCount, 1);
    }
    FrameCutter::SetAllocateFunction(nullptr);
    EXPECT_TRUE(log_.ReadAll().contains("PipeProtocol: Receiving failed (std::bad_alloc"))
        << log_.ReadAll().toStdString();
}

// RLIMIT_NPROC does not bind root: the child becomes nobody first. Nothing
// may wait for a thread that never started.
TEST_F(HostilePeerTest, ThreadsThatCannotStartAreReportedAndNothingWaitsForThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a second user";
    QString const folder = RuntimePaths::GetRoot() + "/nobody";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    QString const childLog = folder + "/child.log";
    ForkedChild child([&childLog](ChildChannel&) {
        rlimit const none{0, 0};
        if (!DropToNobody() || ::setrlimit(RLIMIT_NPROC, &none) != 0)
            return 2;
        Zorv::System::Logger::GetInstance()->SetFilename(childLog);
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return 3;
        Zorv::System::EventHandle disposed = Zorv::System::EventHandle::CreateAutoResetEvent();
        {
            QSharedPointer<Protocol> const connection(new PipeProtocol(ends[0]));
            connection->SetDisposedDelegate([&disposed] { disposed.Set(); });
            // More than the socket takes at once: the rest needs the sender's thread.
            QSharedPointer<ProtocolMessage> const message(new ProtocolMessage);
            message->AppendBuffer(QByteArray(4 * 1024 * 1024, 'm'));
            if (connection->SendMessage(message))
                return 4;
            connection->Start();
            if (!disposed.WaitOne(0))
                return 5;
        }
        SingleThreadSynchronizeInvoke queue("HostilePeerTest::Queue");
        queue.Dispose(true);
        return 0;
    });
    EXPECT_EQ(child.Wait(30000), 0);
    QFile file(childLog);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString const content = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(content.contains("Cannot start a thread: Resource temporarily unavailable")) << content.toStdString();
    EXPECT_TRUE(content.contains("PipeProtocol::Sender: Cannot start the worker thread")) << content.toStdString();
    EXPECT_TRUE(content.contains("HostilePeerTest::Queue: Cannot start the worker thread")) << content.toStdString();
}

TEST_F(HostilePeerTest, ForgedCallNameIsLoggedEscaped)
{
    {
        RawLink link;
        link.Write(CallFrame(RemoteInvoker::OneWayCall, 0, "X\n01/01/24 00:00:00 [00000001] ERROR forged"));
        EXPECT_TRUE(link.disposed.WaitOne(20000));
    }
    QString const content = log_.ReadAll();
    EXPECT_FALSE(QRegularExpression("^\\S+ \\S+ \\[00000001\\] ERROR forged", QRegularExpression::MultilineOption)
                     .match(content)
                     .hasMatch())
        << content.toStdString();
    EXPECT_TRUE(content.contains("Callback for X\\n01/01/24")) << content.toStdString();
}

TEST_F(HostilePeerTest, RepeatedLinesComeOncePerConnectionWithACountAtItsEnd)
{
    {
        RawLink link;
        QByteArray emptyFrames;
        for (int i = 0; i < 1000; ++i)
            emptyFrames += QByteArray(4, '\0');
        link.Write(emptyFrames + CallFrame(RemoteInvoker::OneWayCall, 0, "StartScanning"));
        // The call after the empty frames has run: all of them were read.
        for (int turn = 0; turn < 20000 && link.invoker.scans == 0; ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(link.invoker.scans, 1);

        ::shutdown(link.raw, SHUT_RDWR);
        ASSERT_TRUE(link.disposed.WaitOne(20000));
        QSharedPointer<ProtocolMessage> const message(new ProtocolMessage);
        for (int i = 0; i < 99; ++i)
            link.protocol->SendMessageAsync(message);
        EXPECT_FALSE(link.protocol->SendMessage(message));
    }
    QString const content = log_.ReadAll();
    EXPECT_EQ(content.count("Message is corrupted!!!"), 2) << content.toStdString();
    EXPECT_TRUE(content.contains("PipeProtocol: Message is corrupted!!! (999 more times)")) << content.toStdString();
    EXPECT_EQ(content.count("Sending failed: the connection has ended"), 2) << content.toStdString();
    EXPECT_TRUE(content.contains("PipeProtocol: Sending failed: the connection has ended (99 more times)"))
        << content.toStdString();
    EXPECT_FALSE(content.contains("Sending failed!!!")) << "a peer that has gone is no error";
}

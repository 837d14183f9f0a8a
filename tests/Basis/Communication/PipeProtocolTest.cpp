/*
 * Exercises the pipe transport over real Unix sockets, from binding and removing the socket file
 * up to calls between two processes. Most tests start a listener under a pipe name, connect to it
 * in the same process and look at files, credentials or log text. The frame tests skip the
 * listener and work on one connected link, reading raw bytes at its other end. The last test forks
 * a peer program and lets calls run both ways. Socket files live under a path derived from the
 * pipe name, so each listening test uses a name of its own.
 */
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/Basis/Communication/TransportTestSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <grp.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Zorv::Communication;
using Zorv::Testing::ModeOf;
using Zorv::System::CriticalSection;
using Zorv::System::CriticalSectionLock;
using Zorv::System::EventHandle;
using Zorv::System::RuntimePaths;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::Endpoint;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::LogCapture;
using Zorv::Testing::ProgramsForNobody;
using Zorv::Testing::RawLink;

namespace {

// Only guards against a hang: a connection, or a second program that starts and
// makes its calls, takes well under a second, many times that on a loaded machine.
int const HangGuardMilliseconds = 90000;

// The listening side of a test: keeps the one connection it accepts.
class Server
{
public:
    // The handler captures this and runs when a peer connects, so the Server must stay in place
    // for as long as it listens. The endpoint and the event are members and therefore exist before
    // this body starts listening.
    explicit Server(QString const& pipeName) : pipeName_(pipeName)
    {
        PipeProtocol::StartListening(pipeName, [this](QSharedPointer<Protocol> connection) {
            // Attaching comes before signalling: a test woken by the event uses the endpoint at
            // once and would otherwise find it without its protocol.
            endpoint_.Attach(connection);
            accepted_.Set();
        });
    }
    // Listening stops in the destructor's body, while the endpoint and event that the handler uses
    // still exist; members are destroyed after it.
    ~Server() { PipeProtocol::StopListening(pipeName_); }

    // Returns null on a timeout. The event resets itself, so one successful wait uses up the
    // signal and a second call would wait for another connection. The pointer is into this Server
    // and ends with it.
    Endpoint* WaitForConnection() { return accepted_.WaitOne(HangGuardMilliseconds) ? &endpoint_ : nullptr; }

private:
    QString pipeName_;
    Endpoint endpoint_;
    EventHandle accepted_ = EventHandle::CreateAutoResetEvent();
};

} // namespace

TEST(PipeProtocolTest, ListenerMakesItsFolderAndSocketReachableWhateverTheUmask)
{
    QString const name = "Velanta_Test_Pipe";
    QString const path = RuntimePaths::GetPipePath(name);
    // With this umask, modes passed at creation lose their group and other bits: 0711 would become
    // 0700 and 0666 would become 0600. The umask belongs to the whole process, so it is put back
    // as soon as the listener has started.
    mode_t const previous = ::umask(077);
    {
        Server server(name);
        ::umask(previous);
        // 0711 lets other users pass through the folder without listing it, and connecting to a
        // socket file takes write permission on it, hence 0666.
        EXPECT_EQ(ModeOf(RuntimePaths::GetPipeDirectory()), 0711u);
        EXPECT_EQ(ModeOf(path), 0666u);

        // A second listener on the name leaves the first one working.
        PipeProtocol::StartListening(name, {});
        QSharedPointer<Protocol> const client = PipeProtocol::Connect(name);
        ASSERT_TRUE(client);
        Endpoint* const accepted = server.WaitForConnection();
        ASSERT_NE(accepted, nullptr);
        // Both ends are in this process, so the peer's uid and pid must be our own.
        PeerCredentials const peer = accepted->protocol->GetPeerCredentials();
        EXPECT_TRUE(peer.known);
        EXPECT_EQ(peer.uid, ::getuid());
        EXPECT_EQ(peer.pid, ::getpid());
    }
    // The server went out of scope above. Connecting to a name nobody listens on gives a null
    // pointer and writes nothing to the log.
    LogCapture log;
    EXPECT_FALSE(PipeProtocol::Connect(name));
    EXPECT_EQ(log.ReadAll(), QString());
}

TEST(PipeProtocolTest, StaleSocketFileIsReplaced)
{
    QString const name = "Velanta_Stale_Pipe";
    QDir().mkpath(RuntimePaths::GetPipeDirectory());
    // An ordinary file is enough as the leftover: bind fails on any path that exists, so the
    // listener has to clear it first. The folder is made by hand because no listener has run yet
    // in this test.
    QFile stale(RuntimePaths::GetPipePath(name));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    Server server(name);
    EXPECT_TRUE(PipeProtocol::Connect(name));
}

// A stop takes the socket file with it when asked (the service's, so that no
// peer finds the pipe of a stopped service), and only the one its start bound:
// a socket bound in its place meanwhile stays. Unasked, the file stays.
TEST(PipeProtocolTest, AStopRemovesOnlyTheSocketFileItsStartBoundAndOnlyWhenAsked)
{
    // file is what the stop is asked to do, replaced says whether another socket is bound at the
    // path before the stop, and left whether a file must exist there afterwards.
    struct Case
    {
        PipeProtocol::SocketFile file;
        bool replaced;
        bool left;
    } const cases[] = {
        {PipeProtocol::SocketFile::Kept, false, true},
        {PipeProtocol::SocketFile::Removed, false, false},
        {PipeProtocol::SocketFile::Removed, true, true},
    };
    QString const name = "Velanta_Stopped_Pipe";
    QByteArray const path = QFile::encodeName(RuntimePaths::GetPipePath(name));
    // Gives 0 when nothing is at the path. Comparing inodes tells a socket file from another one
    // bound later under the same path.
    auto const inodeOf = [&path] {
        struct stat status{};
        return ::lstat(path.constData(), &status) == 0 ? status.st_ino : 0;
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "removed " << (c.file == PipeProtocol::SocketFile::Removed) << ", replaced "
                                        << c.replaced);
        PipeProtocol::StartListening(name, {});
        ASSERT_NE(inodeOf(), 0u);
        int other = -1;
        ino_t otherInode = 0;
        if (c.replaced)
        {
            // The name must be free before the bind below, which refuses an existing path. The
            // listener itself is still running on its unlinked socket.
            ASSERT_EQ(::unlink(path.constData()), 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The path is copied without its terminator; the zero-filled address supplies it.
            std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
            other = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr const*>(&address), sizeof address), 0);
            otherInode = inodeOf();
        }
        PipeProtocol::StopListening(name, c.file);
        EXPECT_EQ(QFileInfo::exists(QFile::decodeName(path)), c.left);
        if (c.replaced)
        {
            // Existence alone would not show whose file is left; the same inode proves it is the
            // second socket. The unlink after this gives the next round an empty path.
            EXPECT_EQ(inodeOf(), otherInode);
            ::close(other);
        }
        ::unlink(path.constData());
    }
}

TEST(PipeProtocolTest, NamesThatCannotBeAddressedAreRefusedWithALogLine)
{
    LogCapture log;
    // 120 characters exceed the 108 bytes Linux has for a socket path, even before the folder is
    // put in front.
    QString const tooLong(120, 'p');
    PipeProtocol::StartListening(tooLong, {});
    EXPECT_FALSE(PipeProtocol::Connect(tooLong));
    EXPECT_FALSE(PipeProtocol::Connect("../escape"));
    QString const text = log.ReadAll();
    // One line comes from the listen and one from the connect; the refusal of "../escape" is
    // worded differently and must not add to the count.
    EXPECT_EQ(text.count("bytes"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("Refused pipe name \"../escape\"")) << text.toStdString();
    EXPECT_FALSE(QFile::exists(RuntimePaths::GetPipeDirectory() + "/" + tooLong));
}

TEST(PipeProtocolTest, OversizedFrameIsRefusedAndTheLinkStays)
{
    LogCapture log;
    RawLink link;
    QSharedPointer<ProtocolMessage> huge(new ProtocolMessage);
    huge->AppendBuffer(QByteArray(64 * 1024 * 1024 + 1, '\0'));
    EXPECT_FALSE(link.protocol->SendMessage(huge));
    EXPECT_TRUE(log.ReadAll().contains("Refused to send a frame of 67108865 bytes")) << log.ReadAll().toStdString();

    QSharedPointer<ProtocolMessage> small(new ProtocolMessage);
    small->AppendBuffer("abc", 3);
    EXPECT_TRUE(link.protocol->SendMessage(small));
    // The small frame comes first on the wire, a little-endian length of 3 and then "abc", so no
    // byte of the refused frame was sent.
    EXPECT_EQ(link.ReadFrame().toHex(), QByteArray("03000000616263"));
}

// An agent's end sends no more than the service reads, though it takes the
// service's far bigger pushes.
TEST(PipeProtocolTest, EachEndRefusesFramesAboveWhatTheOtherEndTakes)
{
    LogCapture log;
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    PipeProtocol agentEnd(ends[0]);
    agentEnd.SetFrameLimits(FrameLimits::PeerEnd());
    QSharedPointer<ProtocolMessage> tooBig(new ProtocolMessage);
    tooBig->AppendBuffer(QByteArray(FrameLimits::ToService + 1, 'b'));
    EXPECT_FALSE(agentEnd.SendMessage(tooBig));
    EXPECT_TRUE(log.ReadAll().contains("Refused to send a frame of 1048577 bytes; the limit is 1048576"))
        << log.ReadAll().toStdString();

    QSharedPointer<ProtocolMessage> atLimit(new ProtocolMessage);
    atLimit->AppendBuffer(QByteArray(FrameLimits::ToService, 'l'));
    // A frame of this size may not fit the socket's buffer, and this same thread has to drain the
    // other end. Sending is therefore begun here and finished with EndInvoke after the reads.
    auto const sent = agentEnd.BeginSendMessage(atLimit);
    qint64 received = 0;
    char chunk[65536];
    // Starting got at 1 just lets the loop begin. One recv may return part of the frame, so the
    // sizes are added up to 1048580: the 4-byte length and 1048576 bytes of content.
    for (ssize_t got = 1; got > 0 && received < 4 + FrameLimits::ToService; received += got)
        got = ::recv(ends[1], chunk, sizeof chunk, 0);
    EXPECT_EQ(received, 4 + FrameLimits::ToService);
    EXPECT_TRUE(sent->EndInvoke());
    ::close(ends[1]);
}

TEST(PipeProtocolTest, DisposedDelegateSetAfterTheEndRunsAtOnce)
{
    RawLink link;
    ::shutdown(link.raw, SHUT_RDWR);
    ASSERT_TRUE(link.disposed.WaitOne(10000));
    int late = 0;
    // The end has already been reported, so a delegate set now has no later event to wait for. The
    // later disconnects must not report it again.
    link.protocol->SetDisposedDelegate([&late] { ++late; });
    EXPECT_EQ(late, 1);
    link.protocol->Disconnect();
    link.protocol->Disconnect();
    EXPECT_EQ(link.disposedCount, 1);
}

// Two processes: the peer program connects, makes one-way calls and a request,
// and answers one; once as root and once as an ordinary user.
class PipeProtocolTwoProcesses : public testing::TestWithParam<bool>
{
};

TEST_P(PipeProtocolTwoProcesses, CallsArriveInOrderAndRequestsAreAnswered)
{
    bool const asNobody = GetParam();
    if (asNobody && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to change user";
    int const count = 500;
    QString const name = "Velanta_TwoProcess_Pipe";
    // An ordinary user must be able to reach the pipe folder inside the test root.
    ::chmod(QFile::encodeName(RuntimePaths::GetRoot()).constData(), 0755);
    // Declared outside the if, and before the child, so that the programs prepared for nobody
    // outlast the process that runs one of them.
    std::optional<ProgramsForNobody> nobodysPrograms;
    if (asNobody)
    {
        nobodysPrograms.emplace(QStringList{"PipePeer"});
        if (!nobodysPrograms->IsReady())
            GTEST_SKIP() << nobodysPrograms->GetProblem().toStdString();
    }
    Server server(name);
    // The path and arguments are built before the fork, so that the child has little more to do
    // than change user and call execv.
    QByteArray const peer = QFile::encodeName(
        asNobody ? nobodysPrograms->GetPath("PipePeer") : Zorv::Testing::GetBuildBinaryDirectory() + "/PipePeer");
    QByteArray const pipeArgument = name.toLocal8Bit();
    QByteArray const countArgument = QByteArray::number(count);
    ForkedChild child([&](ChildChannel&) {
        if (asNobody && !Zorv::Testing::DropToNobody())
            return 5;
        char* const arguments[] = {const_cast<char*>(peer.constData()), const_cast<char*>(pipeArgument.constData()),
                                   const_cast<char*>(countArgument.constData()), nullptr};
        ::execv(peer.constData(), arguments);
        // execv returns just when it fails. The distinct codes 5 and 6 tell a failed change of
        // user from a program that did not start.
        return 6;
    });

    Endpoint* const connection = server.WaitForConnection();
    ASSERT_NE(connection, nullptr) << "the peer ended with " << child.Wait(0);
    PeerCredentials const credentials = connection->protocol->GetPeerCredentials();
    EXPECT_TRUE(credentials.known);
    EXPECT_EQ(credentials.uid, asNobody ? uid_t(65534) : ::getuid());
    // execv keeps the process id, so the connected program still has the forked child's pid.
    EXPECT_EQ(credentials.pid, child.GetPid());

    ASSERT_TRUE(connection->invoker.finished.WaitOne(HangGuardMilliseconds));
    QList<int> expected;
    for (int i = 0; i < count; ++i)
        expected.append(i);
    // Comparing with the whole list 0 to 499 catches a lost, doubled or reordered call alike.
    EXPECT_EQ(connection->invoker.GetRecords(), expected);

    auto const reversed = connection->invoker.BeginInvoke<QString>("Reverse", QString("abc"));
    ASSERT_TRUE(reversed->Wait(HangGuardMilliseconds));
    EXPECT_TRUE(reversed->IsCompleted());
    EXPECT_EQ(reversed->EndInvoke(), QString("cba"));

    // The link is closed before waiting for the child, which must then end by itself with 0.
    connection->protocol->Disconnect();
    EXPECT_EQ(child.Wait(HangGuardMilliseconds), 0);
}

INSTANTIATE_TEST_SUITE_P(AsRootAndAsNobody, PipeProtocolTwoProcesses, testing::Bool());

#pragma once

// What the tests' stranger processes write on the service's pipes with bare
// sockets (they never read unless asked), and a fixture that lets a stranger
// open its connections at once.
#include "Basis/Communication/Listener.h"
#include "Basis/Communication/PipeProtocol.h"
#include "tests/Service/AgentPipeFixture.h"
#include "tests/support/ForkedChild.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Zorv {
namespace Testing {

inline QByteArray Framed(QByteArray const& payload)
{
    int const length = payload.size();
    return QByteArray(reinterpret_cast<char const*>(&length), sizeof length) + payload;
}

// False once the service has closed the connection.
inline bool SendAll(int fd, QByteArray const& bytes)
{
    for (int done = 0; done < bytes.size();)
    {
        ssize_t const sent =
            ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += static_cast<int>(sent);
    }
    return true;
}

inline bool ReceiveAll(int fd, char* bytes, int size)
{
    for (int done = 0; done < size;)
    {
        ssize_t const received = ::recv(fd, bytes + done, static_cast<size_t>(size - done), 0);
        if (received <= 0)
            return false;
        done += static_cast<int>(received);
    }
    return true;
}

// Whether the service answered the handshake (rather than closing the connection).
inline bool IsAnswered(int fd)
{
    pollfd descriptor{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&descriptor, 1, 60000) == 1 && ::recv(fd, &byte, 1, 0) == 1;
}

// A forked child's wait for the test's next word, which may come only after
// the test has forked every other child and started the service: the test's
// end closes the channel (the wait then reads 0), so the child needs no time
// limit of its own.
int const UntilTheTestsWord = -1;

// In a forked child, as the uid once told: makes the handshake on each new
// connection to each pipe and holds those answered, never reading on; says
// how many it holds, then closes them when told.
inline int HoldConnections(uid_t uid, int perPipe, ChildChannel& channel)
{
    if (channel.Receive(UntilTheTestsWord) != 'G' || !DropToUser(uid))
        return 10;
    QByteArray const handshake = Framed(AgentPipeHandshake());
    std::vector<int> held;
    for (char const* pipe : {AgentProxy::PIPE_NAME, Communication::TroubleshooterProxy::PIPE_NAME})
    {
        for (int i = 0; i < perPipe; ++i)
        {
            int const fd = Communication::PipeProtocol::ConnectSocket(pipe);
            if (fd < 0)
                return 11;
            if (SendAll(fd, handshake) && IsAnswered(fd))
                held.push_back(fd);
            else
                ::close(fd);
        }
    }
    channel.Send(static_cast<char>(held.size()));
    channel.Receive(UntilTheTestsWord);
    for (int fd : held)
        ::close(fd);
    return 0;
}

// Strangers of their own numeric uids, none with a login session, each
// trying for a full share of connections on each pipe; forked before the
// service's threads start.
class ConnectionHolders
{
public:
    static constexpr uid_t FirstUid = 65534;
    static constexpr int Count = 32;
    static constexpr int PerPipe = 32;

    ConnectionHolders()
    {
        for (int i = 0; i < Count; ++i)
        {
            uid_t const uid = FirstUid - static_cast<uid_t>(i);
            children_.push_back(
                std::make_unique<ForkedChild>([uid](ChildChannel& channel) { return HoldConnections(uid, PerPipe, channel); }));
        }
    }

    // Lets them connect; how many connections they hold in all once they have.
    int Hold()
    {
        for (auto const& child : children_)
            child->GetChannel().Send('G');
        int held = 0;
        for (auto const& child : children_)
            held += static_cast<unsigned char>(child->GetChannel().Receive(120000));
        return held;
    }

    // Lets them close and waits for their ends: empty when every one ended
    // with 0, else each one's uid, exit status (as ForkedChild::Wait gives
    // it) and when it ended: before the word to close, or by when its wait
    // (one child after the other) saw it.
    QString Release()
    {
        QList<bool> endedBefore;
        for (auto const& child : children_)
        {
            siginfo_t ended{};
            // Looked at, not reaped: the child's Wait still gets its status.
            endedBefore << (::waitid(P_PID, static_cast<id_t>(child->GetPid()), &ended,
                                     WEXITED | WNOHANG | WNOWAIT) == 0 &&
                            ended.si_pid != 0);
            child->GetChannel().Send('C');
        }
        QElapsedTimer sinceTheWord;
        sinceTheWord.start();
        QStringList endings;
        bool allWell = true;
        for (int i = 0; i < Count; ++i)
        {
            int const status = children_[i]->Wait(60000);
            allWell = allWell && status == 0;
            endings << QString("uid %1: exit %2, ended %3")
                           .arg(FirstUid - static_cast<uid_t>(i))
                           .arg(status)
                           .arg(endedBefore[i] ? QString("before the word to close")
                                               : QString("by %1 ms after the word").arg(sinceTheWord.elapsed()));
        }
        return allWell ? QString() : endings.join('\n');
    }

private:
    std::vector<std::unique_ptr<ForkedChild>> children_;
};

// The service's pipes in the test process, taking this many new connections
// of a uid a second; the limits are restored after.
class StrangerPipeTest : public AgentPipeTest
{
protected:
    explicit StrangerPipeTest(int perUserPerSecond) : limits_(Communication::Listener::GetLimits())
    {
        Communication::ConnectionLimits limits = limits_;
        limits.perUserPerSecond = perUserPerSecond;
        Communication::Listener::SetLimits(limits);
    }
    ~StrangerPipeTest() override { Communication::Listener::SetLimits(limits_); }

    // The strangers are forked before the service's threads start; the test starts it.
    void SetUp() override {}

    Communication::ConnectionLimits const limits_;
};

} // namespace Testing
} // namespace Zorv

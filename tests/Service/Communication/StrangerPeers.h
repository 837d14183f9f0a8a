#pragma once

// What the tests' stranger processes write on the service's pipes with bare
// sockets (they never read unless asked), and a fixture that lets a stranger
// open its connections at once.
#include "Basis/Communication/Listener.h"
#include "Basis/Communication/PipeProtocol.h"
#include "tests/Service/AgentPipeFixture.h"
#include "tests/support/ForkedChild.h"

#include <QByteArray>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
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

// In a forked child, as the uid once told: makes the handshake on each new
// connection to each pipe and holds those answered, never reading on; says
// how many it holds, then closes them when told.
inline int HoldConnections(uid_t uid, int perPipe, ChildChannel& channel)
{
    if (channel.Receive(60000) != 'G' || !DropToUser(uid))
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
    channel.Receive(120000);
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

    // Lets them close; false when one did not end well.
    bool Release()
    {
        for (auto const& child : children_)
            child->GetChannel().Send('C');
        bool ended = true;
        for (auto const& child : children_)
            ended = child->Wait(60000) == 0 && ended;
        return ended;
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

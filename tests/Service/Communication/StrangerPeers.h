#pragma once

// What the tests' stranger processes write on the service's pipes with bare
// sockets (they never read unless asked), and a fixture that lets a stranger
// open its connections at once.
#include "Basis/Communication/Listener.h"
#include "tests/Service/AgentPipeFixture.h"

#include <QByteArray>
#include <sys/socket.h>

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

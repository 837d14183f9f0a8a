#pragma once

#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

// A name server on a loopback address of its own that reads queries and never
// answers: a lookup sent to it lasts the resolver's whole time-outs. Resolvers
// ask port 53 only, so it needs root; the address differs per process, so that
// parallel tests do not meet.
class SilentNameServer
{
public:
    SilentNameServer()
    {
        // A few addresses of 127.x.y.77 past the process's own, in case one is taken.
        int const addressesTried = 16;
        for (int i = 0; i < addressesTried && socket_ < 0; ++i)
        {
            unsigned const spread = static_cast<unsigned>(::getpid()) + static_cast<unsigned>(i);
            QString const address = QString("127.%1.%2.77").arg(1 + spread % 250).arg(1 + spread / 250 % 250);
            int const candidate = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(53);
            ::inet_pton(AF_INET, address.toLatin1().constData(), &local.sin_addr);
            if (candidate >= 0 && ::bind(candidate, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0)
            {
                socket_ = candidate;
                address_ = address;
            }
            else if (candidate >= 0)
                ::close(candidate);
        }
    }

    ~SilentNameServer()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }

    SilentNameServer(SilentNameServer const&) = delete;
    SilentNameServer& operator=(SilentNameServer const&) = delete;

    bool IsListening() const { return socket_ >= 0; }
    QString const& GetAddress() const { return address_; }

    // Waits until a query arrives (and drops it); false at the time limit.
    bool WaitForQuery(int timeoutMilliseconds) const
    {
        pollfd readable{socket_, POLLIN, 0};
        if (::poll(&readable, 1, timeoutMilliseconds) != 1)
            return false;
        char query[512];
        return ::recv(socket_, query, sizeof query, 0) > 0;
    }

private:
    int socket_ = -1;
    QString address_;
};

} // namespace Testing
} // namespace Zorv

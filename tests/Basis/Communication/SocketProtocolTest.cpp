#include "Basis/Communication/SocketProtocol.h"
#include "tests/Basis/Communication/TransportTestSupport.h"
#include "tests/support/LogCapture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

using namespace Zorv::Communication;
using Zorv::System::EventHandle;
using Zorv::Testing::Endpoint;
using Zorv::Testing::LogCapture;

namespace {

// A loopback socket bound to a free port, listening while the object lives.
class HeldPort
{
public:
    HeldPort() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(socket_, 1);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~HeldPort() { Release(); }

    int GetPort() const { return port_; }
    void Release()
    {
        if (socket_ >= 0)
            ::close(socket_);
        socket_ = -1;
    }

private:
    int socket_;
    int port_ = 0;
};

} // namespace

TEST(SocketProtocolTest, LoopbackCallsAndRequestsBothWays)
{
    HeldPort free;
    int const port = free.GetPort();
    free.Release();
    Endpoint server;
    EventHandle accepted = EventHandle::CreateAutoResetEvent();
    SocketProtocol::StartListening(port, [&](QSharedPointer<Protocol> connection) {
        server.Attach(connection);
        accepted.Set();
    });
    {
        Endpoint client;
        QSharedPointer<Protocol> const connection = SocketProtocol::Connect(port);
        ASSERT_TRUE(connection);
        client.Attach(connection);
        ASSERT_TRUE(accepted.WaitOne(10000));
        // TCP carries no credentials.
        EXPECT_FALSE(server.protocol->GetPeerCredentials().known);

        for (int i = 0; i < 100; ++i)
            client.invoker.InvokeAsync("Record", i, QString("r"));
        auto const total = client.invoker.BeginInvoke<long long>("Total");
        ASSERT_TRUE(total->Wait(10000));
        EXPECT_EQ(total->EndInvoke(), 4950);
        auto const sum = server.invoker.BeginInvoke<int>("Add", 40, 2);
        ASSERT_TRUE(sum->Wait(10000));
        EXPECT_EQ(sum->EndInvoke(), 42);
    }
    // The client's end closed the link: the server's side ends too.
    EXPECT_TRUE(server.disposed.WaitOne(10000));
    SocketProtocol::StopListening(port);
}

TEST(SocketProtocolTest, PortHeldElsewhereIsNotListenedOn)
{
    HeldPort held;
    LogCapture log;
    SocketProtocol::StartListening(held.GetPort(), {});
    EXPECT_TRUE(log.ReadAll().contains("SocketProtocol: Cannot bind a socket!!!"));
    held.Release();
    // Nothing was filed: the port is free for nobody to answer.
    EXPECT_FALSE(SocketProtocol::Connect(held.GetPort()));
    EXPECT_EQ(log.ReadAll().count('\n'), 1);
}

// What a page of another site, and a client that never stops sending, get from the facade.
#include "AgentCore/Http/WebConnection.h"
#include "tests/AgentCore/HttpFacadeFixture.h"
#include "tests/support/RunUntil.h"

#include <QFile>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

class HttpFacadeGateTest : public HttpFacadeFixture
{
protected:
    // The head of the answer to one request with the given extra headers.
    WireResponse Head(QByteArray const& method, QByteArray const& target, QByteArray const& headers,
                      QByteArray const& body = {})
    {
        RawHttpClient client(facade_->port());
        QByteArray request = method + ' ' + target + " HTTP/1.1\r\n" + HostHeader() + headers;
        if (method == "POST")
            request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        client.Send(request + "\r\n" + body);
        client.WaitFor([](QByteArray const& bytes) { return bytes.contains("\r\n\r\n"); });
        WireResponse response;
        response.head = client.Received().left(client.Received().indexOf("\r\n\r\n") + 4);
        response.status = response.head.split(' ').value(1).toInt();
        for (QByteArray const& line : response.head.trimmed().split('\n').mid(1))
            response.headers.insert(line.left(line.indexOf(':')).trimmed().toLower(),
                                    line.mid(line.indexOf(':') + 1).trimmed());
        return response;
    }

    QByteArray Own(QByteArray const& host) const { return "http://" + host + ':' + QByteArray::number(facade_->port()); }
};

struct PageCase
{
    char const* name;
    // Headers as a browser sends them; %own stands for "127.0.0.1:<port>", %port for the port.
    char const* headers;
};

QByteArray Fill(char const* headers, quint16 port)
{
    QByteArray const text = QByteArray(headers).replace("%port", QByteArray::number(port));
    return QByteArray(text).replace("%own", "127.0.0.1:" + QByteArray::number(port));
}

TEST_F(HttpFacadeGateTest, PagesOfOtherSitesAreRefusedWhateverTheyAsk)
{
    StartFacade();
    PageCase const foreign[] = {
        {"ScriptOfAnotherSite", "Origin: https://evil.example\r\nReferer: https://evil.example/page.html\r\n"},
        {"LinkOrImageOfAnotherSite", "Referer: http://evil.example/\r\n"},
        {"SandboxedFrameOrLocalFile", "Origin: null\r\n"},
        {"AnotherLoopbackServer", "Origin: http://127.0.0.1:1%port\r\n"},
        {"OwnNameAsASubdomain", "Origin: http://localhost:%port.evil.example\r\n"},
        {"OwnAddressOverHttps", "Origin: https://%own\r\n"},
        {"OwnAddressAsUserName", "Referer: http://%own@evil.example/\r\n"},
        {"OwnRefererOtherOrigin", "Origin: https://evil.example\r\nReferer: http://%own/status\r\n"},
    };
    QByteArray const storageWrite = R"({"id":"storage","key":"k","value":"v"})";
    for (PageCase const& row : foreign)
    {
        SCOPED_TRACE(row.name);
        QByteArray const headers = Fill(row.headers, facade_->port());
        EXPECT_EQ(Head("GET", "/sessionStorage", headers).status, 403);
        EXPECT_EQ(Head("GET", "/events", headers).status, 403);
        EXPECT_EQ(Head("GET", "/status", headers).status, 403);
        EXPECT_EQ(Head("POST", "/action", headers, storageWrite).status, 403);
    }
    EXPECT_EQ(Get("/sessionStorage").body, "{}") << "no refused write reached the storage";
    // A preflight is no method the facade serves, from any page.
    WireResponse const preflight =
        Head("OPTIONS", "/action", "Origin: https://evil.example\r\nAccess-Control-Request-Method: POST\r\n");
    EXPECT_EQ(preflight.status, 405);
    EXPECT_FALSE(preflight.headers.contains("access-control-allow-origin"));
}

TEST_F(HttpFacadeGateTest, ItsOwnPagesAndClientsWithoutAPageAreServed)
{
    StartFacade();
    WriteWidgetFile("StatusForm.html", "status page");
    PageCase const own[] = {
        {"ScriptOfItsOwnPage", "Origin: http://%own\r\nReferer: http://%own/status\r\n"},
        {"ItsOwnPageByName", "Origin: http://localhost:%port\r\nReferer: http://localhost:%port/messages?x=1\r\n"},
        {"ItsOwnPageInCapitals", "Origin: http://LOCALHOST:%port\r\n"},
        {"LinkOnItsOwnPage", "Referer: http://%own/\r\n"},
        {"NoPage", ""},
    };
    for (PageCase const& row : own)
    {
        SCOPED_TRACE(row.name);
        QByteArray const headers = Fill(row.headers, facade_->port());
        EXPECT_EQ(Head("GET", "/sessionStorage", headers).status, 200);
        WireResponse const stream = Head("GET", "/events", headers);
        EXPECT_EQ(stream.status, 200);
        EXPECT_FALSE(stream.headers.contains("access-control-allow-origin")) << stream.head.data();
        EXPECT_EQ(Head("GET", "/status", headers).status, 200);
        EXPECT_EQ(Head("POST", "/action", headers, R"({"id":"storage","key":"k","value":"v"})").status, 200);
    }
}

// A client on a thread of its own that sends a head and then filler, up to a
// total, while it reads whatever comes back; it ends when the connection does.
class FloodingClient
{
public:
    FloodingClient(quint16 port, QByteArray const& head, QByteArray const& unit, qint64 total)
        : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        thread_ = std::thread([this, port, head, unit, total] { Run(port, head, unit, total); });
    }
    ~FloodingClient()
    {
        // Wakes a client that waits for room the server never makes.
        ::shutdown(socket_, SHUT_RDWR);
        thread_.join();
        ::close(socket_);
    }

    bool Ended() const { return ended_; }
    qint64 Sent() const { return sent_; }
    // Read after Ended().
    QByteArray const& Reply() const { return reply_; }

private:
    void Run(quint16 port, QByteArray const& head, QByteArray const& unit, qint64 total)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        {
            ended_ = true;
            return;
        }
        // Sent from the shared bytes by offset: the client itself allocates nothing as it goes.
        QByteArray pending = head;
        int offset = 0;
        // The server's answer may come with a reset that ends the sending first: it is read all the same.
        bool refused = false;
        for (;;)
        {
            bool const sending = !refused && (sent_ < total || offset < pending.size());
            pollfd watched{socket_, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
            if (::poll(&watched, 1, -1) < 0)
                break;
            if ((watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            {
                char buffer[4096];
                ssize_t const got = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
                if (got <= 0)
                    break;
                reply_.append(buffer, static_cast<int>(got));
            }
            if ((watched.revents & POLLOUT) != 0 && sending)
            {
                if (offset == pending.size())
                {
                    pending = unit;
                    offset = 0;
                    sent_ += unit.size();
                }
                ssize_t const put = ::send(socket_, pending.constData() + offset,
                                           static_cast<size_t>(pending.size() - offset), MSG_DONTWAIT | MSG_NOSIGNAL);
                if (put < 0 && errno != EAGAIN)
                    refused = true;
                if (put > 0)
                    offset += static_cast<int>(put);
            }
        }
        ended_ = true;
    }

    int socket_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
    std::atomic<qint64> sent_{0};
    QByteArray reply_;
};

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_purge_allocator();
#endif

// What the process holds: the sanitizer's quarantine of freed blocks goes back first.
qint64 ResidentKiB()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray const& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

qint64 const FloodBytes = 64LL * 1024 * 1024;
qint64 const GrowthLimitKiB = 8 * 1024;

struct FloodCase
{
    char const* name;
    char const* head;
    QByteArray unit;
    int status;
};

TEST_F(HttpFacadeGateTest, AnEndlessHeadOrBodyIsRefusedAndNeverHeld)
{
    StartFacade();
    QByteArray const chunk(64 * 1024, 'x');
    FloodCase const rows[] = {
        {"EndlessHeader", "GET /status HTTP/1.1\r\n%host\r\nX-Filler: ", chunk, 431},
        {"EndlessUrl", "GET /", chunk, 431},
        {"DeclaredBody", "POST /action HTTP/1.1\r\n%host\r\nContent-Length: 67108864\r\n\r\n", chunk, 413},
        {"ChunkedBody", "POST /action HTTP/1.1\r\n%host\r\nTransfer-Encoding: chunked\r\n\r\n",
         "10000\r\n" + chunk + "\r\n", 413},
    };
    for (FloodCase const& row : rows)
    {
        SCOPED_TRACE(row.name);
        QByteArray const head = QByteArray(row.head).replace("%host", HostHeader().trimmed());
        qint64 const before = ResidentKiB();
        FloodingClient client(facade_->port(), head, row.unit, FloodBytes);
        ASSERT_TRUE(RunUntil([&client] { return client.Ended(); }));
        EXPECT_LT(ResidentKiB() - before, GrowthLimitKiB);
        EXPECT_TRUE(client.Reply().startsWith("HTTP/1.1 " + QByteArray::number(row.status) + ' '))
            << client.Reply().left(200).data();
        EXPECT_TRUE(client.Reply().contains("\r\nConnection: close\r\n")) << client.Reply().left(200).data();
        EXPECT_LT(client.Sent(), FloodBytes) << "the connection closed long before the end";
    }
    EXPECT_EQ(Get("/sessionStorage").status, 200) << "other clients are still served";
}

// The server's socket of the one connection the facade holds.
QTcpSocket* ServerSocket(AgentApplicationHttpFacade& facade)
{
    QList<QTcpSocket*> const sockets = facade.findChildren<QTcpSocket*>();
    return sockets.size() == 1 ? sockets.first() : nullptr;
}

TEST_F(HttpFacadeGateTest, AnOpenStreamStopsReadingWhatIsSentBehindIt)
{
    StartFacade();
    QByteArray const chunk(64 * 1024, 'x');
    // Behind the stream's request, which is never done: a request whose body never ends.
    QByteArray const head = "GET /events HTTP/1.1\r\n" + HostHeader() + "\r\nPOST /action HTTP/1.1\r\n" + HostHeader() +
                            "Content-Length: 67108864\r\n\r\n";
    qint64 const before = ResidentKiB();
    FloodingClient client(facade_->port(), head, chunk, FloodBytes);
    // Either all of it was taken in, or the server's read buffer is full and stays so.
    ASSERT_TRUE(RunUntil([this, &client] {
        QTcpSocket* socket = ServerSocket(*facade_);
        return client.Ended() || client.Sent() >= FloodBytes ||
               (socket != nullptr && socket->bytesAvailable() >= Http::WebConnection::ReadBufferBytes);
    }));
    EXPECT_LT(ResidentKiB() - before, GrowthLimitKiB);
    EXPECT_LT(client.Sent(), FloodBytes);
    EXPECT_FALSE(client.Ended()) << "the stream stays open";
}

} // namespace

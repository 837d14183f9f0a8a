// The HTTP client against a server whose whole answer is the input: a
// loopback server reads each request, writes the input and closes, so a cut
// answer ends at once. Each request kind runs under a cap the input chooses;
// only HttpException (or a subclass) may escape, and no text or file ever
// passes its cap.
#include "Basis/System/HttpUtils.h"

#include <QByteArray>
#include <QFile>
#include <arpa/inet.h>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Zorv::System;

namespace {

// Inputs stay small so that each run is quick; caps reach 65,535 to pass both
// sides of every answer here.
size_t const MaxInputBytes = 1u << 17;
// The server's wait for a request or for the client to leave; the client
// always comes at once, so this only ends a run whose client died.
int const ServerWaitMilliseconds = 10000;

enum class Kind
{
    Get,
    Post,
    File,
    ResumedFile,
    Head,
    Count,
};

// Accepts connections on 127.0.0.1 until stopped; each gets the answer
// after its request's head and body, then the end of the stream.
class AnsweringServer
{
public:
    explicit AnsweringServer(QByteArray const& answer) : answer_(answer)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0 || pipe2(wake_, O_CLOEXEC) != 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            std::abort();
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~AnsweringServer()
    {
        stopping_ = true;
        char const byte = 0;
        (void)!write(wake_[1], &byte, 1);
        thread_.join();
        close(listener_);
        close(wake_[0]);
        close(wake_[1]);
    }
    QString Url(char const* path) const { return QString("http://127.0.0.1:%1%2").arg(port_).arg(path); }

private:
    void Serve()
    {
        while (!stopping_)
        {
            pollfd waiting[] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(waiting, 2, ServerWaitMilliseconds) <= 0 || stopping_)
                return;
            int const connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            Answer(connection);
            close(connection);
        }
    }

    static bool Receive(int connection, QByteArray& received)
    {
        pollfd waiting{connection, POLLIN, 0};
        if (poll(&waiting, 1, ServerWaitMilliseconds) <= 0)
            return false;
        char buffer[4096];
        ssize_t const count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            return false;
        received.append(buffer, static_cast<int>(count));
        return true;
    }

    // The request is read whole first: closing on unread bytes would reset
    // the connection and lose the answer.
    void Answer(int connection) const
    {
        QByteArray received;
        int headEnd;
        while ((headEnd = received.indexOf("\r\n\r\n")) < 0)
        {
            if (!Receive(connection, received))
                return;
        }
        int bodyLength = 0;
        for (QByteArray const& line : received.left(headEnd).split('\n'))
        {
            if (line.toLower().startsWith("content-length:"))
                bodyLength = line.mid(15).trimmed().toInt();
        }
        while (received.size() < headEnd + 4 + bodyLength)
        {
            if (!Receive(connection, received))
                return;
        }
        for (int sent = 0; sent < answer_.size();)
        {
            ssize_t const count = send(connection, answer_.constData() + sent, answer_.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                break;
            sent += static_cast<int>(count);
        }
        shutdown(connection, SHUT_WR);
        // Until the client leaves, so that nothing it still sends resets the answer.
        while (Receive(connection, received))
            received.clear();
    }

    QByteArray answer_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

QString ScratchFile()
{
    static QString const path = [] {
        QByteArray folder = qgetenv("VELANTA_ROOT");
        if (folder.isEmpty())
            folder = "/tmp";
        return QString::fromLocal8Bit(folder) + "/http-client-caps-" + QString::number(getpid()) + ".part";
    }();
    return path;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void Exchange(Kind kind, QString const& url, long long cap, int partBytes)
{
    HttpTimeouts const timeouts = HttpTimeouts::Default;
    QString const file = ScratchFile();
    switch (kind)
    {
    case Kind::Get:
        Check(HttpUtils::DownloadToString(url, timeouts, HttpLimits::Text(cap), HttpUtils::ProxyUse::None).size() <=
              cap);
        break;
    case Kind::Post:
        Check(HttpUtils::UploadAndDownloadToString(url, "form=1", 6, timeouts, HttpLimits::Text(cap),
                                                   HttpUtils::ProxyUse::None)
                  .size() <= cap);
        break;
    case Kind::File:
        HttpUtils::DownloadToFile(url, file, {}, HttpLimits::File(cap));
        break;
    case Kind::ResumedFile:
    {
        QFile part(file);
        Check(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
        part.write(QByteArray(partBytes, 'p'));
        part.close();
        HttpUtils::ResumeDownloadToFile(url, file, {}, HttpLimits::File(cap));
        break;
    }
    case Kind::Head:
        Check(HttpUtils::GetFileSize(url, timeouts, HttpLimits::File(cap)) <= cap);
        break;
    case Kind::Count:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // Two bytes of cap, one of request kind, one of the resumed part's share of the cap.
    size_t const prefix = 4;
    if (size < prefix || size > MaxInputBytes)
        return 0;
    static bool const noProxy = [] {
        for (char const* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        return true;
    }();
    (void)noProxy;
    long long const cap = data[0] << 8 | data[1];
    auto const kind = static_cast<Kind>(data[2] % static_cast<int>(Kind::Count));
    int const partBytes = static_cast<int>(cap * data[3] / 255);
    AnsweringServer server(QByteArray(reinterpret_cast<char const*>(data) + prefix, static_cast<int>(size - prefix)));
    QFile::remove(ScratchFile());
    try
    {
        Exchange(kind, server.Url("/item"), cap, partBytes);
    }
    catch (HttpException const&)
    {
    }
    if (kind == Kind::File || kind == Kind::ResumedFile)
        Check(!QFile::exists(ScratchFile()) || QFile(ScratchFile()).size() <= cap);
    QFile::remove(ScratchFile());
    return 0;
}

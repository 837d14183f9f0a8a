#include "tests/support/ScriptedHttpServer.h"

#include <QMutexLocker>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

QByteArray ReasonPhrase(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

bool SendAll(int connection, char const* data, int length)
{
    while (length > 0)
    {
        ssize_t const sent = send(connection, data, static_cast<size_t>(length), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        length -= static_cast<int>(sent);
    }
    return true;
}

// Reads the head and a body of the declared length; false when the peer left.
bool ReadRequest(int connection, ScriptedHttpServer::Request& request)
{
    QByteArray received;
    char buffer[4096];
    int headEnd;
    while ((headEnd = received.indexOf("\r\n\r\n")) < 0)
    {
        ssize_t const count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            return false;
        received.append(buffer, static_cast<int>(count));
    }
    QList<QByteArray> const lines = received.left(headEnd).split('\n');
    QList<QByteArray> const first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (int i = 1; i < lines.size(); ++i)
    {
        int const colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    request.body = received.mid(headEnd + 4);
    int const length = request.headers.value("content-length").toInt();
    while (request.body.size() < length)
    {
        ssize_t const count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            return false;
        request.body.append(buffer, static_cast<int>(count));
    }
    return true;
}

} // namespace

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::Make(int status, QByteArray const& body,
                                                          QList<QByteArray> const& extraHeaders, bool withLength)
{
    Reply reply;
    reply.head = "HTTP/1.1 " + QByteArray::number(status) + " " + ReasonPhrase(status) + "\r\nConnection: close\r\n";
    if (withLength)
        reply.head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (QByteArray const& header : extraHeaders)
        reply.head += header + "\r\n";
    reply.head += "\r\n";
    reply.body = body;
    return reply;
}

ScriptedHttpServer::ScriptedHttpServer(Script const& script)
    : script_(script), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), port_(0), stopping_(false)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&ScriptedHttpServer::Serve, this);
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

QString ScriptedHttpServer::Url(QString const& path) const
{
    return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QList<ScriptedHttpServer::Request> ScriptedHttpServer::GetRequests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

void ScriptedHttpServer::Serve()
{
    while (!stopping_)
    {
        pollfd waiting = {listener_, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        int const connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Answer(connection);
        close(connection);
    }
}

void ScriptedHttpServer::WaitForStop(int connection)
{
    // Holds the connection silent until the client leaves or the server stops.
    while (!stopping_)
    {
        pollfd waiting = {connection, POLLIN, 0};
        char byte;
        if (poll(&waiting, 1, 50) > 0 && recv(connection, &byte, 1, MSG_PEEK) <= 0)
            return;
    }
}

void ScriptedHttpServer::Answer(int connection)
{
    Request request;
    if (!ReadRequest(connection, request))
        return;
    {
        QMutexLocker lock(&mutex_);
        requests_.append(request);
    }
    Reply const reply = script_(request);
    if (reply.ending == Reply::StallBeforeAnswer)
    {
        WaitForStop(connection);
        return;
    }
    bool const whole = reply.ending == Reply::Complete;
    int const bodyBytes = whole ? reply.body.size() : reply.partBytes;
    if (!SendAll(connection, reply.head.constData(), reply.head.size()) ||
        !SendAll(connection, reply.body.constData(), request.method == "HEAD" ? 0 : bodyBytes))
        return;
    if (reply.ending == Reply::StallAfterPart)
        WaitForStop(connection);
}

} // namespace Testing
} // namespace Zorv

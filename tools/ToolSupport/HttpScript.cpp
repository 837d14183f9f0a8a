#include "tools/ToolSupport/HttpScript.h"

#include <QMutexLocker>
#include <chrono>
#include <thread>

namespace Zorv {
namespace Testing {

namespace {

// A dripping server's pause between bytes: slow next to any client's pace,
// quick enough that a test waiting for a client's limit ends soon.
std::chrono::milliseconds const DripPause(5);
// Zero bytes go out in sends of this size.
int const ZeroChunkBytes = 64 * 1024;

QByteArray ReasonPhrase(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

HttpReply HttpReply::Make(int status, QByteArray const& body, QList<QByteArray> const& extraHeaders, bool withLength)
{
    HttpReply reply;
    reply.head = "HTTP/1.1 " + QByteArray::number(status) + " " + ReasonPhrase(status) + "\r\nConnection: close\r\n";
    if (withLength)
        reply.head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (QByteArray const& header : extraHeaders)
        reply.head += header + "\r\n";
    reply.head += "\r\n";
    reply.body = body;
    return reply;
}

// Reads the head and a body of the declared length; false when the client left.
bool HttpServerConnection::ReadRequest(HttpRequest& request)
{
    QByteArray received;
    int headEnd;
    while ((headEnd = received.indexOf("\r\n\r\n")) < 0)
    {
        QByteArray const more = Receive();
        if (more.isEmpty())
            return false;
        received += more;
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
        QByteArray const more = Receive();
        if (more.isEmpty())
            return false;
        request.body += more;
    }
    return true;
}

void HttpRequestLog::Append(HttpRequest const& request)
{
    QMutexLocker lock(&mutex_);
    requests_.append(request);
}

QList<HttpRequest> HttpRequestLog::Get() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

// False when the client left or the server stops.
bool HttpServerConnection::SendZeros(long long count)
{
    QByteArray const zeros(ZeroChunkBytes, '\0');
    for (long long left = count; left > 0; left -= zeros.size())
    {
        if (!Send(left < zeros.size() ? zeros.left(static_cast<int>(left)) : zeros))
            return false;
    }
    return true;
}

void HttpServerConnection::Serve(HttpScript const& script, HttpRequestLog& log)
{
    HttpRequest request;
    if (!ReadRequest(request))
        return;
    log.Append(request);
    HttpReply const reply = script(request);
    if (reply.ending == HttpReply::StallBeforeAnswer)
    {
        WaitForClientToLeave();
        return;
    }
    bool const whole = reply.ending == HttpReply::Complete;
    int const bodyBytes = request.method == "HEAD" ? 0 : whole ? reply.body.size() : reply.partBytes;
    if (!Send(reply.head) || !Send(reply.body.left(bodyBytes)))
        return;
    if (whole && request.method != "HEAD" && !SendZeros(reply.zeroBytes))
        return;
    if (reply.ending == HttpReply::StallAfterPart)
        WaitForClientToLeave();
    if (reply.ending != HttpReply::DripAfterPart)
        return;
    // Ends when the client leaves: a send to a closed connection fails.
    for (int i = bodyBytes; i < reply.body.size() && Send(reply.body.mid(i, 1)); ++i)
        std::this_thread::sleep_for(DripPause);
}

} // namespace Testing
} // namespace Zorv

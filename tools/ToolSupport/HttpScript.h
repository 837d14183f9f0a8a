#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <functional>

namespace Zorv {
namespace Testing {

// One request as the fake servers record it.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// The scripted answer to one request.
struct HttpReply
{
    enum Ending
    {
        Complete,
        StallBeforeAnswer, // accept and read the request, never answer
        StallAfterPart,    // send the head and partBytes of the body, then stay silent
        DropAfterPart,     // send the head and partBytes of the body, then close
        DripAfterPart,     // send the head and partBytes, then the rest a byte at a time, slowly
    };

    // A status with its body; Content-Length is sent unless withLength is false.
    static HttpReply Make(int status, QByteArray const& body = QByteArray(),
                          QList<QByteArray> const& extraHeaders = {}, bool withLength = true);

    QByteArray head;
    QByteArray body;
    Ending ending = Complete;
    int partBytes = 0;
    // Sent after a complete body, as many zero bytes, made as they go: an
    // answer of any length without holding it.
    long long zeroBytes = 0;
};

using HttpScript = std::function<HttpReply(HttpRequest const&)>;

// The requests a server has read, handed to the thread that asks.
class HttpRequestLog
{
public:
    void Append(HttpRequest const& request);
    QList<HttpRequest> Get() const;

private:
    mutable QMutex mutex_;
    QList<HttpRequest> requests_;
};

// The server's end of one accepted connection, plain or encrypted.
class HttpServerConnection
{
public:
    virtual ~HttpServerConnection() = default;
    // The next bytes from the client; empty once it left or the server stops.
    virtual QByteArray Receive() = 0;
    virtual bool Send(QByteArray const& data) = 0;
    // Stays silent until the client leaves or the server stops.
    virtual void WaitForClientToLeave() = 0;

    // Reads one request, logs it, answers it from the script.
    void Serve(HttpScript const& script, HttpRequestLog& log);

private:
    bool ReadRequest(HttpRequest& request);
    bool SendZeros(long long count);
};

} // namespace Testing
} // namespace Zorv

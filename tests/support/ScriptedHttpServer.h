#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace Zorv {
namespace Testing {

// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) answering each request
// from a script, on its own thread. One request per connection.
class ScriptedHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Reply
    {
        enum Ending
        {
            Complete,
            StallBeforeAnswer, // accept and read the request, never answer
            StallAfterPart,    // send the head and partBytes of the body, then stay silent
            DropAfterPart,     // send the head and partBytes of the body, then close
        };

        // A status with its body; Content-Length is sent unless withLength is false.
        static Reply Make(int status, QByteArray const& body = QByteArray(),
                          QList<QByteArray> const& extraHeaders = {}, bool withLength = true);

        QByteArray head;
        QByteArray body;
        Ending ending = Complete;
        int partBytes = 0;
    };

    using Script = std::function<Reply(Request const&)>;

    explicit ScriptedHttpServer(Script const& script);
    ~ScriptedHttpServer();
    ScriptedHttpServer(ScriptedHttpServer const&) = delete;
    ScriptedHttpServer& operator=(ScriptedHttpServer const&) = delete;

    QString Url(QString const& path) const;
    QList<Request> GetRequests() const;

private:
    void Serve();
    void Answer(int connection);
    void WaitForStop(int connection);

    Script script_;
    int listener_;
    int port_;
    std::atomic<bool> stopping_;
    mutable QMutex mutex_;
    QList<Request> requests_;
    std::thread thread_;
};

} // namespace Testing
} // namespace Zorv

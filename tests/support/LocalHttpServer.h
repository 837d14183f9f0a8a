#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace Zorv {
namespace Testing {

// An HTTP/1.1 server on 127.0.0.1 (ephemeral port) with canned routes, on a
// thread of its own so that the test's thread can block in its event loop.
// One request per connection; unknown paths get 404.
class LocalHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Response
    {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        static Response Make(int status, QByteArray const& reason, QByteArray const& body = QByteArray(),
                             QList<QPair<QByteArray, QByteArray>> const& headers = {});
        static Response Redirect(QByteArray const& location);
    };

    using Route = std::function<Response(Request const&)>;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(LocalHttpServer const&) = delete;
    LocalHttpServer& operator=(LocalHttpServer const&) = delete;

    void AddRoute(QByteArray const& path, Response const& response);
    void AddRoute(QByteArray const& path, Route const& route);

    quint16 GetPort() const { return port_; }
    QString GetUrl(QString const& path) const;
    QList<Request> GetRequests() const;

    // A loopback port on which nothing listens.
    static quint16 GetRefusingPort();

private:
    void Accept();
    void Serve(QTcpSocket* socket, QByteArray& buffer);
    Response Answer(Request const& request);

    QThread thread_;
    QObject* anchor_;
    QTcpServer* server_;
    quint16 port_;
    mutable QMutex mutex_;
    QMap<QByteArray, Route> routes_;
    QList<Request> requests_;
};

} // namespace Testing
} // namespace Zorv

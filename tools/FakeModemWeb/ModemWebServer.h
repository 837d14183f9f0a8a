#pragma once

#include "tools/FakeModemWeb/WebStep.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace Zorv {
namespace Tools {

// The modem's web server: HTTP/1.1, one request per connection, answered by
// the route of its path unless a fault or a fixed reply of the scenario takes
// over. Every request is printed as a journal line with its secrets masked.
class ModemWebServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html";
    };

    using Route = std::function<Reply(Request const&)>;

    explicit ModemWebServer(QObject* parent = nullptr);

    bool Listen(QHostAddress const& address, quint16 port);
    // "http://address:port", without ":80"
    QString GetOrigin() const;

    // How requests to the path are answered by the modem's own logic.
    void AddRoute(QByteArray const& path, Route const& route);
    // A fault, a fixed reply or the end of both for a path.
    void Apply(WebStep const& step);

signals:
    // A request to the path has been answered (or its fault has started).
    void Answered(QString const& path);

private:
    class Connection;

    void Accept();
    void Answer(QTcpSocket* socket, Request const& request);
    bool IsOwnRequest(Request const& request) const;
    Reply NormalReply(Request const& request) const;
    void Send(QTcpSocket* socket, Reply const& reply, int bodyBytesToSend = -1);

    QTcpServer* server_;
    QHostAddress address_;
    quint16 port_;
    int connections_;
    QHash<QByteArray, Route> routes_;
    QHash<QByteArray, Reply> fixedReplies_;
    QHash<QByteArray, QList<WebStep>> faults_;
};

} // namespace Tools
} // namespace Zorv

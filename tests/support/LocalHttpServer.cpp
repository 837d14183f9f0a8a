#include "tests/support/LocalHttpServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QSharedPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace Zorv {
namespace Testing {

namespace {

// Parses one complete request from the buffer; false while more bytes are needed.
bool TryParse(QByteArray const& buffer, LocalHttpServer::Request& request)
{
    int const headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    QList<QByteArray> const requestLine = lines.takeFirst().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (QByteArray const& line : lines)
    {
        int const colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    int const length = request.headers.value("content-length", "0").toInt();
    if (buffer.size() < headEnd + 4 + length)
        return false;
    request.body = buffer.mid(headEnd + 4, length);
    return true;
}

QByteArray Serialize(LocalHttpServer::Response const& response)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (auto const& header : response.headers)
        text += header.first + ": " + header.second + "\r\n";
    text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    return text + response.body;
}

} // namespace

LocalHttpServer::Response LocalHttpServer::Response::Make(int status, QByteArray const& reason,
                                                          QByteArray const& body,
                                                          QList<QPair<QByteArray, QByteArray>> const& headers)
{
    Response response;
    response.status = status;
    response.reason = reason;
    response.body = body;
    response.headers = headers;
    return response;
}

LocalHttpServer::Response LocalHttpServer::Response::Redirect(QByteArray const& location)
{
    return Make(302, "Found", QByteArray(), {{"Location", location}});
}

LocalHttpServer::LocalHttpServer() : anchor_(new QObject()), server_(nullptr), port_(0)
{
    anchor_->moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(
        anchor_,
        [this] {
            server_ = new QTcpServer();
            server_->listen(QHostAddress::LocalHost, 0);
            port_ = server_->serverPort();
            QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { Accept(); });
        },
        Qt::BlockingQueuedConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    QMetaObject::invokeMethod(anchor_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete anchor_;
}

void LocalHttpServer::AddRoute(QByteArray const& path, Response const& response)
{
    AddRoute(path, [response](Request const&) { return response; });
}

void LocalHttpServer::AddRoute(QByteArray const& path, Route const& route)
{
    QMutexLocker lock(&mutex_);
    routes_.insert(path, route);
}

QString LocalHttpServer::GetUrl(QString const& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QList<LocalHttpServer::Request> LocalHttpServer::GetRequests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

quint16 LocalHttpServer::GetRefusingPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void LocalHttpServer::Accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection())
    {
        QSharedPointer<QByteArray> buffer(new QByteArray());
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] { Serve(socket, *buffer); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LocalHttpServer::Serve(QTcpSocket* socket, QByteArray& buffer)
{
    buffer += socket->readAll();
    Request request;
    if (!TryParse(buffer, request))
        return;
    buffer.clear();
    socket->write(Serialize(Answer(request)));
    socket->disconnectFromHost();
}

LocalHttpServer::Response LocalHttpServer::Answer(Request const& request)
{
    Route route;
    {
        QMutexLocker lock(&mutex_);
        requests_.append(request);
        route = routes_.value(request.path);
    }
    if (!route)
        return Response::Make(404, "Not Found", "no such page", {{"Content-Type", "text/plain"}});
    return route(request);
}

} // namespace Testing
} // namespace Zorv

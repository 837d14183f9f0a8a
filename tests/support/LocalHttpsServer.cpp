#include "tests/support/LocalHttpsServer.h"

#include <QSslSocket>
#include <stdexcept>

namespace Zorv {
namespace Testing {

LocalHttpsServer::LocalHttpsServer(QSslCertificate const& certificate, QSslKey const& key, QByteArray const& body)
    : certificate_(certificate), key_(key), body_(body)
{
    if (!listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("cannot listen on 127.0.0.1");
}

QString LocalHttpsServer::Url(QString const& path) const
{
    return QString("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void LocalHttpsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor))
    {
        delete socket;
        return;
    }
    socket->setLocalCertificate(certificate_);
    socket->setPrivateKey(key_);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket]() {
        if (!socket->readAll().contains("\r\n\r\n"))
            return;
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body_.size()) +
                      "\r\n\r\n" + body_);
        socket->disconnectFromHost();
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

} // namespace Testing
} // namespace Zorv

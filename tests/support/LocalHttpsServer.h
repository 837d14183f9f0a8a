#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

namespace Zorv {
namespace Testing {

// An HTTPS server on 127.0.0.1 driven by the calling thread's event loop:
// every request gets "200 OK" with the body given.
class LocalHttpsServer : public QTcpServer
{
public:
    LocalHttpsServer(QSslCertificate const& certificate, QSslKey const& key, QByteArray const& body);

    QString Url(QString const& path) const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate certificate_;
    QSslKey key_;
    QByteArray body_;
};

} // namespace Testing
} // namespace Zorv

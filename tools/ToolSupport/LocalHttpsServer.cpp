#include "tools/ToolSupport/LocalHttpsServer.h"

#include <QSslSocket>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

// Each blocking wait is cut into slices of this length to look at the stop flag.
int const SliceMilliseconds = 50;

// The socket lives on the listener's thread, which has no event loop: every
// call waits in slices.
class TlsConnection : public HttpServerConnection
{
public:
    TlsConnection(QSslSocket& socket, LoopbackListener const& listener) : socket_(socket), listener_(listener) {}

    bool Encrypt()
    {
        socket_.startServerEncryption();
        while (!socket_.isEncrypted())
        {
            if (!IsOpen() || listener_.IsStopping())
                return false;
            socket_.waitForEncrypted(SliceMilliseconds);
        }
        return true;
    }

    QByteArray Receive() override
    {
        while (socket_.bytesAvailable() == 0)
        {
            if (!IsOpen() || listener_.IsStopping())
                return QByteArray();
            socket_.waitForReadyRead(SliceMilliseconds);
        }
        return socket_.readAll();
    }

    bool Send(QByteArray const& data) override
    {
        if (socket_.write(data) != data.size())
            return false;
        while (socket_.bytesToWrite() > 0 || socket_.encryptedBytesToWrite() > 0)
        {
            if (!IsOpen() || listener_.IsStopping())
                return false;
            socket_.waitForBytesWritten(SliceMilliseconds);
        }
        return true;
    }

    void WaitForClientToLeave() override
    {
        while (IsOpen() && !listener_.IsStopping())
        {
            socket_.waitForReadyRead(SliceMilliseconds);
            socket_.readAll();
        }
    }

private:
    bool IsOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    QSslSocket& socket_;
    LoopbackListener const& listener_;
};

} // namespace

LocalHttpsServer::LocalHttpsServer(QSslCertificate const& certificate, QSslKey const& key, Script const& script)
    : certificate_(certificate), key_(key), script_(script), listener_([this](int connection) { Answer(connection); })
{
}

LocalHttpsServer::LocalHttpsServer(QSslCertificate const& certificate, QSslKey const& key, QByteArray const& body)
    : LocalHttpsServer(certificate, key, [body](Request const&) { return Reply::Make(200, body); })
{
}

QString LocalHttpsServer::Url(QString const& path) const
{
    return QString("https://127.0.0.1:%1%2").arg(listener_.GetPort()).arg(path);
}

QList<LocalHttpsServer::Request> LocalHttpsServer::GetRequests() const
{
    return requests_.Get();
}

void LocalHttpsServer::Answer(int connection)
{
    QSslSocket socket;
    if (!socket.setSocketDescriptor(connection))
    {
        ::close(connection);
        return;
    }
    socket.setLocalCertificate(certificate_);
    socket.setPrivateKey(key_);
    TlsConnection tls(socket, listener_);
    if (tls.Encrypt())
    {
        tls.Serve(script_, requests_);
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(SliceMilliseconds);
}

} // namespace Testing
} // namespace Zorv

#pragma once

#include "tools/ToolSupport/HttpScript.h"
#include "tools/ToolSupport/LoopbackListener.h"

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace Zorv {
namespace Testing {

// An HTTPS/1.1 server on 127.0.0.1 (ephemeral port) with the given
// certificate, answering each request from a script on a thread of its own,
// so that a blocking client on the caller's thread can reach it. One request
// per connection; each is recorded.
class LocalHttpsServer
{
public:
    using Request = HttpRequest;
    using Reply = HttpReply;
    using Script = HttpScript;

    LocalHttpsServer(QSslCertificate const& certificate, QSslKey const& key, Script const& script);
    // Every request gets "200 OK" with the body.
    LocalHttpsServer(QSslCertificate const& certificate, QSslKey const& key, QByteArray const& body);
    LocalHttpsServer(LocalHttpsServer const&) = delete;
    LocalHttpsServer& operator=(LocalHttpsServer const&) = delete;

    QString Url(QString const& path) const;
    int GetPort() const { return listener_.GetPort(); }
    QList<Request> GetRequests() const;

private:
    void Answer(int connection);

    QSslCertificate certificate_;
    QSslKey key_;
    Script script_;
    HttpRequestLog requests_;
    // Last: it stops before the members its thread uses go.
    LoopbackListener listener_;
};

} // namespace Testing
} // namespace Zorv

#pragma once

#include "AgentCore/Http/WebRequest.h"
#include "AgentCore/Http/WebResponse.h"

#include <QHostAddress>
#include <QObject>

class QTcpServer;

namespace Zorv {
namespace Http {

// A small HTTP/1.1 server: one `newRequest` per parsed request, answered
// through its response. Connections are its children and close with it.
class WebServer : public QObject
{
    Q_OBJECT

public:
    explicit WebServer(QObject* parent);

    bool listen(QHostAddress const& address, quint16 port);

signals:
    void newRequest(Zorv::Http::WebRequest* request, Zorv::Http::WebResponse* response);

private slots:
    void server_newConnection();

private:
    QTcpServer* server_;
};

} // namespace Http
} // namespace Zorv

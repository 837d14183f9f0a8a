/*
 * Wraps each accepted socket in a WebConnection and passes that connection's newRequest on as its
 * own signal, so a single handler serves all clients.
 */
#include "AgentCore/Http/WebServer.h"

#include "AgentCore/Http/WebConnection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace Zorv {
namespace Http {

WebServer::WebServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &WebServer::server_newConnection);
}

bool WebServer::listen(QHostAddress const& address, quint16 port)
{
    return server_->listen(address, port);
}

void WebServer::server_newConnection()
{
    // Several clients may be waiting by the time the signal is handled, so the queue is emptied
    // each time.
    while (QTcpSocket* socket = server_->nextPendingConnection())
    {
        auto* connection = new WebConnection(socket, this);
        connect(connection, &WebConnection::newRequest, this, &WebServer::newRequest);
    }
}

} // namespace Http
} // namespace Zorv

/*
 * Collects headers, sends them once ahead of the body and, at the end, tells the connection
 * whether it may take another request. Headers have to be set before the first writeHead, write or
 * end; later ones are stored but not sent.
 */
#include "AgentCore/Http/WebResponse.h"

#include "AgentCore/Http/WebConnection.h"

#include <http_parser.h>

namespace Zorv {
namespace Http {

WebResponse::WebResponse(WebConnection* connection, bool keepAlive)
    : QObject(connection), connection_(connection), keepAlive_(keepAlive)
{
}

bool WebResponse::HasHeader(QByteArray const& name) const
{
    for (auto const& header : headers_)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void WebResponse::setHeader(QByteArray const& name, QByteArray const& value)
{
    for (auto& header : headers_)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
        {
            header.second = value;
            return;
        }
    headers_.append({name, value});
}

void WebResponse::writeHead(int status)
{
    if (headWritten_)
        return;
    headWritten_ = true;
    // A body without a length can only be delimited by closing the connection.
    if (!HasHeader("Content-Length"))
        keepAlive_ = false;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' +
                      http_status_str(static_cast<enum http_status>(status)) + "\r\n";
    for (auto const& header : headers_)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    connection_->write(head);
}

void WebResponse::write(QByteArray const& data)
{
    // Once this response has ended the connection may carry the next one, so late data must not
    // reach it.
    if (ended_)
        return;
    writeHead(200);
    connection_->write(data);
}

void WebResponse::end()
{
    if (ended_)
        return;
    // Does nothing when a head has gone out, so a status written earlier stands.
    writeHead(200);
    ended_ = true;
    connection_->flush();
    connection_->ResponseEnded(keepAlive_);
    // Deferred, because end may be called from a handler of the request's signals, and the request
    // is deleted with this response.
    deleteLater();
}

} // namespace Http
} // namespace Zorv

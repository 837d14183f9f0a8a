/*
 * Stores the parsed head as given and gathers a body only for a handler that passes the data
 * chunks to appendBody.
 */
#include "AgentCore/Http/WebRequest.h"

namespace Zorv {
namespace Http {

WebRequest::WebRequest(QString const& method, QUrl const& url, QHash<QByteArray, QByteArray> const& headers,
                       QObject* parent)
    : QObject(parent), method_(method), url_(url), headers_(headers)
{
}

void WebRequest::appendBody(QByteArray const& data)
{
    body_.append(data);
}

} // namespace Http
} // namespace Zorv

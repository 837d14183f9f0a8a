#pragma once

#include "tools/ToolSupport/HttpScript.h"
#include "tools/ToolSupport/LoopbackListener.h"

#include <QList>
#include <QString>

namespace Zorv {
namespace Testing {

// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) answering each request
// from a script, on its own thread. One request per connection.
class ScriptedHttpServer
{
public:
    using Request = HttpRequest;
    using Reply = HttpReply;
    using Script = HttpScript;

    explicit ScriptedHttpServer(Script const& script);
    ScriptedHttpServer(ScriptedHttpServer const&) = delete;
    ScriptedHttpServer& operator=(ScriptedHttpServer const&) = delete;

    QString Url(QString const& path) const;
    QList<Request> GetRequests() const;

private:
    void Answer(int connection);

    Script script_;
    HttpRequestLog requests_;
    // Last: it stops before the members its thread uses go.
    LoopbackListener listener_;
};

} // namespace Testing
} // namespace Zorv

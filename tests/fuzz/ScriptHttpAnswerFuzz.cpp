// A script plug-in's XMLHttpRequest against a loopback server whose answers
// are the input, redirects to itself included: the script reads every state,
// status, header and the response as text and as a document, and may abort
// midway. Every request ends in DONE, and nothing escapes or crashes.
#include "Basis/Scripting/Private/JsXMLHttpRequest.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/Security/SecureNetworkAccessManager.h"
#include "tests/fuzz/LoopbackAnswerServer.h"
#include "tests/support/ScriptEngineSetUp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScriptEngine>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using Zorv::Scripting::ScriptingHost;
using Zorv::Testing::LoopbackAnswerServer;

namespace {

size_t const MaxInputBytes = 1u << 16;
// Every answer comes at once: a reply that moves nothing this long has stalled.
int const StalledReplyMilliseconds = 2000;
// A request still open after its replies have all stalled never ends.
int const DoneWithinMilliseconds = 8000;

// request(method, url, abortAt): one request whose listener reads all it may
// at each state (before HEADERS_RECEIVED what it may not, too) and aborts at
// the state abortAt (0: never).
char const* const Prelude =
    "function request(method, url, abortAt) {"
    "  var xhr = new XMLHttpRequest();"
    "  xhr.onreadystatechange = function() {"
    "    var state = xhr.readyState;"
    "    if (state < 2) { try { xhr.status; } catch (e) {} }"
    "    if (state >= 2) {"
    "      xhr.status; xhr.statusText; xhr.getAllResponseHeaders();"
    "      xhr.getResponseHeader('Content-Type'); xhr.getResponseHeader('Location');"
    "    }"
    "    if (state >= 3) xhr.responseText.length;"
    "    if (state == abortAt) xhr.abort();"
    "    if (state == 4) {"
    "      var d = xhr.responseXML, n = 0, s = d ? [d] : [];"
    "      while (s.length && n < 10000) { var x = s.pop(); ++n;"
    "        for (var c = x.firstChild; c; c = c.nextSibling) s.push(c); }"
    "      postMessage('done');"
    "    }"
    "  };"
    "  xhr.open(method, url, true);"
    "  xhr.setRequestHeader('X-Fuzz', 'a');"
    "  xhr.setRequestHeader('Content-Type', 'text/plain; charset=latin1');"
    "  xhr.send('body');"
    "}";

// The product's network access for scripts, kept on the loopback server: a
// request or redirect the input sends elsewhere comes back to it, so nothing
// leaves the machine; local files still pass the product's trust check.
class LoopbackNetworkAccess : public Zorv::Security::SecureNetworkAccessManager
{
protected:
    QNetworkReply* createRequest(Operation operation, QNetworkRequest const& request, QIODevice* outgoingData) override
    {
        QString const scheme = request.url().scheme().toLower();
        if (scheme.isEmpty() || scheme == "file" || scheme == "data")
            return SecureNetworkAccessManager::createRequest(operation, request, outgoingData);
        QUrl url = request.url();
        url.setScheme("http");
        url.setHost("127.0.0.1");
        url.setPort(LoopbackAnswerServer::Get().Port());
        QNetworkRequest kept(request);
        kept.setUrl(url);
        return SecureNetworkAccessManager::createRequest(operation, kept, outgoingData);
    }
};

// Runs one request to its end: false when it never came to DONE.
bool Run(ScriptingHost& host, char const* method, int abortState)
{
    QEventLoop loop;
    bool done = false;
    ScriptingHost::CommonMessageHandler const handler([&](QString const& posted) {
        done = done || posted == "done";
        loop.quit();
    });
    host.registerCommonMessageEventHandler(handler);
    QTimer::singleShot(DoneWithinMilliseconds, &loop, &QEventLoop::quit);
    if (!host.execute(QString("request('%1', '%2', %3);").arg(method, LoopbackAnswerServer::Get().Url("/plugin")).arg(abortState)))
        std::abort();
    if (!done)
        loop.exec();
    host.unregisterCommonMessageEventHandler(handler);
    host.getEngine()->collectGarbage();
    return done;
}

// The host over the network access, made with what the script engine keeps
// for the whole process (its first request's included) out of the leak
// checker's sight: that heap is one the checker cannot follow.
struct ScriptPage
{
    ScriptPage()
    {
        Zorv::Scripting::Private::JsXMLHttpRequest::StalledReplyMilliseconds = StalledReplyMilliseconds;
        if (!host.execute(Prelude))
            std::abort();
        LoopbackAnswerServer::Get().SetAnswers({"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n<a/>"});
        if (!Run(host, "GET", 0))
            std::abort();
    }

    LoopbackNetworkAccess network;
    ScriptingHost host{nullptr, &network};
};

ScriptingHost& Host()
{
    // A script engine needs an application object; a replay program may have one.
    static int argc = 1;
    static char name[] = "ScriptHttpAnswerFuzz";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> const application(
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv));
    // QtScript's first run is the process's, not the first input's.
    static bool const setUp = (Zorv::Testing::SetUpScriptEngines(name), true);
    (void)setUp;
    // Gone at exit, before the application: an engine alive then holds what the leak checker cannot follow.
    static std::unique_ptr<ScriptPage> const page = Zorv::Testing::MakeOutOfLeakSight<ScriptPage>();
    return page->host;
}

} // namespace

// The first byte chooses the method (bits 0-1) and the state to abort at
// (bits 2-3); the rest is the answers, one per request in turn.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > MaxInputBytes)
        return 0;
    static char const* const methods[] = {"GET", "POST", "HEAD", "PUT"};
    // An abort at OPENED would come before the script's own send.
    static int const abortStates[] = {2, 3, 4, 0};
    ScriptingHost& host = Host();
    LoopbackAnswerServer::Get().SetAnswersFrom(QByteArray(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1)));
    // Only the time-out ends a request that never comes to DONE.
    if (!Run(host, methods[data[0] & 3], abortStates[data[0] >> 2 & 3]))
        std::abort();
    return 0;
}

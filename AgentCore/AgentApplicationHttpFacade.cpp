#include "AgentCore/AgentApplicationHttpFacade.h"

#include "AgentCore/Http/WebConnection.h"
#include "AgentCore/Http/WebRequest.h"
#include "AgentCore/Http/WebResponse.h"
#include "AgentCore/Http/WebServer.h"
#include "Basis/Scripting/Private/JsStorage.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Basis/System/Type.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScriptValue>
#include <QTimer>
#include <QUrlQuery>
#include <QVariantMap>

namespace Zorv {

using Http::WebConnection;
using Http::WebRequest;
using Http::WebResponse;
using Private::HttpDownloadContext;
using Private::HttpPostContext;

namespace {

char const HEADER_CONTENT_TYPE[] = "Content-Type";
char const HEADER_CONTENT_LENGTH[] = "Content-Length";
char const HEADER_LAST_MODIFIED[] = "Last-Modified";
char const HEADER_CACHE_CONTROL[] = "Cache-Control";
char const HEADER_CONNECTION[] = "Connection";

int const KeepAliveSize = 2048;
int const ReadBufferSize = 4096;
int const BatchSize = 16384;
int const PortCount = 21;
char const ProxyPrefix[] = "throw 1; < don't be evil' >";
char const WidgetsFolder[] = "/JsPlugins.ZorvWidgets/";

// A failed connection is reported and work goes on.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
void ConnectChecked(Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    ALARM_IF_UNEQUAL(static_cast<bool>(QObject::connect(sender, signal, receiver, slot)), true);
}

QString ShortName()
{
    return System::Type::GetShortName<AgentApplicationHttpFacade>();
}

void AnswerEmpty(WebResponse* response, int status)
{
    response->setHeader(HEADER_CONTENT_LENGTH, "0");
    response->writeHead(status);
    response->end();
}

void AnswerJson(WebResponse* response, QByteArray const& body)
{
    response->setHeader(HEADER_CONTENT_TYPE, "application/json");
    response->setHeader(HEADER_CACHE_CONTROL, "no-cache");
    response->setHeader(HEADER_CONTENT_LENGTH, QByteArray::number(body.size()));
    response->writeHead(200);
    response->write(body);
    response->end();
}

// Widget bodies and fetched content are read as text up to their first zero byte.
QString Utf8UpToZero(QByteArray const& bytes)
{
    int const zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

bool HasParentSegment(QString const& path)
{
    return path.split('/').contains(QStringLiteral(".."));
}

// The text form of a JSON member: none for absence, null, objects and arrays.
bool TextOf(QVariant const& value, QString* text)
{
    if (value.isNull() || value.type() == QVariant::Map || value.type() == QVariant::List ||
        !value.canConvert<QString>())
        return false;
    *text = value.toString();
    return true;
}

QDateTime LastChange(QFileInfo const& info)
{
    QDateTime created = info.birthTime();
    // Without a birth time the file system still knows when the inode last changed.
    if (!created.isValid())
        created = info.metadataChangeTime();
    QDateTime const modified = info.lastModified();
    return (created.isValid() && created > modified ? created : modified).toUTC();
}

QByteArray HttpDate(QDateTime const& time)
{
    return QLocale::c().toString(time, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

int StatusOf(QNetworkReply::NetworkError error)
{
    switch (error)
    {
    case QNetworkReply::ContentAccessDenied:
        return 401;
    case QNetworkReply::ContentOperationNotPermittedError:
        return 403;
    case QNetworkReply::ContentNotFoundError:
        return 404;
    default:
        return 500;
    }
}

bool IsWebUrl(QUrl const& url)
{
    QString const scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

AgentApplicationHttpFacade::AgentApplicationHttpFacade(Dependencies const& dependencies, quint16 firstPort,
                                                       QObject* parent)
    : QObject(parent),
      dependencies_(dependencies),
      keepAliveData_(KeepAliveSize, ' '),
      mimeTypes_{{"htm", "text/html; charset=\"utf-8\""},
                 {"html", "text/html; charset=\"utf-8\""},
                 {"js", "application/javascript; charset=\"utf-8\""},
                 {"css", "text/css; charset=\"utf-8\""},
                 {"png", "image/png"},
                 {"jpg", "image/jpeg"},
                 {"gif", "image/gif"},
                 {"xml", "application/xml; charset=\"utf-8\""},
                 {"json", "application/json; charset=\"utf-8\""},
                 {"ttf", "application/x-font-ttf"},
                 {"woff", "application/x-font-woff"}},
      defaultMimeType_("text/plain; charset=\"utf-8\""),
      readBuffer_(ReadBufferSize, '\0')
{
    keepAliveData_[0] = ':';
    keepAliveData_[KeepAliveSize - 1] = '\n';

    if (dependencies_.scriptingHost != nullptr)
        dependencies_.scriptingHost->registerCommonMessageEventHandler(
            Scripting::ScriptingHost::CommonMessageHandler(this, &AgentApplicationHttpFacade::processMessageEvent));

    httpServer_ = new Http::WebServer(this);
    ConnectChecked(httpServer_.data(), &Http::WebServer::newRequest, this, &AgentApplicationHttpFacade::newRequest);

    int const lastPort = firstPort + PortCount - 1;
    for (int port = firstPort; port <= lastPort && port <= 0xFFFF; ++port)
        if (httpServer_->listen(QHostAddress::LocalHost, static_cast<quint16>(port)))
        {
            port_ = static_cast<quint16>(port);
            break;
        }
    if (port_ == 0)
    {
        LOG_ERROR(ShortName() << ": Cannot start listening of port from " << static_cast<int>(firstPort) << " to "
                              << lastPort);
        return;
    }
    if (dependencies_.publishPort)
        dependencies_.publishPort(port_);
    if (dependencies_.invoker != nullptr)
    {
        keepAliveTimer_ = dependencies_.invoker->CreateTimer();
        dependencies_.invoker->StartTimer(
            keepAliveTimer_, System::Delegate<void()>(this, &AgentApplicationHttpFacade::keepAliveTimerRoutine),
            dependencies_.keepAliveInterval, false);
    }
}

AgentApplicationHttpFacade::~AgentApplicationHttpFacade()
{
    if (keepAliveTimer_ != 0)
        dependencies_.invoker->DisposeTimer(keepAliveTimer_);
    if (dependencies_.scriptingHost != nullptr)
        dependencies_.scriptingHost->unregisterCommonMessageEventHandler(
            Scripting::ScriptingHost::CommonMessageHandler(this, &AgentApplicationHttpFacade::processMessageEvent));
    WriteToStreams("event: shutdownEvent\ndata: \n\n");
    // The server and its connections go while this object can still take their last signals.
    delete httpServer_;
}

void AgentApplicationHttpFacade::registerRedirect(QString const& target, QRegExp const& pattern)
{
    QUrl url = target.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc://") + target.mid(1)) : QUrl(target);
    QString const scheme = url.scheme().toLower();
    if (scheme != QLatin1String("file") && scheme != QLatin1String("qrc") && scheme != QLatin1String("http") &&
        scheme != QLatin1String("https"))
        url = QUrl::fromLocalFile(target);
    redirects_.append({pattern, url.toString()});
}

void AgentApplicationHttpFacade::registerContentRedirects(QString const& contentDirectory)
{
    QString const widgets = contentDirectory + QLatin1String(WidgetsFolder);
    registerRedirect(widgets, QRegExp(QStringLiteral("^/"), Qt::CaseSensitive));
    registerRedirect(QStringLiteral(":/Resources/ApplicationIcon.VLT.ico"),
                     QRegExp(QStringLiteral("^/favicon\\.ico$"), Qt::CaseInsensitive));
    static char const* const pages[][2] = {{"^/status$", "StatusForm.html"},
                                           {"^/messages$", "NewsForm.html"},
                                           {"^/pin$", "SimSettingsForm.html"},
                                           {"^/diagnostic$", "DiagnosticForm.html"}};
    for (auto const& page : pages)
        registerRedirect(widgets + QLatin1String(page[1]), QRegExp(QLatin1String(page[0]), Qt::CaseInsensitive));
}

void AgentApplicationHttpFacade::destroyNetworkReply(QNetworkReply* reply)
{
    // Only the contexts let go: the reply's own links to its transfer still
    // have to carry an abort that is under way.
    auto const contexts = reply->findChildren<HttpDownloadContext*>(QString(), Qt::FindDirectChildrenOnly);
    for (HttpDownloadContext* context : contexts)
        reply->disconnect(context);
    reply->close();
    reply->deleteLater();
}

bool AgentApplicationHttpFacade::IsOwnHost(QByteArray const& host) const
{
    QByteArray const suffix = ':' + QByteArray::number(port_);
    QByteArray const lower = host.toLower();
    return lower == "127.0.0.1" + suffix || lower == "localhost" + suffix;
}

bool AgentApplicationHttpFacade::IsOwnOrigin(QByteArray const& origin) const
{
    QByteArray const scheme = "http://";
    return origin.toLower().startsWith(scheme) && IsOwnHost(origin.mid(scheme.size()));
}

// A page of another site that reaches the facade is named by the browser in
// Origin (scripts' requests) or Referer (a plain link, image or form).
bool AgentApplicationHttpFacade::IsFromOwnPageOrNoPage(WebRequest const& request) const
{
    if (request.headers().contains("origin") && !IsOwnOrigin(request.header("origin")))
        return false;
    if (!request.headers().contains("referer"))
        return true;
    QByteArray const referer = request.header("referer");
    QUrl const page(QString::fromLatin1(referer), QUrl::StrictMode);
    return page.isValid() && page.userInfo().isEmpty() &&
           IsOwnOrigin(page.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                           .toString(QUrl::FullyEncoded)
                           .toLatin1());
}

void AgentApplicationHttpFacade::newRequest(WebRequest* request, WebResponse* response)
{
    // A page of any site may reach the loopback address through a name of its own.
    if (!IsOwnHost(request->header("host")))
    {
        AnswerEmpty(response, 403);
        return;
    }
    QString const& method = request->method();
    // No page, of this facade or another, is offered any other method.
    if (method != QLatin1String("GET") && method != QLatin1String("POST"))
    {
        AnswerEmpty(response, 405);
        return;
    }
    if (!IsFromOwnPageOrNoPage(*request))
    {
        LOG_WARN(ShortName() << ": a request from another site's page is refused");
        AnswerEmpty(response, 403);
        return;
    }
    QString const path = request->url().path();
    if (method == QLatin1String("GET"))
    {
        if (path.compare(QLatin1String("/sessionStorage"), Qt::CaseInsensitive) == 0)
            processSessionStorageRequest(response);
        else if (path.compare(QLatin1String("/events"), Qt::CaseInsensitive) == 0)
            processEventsRequest(response, response->connection());
        else
            processDefaultRequest(request, response);
    }
    else if (method == QLatin1String("POST"))
    {
        connect(request, &WebRequest::data, request, &WebRequest::appendBody, Qt::UniqueConnection);
        auto* context = new HttpPostContext(request, response);
        ConnectChecked(context, &HttpPostContext::end, this, &AgentApplicationHttpFacade::postRequest_end);
    }
}

void AgentApplicationHttpFacade::processDefaultRequest(WebRequest* request, WebResponse* response)
{
    QString const path = request->url().path();
    if (HasParentSegment(path))
    {
        AnswerEmpty(response, 404);
        return;
    }
    QString rewritten;
    for (int i = redirects_.size() - 1; i >= 0 && rewritten.isNull(); --i)
    {
        QRegExp pattern = redirects_[i].first;
        if (pattern.indexIn(path) >= 0)
            rewritten = QString(path).replace(pattern, redirects_[i].second);
    }
    if (rewritten.isNull())
    {
        LOG_WARN(ShortName() << ": Requesting unknown URL: " << System::CutForLog(path));
        AnswerEmpty(response, 404);
        return;
    }
    QUrl url(rewritten);
    if (request->url().hasQuery())
        url.setQuery(request->url().query(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (request->url().hasFragment())
        url.setFragment(request->url().fragment(QUrl::FullyEncoded), QUrl::TolerantMode);
    // Encoded dots in the path come out only now.
    if (HasParentSegment(url.path(QUrl::FullyDecoded)))
    {
        AnswerEmpty(response, 404);
        return;
    }

    if (url.isLocalFile())
    {
        QFileInfo const info(url.toLocalFile());
        if (info.exists())
        {
            response->setHeader(HEADER_CACHE_CONTROL, "public, max-age=0");
            QByteArray const lastModified = HttpDate(LastChange(info));
            if (request->header("if-modified-since") == lastModified)
            {
                AnswerEmpty(response, 304);
                return;
            }
            response->setHeader(HEADER_LAST_MODIFIED, lastModified);
        }
    }

    QNetworkReply* reply = dependencies_.networkAccessManager->get(QNetworkRequest(url));
    auto* context = new HttpDownloadContext(reply, response);
    ConnectChecked(context, &HttpDownloadContext::downloadStarted, this,
                   &AgentApplicationHttpFacade::fileReply_downloadStarted);
    ConnectChecked(context, &HttpDownloadContext::downloadProgress, this,
                   &AgentApplicationHttpFacade::fileReply_downloadProgress);
    ConnectChecked(context, &HttpDownloadContext::error, this, &AgentApplicationHttpFacade::fileReply_error);
    ConnectChecked(context, &HttpDownloadContext::finished, this, &AgentApplicationHttpFacade::fileReply_finished);
}

void AgentApplicationHttpFacade::fileReply_downloadStarted(qint64 bytesTotal)
{
    auto* context = qobject_cast<HttpDownloadContext*>(sender());
    WebResponse* response = context != nullptr ? context->response() : nullptr;
    if (response == nullptr)
        return;
    QString const path = context->reply()->url().path();
    int const dot = path.lastIndexOf('.');
    QString const extension = dot < 0 ? QString() : path.mid(dot + 1).toLower();
    response->setHeader(HEADER_CONTENT_TYPE, mimeTypes_.value(extension, defaultMimeType_).toUtf8());
    // Content of an unknown size runs until the connection closes.
    if (bytesTotal >= 0)
        response->setHeader(HEADER_CONTENT_LENGTH, QByteArray::number(bytesTotal));
    response->writeHead(200);
}

void AgentApplicationHttpFacade::fileReply_downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    auto* context = qobject_cast<HttpDownloadContext*>(sender());
    WebResponse* response = context != nullptr ? context->response() : nullptr;
    if (response == nullptr)
        return;
    qint64 const remaining = bytesTotal - bytesReceived;
    if (remaining > 0 && remaining < readBuffer_.size())
        return;
    qint64 read;
    while ((read = context->reply()->read(readBuffer_.data(), readBuffer_.size())) > 0)
        response->write(QByteArray(readBuffer_.constData(), static_cast<int>(read)));
}

void AgentApplicationHttpFacade::fileReply_error(QNetworkReply::NetworkError error)
{
    auto* context = qobject_cast<HttpDownloadContext*>(sender());
    WebResponse* response = context != nullptr ? context->response() : nullptr;
    if (response == nullptr)
        return;
    if (!context->isStarted())
    {
        response->setHeader(HEADER_CONTENT_LENGTH, "0");
        response->writeHead(StatusOf(error));
    }
    response->end();
}

void AgentApplicationHttpFacade::fileReply_finished()
{
    auto* context = qobject_cast<HttpDownloadContext*>(sender());
    if (context == nullptr)
        return;
    if (WebResponse* response = context->response())
        response->end();
    destroyNetworkReply(context->reply());
}

void AgentApplicationHttpFacade::processSessionStorageRequest(WebResponse* response)
{
    AnswerJson(response, SessionStorageJson());
}

QByteArray AgentApplicationHttpFacade::SessionStorageJson() const
{
    Scripting::ScriptingHost* host = dependencies_.scriptingHost;
    Scripting::Private::JsStorage* storage = host != nullptr ? host->getSessionStorage() : nullptr;
    QVariantMap const items = storage != nullptr ? storage->toVariantMap() : QVariantMap();
    return host != nullptr ? host->stringifyJson(items, nullptr).toUtf8() : QByteArray("{}");
}

void AgentApplicationHttpFacade::processEventsRequest(WebResponse* response, WebConnection* connection)
{
    ConnectChecked(connection, &QObject::destroyed, this, &AgentApplicationHttpFacade::compressEventConnections);
    eventConnections_.append(connection);
    response->setHeader(HEADER_CONTENT_TYPE, "text/event-stream");
    response->setHeader(HEADER_CACHE_CONTROL, "no-cache");
    response->setHeader(HEADER_CONNECTION, "keep-alive");
    response->writeHead(200);
    QByteArray const event = "event: storageInitEvent\ndata: " + SessionStorageJson() + "\n\n";
    if (event.size() < KeepAliveSize)
        connection->write(keepAliveData_);
    connection->write(event);
    connection->flush();
}

void AgentApplicationHttpFacade::processMessageEvent(QString const& message)
{
    if (eventConnections_.isEmpty())
        return;
    messages_.append(message);
    if (sendMessagesScheduled_)
        return;
    sendMessagesScheduled_ = true;
    QTimer::singleShot(0, this, &AgentApplicationHttpFacade::sendMessages);
}

void AgentApplicationHttpFacade::sendMessages()
{
    sendMessagesScheduled_ = false;
    QByteArray batch;
    for (int i = 0; i < messages_.size(); ++i)
    {
        batch += "event: messageEvent\ndata: " + messages_[i].toUtf8() + "\n\n";
        if (i == messages_.size() - 1 || batch.size() >= BatchSize)
        {
            WriteToStreams(batch);
            batch.clear();
        }
    }
    messages_.clear();
}

void AgentApplicationHttpFacade::keepAliveTimerRoutine()
{
    WriteToStreams(QByteArray());
}

// Short writes are preceded by the filler, which pushes them through proxies and clients that buffer.
void AgentApplicationHttpFacade::WriteToStreams(QByteArray const& data)
{
    for (QPointer<WebConnection> const& connection : eventConnections_)
    {
        if (connection.isNull())
            continue;
        if (data.size() < KeepAliveSize)
            connection->write(keepAliveData_);
        connection->write(data);
        connection->flush();
    }
}

void AgentApplicationHttpFacade::compressEventConnections()
{
    QList<QPointer<WebConnection>> alive;
    for (QPointer<WebConnection> const& connection : eventConnections_)
        if (!connection.isNull())
            alive.append(connection);
    eventConnections_ = alive;
}

void AgentApplicationHttpFacade::postRequest_end()
{
    auto* context = qobject_cast<HttpPostContext*>(sender());
    if (context == nullptr)
        return;
    QString const path = context->request()->url().path();
    if (path.compare(QLatin1String("/action"), Qt::CaseInsensitive) == 0)
        processActionRequest(context->response(), context->request()->body());
    else if (path.compare(QLatin1String("/gadgets/makeRequest"), Qt::CaseInsensitive) == 0)
        processProxyRequest(context->response(), context->request()->body());
    else
        AnswerEmpty(context->response(), 404);
}

void AgentApplicationHttpFacade::processActionRequest(WebResponse* response, QByteArray const& body)
{
    Scripting::ScriptingHost* host = dependencies_.scriptingHost;
    QVariantMap const fields = host != nullptr ? host->parseJson(Utf8UpToZero(body), nullptr).toMap() : QVariantMap();
    QString id;
    QString data;
    QString key;
    bool done = false;
    if (TextOf(fields.value("id"), &id) && id == QLatin1String("message"))
    {
        done = TextOf(fields.value("data"), &data) && !data.isEmpty();
        if (done)
            host->postMessage(data, QStringLiteral("*"));
    }
    else if (id == QLatin1String("storage"))
    {
        done = TextOf(fields.value("key"), &key) && !key.isEmpty();
        Scripting::Private::JsStorage* storage = host->getSessionStorage();
        QString value;
        if (done && storage != nullptr)
        {
            if (TextOf(fields.value("value"), &value))
                storage->setItem(key, QScriptValue(value));
            else
                storage->removeItem(key);
        }
    }
    if (done)
        AnswerJson(response, "{}");
    else
        AnswerEmpty(response, 404);
}

void AgentApplicationHttpFacade::processProxyRequest(WebResponse* response, QByteArray const& body)
{
    QUrlQuery const form(QString::fromUtf8(body));
    QUrl const url(form.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
    QString const method = form.queryItemValue(QStringLiteral("httpMethod"), QUrl::FullyDecoded);
    QByteArray const postData = form.queryItemValue(QStringLiteral("postData"), QUrl::FullyDecoded).toUtf8();
    QNetworkAccessManager* network = dependencies_.networkAccessManager;
    QNetworkReply* reply = nullptr;
    // Only web addresses: file and resource URLs would hand local content to any page.
    if (IsWebUrl(url) && network != nullptr)
    {
        QNetworkRequest const request(url);
        if (method == QLatin1String("GET"))
            reply = network->get(request);
        else if (method == QLatin1String("HEAD"))
            reply = network->head(request);
        else if (method == QLatin1String("POST"))
            reply = network->post(request, postData);
        else if (method == QLatin1String("PUT"))
            reply = network->put(request, postData);
    }
    if (reply == nullptr)
    {
        LOG_WARN(ShortName() << ": Requesting unknown proxy data: " << System::CutForLog(QString::fromUtf8(body)));
        AnswerEmpty(response, 404);
        return;
    }
    auto* context = new HttpDownloadContext(reply, response);
    ConnectChecked(context, &HttpDownloadContext::finished, this, &AgentApplicationHttpFacade::proxyReply_finished);
}

void AgentApplicationHttpFacade::proxyReply_finished()
{
    auto* context = qobject_cast<HttpDownloadContext*>(sender());
    if (context == nullptr)
        return;
    QNetworkReply* reply = context->reply();
    WebResponse* response = context->response();
    if (response != nullptr && dependencies_.scriptingHost != nullptr)
    {
        QVariantMap result;
        if (reply->error() == QNetworkReply::NoError)
            result.insert(QStringLiteral("body"), Utf8UpToZero(reply->readAll()));
        result.insert(QStringLiteral("rc"), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
        QVariantMap const outer{{reply->url().toString(), result}};
        QByteArray const content =
            ProxyPrefix + dependencies_.scriptingHost->stringifyJson(outer, nullptr).toUtf8();
        response->setHeader(HEADER_CONTENT_TYPE, "application/json");
        response->setHeader(HEADER_CONTENT_LENGTH, QByteArray::number(content.size()));
        response->writeHead(200);
        response->write(content);
        response->end();
    }
    destroyNetworkReply(reply);
}

namespace Private {

HttpDownloadContext::HttpDownloadContext(QNetworkReply* reply, WebResponse* response)
    : QObject(reply), reply_(reply), response_(response)
{
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpDownloadContext::reply_downloadProgress);
    connect(reply, &QNetworkReply::errorOccurred, this, &HttpDownloadContext::error);
    connect(reply, &QNetworkReply::finished, this, &HttpDownloadContext::finished);
    connect(response, &QObject::destroyed, this, &HttpDownloadContext::response_destroyed);
}

void HttpDownloadContext::reply_downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (!started_)
    {
        started_ = true;
        emit downloadStarted(bytesTotal);
    }
    emit downloadProgress(bytesReceived, bytesTotal);
}

void HttpDownloadContext::response_destroyed()
{
    // The client has gone: nothing is left to receive the content.
    if (reply_->isFinished())
        return;
    reply_->abort();
    reply_->deleteLater();
}

HttpPostContext::HttpPostContext(WebRequest* request, WebResponse* response)
    : QObject(request), request_(request), response_(response)
{
    connect(request, &WebRequest::end, this, &HttpPostContext::end);
}

} // namespace Private

} // namespace Zorv

#pragma once

#include "AgentCore/Http/WebRequest.h"
#include "AgentCore/Http/WebResponse.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRegExp>
#include <QString>
#include <functional>

class QNetworkAccessManager;

namespace Zorv {

namespace Http {
class WebConnection;
class WebServer;
} // namespace Http

namespace Scripting {
class ScriptingHost;
} // namespace Scripting

namespace System {
class SynchronizeInvoke;
} // namespace System

// The loopback HTTP server of web widgets: their pages and files from the
// content and the program's resources, the script host's session storage and
// messages (as a server-sent event stream), their messages and storage
// changes, and web addresses fetched for them. GUI thread only.
class AgentApplicationHttpFacade : public QObject
{
    Q_OBJECT

public:
    // None is owned; all must outlive the facade.
    struct Dependencies
    {
        Scripting::ScriptingHost* scriptingHost = nullptr;
        // Fetches static content and proxied addresses; required.
        QNetworkAccessManager* networkAccessManager = nullptr;
        // Runs the keep-alive timer.
        System::SynchronizeInvoke* invoker = nullptr;
        // Told the port once listening has succeeded.
        std::function<void(quint16)> publishPort;
        int keepAliveInterval = 15000;
    };

    // Listens on the first free port of firstPort to firstPort + 20.
    AgentApplicationHttpFacade(Dependencies const& dependencies, quint16 firstPort, QObject* parent = nullptr);
    ~AgentApplicationHttpFacade() override;

    // 0 when no port could be opened.
    quint16 port() const { return port_; }

    // Request paths the pattern matches are rewritten to the target: a
    // resource (":/…"), a file, qrc, http or https URL, or a local path.
    void registerRedirect(QString const& target, QRegExp const& pattern);
    // The widget pages of a content directory.
    void registerContentRedirects(QString const& contentDirectory);

    // Cuts the reply off from its contexts, closes it and deletes it later.
    static void destroyNetworkReply(QNetworkReply* reply);

public slots:
    void newRequest(Zorv::Http::WebRequest* request, Zorv::Http::WebResponse* response);
    void postRequest_end();
    void fileReply_downloadStarted(qint64 bytesTotal);
    void fileReply_downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void fileReply_error(QNetworkReply::NetworkError error);
    void fileReply_finished();
    void proxyReply_finished();
    void sendMessages();
    void compressEventConnections();

private:
    void processMessageEvent(QString const& message);
    void keepAliveTimerRoutine();

    void processSessionStorageRequest(Http::WebResponse* response);
    void processEventsRequest(Http::WebResponse* response, Http::WebConnection* connection);
    void processDefaultRequest(Http::WebRequest* request, Http::WebResponse* response);
    void processActionRequest(Http::WebResponse* response, QByteArray const& body);
    void processProxyRequest(Http::WebResponse* response, QByteArray const& body);

    bool IsOwnHost(QByteArray const& host) const;
    bool IsOwnOrigin(QByteArray const& origin) const;
    bool IsFromOwnPageOrNoPage(Http::WebRequest const& request) const;
    QByteArray SessionStorageJson() const;
    void WriteToStreams(QByteArray const& data);

    Dependencies dependencies_;
    QByteArray keepAliveData_;
    QMap<QString, QString> mimeTypes_;
    QString defaultMimeType_;
    quint16 port_ = 0;
    QPointer<Http::WebServer> httpServer_;
    QList<QPair<QRegExp, QString>> redirects_;
    QByteArray readBuffer_;
    QStringList messages_;
    bool sendMessagesScheduled_ = false;
    QList<QPointer<Http::WebConnection>> eventConnections_;
    unsigned int keepAliveTimer_ = 0;
};

namespace Private {

// Ties one network reply to the response that receives its content; a child
// of the reply. When the response goes first (its client hung up), the fetch
// is aborted and the response is never touched again.
class HttpDownloadContext : public QObject
{
    Q_OBJECT

public:
    HttpDownloadContext(QNetworkReply* reply, Http::WebResponse* response);

    QNetworkReply* reply() const { return reply_; }
    // Null once the response is gone.
    Http::WebResponse* response() const { return response_; }
    bool isStarted() const { return started_; }

signals:
    void downloadStarted(qint64 bytesTotal);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void error(QNetworkReply::NetworkError error);
    void finished();

public slots:
    void reply_downloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private slots:
    void response_destroyed();

private:
    QNetworkReply* reply_;
    QPointer<Http::WebResponse> response_;
    bool started_ = false;
};

// Ties one POST request to its response while its body arrives; a child of
// the request.
class HttpPostContext : public QObject
{
    Q_OBJECT

public:
    HttpPostContext(Http::WebRequest* request, Http::WebResponse* response);

    Http::WebRequest* request() const { return request_; }
    Http::WebResponse* response() const { return response_; }

signals:
    void end();

private:
    Http::WebRequest* request_;
    Http::WebResponse* response_;
};

} // namespace Private

} // namespace Zorv

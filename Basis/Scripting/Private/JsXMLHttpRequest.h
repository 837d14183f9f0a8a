#pragma once

#include "Basis/Scripting/Private/JsEventTarget.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>

class QNetworkAccessManager;

namespace Zorv {
namespace Scripting {
namespace Private {

// Asynchronous XMLHttpRequest over the given network access manager. Redirects
// are followed here, request bodies are always UTF-8 and so is every response text.
class JsXMLHttpRequest : public JsEventTarget
{
    Q_OBJECT
    Q_PROPERTY(int readyState READ readyState)
    Q_PROPERTY(int status READ status)
    Q_PROPERTY(QString statusText READ statusText)
    Q_PROPERTY(QString responseText READ responseText)
    Q_PROPERTY(QScriptValue responseXML READ responseXML)

public:
    enum XHR_STATE
    {
        UNSENT = 0,
        OPENED = 1,
        HEADERS_RECEIVED = 2,
        LOADING = 3,
        DONE = 4
    };
    Q_ENUM(XHR_STATE)

    // A reply that moves no byte for this long ends as a network error: a
    // minute, far beyond any server that still answers. Process-wide and
    // assignable so that tests can lower it.
    static int StalledReplyMilliseconds;
    // A skin's script reads feeds and pages of some tens of KiB: a reply
    // whose body passes this ends as a network error (DONE, the reply's
    // status, an empty text), so that no server can grow the agent without
    // end. As the modem web interface's replies, 1 MiB.
    static int const MaxResponseBytes = 1024 * 1024;
    // Each read of responseXML builds a new tree of some hundred bytes a
    // node, which the engine may keep long after: the reads of one response
    // together build at most this many nodes, and a read that could pass it
    // gives the empty document of a body that is not XML. A feed of a
    // hundred entries has some thousands.
    static int const MaxResponseXmlNodes = 64 * 1024;
    // And at most this many characters: a reply of one long text is few
    // nodes, and each read builds its text again. Some 16 MB, as the nodes.
    static int const MaxResponseXmlCharacters = 8 * MaxResponseBytes;

    explicit JsXMLHttpRequest(QNetworkAccessManager* networkAccessManager);
    ~JsXMLHttpRequest() override;

    Q_INVOKABLE void open(QString const& method, QString const& url, bool async);
    Q_INVOKABLE void setRequestHeader(QString const& name, QString const& value);
    Q_INVOKABLE void send(QString const& data);
    Q_INVOKABLE void abort();
    Q_INVOKABLE QString getResponseHeader(QString const& headerName);
    Q_INVOKABLE QString getAllResponseHeaders();

    int readyState() const { return readyState_; }
    int status();
    QString statusText();
    QString responseText() const;
    QScriptValue responseXML() const;

private slots:
    void networkReply_downloadProgress();
    void networkReply_error(QNetworkReply::NetworkError error);
    void networkReply_finished();

private:
    void ChangeState(int state);
    void ReachDone();
    bool IsInFlight() const;
    void ReleaseUnlessInFlight();
    void Issue(QUrl const& url);
    void DropReply();
    void ReadStatus();
    void FillResponseHeaders();
    void ReachHeadersReceived();
    bool IsFollowedRedirect() const;
    bool ReadBody();
    void DetermineMediaType();
    bool HasResponseState() const { return readyState_ >= HEADERS_RECEIVED; }
    // Raises INVALID_STATE_ERR in the calling script.
    void ThrowInvalidState();

    QNetworkAccessManager* networkAccessManager_;
    int readyState_;
    bool sendFlag_;
    QString method_;
    QUrl url_;
    QByteArray responseBody_;
    QByteArray requestBody_;
    int redirectCount_;
    bool xmlResponse_;
    // The nodes this response's documents may hold; reset by open.
    mutable int xmlNodesBuilt_;
    mutable int xmlCharactersBuilt_;
    QByteArray mimeType_;
    QScriptValue thisObject_;
    QList<QPair<QByteArray, QByteArray>> responseHeaders_;
    int status_;
    QString statusText_;
    QNetworkRequest request_;
    QNetworkReply* reply_;
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv

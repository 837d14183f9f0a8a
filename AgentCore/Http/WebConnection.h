#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <http_parser.h>

class QTcpSocket;

namespace Zorv {
namespace Http {

class WebRequest;
class WebResponse;

// One client connection kept open between requests (HTTP/1.1). Requests are
// answered one at a time: bytes of a following request wait, unparsed, until
// the current response has ended. A request the parser refuses is answered
// 400 and closes this connection only. The connection deletes itself when the
// client goes, and its responses and requests with it.
class WebConnection : public QObject
{
    Q_OBJECT

public:
    WebConnection(QTcpSocket* socket, QObject* parent);
    ~WebConnection() override;

    // Raw bytes, past any response.
    void write(QByteArray const& data);
    void flush();

signals:
    void newRequest(WebRequest* request, WebResponse* response);

private slots:
    void socket_readyRead();
    void Parse();

private:
    friend class WebResponse;
    void ResponseEnded(bool keepAlive);
    void ResumeWhenAnswered();
    void RefuseBadRequest();

    static int OnMessageBegin(http_parser* parser);
    static int OnUrl(http_parser* parser, char const* at, size_t length);
    static int OnHeaderField(http_parser* parser, char const* at, size_t length);
    static int OnHeaderValue(http_parser* parser, char const* at, size_t length);
    static int OnHeadersComplete(http_parser* parser);
    static int OnBody(http_parser* parser, char const* at, size_t length);
    static int OnMessageComplete(http_parser* parser);
    void StoreHeader();
    static http_parser_settings const& ParserSettings();

    QTcpSocket* socket_;
    http_parser parser_;
    QByteArray unparsed_;
    bool closing_ = false;
    // The message being parsed.
    QByteArray url_;
    QByteArray field_;
    QByteArray value_;
    QHash<QByteArray, QByteArray> headers_;
    QPointer<WebRequest> request_;
    bool messageComplete_ = false;
    bool responseEnded_ = false;
    // From a request's head until its response has ended.
    bool answering_ = false;
    // Signals to emit once the parser has returned, in order.
    QList<std::function<void()>> pending_;
};

} // namespace Http
} // namespace Zorv

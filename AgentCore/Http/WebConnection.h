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
// the current response has ended, and meanwhile the connection reads no more
// than its read buffer holds, so TCP holds the client back. A request the
// parser refuses is answered 400, a head above MaximumHeadBytes 431 and a body
// above MaximumBodyBytes 413; each closes this connection only. The connection
// deletes itself when the client goes, and its responses and requests with it.
class WebConnection : public QObject
{
    Q_OBJECT

public:
    // The request line and headers: browsers send a few hundred bytes to the
    // facade (no cookies reach it), long query strings a few KiB.
    static int const MaximumHeadBytes = 16 * 1024;
    // A body: widget messages, storage items and proxied form posts are small;
    // a MiB leaves room for a proxied upload of a page's data.
    static int const MaximumBodyBytes = 1024 * 1024;
    // Bytes read ahead of the parser; the kernel holds the rest, then the client waits.
    static int const ReadBufferBytes = 64 * 1024;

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
    // Answers the status, when the current request still has room for an
    // answer, and closes.
    void Refuse(int status);
    int Refusal() const;
    bool IsPaused() const;

    static int OnMessageBegin(http_parser* parser);
    static int OnUrl(http_parser* parser, char const* at, size_t length);
    static int OnHeaderField(http_parser* parser, char const* at, size_t length);
    static int OnHeaderValue(http_parser* parser, char const* at, size_t length);
    static int OnHeadersComplete(http_parser* parser);
    static int OnBody(http_parser* parser, char const* at, size_t length);
    // Counts head bytes; past the cap the parse ends with 431.
    int CountHeadBytes(size_t length);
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
    qint64 headBytes_ = 0;
    qint64 bodyBytes_ = 0;
    // The status a callback ended the parse with; 0 for the parser's own refusal.
    int refusal_ = 0;
    QPointer<WebRequest> request_;
    QPointer<WebResponse> response_;
    bool messageComplete_ = false;
    bool responseEnded_ = false;
    // From a request's head until its response has ended.
    bool answering_ = false;
    // Signals to emit once the parser has returned, in order.
    QList<std::function<void()>> pending_;
};

} // namespace Http
} // namespace Zorv

/*
 * Feeds a client socket's bytes to http_parser and turns its callbacks into request and response
 * objects and their signals. The callbacks run inside http_parser_execute, so they only gather
 * state and queue signals in pending_; Parse emits those once the parser has returned, because a
 * handler may end the response or delete the connection. After each complete message the parser is
 * paused, and it goes on once the message is complete and its response has ended, whichever comes
 * last. Setting closing_ stops both parsing and writing for good.
 */
#include "AgentCore/Http/WebConnection.h"

#include "AgentCore/Http/WebRequest.h"
#include "AgentCore/Http/WebResponse.h"

#include <QTcpSocket>
#include <QTimer>

#include <climits>

namespace Zorv {
namespace Http {

namespace {

// Valid because the constructor stores the connection in the parser's data, the only way back from
// these static callbacks.
WebConnection* Owner(http_parser* parser)
{
    return static_cast<WebConnection*>(parser->data);
}

} // namespace

WebConnection::WebConnection(QTcpSocket* socket, QObject* parent) : QObject(parent), socket_(socket)
{
    socket_->setParent(this);
    socket_->setReadBufferSize(ReadBufferBytes);
    http_parser_init(&parser_, HTTP_REQUEST);
    parser_.data = this;
    connect(socket_, &QTcpSocket::readyRead, this, &WebConnection::socket_readyRead);
    // A reset connection reports an error and may never say it disconnected.
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Both signals may arrive for one connection; a repeated deleteLater still deletes the object
    // once.
    connect(socket_, &QTcpSocket::errorOccurred, this, &QObject::deleteLater);
}

WebConnection::~WebConnection()
{
    // Responses and requests go first, while the socket still exists.
    QObjectList const owned = children();
    // Walks a copy of the child list, since deleting a child removes it from the original. The
    // socket is left to the QObject destructor.
    for (QObject* child : owned)
        if (child != socket_)
            delete child;
}

void WebConnection::write(QByteArray const& data)
{
    // Data written after the connection began closing, or once the client is gone, is dropped
    // silently.
    if (!closing_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(data);
}

void WebConnection::flush()
{
    socket_->flush();
}

void WebConnection::socket_readyRead()
{
    Parse();
}

bool WebConnection::IsPaused() const
{
    return HTTP_PARSER_ERRNO(&parser_) == HPE_PAUSED;
}

void WebConnection::Parse()
{
    // A handler of the signals emitted below may delete this connection; after that no member may
    // be touched.
    QPointer<WebConnection> alive(this);
    while (!closing_ && !IsPaused())
    {
        // What the socket holds is bounded by its read buffer.
        if (unparsed_.isEmpty())
            unparsed_ = socket_->readAll();
        if (unparsed_.isEmpty())
            return;
        size_t const parsed = http_parser_execute(&parser_, &ParserSettings(), unparsed_.constData(),
                                                  static_cast<size_t>(unparsed_.size()));
        // A paused parser stops at the end of its message. If 180 bytes hold two requests of 100
        // and 80, the first 100 are removed here and the other 80 wait in unparsed_.
        unparsed_.remove(0, static_cast<int>(parsed));
        http_errno const error = HTTP_PARSER_ERRNO(&parser_);
        // Taken out of the member before emitting, so nothing can change the list while it is
        // walked. Signals queued before a parse error still go out ahead of the refusal.
        QList<std::function<void()>> const pending = std::move(pending_);
        pending_.clear();
        for (auto const& emitSignal : pending)
        {
            emitSignal();
            if (alive.isNull())
                return;
        }
        // A request to switch protocols ends the connection like a malformed one, since the parser
        // leaves the bytes after it to its caller.
        if ((error != HPE_OK && error != HPE_PAUSED) || parser_.upgrade)
        {
            Refuse(Refusal());
            return;
        }
        if (error == HPE_PAUSED)
        {
            // Needed when the response ended before the last of the body had arrived. If it ended
            // during the signals just emitted, parsing is already scheduled and the cleared flags
            // make this call do nothing.
            ResumeWhenAnswered();
            return;
        }
    }
}

int WebConnection::Refusal() const
{
    // A callback's own status comes first, because the parser reports a stopped callback only as a
    // general callback error.
    if (refusal_ != 0)
        return refusal_;
    // The parser's own cap on a head lies above ours, and counts blanks no callback sees.
    return HTTP_PARSER_ERRNO(&parser_) == HPE_HEADER_OVERFLOW ? 431 : 400;
}

void WebConnection::Refuse(int status)
{
    static QHash<int, QByteArray> const reasons{
        {400, "Bad Request"}, {413, "Payload Too Large"}, {431, "Request Header Fields Too Large"}};
    // Within a request whose answer has begun there is no place for another.
    if (!answering_ || (response_ != nullptr && !response_->isHeadWritten()))
        write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasons.value(status) +
              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Set after the answer is written, since write drops everything once closing_ is true. The
    // disconnect still sends what the socket has buffered.
    closing_ = true;
    socket_->disconnectFromHost();
}

void WebConnection::ResponseEnded(bool keepAlive)
{
    answering_ = false;
    responseEnded_ = true;
    if (!keepAlive)
    {
        closing_ = true;
        socket_->disconnectFromHost();
        return;
    }
    ResumeWhenAnswered();
}

void WebConnection::ResumeWhenAnswered()
{
    // Called from both sides, by the parser's pause and by the response's end; the first of the
    // two finds one flag missing and leaves the work to the second.
    if (!messageComplete_ || !responseEnded_)
        return;
    messageComplete_ = false;
    responseEnded_ = false;
    http_parser_pause(&parser_, 0);
    // Later, so that a response ended inside a handler never re-enters it.
    QTimer::singleShot(0, this, &WebConnection::Parse);
}

int WebConnection::OnMessageBegin(http_parser* parser)
{
    // Runs for each request on a kept-open connection, so nothing of the previous head or its byte
    // counts carries over.
    WebConnection* self = Owner(parser);
    self->url_.clear();
    self->field_.clear();
    self->value_.clear();
    self->headers_.clear();
    self->headBytes_ = 0;
    self->bodyBytes_ = 0;
    return 0;
}

int WebConnection::CountHeadBytes(size_t length)
{
    // Counts the URL, header names and header values, not the separators between them. A sum of
    // 16384 bytes passes; 16385 ends the parse.
    headBytes_ += static_cast<qint64>(length);
    if (headBytes_ <= MaximumHeadBytes)
        return 0;
    refusal_ = 431;
    return 1;
}

int WebConnection::OnUrl(http_parser* parser, char const* at, size_t length)
{
    WebConnection* self = Owner(parser);
    if (self->CountHeadBytes(length) != 0)
        return 1;
    // The parser may hand over a URL, name or value in pieces when it spans two reads, so each
    // piece is appended.
    self->url_.append(at, static_cast<int>(length));
    return 0;
}

void WebConnection::StoreHeader()
{
    if (field_.isEmpty())
        return;
    // Lower-case keys make repeated headers meet: "Accept: a" followed by "accept: b" is stored as
    // "a, b" under "accept".
    QByteArray const name = field_.toLower();
    QByteArray& stored = headers_[name];
    stored = stored.isEmpty() ? value_ : stored + ", " + value_;
    field_.clear();
    value_.clear();
}

int WebConnection::OnHeaderField(http_parser* parser, char const* at, size_t length)
{
    WebConnection* self = Owner(parser);
    if (self->CountHeadBytes(length) != 0)
        return 1;
    if (!self->value_.isEmpty())
        self->StoreHeader();
    self->field_.append(at, static_cast<int>(length));
    return 0;
}

int WebConnection::OnHeaderValue(http_parser* parser, char const* at, size_t length)
{
    WebConnection* self = Owner(parser);
    if (self->CountHeadBytes(length) != 0)
        return 1;
    self->value_.append(at, static_cast<int>(length));
    return 0;
}

int WebConnection::OnHeadersComplete(http_parser* parser)
{
    WebConnection* self = Owner(parser);
    // No further header name follows the last header, so it is stored here.
    self->StoreHeader();
    // A declared length is refused before any of the body is read; a chunked
    // body is counted as it comes.
    if ((parser->flags & F_CHUNKED) == 0 && parser->content_length != ULLONG_MAX &&
        parser->content_length > static_cast<uint64_t>(MaximumBodyBytes))
    {
        self->refusal_ = 413;
        // Must not be 1, which the parser takes from this callback to mean a message without a
        // body. No request object exists yet, so the 413 can still be written.
        return -1;
    }
    // The connection owns the response and the response owns the request, so deleting an ended
    // response takes its request along.
    auto* response = new WebResponse(self, http_should_keep_alive(parser) != 0);
    auto* request = new WebRequest(QString::fromLatin1(http_method_str(static_cast<http_method>(parser->method))),
                                   QUrl::fromEncoded(self->url_), self->headers_, response);
    self->request_ = request;
    self->response_ = response;
    self->answering_ = true;
    self->messageComplete_ = false;
    self->responseEnded_ = false;
    // Either object may be gone by the time the queued signal is emitted, so the closures hold
    // guarded pointers.
    QPointer<WebRequest> guarded(request);
    QPointer<WebResponse> guardedResponse(response);
    self->pending_.append([self, guarded, guardedResponse] {
        if (guarded != nullptr && guardedResponse != nullptr)
            emit self->newRequest(guarded, guardedResponse);
    });
    return 0;
}

int WebConnection::OnBody(http_parser* parser, char const* at, size_t length)
{
    WebConnection* self = Owner(parser);
    // Covers chunked bodies, which declare no length: 1048576 bytes in all pass, one more ends the
    // parse with 413.
    self->bodyBytes_ += static_cast<qint64>(length);
    if (self->bodyBytes_ > MaximumBodyBytes)
    {
        self->refusal_ = 413;
        return 1;
    }
    QPointer<WebRequest> request = self->request_;
    // A copy, because the parser's pointer leads into unparsed_, which Parse trims before the
    // signal is emitted.
    QByteArray const chunk(at, static_cast<int>(length));
    self->pending_.append([request, chunk] {
        if (request != nullptr)
            emit request->data(chunk);
    });
    return 0;
}

int WebConnection::OnMessageComplete(http_parser* parser)
{
    WebConnection* self = Owner(parser);
    self->messageComplete_ = true;
    QPointer<WebRequest> request = self->request_;
    self->pending_.append([request] {
        if (request != nullptr)
            emit request->end();
    });
    // Nothing more is parsed until this request has been answered.
    http_parser_pause(parser, 1);
    return 0;
}

http_parser_settings const& WebConnection::ParserSettings()
{
    // Built once and shared by all connections; what belongs to a single connection is reached
    // through the parser's data.
    static http_parser_settings const settings = [] {
        http_parser_settings made;
        http_parser_settings_init(&made);
        made.on_message_begin = &WebConnection::OnMessageBegin;
        made.on_url = &WebConnection::OnUrl;
        made.on_header_field = &WebConnection::OnHeaderField;
        made.on_header_value = &WebConnection::OnHeaderValue;
        made.on_headers_complete = &WebConnection::OnHeadersComplete;
        made.on_body = &WebConnection::OnBody;
        made.on_message_complete = &WebConnection::OnMessageComplete;
        return made;
    }();
    return settings;
}

} // namespace Http
} // namespace Zorv

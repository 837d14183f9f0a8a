#include "AgentCore/Http/WebConnection.h"

#include "AgentCore/Http/WebRequest.h"
#include "AgentCore/Http/WebResponse.h"

#include <QTcpSocket>
#include <QTimer>

namespace Zorv {
namespace Http {

namespace {

WebConnection* Owner(http_parser* parser)
{
    return static_cast<WebConnection*>(parser->data);
}

} // namespace

WebConnection::WebConnection(QTcpSocket* socket, QObject* parent) : QObject(parent), socket_(socket)
{
    socket_->setParent(this);
    http_parser_init(&parser_, HTTP_REQUEST);
    parser_.data = this;
    connect(socket_, &QTcpSocket::readyRead, this, &WebConnection::socket_readyRead);
    // A reset connection reports an error and may never say it disconnected.
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket_, &QTcpSocket::errorOccurred, this, &QObject::deleteLater);
}

WebConnection::~WebConnection()
{
    // Responses and requests go first, while the socket still exists.
    QObjectList const owned = children();
    for (QObject* child : owned)
        if (child != socket_)
            delete child;
}

void WebConnection::write(QByteArray const& data)
{
    if (!closing_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(data);
}

void WebConnection::flush()
{
    socket_->flush();
}

void WebConnection::socket_readyRead()
{
    unparsed_ += socket_->readAll();
    Parse();
}

void WebConnection::Parse()
{
    if (closing_ || unparsed_.isEmpty() || HTTP_PARSER_ERRNO(&parser_) == HPE_PAUSED)
        return;
    size_t const parsed = http_parser_execute(&parser_, &ParserSettings(), unparsed_.constData(),
                                              static_cast<size_t>(unparsed_.size()));
    unparsed_.remove(0, static_cast<int>(parsed));
    http_errno const error = HTTP_PARSER_ERRNO(&parser_);
    QList<std::function<void()>> const pending = std::move(pending_);
    pending_.clear();
    QPointer<WebConnection> alive(this);
    for (auto const& emitSignal : pending)
    {
        emitSignal();
        if (alive.isNull())
            return;
    }
    if ((error != HPE_OK && error != HPE_PAUSED) || parser_.upgrade)
        RefuseBadRequest();
    else
        ResumeWhenAnswered();
}

void WebConnection::RefuseBadRequest()
{
    // Within a request that is being answered there is no place for a reply.
    if (!answering_)
        write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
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
    WebConnection* self = Owner(parser);
    self->url_.clear();
    self->field_.clear();
    self->value_.clear();
    self->headers_.clear();
    return 0;
}

int WebConnection::OnUrl(http_parser* parser, char const* at, size_t length)
{
    Owner(parser)->url_.append(at, static_cast<int>(length));
    return 0;
}

void WebConnection::StoreHeader()
{
    if (field_.isEmpty())
        return;
    QByteArray const name = field_.toLower();
    QByteArray& stored = headers_[name];
    stored = stored.isEmpty() ? value_ : stored + ", " + value_;
    field_.clear();
    value_.clear();
}

int WebConnection::OnHeaderField(http_parser* parser, char const* at, size_t length)
{
    WebConnection* self = Owner(parser);
    if (!self->value_.isEmpty())
        self->StoreHeader();
    self->field_.append(at, static_cast<int>(length));
    return 0;
}

int WebConnection::OnHeaderValue(http_parser* parser, char const* at, size_t length)
{
    Owner(parser)->value_.append(at, static_cast<int>(length));
    return 0;
}

int WebConnection::OnHeadersComplete(http_parser* parser)
{
    WebConnection* self = Owner(parser);
    self->StoreHeader();
    auto* response = new WebResponse(self, http_should_keep_alive(parser) != 0);
    auto* request = new WebRequest(QString::fromLatin1(http_method_str(static_cast<http_method>(parser->method))),
                                   QUrl::fromEncoded(self->url_), self->headers_, response);
    self->request_ = request;
    self->answering_ = true;
    self->messageComplete_ = false;
    self->responseEnded_ = false;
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
    QPointer<WebRequest> request = self->request_;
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

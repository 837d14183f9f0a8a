#include "tools/FakeModemWeb/ModemWebServer.h"

#include "DongleKit/Public/TraceMask.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <http_parser.h>

namespace Zorv {
namespace Tools {

namespace {

// A modem's requests are a few kilobytes; anything far larger is refused.
constexpr int kMaximumHeadBytes = 16 * 1024;
constexpr int kMaximumBodyBytes = 64 * 1024;
// A modem serves a handful of clients; more connections at once are closed at once.
constexpr int kMaximumConnections = 64;
// The port of a URL that names none.
constexpr quint16 kHttpPort = 80;
// What a dropped reply promises when its normal body is empty.
constexpr int kDropFillerBytes = 100;

void Journal(QByteArray const& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray StatusText(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QByteArray GarbageBody()
{
    return QByteArray("\xff\xfe\x00\x01<{\x80\x1b]\"", 10).repeated(8);
}

} // namespace

// Reads one request with http-parser, within the size limits.
class ModemWebServer::Connection : public QObject
{
public:
    Connection(QTcpSocket* socket, ModemWebServer* server) : QObject(socket), socket_(socket), server_(server)
    {
        http_parser_init(&parser_, HTTP_REQUEST);
        parser_.data = this;
        http_parser_settings_init(&settings_);
        settings_.on_url = &Connection::OnUrl;
        settings_.on_header_field = &Connection::OnHeaderField;
        settings_.on_header_value = &Connection::OnHeaderValue;
        settings_.on_body = &Connection::OnBody;
        settings_.on_message_complete = &Connection::OnComplete;
        connect(socket, &QTcpSocket::readyRead, this, &Connection::Read);
    }

private:
    static Connection* Self(http_parser* parser) { return static_cast<Connection*>(parser->data); }

    static int OnUrl(http_parser* parser, char const* at, size_t length)
    {
        return Self(parser)->Keep(Self(parser)->url_, at, length);
    }

    static int OnHeaderField(http_parser* parser, char const* at, size_t length)
    {
        Connection* self = Self(parser);
        if (!self->value_.isNull())
        {
            self->request_.headers.insert(self->field_.toLower(), self->value_);
            self->field_.clear();
            self->value_ = QByteArray();
        }
        return self->Keep(self->field_, at, length);
    }

    static int OnHeaderValue(http_parser* parser, char const* at, size_t length)
    {
        Connection* self = Self(parser);
        if (self->value_.isNull())
            self->value_ = QByteArray("");
        return self->Keep(self->value_, at, length);
    }

    static int OnBody(http_parser* parser, char const* at, size_t length)
    {
        Connection* self = Self(parser);
        if (self->request_.body.size() + static_cast<qint64>(length) > kMaximumBodyBytes)
            return 1;
        self->request_.body.append(at, static_cast<int>(length));
        return 0;
    }

    static int OnComplete(http_parser* parser)
    {
        Connection* self = Self(parser);
        if (!self->field_.isEmpty())
            self->request_.headers.insert(self->field_.toLower(), self->value_);
        self->request_.method = http_method_str(static_cast<http_method>(parser->method));
        int const query = self->url_.indexOf('?');
        self->request_.path = query < 0 ? self->url_ : self->url_.left(query);
        self->request_.query = query < 0 ? QByteArray() : self->url_.mid(query + 1);
        self->complete_ = true;
        http_parser_pause(parser, 1);
        return 0;
    }

    // Adds to a part of the head; refused when the head grows too large.
    int Keep(QByteArray& part, char const* at, size_t length)
    {
        headBytes_ += static_cast<int>(length);
        if (headBytes_ > kMaximumHeadBytes)
            return 1;
        part.append(at, static_cast<int>(length));
        return 0;
    }

    void Read()
    {
        if (complete_)
        {
            socket_->readAll();
            return;
        }
        QByteArray const bytes = socket_->readAll();
        http_parser_execute(&parser_, &settings_, bytes.constData(), static_cast<size_t>(bytes.size()));
        if (complete_)
        {
            server_->Answer(socket_, request_);
            return;
        }
        if (HTTP_PARSER_ERRNO(&parser_) != HPE_OK)
        {
            Journal("# refused a request that is not HTTP or too large: " +
                    QByteArray(http_errno_name(HTTP_PARSER_ERRNO(&parser_))));
            Reply refusal;
            refusal.status = 413;
            server_->Send(socket_, refusal);
        }
    }

    QTcpSocket* socket_;
    ModemWebServer* server_;
    http_parser parser_{};
    http_parser_settings settings_{};
    Request request_;
    QByteArray url_;
    QByteArray field_;
    QByteArray value_;
    int headBytes_ = 0;
    bool complete_ = false;
};

ModemWebServer::ModemWebServer(QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), port_(0), connections_(0)
{
    connect(server_, &QTcpServer::newConnection, this, &ModemWebServer::Accept);
}

bool ModemWebServer::Listen(QHostAddress const& address, quint16 port)
{
    if (!server_->listen(address, port))
        return false;
    address_ = address;
    port_ = server_->serverPort();
    return true;
}

QString ModemWebServer::GetOrigin() const
{
    // Clients leave HTTP's own port out of the host they name and of their origin.
    if (port_ == kHttpPort)
        return "http://" + address_.toString();
    return QString("http://%1:%2").arg(address_.toString()).arg(port_);
}

void ModemWebServer::AddRoute(QByteArray const& path, Route const& route)
{
    routes_.insert(path, route);
}

void ModemWebServer::Apply(WebStep const& step)
{
    QByteArray const path = step.path.toUtf8();
    switch (step.action)
    {
    case WebStep::Action::Fault:
        faults_[path].append(step);
        break;
    case WebStep::Action::Clear:
        faults_.remove(path);
        fixedReplies_.remove(path);
        break;
    case WebStep::Action::Reply:
    {
        Reply reply;
        reply.status = step.status;
        reply.body = step.body;
        fixedReplies_.insert(path, reply);
        break;
    }
    case WebStep::Action::Modem:
    case WebStep::Action::Quit:
        break;
    }
}

void ModemWebServer::Accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection())
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this] { --connections_; });
        ++connections_;
        if (connections_ > kMaximumConnections)
        {
            Journal("# refused a connection: too many at once");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new Connection(socket, this);
    }
}

bool ModemWebServer::IsOwnRequest(Request const& request) const
{
    QByteArray const origin = GetOrigin().toUtf8();
    QByteArray const host = origin.mid(int(sizeof("http://")) - 1);
    if (request.headers.value("host") != host)
        return false;
    if (request.headers.contains("origin") && request.headers.value("origin") != origin)
        return false;
    QByteArray const referer = request.headers.value("referer");
    return referer.isEmpty() || referer == origin || referer.startsWith(origin + "/");
}

ModemWebServer::Reply ModemWebServer::NormalReply(Request const& request) const
{
    auto fixed = fixedReplies_.constFind(request.path);
    if (fixed != fixedReplies_.constEnd())
        return fixed.value();
    auto route = routes_.constFind(request.path);
    if (route != routes_.constEnd())
        return route.value()(request);
    Reply missing;
    missing.status = 404;
    missing.body = "no such page";
    return missing;
}

void ModemWebServer::Answer(QTcpSocket* socket, Request const& request)
{
    Journal("request " + request.method + " " + request.path +
            (request.query.isEmpty() ? QByteArray() : "?" + request.query) + " " +
            // One journal line per request: an XML request's declaration line ends in a line feed.
            QByteArray::fromStdString(DongleKit::TraceMask::MaskBody(request.body.toStdString())).replace('\n', ' '));
    if (!IsOwnRequest(request))
    {
        Journal("# refused a request from another origin or host");
        Reply refusal;
        refusal.status = 403;
        Send(socket, refusal);
        return;
    }
    QList<WebStep>& faults = faults_[request.path];
    if (faults.isEmpty())
    {
        Send(socket, NormalReply(request));
        emit Answered(QString::fromUtf8(request.path));
        return;
    }
    WebStep const fault = faults.first();
    if (!fault.always)
        faults.removeFirst();
    Reply reply = NormalReply(request);
    switch (fault.fault)
    {
    case WebStep::FaultKind::Delay:
    {
        QPointer<QTcpSocket> const later(socket);
        QTimer::singleShot(fault.milliseconds, this, [this, later, reply] {
            if (later)
                Send(later, reply);
        });
        break;
    }
    case WebStep::FaultKind::Stall:
        break;
    case WebStep::FaultKind::Drop:
        if (reply.body.isEmpty())
            reply.body = QByteArray(kDropFillerBytes, 'x');
        Send(socket, reply, reply.body.size() / 2);
        break;
    case WebStep::FaultKind::Status:
        reply.status = fault.status;
        Send(socket, reply);
        break;
    case WebStep::FaultKind::Empty:
        Send(socket, Reply());
        break;
    case WebStep::FaultKind::Oversize:
        reply.status = 200;
        reply.body = QByteArray(fault.bytes, 'x');
        Send(socket, reply);
        break;
    case WebStep::FaultKind::Garbage:
        reply.status = 200;
        reply.body = GarbageBody();
        Send(socket, reply);
        break;
    }
    emit Answered(QString::fromUtf8(request.path));
}

void ModemWebServer::Send(QTcpSocket* socket, Reply const& reply, int bodyBytesToSend)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + StatusText(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(bodyBytesToSend < 0 ? reply.body : reply.body.left(bodyBytesToSend));
    // A cut body ends here too: the rest of it never comes.
    socket->disconnectFromHost();
}

} // namespace Tools
} // namespace Zorv

#include "tools/FakeModemWeb/HilinkApi.h"

#include <QDomDocument>

namespace Zorv {
namespace Tools {

namespace {

// The modem's error codes for the cases it models.
constexpr int kNoRightsError = 100003;
constexpr int kWrongPasswordError = 108006;
constexpr int kFormatError = 125003;

QString Document(QString const& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + content;
}

QString Error(int code)
{
    return Document("<error><code>" + QString::number(code) + "</code><message></message></error>");
}

QString Ok()
{
    return Document("<response>OK</response>");
}

QString Child(QString const& body, char const* name)
{
    QDomDocument document;
    document.setContent(body);
    return document.documentElement().firstChildElement(name).text();
}

} // namespace

HilinkApi::HilinkApi(ModemWebServer* server, QObject* parent) : QObject(parent)
{
    AddRead(server, "/api/user/state-login", [this] {
        bool const open = !loginRequired_ || loggedIn_;
        return "<response><State>" + QString(open ? "0" : "-1") + "</State><Username>" +
               (loggedIn_ ? "admin" : "") + "</Username></response>";
    });
    AddCommand(server, "/api/user/login", [this](QString const& body) { return Login(body); });
    AddCommand(server, "/api/user/logout", [this](QString const&) {
        loggedIn_ = false;
        return Ok();
    });
    AddCommand(server, "/api/dialup/dial", [](QString const& body) {
        QString const action = Child(body, "Action");
        return action == "0" || action == "1" ? Ok() : Error(kFormatError);
    });
}

void HilinkApi::AddRead(ModemWebServer* server, QByteArray const& path, std::function<QString()> const& content)
{
    server->AddRoute(path, [content](ModemWebServer::Request const& request) {
        ModemWebServer::Reply reply;
        reply.contentType = "text/xml";
        reply.body = (request.method == "GET" ? Document(content()) : Error(kFormatError)).toUtf8();
        return reply;
    });
}

void HilinkApi::AddCommand(ModemWebServer* server, QByteArray const& path, Handler const& handler)
{
    bool const isSessionPage = path.startsWith("/api/user/");
    server->AddRoute(path, [this, handler, isSessionPage](ModemWebServer::Request const& request) {
        ModemWebServer::Reply reply;
        reply.contentType = "text/xml";
        QDomDocument document;
        QString const body = QString::fromUtf8(request.body);
        if (request.method != "POST" || !document.setContent(body) || document.documentElement().tagName() != "request")
            reply.body = Error(kFormatError).toUtf8();
        else if (loginRequired_ && !loggedIn_ && !isSessionPage)
            reply.body = Error(kNoRightsError).toUtf8();
        else
            reply.body = handler(body).toUtf8();
        return reply;
    });
}

QString HilinkApi::Login(QString const& body)
{
    QString const password = QString::fromUtf8(QByteArray::fromBase64(Child(body, "Password").toLatin1()));
    if (Child(body, "Username") != "admin" || password != password_)
        return Error(kWrongPasswordError);
    loggedIn_ = true;
    return Ok();
}

void HilinkApi::Apply(QJsonObject const& modem)
{
    QJsonObject const hilink = modem.value("hilink").toObject();
    loginRequired_ = hilink.value("loginRequired").toBool(loginRequired_);
    password_ = hilink.value("password").toString(password_);
}

} // namespace Tools
} // namespace Zorv

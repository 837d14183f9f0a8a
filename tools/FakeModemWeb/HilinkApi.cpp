#include "tools/FakeModemWeb/HilinkApi.h"

#include "tools/FakeModemWeb/HilinkDocuments.h"

namespace Zorv {
namespace Tools {

using namespace HilinkDocuments;

HilinkApi::HilinkApi(ModemWebServer* server, QObject* parent) : QObject(parent)
{
    // A modem with an unlocked SIM, connected on its home network.
    values_ = {{"DeviceName", "E3372"},        {"Imei", "861234567890123"},     {"Imsi", "250991234567890"},
               {"Iccid", "8970199123456789012F"}, {"SoftwareVersion", "22.200.15.00.00"},
               {"HardwareVersion", "CL2E3372HM"}, {"SimState", "257"},        {"PinOptState", "258"},
               {"SimPinTimes", "3"},           {"SimPukTimes", "10"},           {"Numeric", "25099"},
               {"FullName", "Velanta Mobile"}, {"ShortName", "Velanta"},        {"Rat", "2"},
               {"Mode", "0"},                  {"NetworkMode", "0"},            {"UnreadMessage", "0"},
               {"SignalStrength", "50"},       {"WanIPAddress", "10.64.0.2"},   {"RoamingStatus", "0"},
               {"ConnectionStatus", "901"},    {"CurrentConnectTime", "120"},   {"CurrentDownload", "4096"},
               {"CurrentUpload", "1024"}};
    QMap<QByteArray, QStringList> const pages = {
        {"/api/device/information",
         {"DeviceName", "Imei", "Imsi", "Iccid", "SoftwareVersion", "HardwareVersion"}},
        {"/api/pin/status", {"SimState", "PinOptState", "SimPinTimes", "SimPukTimes"}},
        {"/api/net/current-plmn", {"FullName", "ShortName", "Numeric", "Rat"}},
        {"/api/net/register", {"Mode"}},
        {"/api/net/network", {"NetworkMode"}},
        {"/api/monitoring/check-notifications", {"UnreadMessage"}},
        {"/api/monitoring/status", {"ConnectionStatus", "SignalStrength", "RoamingStatus", "WanIPAddress"}},
        {"/api/monitoring/traffic-statistics", {"CurrentConnectTime", "CurrentUpload", "CurrentDownload"}},
    };
    QMap<QByteArray, Handler> const commands = {
        {"/api/net/register", [this](QString const& body) { return Register(body); }},
        {"/api/net/network",
         [this](QString const& body) {
             QString const mode = Child(body, "NetworkMode");
             if (mode.isEmpty() || Child(body, "NetworkBand").isEmpty())
                 return Error(kFormatError);
             values_["NetworkMode"] = mode;
             return Ok();
         }},
    };
    for (auto page = pages.constBegin(); page != pages.constEnd(); ++page)
    {
        QStringList const elements = page.value();
        AddRead(server, page.key(), [this, elements] { return Page(elements); }, commands.value(page.key()));
    }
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
    networks_ = QJsonArray{
        QJsonObject{{"Index", "0"}, {"FullName", "Velanta Mobile"}, {"ShortName", "Velanta"}, {"Numeric", "25099"},
                    {"Rat", "2"}, {"State", "2"}},
        QJsonObject{{"Index", "1"}, {"FullName", "Other Net"}, {"ShortName", "Other"}, {"Numeric", "25001"},
                    {"Rat", "0"}, {"State", "1"}},
    };
    AddRead(server, "/api/net/plmn-list", [this] { return NetworkList(); });
    AddCommand(server, "/api/pin/operate", [this](QString const& body) { return OperatePin(body); });
    AddCommand(server, "/api/sms/send-sms", [this](QString const& body) { return sms_.Send(body); });
    AddRead(server, "/api/sms/send-status", [this] { return sms_.SendStatus(); });
    AddCommand(server, "/api/sms/sms-list", [this](QString const& body) { return sms_.List(body); });
    AddCommand(server, "/api/sms/set-read", [this](QString const& body) { return sms_.SetRead(body); });
    AddCommand(server, "/api/dialup/dial", [](QString const& body) {
        QString const action = Child(body, "Action");
        return action == "0" || action == "1" ? Ok() : Error(kFormatError);
    });
}

void HilinkApi::AddRead(ModemWebServer* server, QByteArray const& path, std::function<QString()> const& content,
                        Handler const& command)
{
    server->AddRoute(path, [this, content, command](ModemWebServer::Request const& request) {
        ModemWebServer::Reply reply;
        reply.contentType = "text/xml";
        if (request.method == "GET")
            reply.body = Document(content()).toUtf8();
        else
            reply.body = (command ? Command(request, false, command) : Error(kFormatError)).toUtf8();
        return reply;
    });
}

void HilinkApi::AddCommand(ModemWebServer* server, QByteArray const& path, Handler const& handler)
{
    bool const isSessionPage = path.startsWith("/api/user/");
    server->AddRoute(path, [this, handler, isSessionPage](ModemWebServer::Request const& request) {
        ModemWebServer::Reply reply;
        reply.contentType = "text/xml";
        reply.body = Command(request, isSessionPage, handler).toUtf8();
        return reply;
    });
}

QString HilinkApi::Command(ModemWebServer::Request const& request, bool isSessionPage, Handler const& handler) const
{
    QDomDocument document;
    QString const body = QString::fromUtf8(request.body);
    if (request.method != "POST" || !document.setContent(body) || document.documentElement().tagName() != "request")
        return Error(kFormatError);
    if (loginRequired_ && !loggedIn_ && !isSessionPage)
        return Error(kNoRightsError);
    return handler(body);
}

QString HilinkApi::OperatePin(QString const& body)
{
    QString const type = Child(body, "OperateType");
    QString const current = Child(body, "CurrentPin");
    QString const fresh = Child(body, "NewPin");
    if (type == "4")
    {
        // Unblocking takes the PUK and the new PIN in both PIN elements.
        if (Child(body, "PukCode") != puk_ || current != fresh || fresh.isEmpty())
            return Error(kWrongPukError);
        pin_ = fresh;
        values_["SimState"] = "257";
        return Ok();
    }
    if (current != pin_)
    {
        int const tries = values_.value("SimPinTimes").toInt() - 1;
        values_["SimPinTimes"] = QString::number(tries);
        if (tries <= 0)
            values_["SimState"] = "261";
        return Error(kWrongPinError);
    }
    if (type == "0")
        values_["SimState"] = "257";
    else if (type == "1" || type == "2")
        values_["PinOptState"] = type == "1" ? "259" : "258";
    else if (type == "3" && !fresh.isEmpty())
        pin_ = fresh;
    else
        return Error(kFormatError);
    values_["SimPinTimes"] = "3";
    return Ok();
}

QString HilinkApi::Register(QString const& body)
{
    QString const mode = Child(body, "Mode");
    if (mode == "0")
    {
        values_["Mode"] = mode;
        return Ok();
    }
    QString const code = Child(body, "Plmn");
    if (mode != "1" || code.isEmpty() || Child(body, "Rat").isEmpty())
        return Error(kFormatError);
    values_["Mode"] = mode;
    values_["Numeric"] = code;
    return Ok();
}

QString HilinkApi::Page(QStringList const& elements) const
{
    QString content;
    for (QString const& element : elements)
    {
        if (values_.contains(element))
            content += Element(element, values_.value(element));
    }
    return "<response>\n" + content + "\n</response>";
}

QString HilinkApi::NetworkList() const
{
    QString content;
    for (QJsonValue const& network : networks_)
        content += "<Network>" + Elements(network.toObject()) + "</Network>";
    return "<response><Networks>" + content + "</Networks></response>";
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
    sms_.Apply(hilink.value("sms").toObject());
    if (hilink.contains("networks"))
        networks_ = hilink.value("networks").toArray();
    QJsonObject const values = hilink.value("values").toObject();
    for (auto value = values.constBegin(); value != values.constEnd(); ++value)
    {
        if (value.value().isNull())
            values_.remove(value.key());
        else
            values_.insert(value.key(), value.value().toVariant().toString());
    }
}

} // namespace Tools
} // namespace Zorv

#include "tools/FakeModemWeb/MakerApi.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace Zorv {
namespace Tools {

namespace {

// Each member sets its key; a null member removes it.
void ApplyValues(QJsonObject const& values, QMap<QString, QString>& target)
{
    for (auto value = values.constBegin(); value != values.constEnd(); ++value)
    {
        if (value.value().isNull())
            target.remove(value.key());
        else
            target.insert(value.key(), value.value().toVariant().toString());
    }
}

} // namespace

MakerApi::MakerApi(ModemWebServer* server, QObject* parent) : QObject(parent)
{
    // An LTE modem of the maker, connected.
    status_ = {{"InterfaceType", "lte"},     {"DeviceName", "Velanta LTE Stick"}, {"State", "Connected"},
               {"FirmwareVersion", "1.4.2"}, {"3GPP.RSRP", "-95"},              {"3GPP.PLMN", "25099"},
               {"IP", "10.64.0.7"}};
    for (char const* action :
         {"start-update", "connect", "enable-connect", "disable-connect", "enable-relaxation", "disable-relaxation"})
        replies_.insert(action, "OK");
    server->AddRoute("/status", [this](ModemWebServer::Request const&) {
        ModemWebServer::Reply reply;
        reply.contentType = "text/plain";
        reply.body = Status().toUtf8();
        return reply;
    });
    server->AddRoute("/cmd", [this](ModemWebServer::Request const& request) {
        ModemWebServer::Reply reply;
        reply.contentType = "text/plain";
        reply.body = Command(request.query).toUtf8();
        return reply;
    });
}

QString MakerApi::Status() const
{
    QString content;
    for (auto line = status_.constBegin(); line != status_.constEnd(); ++line)
        content += line.key() + "=" + line.value() + "\r\n";
    return content;
}

QString MakerApi::Command(QByteArray const& query) const
{
    QString const action = QUrlQuery(QString::fromUtf8(query)).queryItemValue("action");
    return replies_.value(action, "ERROR unknown action");
}

void MakerApi::Apply(QJsonObject const& modem)
{
    QJsonObject const maker = modem.value("maker").toObject();
    ApplyValues(maker.value("status").toObject(), status_);
    ApplyValues(maker.value("replies").toObject(), replies_);
}

} // namespace Tools
} // namespace Zorv

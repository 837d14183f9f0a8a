#pragma once

#include "tools/FakeModemWeb/HilinkSmsBox.h"
#include "tools/FakeModemWeb/ModemWebServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QObject>

namespace Zorv {
namespace Tools {

// The HiLink pages under "/api/": XML reads by GET and "request" documents by
// POST answered "OK" or with an error document. A modem that asks for a login
// takes a command only within a session opened with its password.
class HilinkApi : public QObject
{
    Q_OBJECT

public:
    explicit HilinkApi(ModemWebServer* server, QObject* parent = nullptr);

    // The "hilink" object of a "modem" step: the keys it names change.
    void Apply(QJsonObject const& modem);

private:
    using Handler = std::function<QString(QString const& body)>;

    // A command page: the handler runs only for an allowed, well-formed request.
    void AddCommand(ModemWebServer* server, QByteArray const& path, Handler const& handler);
    // A read page; with a handler it takes commands too.
    void AddRead(ModemWebServer* server, QByteArray const& path, std::function<QString()> const& content,
                 Handler const& command = Handler());
    // Answers a command: the rules of login and form, then the handler.
    QString Command(ModemWebServer::Request const& request, bool isSessionPage, Handler const& handler) const;
    QString OperatePin(QString const& body);
    QString Register(QString const& body);
    QString NetworkList() const;
    QString Login(QString const& body);
    // The page's elements that have a value, as a "response" document.
    QString Page(QStringList const& elements) const;

    bool loginRequired_ = false;
    QString password_ = "Bolux";
    bool loggedIn_ = false;
    QString pin_ = "1234";
    QString puk_ = "12345678";
    // The values the read pages show, by element name; a missing one is left out.
    QMap<QString, QString> values_;
    // The operators of "net/plmn-list": objects of elements and their texts.
    QJsonArray networks_;
    HilinkSmsBox sms_;
};

} // namespace Tools
} // namespace Zorv

#pragma once

#include "tools/FakeModemWeb/ModemWebServer.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

class QDomElement;

namespace Zorv {
namespace Tools {

// The modem's XML client API at "/api/client/post" and the modem behind it:
// identity, SIM and PIN, current network and scan list, news records whose
// operation results move from "Processing" to "Success" or "Fail" after the
// modem's delay, message folders per store, USSD answers and the data session.
class XmlClientApi : public QObject
{
    Q_OBJECT

public:
    static char const* const kPath;

    XmlClientApi(ModemWebServer* server, QObject* parent = nullptr);

    // A "modem" object of a scenario or input line: the keys it names change.
    void Apply(QJsonObject const& modem);

private:
    struct Message
    {
        int id = 0;
        QString store;  // "Device" or "SIM"
        QString folder; // "Inbox", "Sent" or "Drafts"
        bool unread = false;
        bool news = false;
        QString content;
        QString phone;
        QString date;
    };

    struct Network
    {
        int id = 0;
        QString plmn;
        QString shortName;
        QString fullName;
        QString type = "G3";
        QString state = "Registered";
        QString bearer = "HSPA";
    };

    ModemWebServer::Reply Answer(ModemWebServer::Request const& request);
    QString Handle(QString const& family, QDomElement const& operation);
    QString HandleSim(QString const& operation, QDomElement const& element);
    QString HandleSms(QString const& operation, QDomElement const& element);
    QString HandleDevice(QString const& operation, QDomElement const& element);
    QString HandleNetwork(QString const& family, QString const& operation, QDomElement const& element);

    // The operation result moves to "Processing" now and to its outcome after the delay.
    void Begin(QString const& result, std::function<bool()> const& outcome);
    void EnterPin(QString const& pin, std::function<void()> const& onSuccess);
    QString Reply(QString const& family, QString const& operation, QString const& content, int errorCode = 0) const;
    QString NewsContent() const;
    QString NetworkFields() const;
    QString SimContent() const;
    QString DeviceContent() const;
    QString MessageContent(Message const& message) const;
    void ApplyMessage(QJsonObject const& object);

    // Identity and settings.
    QMap<QString, QString> device_;
    bool radio_ = false;
    // SIM.
    QString simState_ = "Accessable";
    QString pin_ = "1234";
    QString puk_ = "12345678";
    int pinTries_ = 3;
    int pukTries_ = 10;
    bool protection_ = false;
    QMap<QString, QString> simTexts_;
    // Networks.
    Network current_;
    QList<Network> networks_;
    int signal_ = 20;
    bool roaming_ = false;
    QString address_ = "10.64.0.2";
    QString sessionState_ = "Disconnected";
    // Operation results by their element name, and how long the modem takes.
    QMap<QString, QString> results_;
    int delayMs_ = 200;
    // Messages and USSD.
    QList<Message> messages_;
    int nextMessageId_ = 1000;
    QMap<QString, QString> ussdAnswers_;
    QString ussdAnswer_;
    // Transfer counters while connected.
    QJsonObject transfer_;
    // Reply faults: another root name, no "ErrorCode", device errors by operation.
    QString replyRoot_ = "RovezOvudo";
    bool omitErrorCode_ = false;
    // News requests fail (status 500 without a body): the kit's news record stays as it was.
    bool newsFails_ = false;
    QHash<QString, int> errors_;
};

} // namespace Tools
} // namespace Zorv

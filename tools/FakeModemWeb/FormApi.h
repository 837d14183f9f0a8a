#pragma once

#include "tools/FakeModemWeb/ModemWebServer.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>

namespace Zorv {
namespace Tools {

// The modem's form API: queries at "/goform/goform_get_cmd_process" ("cmd="
// with the keys asked for) answered with a JSON object of those keys, and
// commands at "/goform/goform_set_cmd_process" ("goformId=") answered with
// {"result":"success"} or {"result":"failure"}. Behind them the modem: main
// state, PIN counters and network lock, identity and SIM, the polling keys,
// a data session, scan and registration, message stores with their command
// status, USSD and firmware-update states. What the modem does later follows
// after its delay.
class FormApi : public QObject
{
    Q_OBJECT

public:
    static char const* const kGetPath;
    static char const* const kSetPath;

    explicit FormApi(ModemWebServer* server, QObject* parent = nullptr);

    // The "form" object of a "modem" step: the keys it names change.
    void Apply(QJsonObject const& modem);

private:
    using Form = QMap<QString, QString>;

    struct Message
    {
        int id = 0;
        int store = 1; // 0 SIM, 1 device
        int tag = 1;   // 0 read, 1 unread, 2 sent, 3 draft
        QString content; // UCS-2 hexadecimal
        QString number;
        int smsClass = -1; // -1: the key is left out
        QString date = "26,1,2,10,0,0,+12";
        int complete = 1;
        int total = 0;
        int received = 0;
        int reportReference = 0;
        int submitReference = 0;
    };

    ModemWebServer::Reply Query(ModemWebServer::Request const& request);
    ModemWebServer::Reply Command(ModemWebServer::Request const& request);
    ModemWebServer::Reply Json(QJsonObject const& object) const;
    QJsonObject Keys(QStringList const& keys);
    QJsonObject MessageList(Form const& form, bool reports) const;
    QJsonObject SmsCapacity() const;
    QJsonObject MessageObject(Message const& message) const;
    bool RunCommand(QString const& id, Form const& form);
    bool EnterPin(QString const& pin);
    void Later(std::function<void()> const& action);
    void SmsCommand(int command, bool succeeds);
    void Connect();
    void SetSession(QString const& state);
    void ApplyMessages(QJsonArray const& list, bool reports);

    // The query keys' texts; the polling keys and every other key by name.
    QMap<QString, QString> values_;
    QString pin_ = "1234";
    QString puk_ = "12345678";
    QString nck_ = "11112222";
    // The session a connect reaches: "ipv4", "ipv6" or "dual"; "none" stays connecting.
    QString session_ = "ipv4";
    QString networks_ = "2,Velanta,25099,7;1,Other,25001,2";
    // Registration outcome: "success", "fail" or "none" (never answered); "auto" by the list.
    QString registerResult_ = "auto";
    bool scanAnswers_ = true;
    int delayMs_ = 200;
    // How each message command (by its number) ends: 3 done, 2 failed, 1 running for ever.
    QHash<int, int> smsCommandOutcome_;
    QList<Message> messages_;
    QList<Message> reports_;
    int nextMessageId_ = 100;
    QMap<QString, QString> ussdAnswers_;
    // The USSD write flag an answered request ends with (16 with an answer).
    int ussdFlag_ = 16;
    int ussdDcs_ = 72;
    // Replies made wrong on purpose: "notJson", "noResult", "missingKeys",
    // "wrongTypes", "longStrings"; empty for well-formed replies.
    QString replyFault_;
};

} // namespace Tools
} // namespace Zorv

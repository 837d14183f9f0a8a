#pragma once

#include "Basis/Network/Message.h"
#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"

#include <QMap>
#include <QSharedPointer>

namespace Zorv {
namespace Testing {

using Network::Private::Facilities::AT_USSD_STATUS;

// Hand-written PDUs as a modem keeps them on the SIM.
namespace StoredPdus {

// An SMS-DELIVER from +491701234567, "Hello, world!", sent on 2024-02-12 at
// 10:MM:02 (UTC+4): the minute orders them.
inline QString Deliver(int minute)
{
    return "06919471000000040C91947110325476000042202101" + QString::number(minute % 10) +
           QString::number(minute / 10) + "20610DC8329BFD6681EE6F399B1C02";
}

// Part N of 3 of the message with the concatenation reference 167, sent at 10:34:02.
inline QString Part(int number)
{
    return "06919471000000440C919471103254760000422021014320610F050003A7030" + QString::number(number) +
           "E061391D44BFBF01";
}

// Part N of 2 of the message with the 16-bit concatenation reference 258, sent at 10:34:02.
inline QString PairPart(int number)
{
    return "06919471000000440C919471103254760000422021014320610B0608040102020" + QString::number(number) + "61F118";
}

// An SMS-SUBMIT kept on the SIM after sending.
inline QString Submit()
{
    return "0001000B919710325476F8000003E8329B";
}

// Cut inside its time stamp: the codec refuses it.
inline QString Truncated()
{
    return "00040C91947110325476000042202101";
}

} // namespace StoredPdus

// The controller fixture with the SMS, USSD and operator events recorded too, and
// the serial modem device's USSD chat rule: a status-1 answer holds the dialogue
// for its chat, anything else or a cancel frees it.
class AtMessagingTest : public AtControllerTest
{
protected:
    void SetUp() override
    {
        AtControllerTest::SetUp();
        AtCommandController& c = *controller_;
        ControllerEvents* events = &events_;
        c.DeviceSmsCacheInitialized.Add(
            [events](QStringList pdus) { events->Record("DeviceSmsCacheInitialized(" + pdus.join(' ') + ")"); });
        c.MessageDeletedFromCache.Add([events](QSharedPointer<Network::Message> message) {
            events->Record("MessageDeletedFromCache(" + message->GetMessageId() + ")");
        });
        c.SmsSendingSucceeded.Add([events](QString id, int number) {
            events->Record(QString("SmsSendingSucceeded(%1,%2)").arg(id).arg(number));
        });
        c.SmsSendingFailed.Add([events](QString id, int code) {
            events->Record(QString("SmsSendingFailed(%1,%2)").arg(id).arg(code));
        });
        c.UssdSendingFailed.Add([events](QString chat, int code) {
            events->Record(QString("UssdSendingFailed(%1,%2)").arg(chat).arg(code));
        });
        c.UssdReceived.Add([events, &c](QString data, AT_USSD_STATUS status, int dcs, QString chat) {
            events->Record(QString("UssdReceived(%1,%2,%3,%4)").arg(data).arg(status).arg(dcs).arg(chat));
            if (status == Network::Private::Facilities::AT_USSD_STATUS_FurtherActionRequired)
                c.RestrictUssdToChatId(chat);
            else
                c.UnrestrictUssd();
        });
        c.UssdCanceled.Add([&c](QString) { c.UnrestrictUssd(); });
        c.NetworkSelectionCompleted.Add(
            [events](bool ok) { events->Record(QString("NetworkSelectionCompleted(%1)").arg(ok ? "true" : "false")); });
        c.NetworkListRetrievalCompleted.Add([events](bool ok, QMap<unsigned int, QString> networks) {
            QStringList entries;
            for (auto it = networks.constBegin(); it != networks.constEnd(); ++it)
                entries << QString("%1=%2").arg(it.key()).arg(it.value());
            events->Record(QString("NetworkListRetrievalCompleted(%1,%2)")
                               .arg(ok ? "true" : "false", entries.join(';')));
        });
    }

    // The commands the modem received that match the pattern, in order.
    QStringList Sent(QString const& pattern)
    {
        QStringList commands;
        QRegularExpression const expression(pattern);
        for (QString const& command : modem_.GetJournal())
        {
            if (expression.match(command).hasMatch())
                commands << command;
        }
        return commands;
    }
};

} // namespace Testing
} // namespace Zorv

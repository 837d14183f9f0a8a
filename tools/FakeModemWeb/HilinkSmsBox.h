#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace Zorv {
namespace Tools {

// The SMS pages of the HiLink fake: the inbox the list pages show, marking
// read, sending and the send status that decides after some reads.
class HilinkSmsBox
{
public:
    // The "sms" object of a "hilink" modem step: the keys it names change.
    void Apply(QJsonObject const& sms);

    // Answers of the POSTed "request" documents.
    QString Send(QString const& body);
    QString List(QString const& body) const;
    QString SetRead(QString const& body);
    // The send-status page's content.
    QString SendStatus();

private:
    // The inbox: objects of elements and their texts ("Index", "Smstat", ...).
    QJsonArray messages_;
    // "sent", "failed" or "never" (the status stays undecided).
    QString outcome_ = "sent";
    // Status reads that answer undecided after a send, before the outcome shows.
    int undecidedReads_ = 0;
    // Every page claims to be full, so a reader never reaches the end.
    bool fullPages_ = false;
    QString sentPhone_;
    int statusReads_ = 0;
};

} // namespace Tools
} // namespace Zorv

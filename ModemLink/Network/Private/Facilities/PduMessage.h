#pragma once

#include "ModemLink/Network/Private/Facilities/GsmEncoding.h"
#include "ModemLink/Network/Private/Facilities/UDHData.h"

#include <QList>
#include <QString>
#include <QStringList>

// One outgoing SMS as the SMS-SUBMIT PDUs that carry it.
class PduMessage
{
public:
    static constexpr int MaxSinglePduBits = 1120;
    static constexpr int MaxParts = 51;
    static constexpr unsigned char StatusReportRequest = 0x20;

    PduMessage();

    // False when the text needs more than MaxParts parts; nothing is then sent.
    bool Build(QString const& address, QString const& text);
    // Empty after a Build that returned false.
    QStringList Serialize() const;
    bool BuildUdhList(QString const& text);

    void AddToFirstOctet(unsigned char flags) { firstOctet_ |= flags; }
    void SetMessageReference(unsigned char reference) { messageReference_ = reference; }
    GSM_ENCODING GetEncoding() const { return encoding_; }

private:
    QString SerializeHead() const;
    QString SerializeSingleUserData() const;

    unsigned char firstOctet_;
    unsigned char messageReference_;
    GSM_ENCODING encoding_;
    QString address_;
    QString text_;
    QList<UDHData> parts_;
    bool isComplete_;
};

#pragma once

#include "ModemLink/Network/Private/Facilities/GsmEncoding.h"

#include <QString>

// One part of a concatenated outgoing SMS.
class UDHData
{
public:
    static constexpr int MaxSeptets = 153;
    static constexpr int MaxUcs2Units = 67;

    // Takes the characters of one part from start on; returns how many.
    int Build(QString const& text, int start, GSM_ENCODING encoding);
    // TP-UDL, the concatenation header and the part's user data, as hex text.
    QString Serialize(int sequenceNumber, int partsCount, int reference, GSM_ENCODING encoding) const;
    static QString SerializeEncoded(int sequenceNumber, int partsCount, int reference, int userDataLength,
                                    QString const& encodedData);

    QString const& GetText() const { return text_; }

private:
    QString text_;
};

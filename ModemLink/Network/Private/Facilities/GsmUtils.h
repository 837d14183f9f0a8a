#pragma once

#include "Basis/Network/Message.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/TimeSpan.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The GSM codec of every device kind: alphabets, SMS PDUs, USSD and
// cell-broadcast texts, phone numbers and network names. Octet strings travel
// as hex text, two upper-case digits per octet. Nothing here throws; bad input
// gives short or empty results and a log line.
class GsmUtils
{
public:
    GsmUtils() = delete;

    // Alphabets and hex text.
    // A count of septets the text does not know (USSD, cell broadcast).
    static constexpr int UnknownSeptetCount = -1;
    // Packed septets after the fill bits: as many as septetCount says, else all
    // the octets hold, less the padding of 7 spare bits at the end (CR or 0).
    static QString Decode7Bit(QString const& hex, int fillBits, int septetCount = UnknownSeptetCount);
    static QString Encode7Bit(QString const& text, int fillBits);
    static bool IsGoodFor7Bit(QChar character);
    static bool IsGoodFor7Bit(QString const& text);
    static int GetTextLengthFor7Bit(QString const& text);
    static QString Decode8Bit(QString const& hex);
    static QString Encode8Bit(QString const& text);
    static QString DecodeUcs2(QString const& hex);
    static QString EncodeUcs2(QString const& text);
    static QByteArray GetBytes(QString const& hex);
    static QString DecodeBytes(QByteArray const& octets);
    // Ends with one 0 unit.
    static QVector<unsigned short> GetUshorts(QString const& hex);
    // Up to the first 0 unit.
    static QString DecodeUshorts(QVector<unsigned short> const& units);
    static QString GetOctet(unsigned char octet);
    // Reads either case; the position always advances by 2.
    static unsigned char ParseOctet(QString const& hex, int& position);
    // Either case; 0 for anything but a hex digit.
    static int GetHexValue(QChar character);
    static QString ReverseOctets(QString const& text);

    // SMS PDUs. A PDU that cannot be read whole gives a null pointer and a
    // WARN line, as does the stored SMS-SUBMIT (without the line).
    static QSharedPointer<Message> DecodeSms(QString const& pdu);
    static QString ParseAddress(QString const& pdu, int& position);
    // In UTC, by the time zone the field carries.
    static System::DateTime ParseTimestamp(QString const& pdu, int& position);
    static int GetMessageType(QString const& pdu);

    static unsigned char GenerateMessageReference();
    static unsigned char GetMessageReferenceForTime(System::TimeSpan const& timeOfDay);
    // One SMS-SUBMIT PDU per part; empty when the text needs more parts than allowed.
    static QStringList EncodeSms(QSharedPointer<Messages::OutgoingSmsMessage> const& message);

    // USSD and cell broadcast.
    static QString DecodeUssd(QString const& text, int dcs);
    static QString DecodeCbs(QString const& page);

    // Numbers, AT strings and network names.
    static bool IsPhoneNumber(QString const& text);
    static QString NormalizePhoneNumber(QString const& text);
    static QString NormalizeAddressForComparison(QString const& address);
    static QString UnquoteAtString(QString const& text);
    static void LoadNetworkNames(QString const& path);
    static void LoadNetworkNames(QIODevice& device);
    // Empties the table, for a process that loads more than one (tests).
    static void UnloadNetworkNames();
    static QString GetNetworkNameByNetworkId(unsigned int networkId);
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/GsmAlphabet.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "ModemLink/Network/Private/Facilities/PduReader.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

using namespace Messages;

int const MaxAddressDigits = 20;
int const MaxUserDataSeptets = 160;
int const MaxUserDataOctets = 140;
unsigned char const UserDataHeaderIndicator = 0x40;

enum Alphabet
{
    Alphabet7Bit = 0,
    Alphabet8Bit = 1,
    AlphabetUcs2 = 2,
    AlphabetReserved = 3,
};

struct UserDataHeader
{
    int octets = 0;
    int septets = 0;
    int fillBits = 0;
    unsigned short reference = 0;
    unsigned char partsCount = 0;
    unsigned char partNumber = 0;
};

void ReadConcatenation(PduReader& reader, int identifier, int length, UserDataHeader& header)
{
    if (identifier == 0 && length == 3)
    {
        header.reference = reader.ReadOctet();
    }
    else if (identifier == 8 && length == 4)
    {
        unsigned short const high = reader.ReadOctet();
        header.reference = static_cast<unsigned short>(high * 256 + reader.ReadOctet());
    }
    else
    {
        ALARM_TEXT(QString("Unknown combination: IEID = %1, IELen = %2").arg(identifier).arg(length));
    }
    header.partsCount = reader.ReadOctet();
    header.partNumber = reader.ReadOctet();
}

// The elements must end exactly at the header's end, where the text begins.
UserDataHeader ReadUserDataHeader(PduReader& reader)
{
    UserDataHeader header;
    int const length = reader.ReadOctet();
    int const end = reader.GetPosition() + 2 * length;
    while (!reader.IsFailed() && reader.GetPosition() < end)
    {
        int const identifier = reader.ReadOctet();
        int const elementLength = reader.ReadOctet();
        if (identifier == 0 || identifier == 8)
            ReadConcatenation(reader, identifier, elementLength, header);
        else
            reader.SkipOctets(elementLength);
    }
    if (reader.GetPosition() > end)
        reader.Fail("user data header element out of range");
    header.octets = length + 1;
    header.septets = (8 * length + 14) / 7;
    header.fillBits = 7 * header.septets - 8 * header.octets;
    return header;
}

int CountExtensionCharacters(QString const& text)
{
    int count = 0;
    for (QChar const character : text)
    {
        if (GSM_ALPHABET.IsExtensionCharacter(character))
            ++count;
    }
    return count;
}

// The text in the alphabet of the data coding scheme and its length in
// characters by TP-UDL; -1 leaves the text whole.
QString DecodeUserData(QString const& data, int alphabet, int userDataLength, UserDataHeader const& header)
{
    QString text;
    int textLen = -1;
    switch (alphabet)
    {
    case Alphabet7Bit:
        text = GsmUtils::Decode7Bit(data, header.fillBits, userDataLength - header.septets);
        textLen = userDataLength - header.septets - CountExtensionCharacters(text);
        ALARM_IF_UNEQUAL(textLen > 0, true);
        break;
    case Alphabet8Bit:
        text = GsmUtils::Decode8Bit(data);
        textLen = userDataLength - header.octets;
        break;
    case AlphabetUcs2:
        text = GsmUtils::DecodeUcs2(data);
        textLen = (userDataLength - header.octets) / 2;
        break;
    default:
        ALARM_TEXT(QString("Unknown encoding: %1").arg(alphabet << 2));
        break;
    }
    if (textLen >= 0 && text.size() > textLen)
        text.truncate(textLen);
    return text;
}

QSharedPointer<Message> MakeDeliverMessage(UserDataHeader const& header, System::DateTime const& timeStamp)
{
    if (header.partsCount != 0)
    {
        QSharedPointer<IncomingPartialSmsMessage> part(new IncomingPartialSmsMessage());
        part->SetMessageReference(header.reference);
        part->SetPartsCount(header.partsCount);
        part->SetPartNumber(header.partNumber);
        return part;
    }
    QSharedPointer<IncomingSimpleSmsMessage> whole(new IncomingSimpleSmsMessage());
    whole->SetMessageReference(header.reference);
    whole->SetPartsCount(1);
    whole->SetPartTimeStamp(0, timeStamp);
    return whole;
}

QSharedPointer<Message> DecodeDeliver(PduReader& reader, unsigned char firstOctet)
{
    QString const address = reader.ReadAddress(MaxAddressDigits);
    reader.SkipOctets(1);
    unsigned char const dataCodingScheme = reader.ReadOctet();
    System::DateTime const timeStamp = reader.ReadTimestamp();
    int const userDataLength = reader.ReadOctet();
    int const alphabet = (dataCodingScheme >> 2) & 0x03;
    if (userDataLength > (alphabet == Alphabet7Bit ? MaxUserDataSeptets : MaxUserDataOctets))
        reader.Fail("user data length out of range");
    int const dataOctets = alphabet == Alphabet7Bit ? (7 * userDataLength + 7) / 8 : userDataLength;
    if (reader.GetRemainingOctets() < dataOctets)
        reader.Fail("truncated");

    UserDataHeader header;
    if ((firstOctet & UserDataHeaderIndicator) != 0)
        header = ReadUserDataHeader(reader);
    if ((alphabet == Alphabet7Bit ? header.septets : header.octets) > userDataLength)
        reader.Fail("user data header longer than the user data");
    QString const data = reader.ReadHex(dataOctets - header.octets);
    if (reader.IsFailed())
        return QSharedPointer<Message>();

    QSharedPointer<Message> message = MakeDeliverMessage(header, timeStamp);
    message->SetAddress(address);
    message->SetContent(DecodeUserData(data, alphabet, userDataLength, header));
    message->SetTimeStamp(timeStamp);
    return message;
}

QSharedPointer<Message> DecodeStatusReport(PduReader& reader)
{
    QSharedPointer<IncomingSmsStatusReportMessage> report(new IncomingSmsStatusReportMessage());
    report->SetMessageReference(reader.ReadOctet());
    report->SetAddress(reader.ReadAddress(MaxAddressDigits));
    report->SetTimeStamp(reader.ReadTimestamp());
    report->SetDischargeTime(reader.ReadTimestamp());
    report->SetStatusCode(reader.ReadOctet());
    return reader.IsFailed() ? QSharedPointer<Message>() : report;
}

} // namespace

QSharedPointer<Message> GsmUtils::DecodeSms(QString const& pdu)
{
    PduReader reader(pdu);
    reader.SkipOctets(reader.ReadOctet());
    unsigned char const firstOctet = reader.ReadOctet();
    QSharedPointer<Message> message;
    if (!reader.IsFailed())
    {
        switch (firstOctet & 0x03)
        {
        case 0:
            message = DecodeDeliver(reader, firstOctet);
            break;
        case 1:
            break;
        case 2:
            message = DecodeStatusReport(reader);
            break;
        default:
            reader.Fail("reserved message type 3");
            break;
        }
    }
    if (reader.IsFailed())
        LOG_WARN("GsmUtils: SMS PDU of " << pdu.size() / 2 << " octets not decoded: " << reader.GetFailure());
    return message;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

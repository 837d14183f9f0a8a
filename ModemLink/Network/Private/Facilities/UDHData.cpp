/*
 * Cuts a long text into SMS parts and writes each part as hex text behind its concatenation
 * header. Build picks as many characters as fit and stores them; Serialize then encodes the stored
 * text, so it must follow Build and be given the same encoding. The caller moves start on by the
 * count Build returned.
 */
#include "ModemLink/Network/Private/Facilities/UDHData.h"

#include "Basis/System/Assert.h"
#include "ModemLink/Network/Private/Facilities/GsmAlphabet.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

using Zorv::Network::Private::Facilities::GsmUtils;

namespace {

// The header with its length octet and one fill bit: seven septets.
int const HeaderSeptets = 7;
// Six octets are 48 bits; one fill bit makes 49, which is 7 septets, so the text starts on a
// septet boundary.
int const HeaderOctets = 6;

// A surrogate pair is never split between two parts.
int CountUcs2Units(QString const& text, int start)
{
    // If 70 units remain and the 67th is a high surrogate, the part takes 66 and the pair opens
    // the next one.
    int count = qMin(UDHData::MaxUcs2Units, text.size() - start);
    if (start + count < text.size() && text[start + count - 1].isHighSurrogate())
        --count;
    return count;
}

// An extension character is never split from its escape.
int Count7BitCharacters(QString const& text, int start)
{
    int septets = 0;
    int index = start;
    for (; index < text.size() && septets < UDHData::MaxSeptets; ++index)
    {
        // An extension character costs two septets. At 152 used it would make 154, over the limit
        // of 153, so the part ends there.
        int const cost = GSM_ALPHABET.IsExtensionCharacter(text[index]) ? 2 : 1;
        if (septets + cost > UDHData::MaxSeptets)
            break;
        septets += cost;
    }
    return index - start;
}

void ReportUnknownEncoding(GSM_ENCODING encoding)
{
    ALARM_TEXT(QString("Unknown encoding: %1").arg(static_cast<int>(encoding)));
}

} // namespace

int UDHData::Build(QString const& text, int start, GSM_ENCODING encoding)
{
    int count = 0;
    switch (encoding)
    {
    case GSM_ENCODING_Ucs2:
        count = CountUcs2Units(text, start);
        break;
    case GSM_ENCODING_7Bit:
        count = Count7BitCharacters(text, start);
        break;
    default:
        ReportUnknownEncoding(encoding);
        break;
    }
    text_ = text.mid(start, count);
    return count;
}

QString UDHData::Serialize(int sequenceNumber, int partsCount, int reference, GSM_ENCODING encoding) const
{
    switch (encoding)
    {
    // The length counts octets here and septets for 7-bit text: full parts give 2 * 67 + 6 = 140
    // and 153 + 7 = 160.
    case GSM_ENCODING_Ucs2:
        return SerializeEncoded(sequenceNumber, partsCount, reference, 2 * text_.size() + HeaderOctets,
                                GsmUtils::EncodeUcs2(text_));
    case GSM_ENCODING_7Bit:
        return SerializeEncoded(sequenceNumber, partsCount, reference,
                                GsmUtils::GetTextLengthFor7Bit(text_) + HeaderSeptets, GsmUtils::Encode7Bit(text_, 1));
    default:
        ReportUnknownEncoding(encoding);
        return QString();
    }
}

QString UDHData::SerializeEncoded(int sequenceNumber, int partsCount, int reference, int userDataLength,
                                  QString const& encodedData)
{
    // The three fixed octets and the three that follow make up HeaderOctets. The casts keep the
    // low eight bits, so a reference of 256 goes out as 0.
    return GsmUtils::GetOctet(static_cast<unsigned char>(userDataLength)) + QStringLiteral("050003") +
           GsmUtils::GetOctet(static_cast<unsigned char>(reference)) +
           GsmUtils::GetOctet(static_cast<unsigned char>(partsCount)) +
           GsmUtils::GetOctet(static_cast<unsigned char>(sequenceNumber)) + encodedData;
}

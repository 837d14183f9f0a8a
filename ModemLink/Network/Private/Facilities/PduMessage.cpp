#include "ModemLink/Network/Private/Facilities/PduMessage.h"

#include "Basis/System/Assert.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

using Zorv::Network::Private::Facilities::GsmUtils;

namespace {

unsigned char const SmsSubmit = 0x01;
unsigned char const UserDataHeaderIndicator = 0x40;

// Semi-octet digits of a number; "*" and "#" have their own values, anything
// else (a "+" inside the number) has none and is left out.
QString ToSemiOctetDigits(QString const& number)
{
    QString digits;
    digits.reserve(number.size() + 1);
    for (QChar const character : number)
    {
        if (character.isDigit())
            digits.append(QLatin1Char(static_cast<char>('0' + character.digitValue())));
        else if (character == QLatin1Char('*'))
            digits.append(QLatin1Char('A'));
        else if (character == QLatin1Char('#'))
            digits.append(QLatin1Char('B'));
    }
    return digits;
}

} // namespace

PduMessage::PduMessage()
    : firstOctet_(SmsSubmit), messageReference_(0), encoding_(GSM_ENCODING_7Bit), isComplete_(true)
{
}

bool PduMessage::Build(QString const& address, QString const& text)
{
    firstOctet_ = SmsSubmit;
    messageReference_ = 0;
    text_.clear();
    parts_.clear();
    isComplete_ = true;
    address_ = address;

    int bits = 0;
    if (GsmUtils::IsGoodFor7Bit(text))
    {
        encoding_ = GSM_ENCODING_7Bit;
        bits = 7 * GsmUtils::GetTextLengthFor7Bit(text);
    }
    else
    {
        encoding_ = GSM_ENCODING_Ucs2;
        bits = 16 * text.size();
    }
    if (bits <= MaxSinglePduBits)
    {
        text_ = text;
        return true;
    }
    firstOctet_ |= UserDataHeaderIndicator;
    isComplete_ = BuildUdhList(text);
    return isComplete_;
}

bool PduMessage::BuildUdhList(QString const& text)
{
    int index = 0;
    while (index < text.size() && parts_.size() < MaxParts)
    {
        UDHData part;
        int const taken = part.Build(text, index, encoding_);
        if (taken <= 0)
            break;
        parts_.append(part);
        index += taken;
    }
    return index >= text.size();
}

QStringList PduMessage::Serialize() const
{
    if (!isComplete_)
        return QStringList();
    QString const head = SerializeHead();
    if (parts_.isEmpty())
        return QStringList(head + SerializeSingleUserData());
    QStringList pdus;
    for (int index = 0; index < parts_.size(); ++index)
        pdus.append(head + parts_[index].Serialize(index + 1, parts_.size(), messageReference_, encoding_));
    return pdus;
}

QString PduMessage::SerializeHead() const
{
    bool const international = address_.startsWith(QLatin1Char('+'));
    QString digits = ToSemiOctetDigits(address_);
    int const digitCount = digits.size();
    if (digitCount % 2 != 0)
        digits.append(QLatin1Char('F'));
    return QStringLiteral("00") + GsmUtils::GetOctet(firstOctet_) + GsmUtils::GetOctet(messageReference_) +
           GsmUtils::GetOctet(static_cast<unsigned char>(digitCount)) +
           (international ? QStringLiteral("91") : QStringLiteral("81")) + GsmUtils::ReverseOctets(digits) +
           QStringLiteral("00") + GsmUtils::GetOctet(static_cast<unsigned char>(encoding_));
}

QString PduMessage::SerializeSingleUserData() const
{
    switch (encoding_)
    {
    case GSM_ENCODING_7Bit:
        return GsmUtils::GetOctet(static_cast<unsigned char>(GsmUtils::GetTextLengthFor7Bit(text_))) +
               GsmUtils::Encode7Bit(text_, 0);
    case GSM_ENCODING_Ucs2:
        return GsmUtils::GetOctet(static_cast<unsigned char>(2 * text_.size())) + GsmUtils::EncodeUcs2(text_);
    default:
        ALARM_TEXT(QString("Unknown encoding: %1").arg(static_cast<int>(encoding_)));
        return QString();
    }
}

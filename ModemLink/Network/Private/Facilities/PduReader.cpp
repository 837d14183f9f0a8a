#include "ModemLink/Network/Private/Facilities/PduReader.h"

#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

bool PduReader::Take(int characters)
{
    if (IsFailed())
        return false;
    if (characters > pdu_.size() - position_)
    {
        Fail("truncated");
        return false;
    }
    return true;
}

void PduReader::Fail(char const* reason)
{
    if (!IsFailed())
        failure_ = reason;
}

unsigned char PduReader::ReadOctet()
{
    return Take(2) ? GsmUtils::ParseOctet(pdu_, position_) : 0;
}

QString PduReader::ReadAddress(int maxDigits)
{
    if (!Take(4))
        return QString();
    int lengthPosition = position_;
    int const digits = GsmUtils::ParseOctet(pdu_, lengthPosition);
    if (digits > maxDigits)
    {
        Fail("address length out of range");
        return QString();
    }
    return Take(4 + digits + digits % 2) ? GsmUtils::ParseAddress(pdu_, position_) : QString();
}

System::DateTime PduReader::ReadTimestamp()
{
    return Take(14) ? GsmUtils::ParseTimestamp(pdu_, position_) : System::DateTime::MinValue;
}

void PduReader::SkipOctets(int count)
{
    if (Take(2 * count))
        position_ += 2 * count;
}

QString PduReader::ReadHex(int count)
{
    if (!Take(2 * count))
        return QString();
    QString const hex = pdu_.mid(position_, 2 * count);
    position_ += 2 * count;
    return hex;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

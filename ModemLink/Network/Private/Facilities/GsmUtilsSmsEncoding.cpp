#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "ModemLink/Network/Private/Facilities/PduMessage.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

unsigned char GsmUtils::GenerateMessageReference()
{
    return GetMessageReferenceForTime(System::DateTime::Now().GetTime(true));
}

unsigned char GsmUtils::GetMessageReferenceForTime(System::TimeSpan const& timeOfDay)
{
    static qint64 const SecondsPerDay = 24 * 60 * 60;
    static int const OffsetByMinuteTens[6] = {180, 0, 60, 0, 120, 180};
    qint64 const seconds = (timeOfDay.GetTotalSeconds() % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
    int const second = static_cast<int>(seconds % 60);
    int const minuteTens = static_cast<int>((seconds / 60) % 60 / 10);
    return static_cast<unsigned char>((second + OffsetByMinuteTens[minuteTens] + minuteTens) % 256);
}

QStringList GsmUtils::EncodeSms(QSharedPointer<Messages::OutgoingSmsMessage> const& message)
{
    if (message.isNull())
        return QStringList();
    PduMessage pdu;
    if (!pdu.Build(NormalizePhoneNumber(message->GetAddress()), message->GetContent()))
    {
        LOG_WARN("GsmUtils: a text of " << message->GetContent().size() << " characters needs more than "
                                        << PduMessage::MaxParts << " parts; it is not sent");
        return QStringList();
    }
    if (message->IsStatusReportRequired())
        pdu.AddToFirstOctet(PduMessage::StatusReportRequest);
    pdu.SetMessageReference(static_cast<unsigned char>(message->GetMessageReference() & 0xFF));
    return pdu.Serialize();
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

// Feeds arbitrary modem lines to the AT command controller's dispatcher
// classification and its reply readers, line by line and as the multi-line
// replies the controller reads whole (operator lists, registration replies among
// reports, USSD texts over lines, a stored SMS and its PDU): odd replies may
// give empty values and notes, never a crash or an exception.
#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

using Zorv::Network::Private::Facilities::GsmUtils;
using namespace Zorv::Network::Private::Facilities::AtControllerReplies;
using namespace Zorv::Network::Private::Facilities::AtResponsePatterns;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    // The first byte is the error code that came with the reply; the rest its lines.
    int const errorCode = data[0];
    QStringList const lines = QString::fromLatin1(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1))
                                  .split('\n');
    for (QString const& line : lines)
    {
        QString const remainder = ClassifyComString(line).remainder;
        ReadCpin(errorCode, remainder);
        ReadCardLock(remainder);
        ReadHuaweiTries(remainder);
        ReadAlcatelTries(remainder);
        Note note;
        ReadIccid(remainder, &note);
        ReadPinProtection(remainder, &note);
        IsNdisDialMode(remainder);
        QStringList const fields = SplitFields(remainder);
        TranslateConnectionMode_VadIcera(fields.value(2));
        ReadRegistration(remainder, errorCode % 2 == 0);
        ReadOperator(line);
        ReadOperatorId(remainder);
        ReadOperatorName(remainder);
        ReadHcsq(remainder);
        ReadLteRsrp(remainder);
        ReadZjtReferenceSignal(remainder);
        ReadQrfinfo(remainder);
        ReadLteScInfo(remainder);
        TranslateConnectionMode_Vad(remainder);
        ReadAcquisitionOrder(remainder, "QCNCFG");
        ReadSyscfg(remainder);
        ReadZsnt(remainder);
        ReadIpsys(remainder);
        ReadSyssel(remainder);
        int number = 0;
        if (ReadNumber(fields.value(7), &number))
        {
            TranslateConnectionMode_HuaweiEx(number);
            TranslateConnectionMode_Huawei(number);
            TranslateConnectionMode_ZjtMarlo(number);
        }
        ComposeModelName(line, remainder);
        ReadCpms(remainder);
        IsStoredSmsRead(remainder, &note);
        IsRegistrationReport(remainder);
    }
    // The replies read whole, and a USSD text as the device decodes it.
    ReadOperatorList(lines);
    ChooseRegistrationReply(lines, REGEXP_AT_CGREG);
    UssdReading const ussd = ReadCusd(ClassifyComString(lines.join('\n')).remainder);
    GsmUtils::DecodeUssd(ussd.data, ussd.dataCodingScheme);
    GsmUtils::Decode7Bit(ussd.data, errorCode % 8, errorCode < 128 ? GsmUtils::UnknownSeptetCount : errorCode);
    ReadCpinrTries(lines);
    ReadSignalStrength(lines);
    ChooseFirmwareLine(lines);
    ReadSmsSendingReply(errorCode % 2 == 0, lines);
    // A stored SMS as the controller reads it: its header's state and the PDU split off it.
    QString header;
    QString pdu;
    if (SplitStoredSms(lines, &header, &pdu))
    {
        Note note;
        IsStoredSmsRead(header, &note);
        GsmUtils::DecodeSms(pdu);
    }
    return 0;
}

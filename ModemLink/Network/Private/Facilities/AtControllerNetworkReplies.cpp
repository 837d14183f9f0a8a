// Readings of registration, signal, operator and radio technology replies.
#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"
#include "Basis/System/StringUtils.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {
namespace AtControllerReplies {

using namespace AtResponsePatterns;

namespace {

// The stat values of 3GPP TS 27.007 beyond 5 name a service besides the network.
DEVICE_REGISTRATION_STATUS TranslateRegistrationStat(int stat)
{
    switch (stat)
    {
    case 0:
    case 8:  // attached for emergency bearer services only
    case 11: // attached for access to RLOS
        return DEVICE_REGISTRATION_STATUS_NotRegistered;
    case 1:
    case 6: // SMS only
    case 9: // CSFB not preferred
        return DEVICE_REGISTRATION_STATUS_HomeNetwork;
    case 2:
        return DEVICE_REGISTRATION_STATUS_Searching;
    case 3:
        return DEVICE_REGISTRATION_STATUS_Denied;
    case 5:
    case 7:  // SMS only
    case 10: // CSFB not preferred
        return DEVICE_REGISTRATION_STATUS_Roaming;
    default:
        return DEVICE_REGISTRATION_STATUS_Unknown;
    }
}

bool IsQuoted(QString const& field)
{
    return field.trimmed().startsWith('"');
}

// A hexadecimal code, at least four digits wide.
QString PaddedCode(QString const& field)
{
    return GsmUtils::UnquoteAtString(field).rightJustified(4, '0');
}

// A field's number, or the value for no reading when it has none.
int NumberOr(QString const& field, int none)
{
    int value = 0;
    return ReadNumber(field, &value) ? value : none;
}

double DecimalOr(QString const& field, double none)
{
    bool ok = false;
    double const value = field.trimmed().toDouble(&ok);
    return ok ? value : none;
}

LteReading MakeLteReading(int rsrp, int sinr, double rsrq)
{
    LteReading reading;
    reading.isRead = true;
    reading.rsrp = rsrp;
    reading.sinr = sinr;
    reading.rsrq = rsrq;
    return reading;
}

} // namespace

RegistrationReading ReadRegistration(QString const& remainder, bool isLte)
{
    RegistrationReading reading;
    QStringList const fields = SplitFields(remainder);
    reading.isFull = fields.size() >= 2;
    if (!reading.isFull)
        return reading;
    int stat = 0;
    reading.hasStatus = ReadNumber(fields.at(1), &stat);
    if (!reading.hasStatus)
    {
        reading.note = MakeNote(Note::Warning, "Registration state is no number: " + remainder);
        return reading;
    }
    reading.status = TranslateRegistrationStat(stat);
    if (stat == 8 || stat == 11)
        reading.note = MakeNote(Note::Info, QString("Registration state %1 read as not registered").arg(stat));
    reading.hasLocation = fields.size() >= 4;
    if (!reading.hasLocation)
        return reading;
    QString const cell = PaddedCode(fields.at(3));
    if (isLte)
    {
        reading.bsid = cell.right(7);
        return reading;
    }
    reading.lac = PaddedCode(fields.at(2));
    reading.bsid = cell.right(4);
    return reading;
}

// With AT+CREG=2 (or AT+CGREG=2) the query's reply is n,stat[,lac,ci[,AcT]]:
// 2, 4 or 5 fields; the unsolicited report leaves n out, stat[,lac,ci[,AcT]]:
// 1, 3 or 4 fields. They clash only at 4 fields, where the report has the
// quoted lac second and the reply the number stat.
bool IsRegistrationReport(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    return fields.size() == 1 || fields.size() == 3 || (fields.size() == 4 && IsQuoted(fields.at(1)));
}

QString ChooseRegistrationReply(QStringList const& lines, QRegularExpression const& pattern)
{
    for (QString const& line : lines)
    {
        if (!AtPattern::Matches(pattern, line))
            continue;
        QString const remainder = AtPattern::Strip(line, pattern);
        if (!IsRegistrationReport(remainder))
            return remainder;
    }
    return QString();
}

SignalReading ReadSignalStrength(QStringList const& lines)
{
    SignalReading reading;
    for (QString const& line : lines)
    {
        if (!AtPattern::Matches(REGEXP_AT_CSQ, line))
            continue;
        QStringList const fields = AtPattern::Strip(line, REGEXP_AT_CSQ).split(',');
        if (fields.size() < 2)
            continue;
        reading.isUsed = true;
        int rssi = 0;
        if (!ReadNumber(fields.at(0), &rssi))
        {
            reading.note = MakeNote(Note::Warning, "Signal strength is no number: " + line);
            break;
        }
        reading.hasValue = rssi != 99;
        if (reading.hasValue)
            reading.rssi = 2 * rssi - 113;
        break;
    }
    return reading;
}

OperatorReading ReadOperator(QString const& line)
{
    OperatorReading reading;
    QStringList const fields = line.split(',');
    reading.isMatched = AtPattern::Matches(REGEXP_AT_COPS, fields.at(0));
    if (!reading.isMatched)
        return reading;
    reading.isAutomatic = NumberOr(AtPattern::Strip(fields.at(0), REGEXP_AT_COPS), 0) == 0;
    reading.hasOperator = fields.size() >= 3;
    if (reading.hasOperator)
        reading.operatorText = GsmUtils::UnquoteAtString(fields.at(2));
    return reading;
}

unsigned int ReadOperatorId(QString const& text)
{
    bool ok = false;
    unsigned int const id = text.trimmed().toUInt(&ok);
    return ok ? id : 0;
}

QString ReadOperatorName(QString const& text)
{
    return System::StringUtils::ReplaceControlCharacters(text.trimmed().section('@', 0, 0).trimmed());
}

LteReading ReadHcsq(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    if (fields.size() < 5 || GsmUtils::UnquoteAtString(fields.at(0)) != "LTE")
        return LteReading();
    int const rsrp = NumberOr(fields.at(2), -1);
    int const sinr = NumberOr(fields.at(3), -1);
    int const rsrq = NumberOr(fields.at(4), -1);
    return MakeLteReading(rsrp >= 0 && rsrp <= 97 ? rsrp - 141 : 127,
                          sinr >= 0 && sinr <= 251 ? (sinr - 1) / 5 - 20 : 127,
                          rsrq >= 0 && rsrq <= 34 ? rsrq * 0.5 - 20.0 : 127.0);
}

LteReading ReadLteRsrp(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    if (fields.size() < 2)
        return LteReading();
    return MakeLteReading(NumberOr(fields.at(0), 127), 127, DecimalOr(fields.at(1), 127.0));
}

LteReading ReadZjtReferenceSignal(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    if (fields.size() < 2)
        return LteReading();
    return MakeLteReading(NumberOr(fields.at(0), 127), 127, NumberOr(fields.at(1), 127));
}

LteReading ReadQrfinfo(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    if (fields.size() < 8)
        return LteReading();
    bool ok = false;
    float const sinr = fields.at(7).trimmed().toFloat(&ok);
    bool const fits = ok && sinr > -1000.0F && sinr < 1000.0F;
    return MakeLteReading(127, fits ? static_cast<int>(sinr) : 127, 127.0);
}

LteReading ReadLteScInfo(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    if (fields.size() < 2)
        return LteReading();
    return MakeLteReading(127, NumberOr(fields.at(1), 127), 127.0);
}

DEVICE_CONNECTION_MODE TranslateConnectionMode_HuaweiEx(int subMode)
{
    if (subMode >= 21 && subMode <= 30)
        return DEVICE_CONNECTION_MODE_Cdma2000;
    switch (subMode)
    {
    case -1:
        return DEVICE_CONNECTION_MODE_LimitedService;
    case 0:
        return DEVICE_CONNECTION_MODE_NoService;
    case 1:
        return DEVICE_CONNECTION_MODE_Gsm;
    case 2:
        return DEVICE_CONNECTION_MODE_Gprs;
    case 3:
        return DEVICE_CONNECTION_MODE_Edge;
    case 41:
    case 61:
        return DEVICE_CONNECTION_MODE_Umts;
    case 42:
    case 62:
        return DEVICE_CONNECTION_MODE_Hsdpa;
    case 43:
    case 63:
        return DEVICE_CONNECTION_MODE_Hsupa;
    case 44:
    case 64:
        return DEVICE_CONNECTION_MODE_Hspa;
    case 45:
    case 46:
    case 65:
        return DEVICE_CONNECTION_MODE_HspaPlus;
    case 81:
        return DEVICE_CONNECTION_MODE_Wimax;
    case 101:
        return DEVICE_CONNECTION_MODE_Lte;
    default:
        return DEVICE_CONNECTION_MODE_Unknown;
    }
}

DEVICE_CONNECTION_MODE TranslateConnectionMode_Huawei(int subMode)
{
    static DEVICE_CONNECTION_MODE const modes[] = {
        DEVICE_CONNECTION_MODE_LimitedService, DEVICE_CONNECTION_MODE_NoService, DEVICE_CONNECTION_MODE_Gsm,
        DEVICE_CONNECTION_MODE_Gprs,           DEVICE_CONNECTION_MODE_Edge,      DEVICE_CONNECTION_MODE_Umts,
        DEVICE_CONNECTION_MODE_Hsdpa,          DEVICE_CONNECTION_MODE_Hsupa,     DEVICE_CONNECTION_MODE_Hspa,
        DEVICE_CONNECTION_MODE_Umts,           DEVICE_CONNECTION_MODE_HspaPlus,  DEVICE_CONNECTION_MODE_Unknown,
        DEVICE_CONNECTION_MODE_Unknown,        DEVICE_CONNECTION_MODE_Unknown,   DEVICE_CONNECTION_MODE_Unknown,
        DEVICE_CONNECTION_MODE_Unknown,        DEVICE_CONNECTION_MODE_Unknown,   DEVICE_CONNECTION_MODE_Unknown,
        DEVICE_CONNECTION_MODE_HspaPlus,       DEVICE_CONNECTION_MODE_HspaPlus};
    if (subMode < -1 || subMode > 18)
        return DEVICE_CONNECTION_MODE_Unknown;
    return modes[subMode + 1];
}

DEVICE_CONNECTION_MODE TranslateConnectionMode_Vad(QString const& text)
{
    static QList<QPair<char const*, DEVICE_CONNECTION_MODE>> const texts{
        {"No Service", DEVICE_CONNECTION_MODE_NoService},
        {"Limited Service", DEVICE_CONNECTION_MODE_LimitedService},
        {"GSM", DEVICE_CONNECTION_MODE_Gsm},
        {"GPRS", DEVICE_CONNECTION_MODE_Gprs},
        {"EDGE", DEVICE_CONNECTION_MODE_Edge},
        {"UMTS", DEVICE_CONNECTION_MODE_Umts},
        {"HSDPA", DEVICE_CONNECTION_MODE_Hsdpa},
        {"HSUPA", DEVICE_CONNECTION_MODE_Hsupa},
        {"HSPA+", DEVICE_CONNECTION_MODE_HspaPlus},
        {"HSPA", DEVICE_CONNECTION_MODE_Hspa},
        {"LTE", DEVICE_CONNECTION_MODE_Lte}};
    for (auto const& entry : texts)
    {
        if (text.contains(entry.first, Qt::CaseInsensitive))
            return entry.second;
    }
    return DEVICE_CONNECTION_MODE_Unknown;
}

DEVICE_CONNECTION_MODE TranslateConnectionMode_ZjtMarlo(int value)
{
    return value >= 0 && value <= DEVICE_CONNECTION_MODE_Lte ? static_cast<DEVICE_CONNECTION_MODE>(value)
                                                             : DEVICE_CONNECTION_MODE_Unknown;
}

} // namespace AtControllerReplies
} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

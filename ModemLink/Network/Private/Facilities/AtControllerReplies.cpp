#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"

#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtResponsePatterns.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {
namespace AtControllerReplies {

using namespace AtResponsePatterns;

namespace {

SimReading MakeSimReading(SimReading::Kind kind, int cardUnlockTries = -1, Note const& note = Note())
{
    SimReading reading;
    reading.kind = kind;
    reading.cardUnlockTries = cardUnlockTries;
    reading.note = note;
    return reading;
}

// A counter from a field; a field that is no number gives -1.
int ReadCounter(QString const& field)
{
    int value = -1;
    return ReadNumber(field, &value) ? value : -1;
}

QRegularExpression const* const LockCodes[] = {
    &REGEXP_AT_CPIN_PH_SIM_PIN,    &REGEXP_AT_CPIN_PH_FSIM_PIN,   &REGEXP_AT_CPIN_PH_FSIM_PUK,
    &REGEXP_AT_CPIN_SIM_PIN2,      &REGEXP_AT_CPIN_SIM_PUK2,      &REGEXP_AT_CPIN_PH_NET_PIN,
    &REGEXP_AT_CPIN_PH_NET_PUK,    &REGEXP_AT_CPIN_PH_NETSUB_PIN, &REGEXP_AT_CPIN_PH_NETSUB_PUK,
    &REGEXP_AT_CPIN_PH_SP_PIN,     &REGEXP_AT_CPIN_PH_SP_PUK,     &REGEXP_AT_CPIN_PH_CORP_PIN,
    &REGEXP_AT_CPIN_PH_CORP_PUK};

// The counter of the first "+CPINR:" line for the code; a code followed at once
// by its comma, so "SIM PIN2" is not "SIM PIN".
int FindCpinrCounter(QStringList const& lines, QString const& code)
{
    QString const marker = code + ",";
    for (QString const& line : lines)
    {
        if (line.contains(marker))
        {
            QStringList const fields = SplitFields(line);
            return fields.size() >= 2 ? ReadCounter(fields.at(1)) : -1;
        }
    }
    return -1;
}

} // namespace

Note MakeNote(Note::Level level, QString const& text)
{
    Note note;
    note.level = level;
    note.text = text;
    return note;
}

// The two counters at their places among the fields; a short reply changes nothing.
TriesReading ReadTriesFields(QString const& remainder, int pinField, int pukField, char const* reply)
{
    TriesReading reading;
    QStringList const fields = SplitFields(remainder);
    if (fields.size() <= qMax(pinField, pukField))
    {
        reading.note = MakeNote(Note::Warning, QString("Strange response for %1: %2").arg(reply, fields.join("; ")));
        return reading;
    }
    reading.isRead = true;
    reading.pinTries = ReadCounter(fields.at(pinField));
    reading.pukTries = ReadCounter(fields.at(pukField));
    return reading;
}

QStringList SplitFields(QString const& remainder)
{
    return remainder.split(',');
}

bool ReadNumber(QString const& field, int* value)
{
    bool ok = false;
    int const number = field.trimmed().toInt(&ok, 10);
    if (ok)
        *value = number;
    return ok;
}

SimReading ReadCpin(int errorCode, QString const& remainder)
{
    switch (errorCode)
    {
    case 0:
        break;
    case 10: // not inserted
    case 13: // failure
    case 15: // wrong
        return MakeSimReading(SimReading::Missing, -1, MakeNote(Note::Info, "SIM is missing"));
    case 14:
        return MakeSimReading(SimReading::Busy, -1, MakeNote(Note::Info, "SIM is busy"));
    // Some modems answer the query with the code they wait for as an error.
    case 11:
        return MakeSimReading(SimReading::PinRequired, -1, MakeNote(Note::Info, "SIM PIN required (error 11)"));
    case 12:
        return MakeSimReading(SimReading::PukRequired, -1, MakeNote(Note::Info, "SIM PUK required (error 12)"));
    default:
        return MakeSimReading(SimReading::Undetermined, -1,
                              MakeNote(Note::Info, "Unknown CPIN failure: " + QString::number(errorCode)));
    }
    // Some modems quote the state as a string.
    QString const state = GsmUtils::UnquoteAtString(remainder);
    if (AtPattern::Matches(REGEXP_AT_CPIN_READY, state))
        return MakeSimReading(SimReading::Usable);
    if (AtPattern::Matches(REGEXP_AT_CPIN_SIM_PIN, state))
        return MakeSimReading(SimReading::PinRequired);
    if (AtPattern::Matches(REGEXP_AT_CPIN_SIM_PUK, state))
        return MakeSimReading(SimReading::PukRequired);
    for (QRegularExpression const* code : LockCodes)
    {
        if (AtPattern::Matches(*code, state))
            return MakeSimReading(SimReading::CardLocked, 0);
    }
    return MakeSimReading(SimReading::Undetermined, -1,
                          MakeNote(Note::Warning, "Strange response for +CPIN: " + remainder));
}

SimReading ReadCardLock(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    if (fields.size() < 3)
        return MakeSimReading(SimReading::Undetermined, -1,
                              MakeNote(Note::Warning, "Strange response for ^CARDLOCK: " + fields.join("; ")));
    int status = 0;
    if (!ReadNumber(fields.at(0), &status))
        return MakeSimReading(SimReading::Undetermined, -1,
                              MakeNote(Note::Warning, "Conversion to int for ^CARDLOCK value failed: " + fields.join("; ")));
    switch (status)
    {
    case 1: // locked, an unlock code is needed
        return MakeSimReading(SimReading::CardLocked, ReadCounter(fields.at(1)));
    case 2: // not locked
        return MakeSimReading(SimReading::Usable);
    case 3: // locked, no entry left
        return MakeSimReading(SimReading::CardLocked, 0);
    default:
        return MakeSimReading(SimReading::Undetermined, -1,
                              MakeNote(Note::Warning, "Unknown ^CARDLOCK status value: " + QString::number(status)));
    }
}

TriesReading ReadHuaweiTries(QString const& remainder)
{
    return ReadTriesFields(remainder, 3, 2, "^CPIN");
}

TriesReading ReadAlcatelTries(QString const& remainder)
{
    return ReadTriesFields(remainder, 0, 1, "+PNNM?");
}

TriesReading ReadCpinrTries(QStringList const& lines)
{
    TriesReading reading;
    reading.isRead = true;
    reading.pinTries = FindCpinrCounter(lines, "SIM PIN");
    reading.pukTries = FindCpinrCounter(lines, "SIM PUK");
    return reading;
}

ComString ClassifyComString(QString const& line)
{
    // In this order: the first match decides.
    static QList<QPair<QRegularExpression const*, ComString::Kind>> const codes{
        {&REGEXP_AT_CUSD, ComString::Ussd},           {&REGEXP_AT_CBM, ComString::CellBroadcastHeader},
        {&REGEXP_AT_CDS, ComString::StatusReportHeader}, {&REGEXP_AT_LTERSRP, ComString::LteRsrp},
        {&REGEXP_AT_HCSQ, ComString::Hcsq},           {&REGEXP_AT_NWSTATE, ComString::NetworkState},
        {&REGEXP_AT_QRMNET_ZJT, ComString::QrmnetZjt}, {&REGEXP_AT_CMTI, ComString::NewMessage}};
    ComString result;
    for (auto const& code : codes)
    {
        if (AtPattern::Matches(*code.first, line))
        {
            result.kind = code.second;
            result.remainder = AtPattern::Strip(line, *code.first);
            if (result.kind == ComString::QrmnetZjt)
                result.remainder = result.remainder.trimmed();
            return result;
        }
    }
    result.remainder = line;
    return result;
}

QString ReadIccid(QString const& remainder, Note* note)
{
    QStringList const fields = SplitFields(remainder);
    // Status words 90 00: the file was read.
    if (fields.size() < 3 || fields.at(0) != "144" || fields.at(1) != "0")
    {
        *note = MakeNote(Note::Error, "Can't get ICCID, size: " + QString::number(fields.size()) +
                                          ", response: " + fields.join("; "));
        return QString();
    }
    // The file holds the digits in swapped pairs, padded with F.
    QString data = GsmUtils::UnquoteAtString(fields.at(2));
    if (data.size() % 2 != 0)
        data.insert(data.size() - 1, '0');
    for (int i = 0; i + 1 < data.size(); i += 2)
    {
        QChar const first = data.at(i);
        data[i] = data.at(i + 1);
        data[i + 1] = first;
    }
    return data.remove(QChar('F'), Qt::CaseInsensitive);
}

PASSWORD_PROTECTION_MODE ReadPinProtection(QString const& remainder, Note* note)
{
    if (remainder.startsWith('0'))
        return PASSWORD_PROTECTION_MODE_Off;
    if (remainder.startsWith('1'))
        return PASSWORD_PROTECTION_MODE_On;
    *note = MakeNote(Note::Warning, "Possible bad response from AT+CLCK: " + remainder);
    return PASSWORD_PROTECTION_MODE_Unknown;
}

QString ComposeModelName(QString const& manufacturer, QString const& model)
{
    struct Maker
    {
        char const* contains;
        char const* shown;
    };
    // A null text: the model alone.
    static Maker const makers[] = {{"VAD", "VAD "},
                                   {"HUAWEI", "HUAWEI "},
                                   {"QUANTA", "Quanta "},
                                   {"LLC Pexa Devices", nullptr},
                                   {"TCT Mobile International Limited", nullptr}};
    for (Maker const& maker : makers)
    {
        if (manufacturer.contains(QLatin1String(maker.contains), Qt::CaseInsensitive))
            return maker.shown == nullptr ? model : QLatin1String(maker.shown) + model;
    }
    return manufacturer + " " + model;
}

QString ChooseFirmwareLine(QStringList const& lines)
{
    QStringList candidates;
    for (QString const& line : lines)
    {
        if (line != "OK")
            candidates.append(line);
    }
    if (candidates.size() <= 1)
        return candidates.value(0);
    for (QString const& line : candidates)
    {
        if (AtPattern::Matches(REGEXP_DIGITS, line))
            return line;
    }
    return candidates.first();
}

bool IsNdisDialMode(QString const& remainder)
{
    int mode = 0;
    return ReadNumber(SplitFields(remainder).at(0), &mode) && (mode == 1 || mode == 2);
}

DEVICE_CONNECTION_MODE TranslateConnectionMode_VadIcera(QString const& field)
{
    static QMap<QString, DEVICE_CONNECTION_MODE> const modes{
        {"2g", DEVICE_CONNECTION_MODE_Gsm},           {"2G-GPRS", DEVICE_CONNECTION_MODE_Gprs},
        {"2G-EDGE", DEVICE_CONNECTION_MODE_Edge},     {"3G", DEVICE_CONNECTION_MODE_Umts},
        {"3g", DEVICE_CONNECTION_MODE_Umts},          {"R99", DEVICE_CONNECTION_MODE_Umts},
        {"3G-HSDPA", DEVICE_CONNECTION_MODE_Hsdpa},   {"HSDPA", DEVICE_CONNECTION_MODE_Hsdpa},
        {"3G-HSUPA", DEVICE_CONNECTION_MODE_Hsupa},   {"HSUPA", DEVICE_CONNECTION_MODE_Hsupa},
        {"3G-HSDPA-HSUPA", DEVICE_CONNECTION_MODE_Hspa}, {"HSDPA-HSUPA", DEVICE_CONNECTION_MODE_Hspa}};
    return modes.value(field, DEVICE_CONNECTION_MODE_Unknown);
}

} // namespace AtControllerReplies
} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

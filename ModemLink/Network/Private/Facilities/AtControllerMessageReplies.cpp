// Readings of the replies about stored and sent SMS, USSD and the operator list.
#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"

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

// The default alphabet of 3GPP TS 23.038, which a "+CUSD:" line without a scheme uses.
int const DefaultUssdCodingScheme = 15;

int NumberOrZero(QString const& text)
{
    int value = 0;
    return ReadNumber(text, &value) ? value : 0;
}

// The text before the first ",," between tuples: 3GPP TS 27.007 puts the
// lists of supported modes and formats after two commas, while inside a
// tuple two commas are an empty field.
QString BeforeModeLists(QString const& text)
{
    bool quoted = false;
    bool inTuple = false;
    for (int i = 0; i + 1 < text.size(); ++i)
    {
        QChar const character = text.at(i);
        if (character == '"')
            quoted = !quoted;
        else if (!quoted && (character == '(' || character == ')'))
            inTuple = character == '(';
        else if (!quoted && !inTuple && character == ',' && text.at(i + 1) == ',')
            return text.left(i);
    }
    return text;
}

// The parenthesised tuples of a text, each as its fields with their quotes; a
// quoted field may hold commas and parentheses. Text between tuples is skipped,
// as is a tuple that is not closed.
QList<QStringList> ReadTuples(QString const& text)
{
    QList<QStringList> tuples;
    QStringList fields;
    QString field;
    bool inTuple = false;
    bool quoted = false;
    for (QChar const character : text)
    {
        if (!inTuple)
        {
            inTuple = character == '(';
            continue;
        }
        if (character == '"')
            quoted = !quoted;
        if (quoted || character == '"' || (character != ',' && character != ')'))
        {
            field.append(character);
            continue;
        }
        fields.append(field);
        field.clear();
        if (character == ')')
        {
            tuples.append(fields);
            fields.clear();
            inTuple = false;
        }
    }
    return tuples;
}

bool IsWhollyQuoted(QString const& field)
{
    QString const text = field.trimmed();
    return text.size() >= 2 && text.startsWith('"') && text.endsWith('"');
}

// An operator's tuple has its numeric code quoted and its names quoted or
// empty, which sets it apart from a list of supported modes or formats that
// follows without the two commas, such as "(0,1,2,3,4)".
bool IsOperatorTuple(QStringList const& fields)
{
    // stat, long name, short name, numeric code[, AcT].
    if (fields.size() < 4 || !IsWhollyQuoted(fields.at(3)))
        return false;
    for (int name = 1; name <= 2; ++name)
    {
        if (!fields.at(name).trimmed().isEmpty() && !IsWhollyQuoted(fields.at(name)))
            return false;
    }
    return true;
}

QString const* FirstMatch(QStringList const& lines, QRegularExpression const& pattern)
{
    for (QString const& line : lines)
    {
        if (AtPattern::Matches(pattern, line))
            return &line;
    }
    return nullptr;
}

} // namespace

StorageReading ReadCpms(QString const& remainder)
{
    StorageReading reading;
    QStringList const fields = SplitFields(remainder);
    if (fields.size() < 3)
        return reading;
    int used = 0;
    int total = 0;
    if (!ReadNumber(fields.at(1), &used) || !ReadNumber(fields.at(2), &total))
    {
        reading.note = MakeNote(Note::Warning, "Message storage counts are no numbers: " + remainder);
        return reading;
    }
    // The SIM check counts down from the total: a count out of range would run it wild.
    if (used < 0 || total < 0 || used > total)
    {
        reading.note = MakeNote(Note::Warning, QString("Message storage counts refused: %1 used of %2").arg(used).arg(total));
        return reading;
    }
    reading.isRead = true;
    reading.used = used;
    reading.total = total;
    return reading;
}

bool IsStoredSmsRead(QString const& remainder, Note* note)
{
    int status = 0;
    if (!ReadNumber(SplitFields(remainder).at(0), &status))
        *note = MakeNote(Note::Warning, "SMS status is not a number, taken as unread: " + remainder);
    return status != 0;
}

bool SplitStoredSms(QStringList const& lines, QString* remainder, QString* pdu)
{
    if (lines.isEmpty() || !AtPattern::Matches(REGEXP_AT_CMGR, lines.at(0)))
        return false;
    QString header = AtPattern::Strip(lines.at(0), REGEXP_AT_CMGR);
    int const lengthField = header.lastIndexOf(',');
    int const blank = lengthField < 0 ? -1 : header.indexOf(' ', lengthField);
    if (blank > 0)
    {
        *pdu = header.mid(blank + 1).trimmed();
        header.truncate(blank);
    }
    else if (lines.size() >= 3)
        *pdu = lines.at(1);
    *remainder = header;
    return !pdu->isEmpty();
}

SmsSendingReading ReadSmsSendingReply(bool prompted, QStringList const& lines)
{
    SmsSendingReading reading;
    QString const* const reference = FirstMatch(lines, REGEXP_AT_CMGS);
    if (prompted && reference != nullptr && FirstMatch(lines, REGEXP_AT_OK) != nullptr)
    {
        QString const text = AtPattern::Strip(*reference, REGEXP_AT_CMGS);
        reading.kind = SmsSendingReading::Sent;
        reading.number = NumberOrZero(text);
        reading.note = MakeNote(Note::Info, "Sent SMS id: " + text);
        return reading;
    }
    QString const* const error = FirstMatch(lines, REGEXP_AT_CMGS_ERROR);
    if (error != nullptr)
    {
        QString const text = AtPattern::Strip(*error, REGEXP_AT_CMGS_ERROR);
        reading.kind = SmsSendingReading::Refused;
        reading.number = NumberOrZero(text);
        reading.note = MakeNote(Note::Info, "SMS sending error code: " + text);
        return reading;
    }
    reading.note = MakeNote(Note::Error, "Message sending failure, no error message: " + lines.join(":"));
    return reading;
}

QStringList SplitQuotedFields(QString const& remainder)
{
    QStringList fields{QString()};
    bool quoted = false;
    for (QChar const character : remainder)
    {
        if (character == '"')
            quoted = !quoted;
        if (character == ',' && !quoted)
            fields.append(QString());
        else
            fields.last().append(character);
    }
    return fields;
}

UssdReading ReadCusd(QString const& remainder)
{
    UssdReading reading;
    QStringList const fields = SplitQuotedFields(remainder);
    int status = 0;
    bool readable = ReadNumber(fields.at(0), &status);
    if (readable && fields.size() >= 2)
    {
        reading.data = GsmUtils::UnquoteAtString(fields.at(1));
        reading.dataCodingScheme = DefaultUssdCodingScheme;
        if (fields.size() >= 3)
        {
            reading.dataCodingScheme = 0;
            readable = ReadNumber(fields.at(2), &reading.dataCodingScheme);
        }
    }
    reading.isReadable = readable;
    reading.status = readable ? status : static_cast<int>(AT_USSD_STATUS_Unknown);
    if (!readable)
        reading.note = MakeNote(Note::Error, "ussdData: " + remainder);
    return reading;
}

QMap<unsigned int, QString> ReadOperatorList(QStringList const& lines)
{
    QString text;
    for (QString const& line : lines)
        text += AtPattern::Strip(line, REGEXP_AT_COPS);
    QMap<unsigned int, QString> operators;
    for (QStringList const& fields : ReadTuples(BeforeModeLists(text)))
    {
        if (!IsOperatorTuple(fields))
            continue;
        unsigned int const code = ReadOperatorId(GsmUtils::UnquoteAtString(fields.at(3)));
        QString name = GsmUtils::GetNetworkNameByNetworkId(code);
        if (name.isEmpty())
        {
            QString const longName = GsmUtils::UnquoteAtString(fields.at(1));
            name = ReadOperatorName(longName.isEmpty() ? GsmUtils::UnquoteAtString(fields.at(2)) : longName);
        }
        if (name.isEmpty() && code != 0)
            name = QString::number(code);
        operators[code] = name;
    }
    return operators;
}

} // namespace AtControllerReplies
} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

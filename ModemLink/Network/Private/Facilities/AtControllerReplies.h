#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/LinkEnums.h"
#include "ModemLink/Network/Private/Facilities/AtControllerTypes.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The AT command controller's readings of reply lines: each takes a line's
// remainder (its pattern's match removed) or the reply's lines and gives values,
// with the text to log when the reply was not what the standard or the maker
// gives. No port, no state, no log of their own.
namespace AtControllerReplies {

// A log line's text after the class name and ": "; empty when nothing is logged.
struct Note
{
    enum Level
    {
        None,
        Info,
        Warning,
        Error
    };
    Level level = None;
    QString text;
};

Note MakeNote(Note::Level level, QString const& text);

// The fields of a remainder, split at every comma, empty fields kept.
QStringList SplitFields(QString const& remainder);
// A decimal number (blanks around it allowed); false when the field is none.
bool ReadNumber(QString const& field, int* value);

// What "AT+CPIN?" (or the Huawei card lock) says of the SIM.
struct SimReading
{
    enum Kind
    {
        Undetermined,
        Missing,
        Busy,
        PinRequired,
        PukRequired,
        CardLocked,
        // READY: Initializing, or Ready when it was Ready.
        Usable
    };
    Kind kind = Undetermined;
    // Only for CardLocked and Usable; -1 when unknown.
    int cardUnlockTries = -1;
    Note note;
};

// The reply's error code and its remainder; the state may be quoted.
SimReading ReadCpin(int errorCode, QString const& remainder);
// The remainder of "^CARDLOCK:": status, tries, operator.
SimReading ReadCardLock(QString const& remainder);

// Counters of remaining entries; -1 when the reply leaves one out.
struct TriesReading
{
    bool isRead = false;
    int pinTries = -1;
    int pukTries = -1;
    Note note;
};

// The PIN and PUK counters at their places among a reply's fields.
TriesReading ReadTriesFields(QString const& remainder, int pinField, int pukField, char const* reply);
// "^CPIN:" code, tries, PUK tries, PIN tries, PUK2 tries, PIN2 tries.
TriesReading ReadHuaweiTries(QString const& remainder);
// "+PNNM:" PIN tries, PUK tries.
TriesReading ReadAlcatelTries(QString const& remainder);
// The "+CPINR:" lines, one per code: code, tries, default tries.
TriesReading ReadCpinrTries(QStringList const& lines);

// An unsolicited line, by the first result code it begins with.
struct ComString
{
    enum Kind
    {
        Ussd,
        CellBroadcastHeader,
        StatusReportHeader,
        LteRsrp,
        Hcsq,
        NetworkState,
        QrmnetZjt,
        NewMessage,
        // A PDU after a header, an echo or a leftover.
        Other
    };
    Kind kind = Other;
    // The line without its result code; the whole line for Other.
    QString remainder;
};

ComString ClassifyComString(QString const& line);

// The ICCID from a READ BINARY of its file: the remainder of "+CRSM:" with the
// status words 144,0; empty with an error note otherwise.
QString ReadIccid(QString const& remainder, Note* note);

// The remainder of "+CLCK:" for the SIM lock.
PASSWORD_PROTECTION_MODE ReadPinProtection(QString const& remainder, Note* note);

// The model name from the "+GMI" and "+GMM" lines.
QString ComposeModelName(QString const& manufacturer, QString const& model);
// The firmware version among the "+GMR" lines.
QString ChooseFirmwareLine(QStringList const& lines);
// The remainder of "^DIALMODE:": true when the modem offers its NDIS mode.
bool IsNdisDialMode(QString const& remainder);
// A "%NWSTATE" technology field.
DEVICE_CONNECTION_MODE TranslateConnectionMode_VadIcera(QString const& field);

// Registration from the remainder of "+CGREG:" or "+CREG:": n, stat, lac, ci, AcT.
struct RegistrationReading
{
    // At least n and stat.
    bool isFull = false;
    // stat was a number; its mapping (outside the standard's values: unknown) in status.
    // A full reply whose stat is no number is a reading error, with a warning note.
    bool hasStatus = false;
    DEVICE_REGISTRATION_STATUS status = DEVICE_REGISTRATION_STATUS_Unknown;
    // lac and ci were there: an LTE cell keeps only its cell id.
    bool hasLocation = false;
    QString lac;
    QString bsid;
    Note note;
};

RegistrationReading ReadRegistration(QString const& remainder, bool isLte);
// Whether a remainder is the unsolicited registration report rather than the
// query's reply (see the rule where it is defined).
bool IsRegistrationReport(QString const& remainder);
// The remainder of the first line with the pattern that is the query's reply,
// reports skipped; empty when there is none.
QString ChooseRegistrationReply(QStringList const& lines, QRegularExpression const& pattern);

// The first "+CSQ:" line with rssi and ber among the reply's lines.
struct SignalReading
{
    bool isUsed = false;
    // False for the standard's 99, no measurement, and for an rssi that is no
    // number (a reading error, with a warning note).
    bool hasValue = false;
    int rssi = 127;
    Note note;
};

SignalReading ReadSignalStrength(QStringList const& lines);

// A whole "+COPS:" line: mode[,format,oper[,AcT]].
struct OperatorReading
{
    bool isMatched = false;
    bool isAutomatic = true;
    bool hasOperator = false;
    QString operatorText;
};

OperatorReading ReadOperator(QString const& line);
// The numeric operator's MCC and MNC as one number; 0 when it is none.
unsigned int ReadOperatorId(QString const& text);
// An alphanumeric operator name up to its first "@", trimmed.
QString ReadOperatorName(QString const& text);

// LTE reference-signal values; 127 (127.0) where a field gives none.
struct LteReading
{
    bool isRead = false;
    int rsrp = 127;
    int sinr = 127;
    double rsrq = 127.0;
};

// "^HCSQ:" "LTE" (quoted or not),rssi,rsrp,sinr,rsrq in the maker's steps.
LteReading ReadHcsq(QString const& remainder);
// "^LTERSRP:" rsrp,rsrq in dBm and dB.
LteReading ReadLteRsrp(QString const& remainder);
// "+LTERSRP:" rsrp,rsrq as whole numbers.
LteReading ReadZjtReferenceSignal(QString const& remainder);
// "*QRFINFO:" with the SINR in field 8, cut to a whole number.
LteReading ReadQrfinfo(QString const& remainder);
// "^LTESCINFO:" with the SINR in field 2.
LteReading ReadLteScInfo(QString const& remainder);

// The radio technology of each family's vocabulary.
DEVICE_CONNECTION_MODE TranslateConnectionMode_HuaweiEx(int subMode);
DEVICE_CONNECTION_MODE TranslateConnectionMode_Huawei(int subMode);
DEVICE_CONNECTION_MODE TranslateConnectionMode_Vad(QString const& text);
DEVICE_CONNECTION_MODE TranslateConnectionMode_ZjtMarlo(int value);

// A mode preference the modem reported; a note instead when it is none of the family's.
struct PreferenceReading
{
    bool isRead = false;
    DEVICE_CONNECTION_MODE_PREFERENCE preference = DEVICE_CONNECTION_MODE_PREFERENCE_Unknown;
    Note note;
    // The note is due even while a change is under way.
    bool isNoteUnconditional = false;
};

// An acquisition order of "^SYSCFGEX:" or "^QCNCFG:", such as "030201".
PreferenceReading ReadAcquisitionOrder(QString const& order, char const* reply);
// "^SYSCFG:" mode,order,...
PreferenceReading ReadSyscfg(QString const& remainder);
// "+ZSNT:" network mode,band,acquisition preference.
PreferenceReading ReadZsnt(QString const& remainder);
// "%IPSYS:" mode,domain.
PreferenceReading ReadIpsys(QString const& remainder);
// "+SYSSEL:" ,mode,preference,...
PreferenceReading ReadSyssel(QString const& remainder);
// The commands that set a preference on a family's modem, to be tried in turn;
// none for a modem of no family or a value outside the enumeration.
QStringList PreferenceCommands(AT_DEVICE_MODEL model, int preference);

// Message storage and sending, USSD and the operator list.

// The first memory's figures from the remainder of "+CPMS:": mem1,used1,total1,...
// Figures that are no numbers, negative, or more used than there are locations
// are not read, with a warning note.
struct StorageReading
{
    bool isRead = false;
    int used = 0;
    int total = 0;
    Note note;
};

StorageReading ReadCpms(QString const& remainder);

// Whether the remainder of a "+CMGR:" header (stat,[alpha],length) shows a message
// already read: any status but 0, received unread. A status that is no number
// counts as unread, with a warning note.
bool IsStoredSmsRead(QString const& remainder, Note* note);

// The header remainder and the PDU of a "+CMGR:" reply (header, PDU, final
// line), or of one whose PDU follows the length on the header line after a
// blank; false when no PDU is there.
bool SplitStoredSms(QStringList const& lines, QString* remainder, QString* pdu);

// What the modem answered to an SMS body.
struct SmsSendingReading
{
    enum Kind
    {
        Sent,
        Refused,
        Unanswered
    };
    Kind kind = Unanswered;
    // The message reference when sent, the "+CMS ERROR:" code when refused; 0 when it is no number.
    int number = 0;
    Note note;
};

// The lines of the last reply; prompted: the body was written after the prompt.
SmsSendingReading ReadSmsSendingReply(bool prompted, QStringList const& lines);

// The fields of a remainder split at the commas outside double quotes.
QStringList SplitQuotedFields(QString const& remainder);

// A "+CUSD:" line's remainder: status[,"data"[,dcs]]. Data without a coding
// scheme is read with 15, the default alphabet the standard gives for that case.
struct UssdReading
{
    bool isReadable = false;
    // 6 when the line is not readable.
    int status = AT_USSD_STATUS_Unknown;
    QString data;
    int dataCodingScheme = 0;
    Note note;
};

UssdReading ReadCusd(QString const& remainder);

// The operators of an "AT+COPS=?" reply by numeric code: the network-name table's
// name, else the modem's long or short name up to its first "@", else the code.
// The list may be wrapped over several lines or come as one "+COPS:" line per
// network; only tuples with a numeric operator code are networks.
QMap<unsigned int, QString> ReadOperatorList(QStringList const& lines);

} // namespace AtControllerReplies

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

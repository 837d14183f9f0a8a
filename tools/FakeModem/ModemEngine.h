#pragma once

#include "tools/FakeModem/ResponseTable.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Zorv {
namespace Tools {

class PtyPort;

// A command's arguments split at commas, trimmed and unquoted.
QStringList SplitArguments(QString const& text);

// What a command gets instead of its answer.
struct Fault
{
    QString kind; // silence, error, ok, cme, cms, notsupport, close, split, lines, garbage, lower, delay
    QString value;
};

// The modem: answers commands from its table and its state, keeps the SIM,
// registration, SIM message storage and USSD service, and records every command
// it receives. One event loop; every port shares one state.
class ModemEngine : public QObject
{
    Q_OBJECT

public:
    ModemEngine(ResponseTable const& table, QString const& journalPath);
    ~ModemEngine() override;

    void AddPort(PtyPort* port);
    QList<PtyPort*> const& GetPorts() const { return ports_; }
    PtyPort* GetAtPort() const;

    QString GetValue(QString const& name) const { return values_.value(name); }
    void SetValue(QString const& name, QString const& value) { values_[name] = value; }
    QMap<QString, QString> const& GetValues() const { return values_; }

    void SetFault(QString const& key, Fault const& fault) { faults_[key.toUpper()] = fault; }
    void ClearFault(QString const& key) { faults_.remove(key.toUpper()); }
    void ClearFaults() { faults_.clear(); }
    // Lines put into the next answer to the command, before or after its final line.
    void Inject(QString const& key, bool beforeFinal, QStringList const& lines);
    // An unsolicited result code on the AT port, now.
    void SendUnsolicited(QStringList const& lines);
    void SetUssdAnswer(QString const& request, int status, int dcs, QString const& data, int delayMilliseconds);
    void ClearUssdAnswers() { ussdAnswers_.clear(); }

    // The location used, the first free one unless one is asked for; -1 when it is
    // not free or the storage is full. The status goes into the "+CMGR:" header as given.
    int StoreSms(QString const& status, QString const& pdu, int location);
    QStringList ListSms() const;
    void ClearSms() { sms_.clear(); }

    QStringList const& GetJournal() const { return journal_; }
    void ClearJournal() { journal_.clear(); }

signals:
    void CommandJournaled(QString entry);

private:
    struct Reply
    {
        QStringList lines;
        QByteArray prompt;
    };
    struct Injection
    {
        bool beforeFinal;
        QStringList lines;
    };
    struct StoredSms
    {
        QString status;
        QString pdu;
    };
    struct UssdAnswer
    {
        int status;
        int dcs;
        QString data;
        int delay;
    };
    struct PortInput
    {
        QByteArray pending;
        bool readingPdu = false;
        int pduLength = 0;
    };
    using Handler = std::function<Reply(QString const& arguments)>;

    void OnBytes(PtyPort* port, QByteArray const& bytes);
    void OnCommand(PtyPort* port, QString const& command);
    void OnPduBody(PtyPort* port, QByteArray const& body, bool submitted);
    void Respond(PtyPort* port, QString const& key, std::function<Reply()> const& answer);
    Reply Answer(QString const& command);
    Reply RunEntry(TableEntry const& entry, QString const& arguments);
    QString Substitute(QString const& text, QString const& arguments) const;
    void Send(PtyPort* port, QString const& key, Reply reply);
    void Emit(PtyPort* port, QByteArray const& bytes, int pauseMilliseconds);
    void Pump(PtyPort* port);
    void Journal(PtyPort* port, QString const& command);
    Fault const* FindFault(QString const& key) const;
    void RegisterHandlers();

    // Handlers, by the table's "@name".
    Reply Set(QString const& arguments);
    Reply SimState(QString const& arguments);
    Reply EnterPin(QString const& arguments);
    Reply FacilityLock(QString const& arguments);
    Reply ChangePassword(QString const& arguments);
    Reply RestrictedSimAccess(QString const& arguments);
    Reply RemainingTries(QString const& arguments);
    Reply HuaweiSimState(QString const& arguments);
    Reply CardLockState(QString const& arguments);
    Reply EnterCardUnlockCode(QString const& arguments);
    Reply Registration(QString const& arguments);
    Reply Operator(QString const& arguments);
    Reply SelectOperator(QString const& arguments);
    Reply Ussd(QString const& arguments);
    Reply MessageStorage(QString const& arguments);
    Reply ReadSms(QString const& arguments);
    Reply ListStoredSms(QString const& arguments);
    Reply DeleteSms(QString const& arguments);
    Reply SubmitSms(QString const& arguments);
    Reply RmnetSession(QString const& arguments);
    Reply SimError() const;
    bool IsSimReady() const;
    bool CheckCode(QString const& kind, QString const& code, Reply* failure);
    int SmsCapacity() const;
    int SmsFirstLocation() const;
    // Whether the index names a location of the storage; any capacity up to INT_MAX.
    bool IsSmsLocation(int index) const;

    ResponseTable const& table_;
    QList<PtyPort*> ports_;
    // The port whose command is being answered.
    PtyPort* currentPort_;
    QMap<PtyPort*, PortInput> inputs_;
    QMap<PtyPort*, QList<QPair<QByteArray, int>>> output_;
    QMap<QString, QString> values_;
    QMap<QString, Fault> faults_;
    QMap<QString, QList<Injection>> injections_;
    QMap<QString, UssdAnswer> ussdAnswers_;
    QMap<int, StoredSms> sms_;
    QMap<QString, Handler> handlers_;
    QStringList journal_;
    QFile journalFile_;
};

} // namespace Tools
} // namespace Zorv

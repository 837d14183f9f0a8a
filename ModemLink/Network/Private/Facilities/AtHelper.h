#pragma once

#include "Basis/System/Delegate.h"
#include "Basis/System/Event.h"
#include "ModemLink/Network/Private/Facilities/AtSecretMask.h"
#include "ModemLink/Network/Private/Facilities/SerialPort.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace Zorv {
namespace System {
class GlobalCriticalSection;
}
namespace Network {
namespace Private {
namespace Facilities {

// The serial AT transport: owns one modem port for this process, writes
// command lines and reads the answer line by line, sorting every line into the
// reply or the stream of unsolicited result codes. Used by the thread that made
// it; only the permission delegate may be changed from elsewhere. What the modem
// sends between exchanges is read once that thread's event loop is idle.
class AtHelper
{
public:
    enum AT_LOG_LEVEL
    {
        AT_LOG_LEVEL_None = 0,
        AT_LOG_LEVEL_Errors = 1,
        AT_LOG_LEVEL_All = 2
    };

    AtHelper(QString const& portName, System::Delegate<bool()> const& isOperationPermitted,
             System::Delegate<void(QString)> const& logComString);
    ~AtHelper();
    AtHelper(AtHelper const&) = delete;
    AtHelper& operator=(AtHelper const&) = delete;

    // The start of every log line.
    static QString ShortName();

    bool IsPortOpen() const;

    bool WriteData(QString const& data, bool appendLineEnd);
    // Reads until a line matches the end pattern or the time-out (seconds) has passed.
    QStringList ReadPortData(QRegularExpression const& endPattern, QRegularExpression const& dataPattern,
                             int timeout, int linesAfterData);
    // One round; every line goes to the unsolicited handling.
    void ReadPortData();

    bool DoSimpleCmd(QString const& command, int timeout, AT_LOG_LEVEL logLevel);
    // errorCode: the number of a "+CME ERROR:" or "+CMS ERROR:" result, 100 for
    // "ERROR", else 0; a bare "+CME ERROR:" is 0 as well, so isError tells
    // whether the result was an error at all.
    QStringList RetrieveAllStrings(QString const& command, QRegularExpression const& dataPattern, int timeout,
                                   AT_LOG_LEVEL logLevel, int* errorCode, bool takeLineAfterData,
                                   bool* isError = nullptr);
    QStringList RetrieveAllStrings(QString const& command, QString const& dataPattern, int timeout,
                                   AT_LOG_LEVEL logLevel, int* errorCode, bool takeLineAfterData,
                                   bool* isError = nullptr);
    QString RetrieveSingleString(QString const& command, QRegularExpression const& pattern, int timeout,
                                 AT_LOG_LEVEL logLevel, int* errorCode, bool* isError = nullptr);
    QString RetrieveSingleString(QString const& command, QString const& pattern, int timeout, AT_LOG_LEVEL logLevel,
                                 int* errorCode, bool* isError = nullptr);

    System::Event<void(QString)> UnsolicitedStringRead;
    System::Event<void()> ReadFailed;
    System::Event<void()> WriteFailed;

private:
    class AtHelperLogger;

    void OpenPort(QString const& portName);
    // Reads the port whenever it has bytes while no exchange runs, so that a
    // result code (a new message's +CMTI) need not wait for the next exchange.
    void WatchPort();
    void ReadBetweenExchanges();
    // After an exchange: a watch that stopped while reading was not permitted goes on.
    void ResumeWatch();
    void ClosePort();
    bool IsOperationPermitted() const;
    // One round of ReadPortData; false when the read must end now.
    bool ReadRound(QRegularExpression const& endPattern, QRegularExpression const& dataPattern, int linesAfterData,
                   QStringList* reply, bool* finished);
    void SortLine(QString const& line, QRegularExpression const& endPattern, QRegularExpression const& dataPattern,
                  int linesAfterData, int* linesToTake, QStringList* reply, bool* finished);
    // The lines a read line completes, in order: none while a quoted text is
    // open, the text joined with line feeds once its quote closes.
    QStringList CompleteLines(QString const& line);
    // Writes the command and reads its reply with echo removed; false when the write failed.
    bool Exchange(char const* operation, QString const& command, QString const& shown,
                  QRegularExpression const& dataPattern, int timeout, int linesAfterData, AtHelperLogger* summary,
                  QStringList* lines);
    void OnUnsolicitedStringRead(QString const& line);
    void OnReadFailed();
    void OnWriteFailed();
    // Masks the codes in the text, and only when somebody reads the trace.
    void LogComString(char const* marker, QString const& text);
    QString Summarize(QStringList const& lines) const;
    static void RemoveEcho(QStringList* lines, QString const& command);

    SerialPort port_;
    std::unique_ptr<QSocketNotifier> portWatch_;
    QSharedPointer<System::GlobalCriticalSection> portLock_;
    System::Delegate<bool()> isOperationPermitted_;
    System::Delegate<void(QString)> logComString_;
    QByteArray readBuffer_;
    // The lines so far of a text whose quote is still open; kept between reads.
    QString openText_;
    AtSecretMask secretMask_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv

#pragma once

#include "Basis/Communication/Protocol.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "tools/DeviceEmulator/ScenarioStep.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSharedPointer>

namespace Zorv {
namespace Tools {

class EmulatorLink;

// Plays the outside world of the emulated devices: listens on the pipe,
// answers the handshake, sends the configuration on every refresh, prints each
// call it receives as one line and runs the scenario's and the input's steps.
// Everything runs on the thread that created it.
class Emulator : public QObject
{
public:
    explicit Emulator(QList<ScenarioStep> const& scenario);
    ~Emulator() override;

    bool Listen(QString const& pipeName);
    // Steps from the standard input, one JSON line each; bad lines are reported and skipped.
    void ReadStandardInput();

    void ReceiveText(EmulatorLink* link, QString const& call, QString const& value);
    void ReceiveRefresh(EmulatorLink* link, bool full);

private:
    void Accept(QSharedPointer<Communication::Protocol> protocol);
    void EndLink(EmulatorLink* link);
    void Schedule(ScenarioStep const& step);
    void Run(ScenarioStep const& step);
    void SendCall(EmulatorLink* link, QString const& call, QByteArray const& arguments);
    // The answer of a request the modem has begun to send becomes its next USSD answer.
    void AnswerUssd(QString const& messagesLogLine);
    void Quit();

    System::SynchronizeInvoke queue_;
    QString pipeName_;
    // Property calls and their encoded values, in the order they were first set.
    QList<QPair<QString, QByteArray>> configuration_;
    // The encoded answer per USSD request text.
    QHash<QString, QByteArray> ussdAnswers_;
    // The answer a request's own replaced, given back when the modem refuses that request; null when none.
    QByteArray answerBeforeRequest_;
    QList<ScenarioStep> startSteps_;
    QList<ScenarioStep> waitingSteps_;
    bool handshakeSeen_;
    QList<QSharedPointer<EmulatorLink>> links_;
    EmulatorLink* current_;
};

} // namespace Tools
} // namespace Zorv

#pragma once

#include "tools/ToolSupport/PipeHost.h"

#include <QMutex>
#include <QStringList>
#include <QWaitCondition>

namespace Zorv {
namespace Testing {

// The test executor's end of the agent's executor pipe: it takes one agent at
// a time, prints its handshake, the replies to the calls it sends and every
// click the agent reports, and sends the calls it is told to.
class ExecutorHost : public PipeHost
{
public:
    ExecutorHost(QStringList const& startScript, QTextStream& out);
    ~ExecutorHost() override;

    // Whether a wait ran out of time; standard input was read no further then.
    bool WaitRanOut() const { return waitRanOut_; }

protected:
    void ReceiveCall(int kind, int id, QString const& name, Communication::ProtocolMessage& arguments) override;
    // "request NAME ARG...", "send NAME ARG..." and "wait SECONDS MATCH NAME ARG...".
    bool RunVerb(QString const& verb, QStringList const& words) override;

private:
    void PrintHandshake(Communication::ProtocolMessage& arguments);
    // The call's request id (0 for a one-way call); negative when it was not sent.
    int Call(bool isRequest, QStringList words, bool quiet = false);
    bool Wait(QStringList words);
    // The reply's bytes as hex, or a null text when none came within milliseconds.
    QString AwaitReply(int id, int milliseconds);

    QStringList startScript_;
    System::CriticalSection idLock_;
    int nextRequestId_ = 0;
    // The one request a wait repeats: its reply goes to the waiting thread unprinted.
    QMutex replyLock_;
    QWaitCondition replyCame_;
    int awaitedId_ = 0;
    QString awaitedReply_;
    bool waitRanOut_ = false;
};

} // namespace Testing
} // namespace Zorv

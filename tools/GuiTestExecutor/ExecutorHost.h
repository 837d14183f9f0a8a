#pragma once

#include "tools/ToolSupport/PipeHost.h"

#include <QStringList>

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

protected:
    void ReceiveCall(int kind, int id, QString const& name, Communication::ProtocolMessage& arguments) override;
    // "request NAME ARG..." and "send NAME ARG...".
    bool RunVerb(QString const& verb, QStringList const& words) override;

private:
    void PrintHandshake(Communication::ProtocolMessage& arguments);
    void Call(bool isRequest, QStringList words);

    QStringList startScript_;
    System::CriticalSection idLock_;
    int nextRequestId_ = 0;
};

} // namespace Testing
} // namespace Zorv

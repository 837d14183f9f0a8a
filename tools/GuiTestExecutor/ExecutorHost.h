#pragma once

#include "Basis/Communication/Protocol.h"
#include "Basis/System/EventHandle.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace Zorv {
namespace Testing {

// The test executor's end of the agent's executor pipe: it takes one agent at
// a time, prints its handshake, the replies to the calls it sends and every
// click the agent reports, and sends the calls it is told to.
class ExecutorHost
{
public:
    ExecutorHost(QStringList const& startScript, QTextStream& out);
    ~ExecutorHost();

    void Listen(QString const& pipeName);
    // "request NAME ARG...", "send NAME ARG..." or "close"; false, printed, when it cannot be read.
    bool RunCommand(QString const& line);

private:
    void Accept(QSharedPointer<Communication::Protocol> agent);
    void Ended(Communication::Protocol* agent);
    void Receive(QString const& channel, Communication::ProtocolMessage& message, bool& handled);
    void PrintHandshake(Communication::ProtocolMessage& arguments);
    bool Call(bool isRequest, QStringList words);
    void Print(QString const& line);
    QSharedPointer<Communication::Protocol> Agent();

    QStringList startScript_;
    QTextStream& out_;
    QString pipeName_;
    System::CriticalSection lock_;
    QSharedPointer<Communication::Protocol> agent_;
    int nextRequestId_ = 0;
    // Set once no connection is open: the end handlers use this object.
    int open_ = 0;
    System::EventHandle closed_ = System::EventHandle::CreateAutoResetEvent();
};

} // namespace Testing
} // namespace Zorv

#pragma once

#include "Basis/Communication/Protocol.h"
#include "Basis/System/EventHandle.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QWaitCondition>

namespace Zorv {
namespace Testing {

// The listening end of a pipe for the fakes that play a peer of the agent:
// it takes one connection at a time, prints "connected" and "disconnected",
// reads each call's header, and runs commands ("close" ends the connection).
class PipeHost
{
public:
    explicit PipeHost(QTextStream& out);
    virtual ~PipeHost();

    void Listen(QString const& pipeName);
    // One command; false, printed, when it cannot be read.
    bool RunCommand(QString const& line);
    // Runs the commands of standard input until it ends or StopReading is called.
    void RunStandardInput();

protected:
    // A call of the connected peer, its header read: the rest of message holds its arguments.
    virtual void ReceiveCall(int kind, int id, QString const& name, Communication::ProtocolMessage& arguments) = 0;
    // A command other than "close"; false when it cannot be read.
    virtual bool RunVerb(QString const& verb, QStringList const& words) = 0;

    // Stops listening and waits until every connection has ended; the
    // subclass's destructor calls it, since the connections call into it.
    void Close();
    QSharedPointer<Communication::Protocol> Current();
    void Print(QString const& line);
    // Standard input is read no further after the command that calls it.
    void StopReading() { stopReading_ = true; }

private:
    void Accept(QSharedPointer<Communication::Protocol> protocol);
    void Receive(QString const& channel, Communication::ProtocolMessage& message, bool& handled);

    QTextStream& out_;
    QString pipeName_;
    System::CriticalSection lock_;
    QSharedPointer<Communication::Protocol> protocol_;
    // Connections whose end has not been handled yet.
    QMutex openLock_;
    QWaitCondition allEnded_;
    int open_ = 0;
    bool stopReading_ = false;
};

} // namespace Testing
} // namespace Zorv

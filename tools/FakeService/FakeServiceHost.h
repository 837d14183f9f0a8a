#pragma once

#include "Basis/Communication/Protocol.h"
#include "Basis/System/EventHandle.h"

#include <QMutex>
#include <QString>
#include <QTextStream>
#include <QWaitCondition>

namespace Zorv {
namespace Testing {

// The service's end of the agent pipe for tests and hand use: it takes one
// agent at a time, answers (or refuses) its handshake, prints every call the
// agent sends with its arguments, and pushes the calls it is told to.
class FakeServiceHost
{
public:
    enum HANDSHAKE
    {
        Answer, // answer the handshake, then push the start script
        Refuse, // close the connection when the handshake comes
        Silent  // never answer anything
    };

    FakeServiceHost(HANDSHAKE handshake, QStringList const& startScript, QTextStream& out);
    ~FakeServiceHost();

    void Listen(QString const& pipeName);
    // One command: "push NAME ARG..." or "close"; false, printed, when it cannot be read.
    bool RunCommand(QString const& line);

private:
    void Accept(QSharedPointer<Communication::Protocol> protocol);
    void Receive(QString const& channel, Communication::ProtocolMessage& message, bool& handled);
    bool Push(QStringList words);
    void Print(QString const& line);
    QSharedPointer<Communication::Protocol> Current();

    HANDSHAKE handshake_;
    QStringList startScript_;
    QTextStream& out_;
    QString pipeName_;
    System::CriticalSection lock_;
    QSharedPointer<Communication::Protocol> protocol_;
    // Connections whose end has not been handled yet; the host waits for
    // them before it goes, since their end handlers use it.
    QMutex openLock_;
    QWaitCondition allEnded_;
    int open_ = 0;
};

} // namespace Testing
} // namespace Zorv

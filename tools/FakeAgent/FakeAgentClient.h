#pragma once

#include "Basis/Communication/Protocol.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/ProductVersion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace Zorv {
namespace Testing {

// An agent (or a troubleshooter) of the service pipes for tests and for hand
// use: it connects, makes the handshake, runs a script and prints each call
// it receives with its decoded arguments.
//
// Script lines:
//   send NAME [ARG...]     a one-way call; request NAME [ARG...] waits for its answer
//   expect NAME            waits for a received call of that name
//   ARG: b:true|false, i:N, u:N, s:TEXT (a text without blanks), U:TEXT (a USSD request)
class FakeAgentClient
{
public:
    struct Options
    {
        QString pipeName;
        QString buildTag = ProductVersion::BUILD_TAG;
        unsigned sessionId = 0;
        bool hasConsole = false;
        int timeLimitMilliseconds = 20000;
        // A socket already connected to the pipe, used in place of connecting (taken over); -1 for none.
        int connectedSocket = -1;
    };

    FakeAgentClient(Options const& options, QTextStream& out);
    ~FakeAgentClient();

    // Retries until the time limit; then the handshake request and its answer.
    bool Connect();
    // False, with the reason printed, on the first line that fails.
    bool RunLine(QString const& line);
    // Until the service closes the connection.
    void WaitForEnd();
    // Every call received so far, as printed, in order.
    QStringList GetSeen();

    // The call as the tool prints it: its name, then the decoded arguments.
    static QString Describe(QString const& name, Communication::ProtocolMessage& arguments);
    // One argument as printed, by its letter: b bool, i 32-bit integer, s text,
    // L text list, M text map.
    static QString ReadArgument(QChar letter, Communication::ProtocolMessage& message);

private:
    struct Received
    {
        int kind;
        QString text;
        QString name;
    };

    void Receive(QString const& channel, Communication::ProtocolMessage& message, bool& handled);
    bool SendCall(int kind, QStringList words);
    bool WaitFor(QString const& name, int kind);
    bool Fail(QString const& what);

    Options options_;
    QTextStream& out_;
    QSharedPointer<Communication::Protocol> protocol_;
    System::CriticalSection lock_;
    QList<Received> pending_;
    QStringList seen_;
    System::EventHandle arrived_ = System::EventHandle::CreateAutoResetEvent();
    bool ended_ = false;
};

} // namespace Testing
} // namespace Zorv

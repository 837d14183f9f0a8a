#include "tools/FakeService/FakeServiceHost.h"

#include "Basis/Communication/RemoteInvoker.h"
#include "tools/FakeService/ScriptArguments.h"

namespace Zorv {
namespace Testing {

using Communication::Protocol;
using Communication::ProtocolMessage;
using Communication::RemoteInvoker;

FakeServiceHost::FakeServiceHost(HANDSHAKE handshake, QStringList const& startScript, QTextStream& out)
    : PipeHost(out), handshake_(handshake), startScript_(startScript)
{}

FakeServiceHost::~FakeServiceHost()
{
    Close();
}

void FakeServiceHost::ReceiveCall(int kind, int id, QString const& name, ProtocolMessage& message)
{
    Print("received " + ScriptArguments::Describe(name, message));
    QSharedPointer<Protocol> const protocol = Current();
    if (!protocol || kind != RemoteInvoker::Request || handshake_ == Silent)
        return;
    if (name == "InitializeConnection" && handshake_ == Refuse)
    {
        protocol->Disconnect();
        return;
    }
    protocol->SendMessageAsync(RemoteInvoker::CreateMessage(RemoteInvoker::Response, id, name));
    if (name != "InitializeConnection")
        return;
    for (QString const& line : startScript_)
        RunCommand(line);
}

bool FakeServiceHost::RunVerb(QString const& verb, QStringList const& words)
{
    if (verb != "push" || words.isEmpty())
        return false;
    Push(words);
    return true;
}

void FakeServiceHost::Push(QStringList words)
{
    QString const name = words.takeFirst();
    QSharedPointer<ProtocolMessage> message = RemoteInvoker::CreateMessage(RemoteInvoker::OneWayCall, 0, name);
    for (QString const& word : words)
    {
        QString error;
        if (!ScriptArguments::Append(word, *message, &error))
        {
            Print("FAILED: " + error);
            return;
        }
    }
    QSharedPointer<Protocol> const protocol = Current();
    if (!protocol)
    {
        Print("FAILED: no agent for " + name);
        return;
    }
    protocol->SendMessageAsync(message);
    Print("pushed " + name);
}

} // namespace Testing
} // namespace Zorv

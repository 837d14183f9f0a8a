#include "tools/FakeService/FakeServiceHost.h"

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Communication/SerializationException.h"
#include "tools/FakeService/ScriptArguments.h"

namespace Zorv {
namespace Testing {

using Communication::PipeProtocol;
using Communication::Protocol;
using Communication::ProtocolMessage;
using Communication::RemoteInvoker;
using System::CriticalSectionLock;

FakeServiceHost::FakeServiceHost(HANDSHAKE handshake, QStringList const& startScript, QTextStream& out)
    : handshake_(handshake), startScript_(startScript), out_(out)
{}

FakeServiceHost::~FakeServiceHost()
{
    if (!pipeName_.isEmpty())
        PipeProtocol::StopListening(pipeName_);
    QSharedPointer<Protocol> protocol;
    {
        CriticalSectionLock guard(lock_);
        protocol.swap(protocol_);
    }
    if (protocol)
        protocol->Disconnect();
    QMutexLocker ended(&openLock_);
    while (open_ > 0)
        allEnded_.wait(&openLock_);
}

void FakeServiceHost::Listen(QString const& pipeName)
{
    pipeName_ = pipeName;
    PipeProtocol::StartListening(pipeName, [this](QSharedPointer<Protocol> protocol) { Accept(protocol); });
    Print("listening on " + pipeName);
}

void FakeServiceHost::Accept(QSharedPointer<Protocol> protocol)
{
    protocol->MessageReceived.Add(Protocol::MessageHandler(this, &FakeServiceHost::Receive));
    Protocol* const raw = protocol.data();
    {
        QMutexLocker counting(&openLock_);
        ++open_;
    }
    protocol->SetDisposedDelegate([this, raw] {
        Print("disconnected");
        QSharedPointer<Protocol> ended;
        {
            CriticalSectionLock guard(lock_);
            if (protocol_.data() == raw)
                ended.swap(protocol_);
        }
        ended.reset();
        QMutexLocker counting(&openLock_);
        --open_;
        allEnded_.wakeAll();
    });
    {
        CriticalSectionLock guard(lock_);
        protocol_ = protocol;
    }
    Print("connected");
    protocol->Start();
}

QSharedPointer<Protocol> FakeServiceHost::Current()
{
    CriticalSectionLock guard(lock_);
    return protocol_;
}

void FakeServiceHost::Receive(QString const& channel, ProtocolMessage& message, bool& handled)
{
    if (channel != RemoteInvoker::ChannelName)
        return;
    handled = true;
    int kind = 0;
    int id = 0;
    QString name;
    try
    {
        message >> kind >> id >> name;
    }
    catch (Communication::SerializationException const&)
    {
        Print("unreadable call");
        return;
    }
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

bool FakeServiceHost::RunCommand(QString const& line)
{
    QStringList words = line.trimmed().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0].startsWith('#'))
        return true;
    QString const verb = words.takeFirst();
    if (verb == "push" && !words.isEmpty())
        return Push(words);
    if (verb == "close" && words.isEmpty())
    {
        if (QSharedPointer<Protocol> protocol = Current())
            protocol->Disconnect();
        return true;
    }
    Print("FAILED: cannot read the command: " + line);
    return false;
}

bool FakeServiceHost::Push(QStringList words)
{
    QString const name = words.takeFirst();
    QSharedPointer<ProtocolMessage> message = RemoteInvoker::CreateMessage(RemoteInvoker::OneWayCall, 0, name);
    for (QString const& word : words)
    {
        QString error;
        if (!ScriptArguments::Append(word, *message, &error))
        {
            Print("FAILED: " + error);
            return false;
        }
    }
    QSharedPointer<Protocol> const protocol = Current();
    if (!protocol)
    {
        Print("FAILED: no agent for " + name);
        return false;
    }
    protocol->SendMessageAsync(message);
    Print("pushed " + name);
    return true;
}

void FakeServiceHost::Print(QString const& line)
{
    CriticalSectionLock guard(lock_);
    out_ << line << '\n';
    out_.flush();
}

} // namespace Testing
} // namespace Zorv

#include "tools/ToolSupport/PipeHost.h"

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Communication/SerializationException.h"

namespace Zorv {
namespace Testing {

using Communication::PipeProtocol;
using Communication::Protocol;
using Communication::ProtocolMessage;
using Communication::RemoteInvoker;
using System::CriticalSectionLock;

PipeHost::PipeHost(QTextStream& out) : out_(out) {}

PipeHost::~PipeHost()
{
    Close();
}

void PipeHost::Close()
{
    if (!pipeName_.isEmpty())
        PipeProtocol::StopListening(pipeName_);
    pipeName_.clear();
    QSharedPointer<Protocol> protocol;
    {
        CriticalSectionLock guard(lock_);
        protocol.swap(protocol_);
    }
    if (protocol)
        protocol->Disconnect();
    protocol.reset();
    QMutexLocker ended(&openLock_);
    while (open_ > 0)
        allEnded_.wait(&openLock_);
}

void PipeHost::Listen(QString const& pipeName)
{
    pipeName_ = pipeName;
    PipeProtocol::StartListening(pipeName, [this](QSharedPointer<Protocol> protocol) { Accept(protocol); });
    Print("listening on " + pipeName);
}

void PipeHost::Accept(QSharedPointer<Protocol> protocol)
{
    // One peer at a time: the previous connection is ended, and its end (its
    // "disconnected" line) awaited, before this one is told. Until its end it
    // stays the current one, so that a call still running on it never releases
    // it last; its end prints, which takes lock_, so none is held meanwhile.
    QSharedPointer<Protocol> previous = Current();
    if (previous)
        previous->Disconnect();
    protocol->MessageReceived.Add(Protocol::MessageHandler(this, &PipeHost::Receive));
    Protocol* const raw = protocol.data();
    {
        QMutexLocker counting(&openLock_);
        while (open_ > 0)
            allEnded_.wait(&openLock_);
        ++open_;
    }
    previous.reset();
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

QSharedPointer<Protocol> PipeHost::Current()
{
    CriticalSectionLock guard(lock_);
    return protocol_;
}

void PipeHost::Receive(QString const& channel, ProtocolMessage& message, bool& handled)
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
        ReceiveCall(kind, id, name, message);
    }
    catch (Communication::SerializationException const&)
    {
        Print("unreadable call " + name);
    }
}

bool PipeHost::RunCommand(QString const& line)
{
    QStringList words = line.trimmed().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0].startsWith('#'))
        return true;
    QString const verb = words.takeFirst();
    if (verb == "close" && words.isEmpty())
    {
        if (QSharedPointer<Protocol> protocol = Current())
            protocol->Disconnect();
        return true;
    }
    if (RunVerb(verb, words))
        return true;
    Print("FAILED: cannot read the command: " + line);
    return false;
}

void PipeHost::RunStandardInput()
{
    QTextStream in(stdin);
    QString line;
    while (!stopReading_ && in.readLineInto(&line))
        RunCommand(line);
}

void PipeHost::Print(QString const& line)
{
    CriticalSectionLock guard(lock_);
    out_ << line << '\n';
    out_.flush();
}

} // namespace Testing
} // namespace Zorv

#include "tools/GuiTestExecutor/ExecutorHost.h"

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Communication/SerializationException.h"
#include "Basis/System/DateTime.h"

#include <QUrl>

namespace Zorv {
namespace Testing {

using Communication::PipeProtocol;
using Communication::Protocol;
using Communication::ProtocolMessage;
using Communication::RemoteInvoker;
using System::CriticalSectionLock;

namespace {

// "i:N" a 32-bit integer, "s:TEXT" a text with %20 for a blank.
bool AppendArgument(QString const& word, ProtocolMessage& message)
{
    QString const value = word.mid(2);
    if (word.startsWith("s:"))
    {
        message << QUrl::fromPercentEncoding(value.toUtf8());
        return true;
    }
    bool isNumber = false;
    int const number = value.toInt(&isNumber);
    if (!word.startsWith("i:") || !isNumber)
        return false;
    message << number;
    return true;
}

QString Hex(ProtocolMessage const& rest)
{
    return QByteArray(rest.GetBuffer(), rest.GetBufferLen()).toHex();
}

} // namespace

ExecutorHost::ExecutorHost(QStringList const& startScript, QTextStream& out) : startScript_(startScript), out_(out) {}

ExecutorHost::~ExecutorHost()
{
    if (!pipeName_.isEmpty())
        PipeProtocol::StopListening(pipeName_);
    QSharedPointer<Protocol> agent;
    bool waitForEnd = false;
    {
        CriticalSectionLock guard(lock_);
        agent.swap(agent_);
        // A connection that ended earlier left the event set.
        closed_.Reset();
        waitForEnd = open_ > 0;
    }
    if (agent)
        agent->Disconnect();
    agent.reset();
    if (waitForEnd)
        closed_.WaitOne();
}

void ExecutorHost::Listen(QString const& pipeName)
{
    pipeName_ = pipeName;
    PipeProtocol::StartListening(pipeName, [this](QSharedPointer<Protocol> agent) { Accept(agent); });
    Print("listening on " + pipeName);
}

void ExecutorHost::Accept(QSharedPointer<Protocol> agent)
{
    agent->MessageReceived.Add(Protocol::MessageHandler(this, &ExecutorHost::Receive));
    Protocol* const raw = agent.data();
    agent->SetDisposedDelegate([this, raw] { Ended(raw); });
    {
        CriticalSectionLock guard(lock_);
        agent_ = agent;
        ++open_;
    }
    Print("connected");
    agent->Start();
}

void ExecutorHost::Ended(Protocol* agent)
{
    Print("disconnected");
    QSharedPointer<Protocol> ended;
    {
        CriticalSectionLock guard(lock_);
        if (agent_.data() == agent)
            ended.swap(agent_);
        if (--open_ == 0)
            closed_.Set();
    }
}

QSharedPointer<Protocol> ExecutorHost::Agent()
{
    CriticalSectionLock guard(lock_);
    return agent_;
}

void ExecutorHost::Receive(QString const& channel, ProtocolMessage& message, bool& handled)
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
        if (kind == RemoteInvoker::Response)
        {
            QString const bytes = Hex(message);
            Print("reply " + name + (bytes.isEmpty() ? QString() : " " + bytes));
        }
        else if (name == "InitializeConnection")
        {
            PrintHandshake(message);
        }
        else if (name == "ProcessControlClicked")
        {
            QString control;
            System::DateTime time;
            message >> control >> time;
            Print("clicked " + control + " " + QString::number(time.GetSeconds()));
        }
        else
        {
            Print("received " + name);
        }
    }
    catch (Communication::SerializationException const&)
    {
        Print("unreadable call " + name);
        return;
    }
    QSharedPointer<Protocol> const agent = Agent();
    if (agent && kind == RemoteInvoker::Request)
        agent->SendMessageAsync(RemoteInvoker::CreateMessage(RemoteInvoker::Response, id, name));
    if (name != "InitializeConnection")
        return;
    for (QString const& line : startScript_)
        RunCommand(line);
}

void ExecutorHost::PrintHandshake(ProtocolMessage& arguments)
{
    QString tag;
    quint32 session = 0;
    QString sid;
    bool console = false;
    arguments >> tag >> session >> sid >> console;
    Print(QString("handshake %1 session=%2 sid=%3 console=%4")
              .arg(tag)
              .arg(session)
              .arg(sid, console ? "true" : "false"));
}

bool ExecutorHost::RunCommand(QString const& line)
{
    QStringList words = line.trimmed().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0].startsWith('#'))
        return true;
    QString const verb = words.takeFirst();
    if ((verb == "request" || verb == "send") && !words.isEmpty())
        return Call(verb == "request", words);
    if (verb == "close" && words.isEmpty())
    {
        if (QSharedPointer<Protocol> agent = Agent())
            agent->Disconnect();
        return true;
    }
    Print("FAILED: cannot read the command: " + line);
    return false;
}

bool ExecutorHost::Call(bool isRequest, QStringList words)
{
    QString const name = words.takeFirst();
    int id = 0;
    if (isRequest)
    {
        CriticalSectionLock guard(lock_);
        id = ++nextRequestId_;
    }
    QSharedPointer<ProtocolMessage> message = RemoteInvoker::CreateMessage(
        isRequest ? RemoteInvoker::Request : RemoteInvoker::OneWayCall, id, name);
    for (QString const& word : words)
    {
        if (!AppendArgument(word, *message))
        {
            Print("FAILED: cannot read the argument " + word);
            return false;
        }
    }
    QSharedPointer<Protocol> const agent = Agent();
    if (!agent || !agent->SendMessage(message))
    {
        Print("FAILED: no agent for " + name);
        return false;
    }
    Print("sent " + name);
    return true;
}

void ExecutorHost::Print(QString const& line)
{
    CriticalSectionLock guard(lock_);
    out_ << line << '\n';
    out_.flush();
}

} // namespace Testing
} // namespace Zorv

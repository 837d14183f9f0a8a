#include "tools/GuiTestExecutor/ExecutorHost.h"

#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/DateTime.h"

#include <QUrl>

namespace Zorv {
namespace Testing {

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

ExecutorHost::ExecutorHost(QStringList const& startScript, QTextStream& out)
    : PipeHost(out), startScript_(startScript)
{}

ExecutorHost::~ExecutorHost()
{
    Close();
}

void ExecutorHost::ReceiveCall(int kind, int id, QString const& name, ProtocolMessage& message)
{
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
    QSharedPointer<Protocol> const agent = Current();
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

bool ExecutorHost::RunVerb(QString const& verb, QStringList const& words)
{
    if ((verb != "request" && verb != "send") || words.isEmpty())
        return false;
    Call(verb == "request", words);
    return true;
}

void ExecutorHost::Call(bool isRequest, QStringList words)
{
    QString const name = words.takeFirst();
    int id = 0;
    if (isRequest)
    {
        CriticalSectionLock guard(idLock_);
        id = ++nextRequestId_;
    }
    QSharedPointer<ProtocolMessage> message = RemoteInvoker::CreateMessage(
        isRequest ? RemoteInvoker::Request : RemoteInvoker::OneWayCall, id, name);
    for (QString const& word : words)
    {
        if (!AppendArgument(word, *message))
        {
            Print("FAILED: cannot read the argument " + word);
            return;
        }
    }
    QSharedPointer<Protocol> const agent = Current();
    if (!agent || !agent->SendMessage(message))
    {
        Print("FAILED: no agent for " + name);
        return;
    }
    Print("sent " + name);
}

} // namespace Testing
} // namespace Zorv

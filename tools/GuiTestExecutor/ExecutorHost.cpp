/*
 * Plays the executor's side of the pipe: prints what the agent sends, answers its requests and
 * turns command lines into calls. Two threads meet here. ReceiveCall runs on the connection's
 * thread and also runs the start script after a handshake, while commands from standard input run
 * on the main thread. A wait there repeats a request: Call registers its id, ReceiveCall stores
 * the reply with that id and wakes AwaitReply, and Wait compares the bytes. replyLock_ guards this
 * exchange, idLock_ the counter of request ids.
 */
#include "tools/GuiTestExecutor/ExecutorHost.h"

#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/DateTime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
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

// A wait's MATCH as hex: "x:HEX" those bytes, "t:TEXT" the text's UTF-16 code
// units (%20 for a blank); false when it cannot be read.
bool ReadExpectedBytes(QString const& match, QString* hex)
{
    QString const value = match.mid(2);
    if (match.startsWith("x:"))
    {
        *hex = QString::fromLatin1(QByteArray::fromHex(value.toLatin1()).toHex());
        return *hex == value.toLower();
    }
    if (!match.startsWith("t:"))
        return false;
    QString const text = QUrl::fromPercentEncoding(value.toUtf8());
    *hex = QString::fromLatin1(QByteArray(reinterpret_cast<char const*>(text.utf16()), text.size() * 2).toHex());
    return true;
}

// Whether the hex holds part at a byte boundary.
bool HoldsBytes(QString const& hex, QString const& part)
{
    // Two hex digits make a byte, so only even positions count: "23" is found in "1234" at
    // position 1, across two bytes, and is no match. The search goes on from the next digit, as a
    // later hit may be aligned.
    for (int at = hex.indexOf(part); at >= 0; at = hex.indexOf(part, at + 1))
    {
        if (at % 2 == 0)
            return true;
    }
    return false;
}

int const WaitRetryMilliseconds = 100;
// Differs from the -1 of a call that found no agent: Wait tries again after -1 but gives up on
// this one, as the same words would fail each time.
int const UnreadableCall = -2;

} // namespace

ExecutorHost::ExecutorHost(QStringList const& startScript, QTextStream& out)
    : PipeHost(out), startScript_(startScript)
{}

ExecutorHost::~ExecutorHost()
{
    // Called here because by the time the base class's destructor runs, this class's members and
    // its ReceiveCall are already gone.
    Close();
}

void ExecutorHost::ReceiveCall(int kind, int id, QString const& name, ProtocolMessage& message)
{
    if (kind == RemoteInvoker::Response)
    {
        QString const bytes = Hex(message);
        {
            QMutexLocker guard(&replyLock_);
            // Only the reply to the latest try of a wait is kept back. A late reply to an earlier
            // try has another id and is printed like any other. The inner block releases the lock
            // before Print.
            if (id != 0 && id == awaitedId_)
            {
                awaitedReply_ = bytes;
                replyCame_.wakeAll();
                return;
            }
        }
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
    // Only requests are answered; the empty response carries the request's id and name. For a
    // handshake it is handed over before the start script's first call.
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

// True means that the line was understood, even if the call then failed and a FAILED line was
// printed.
bool ExecutorHost::RunVerb(QString const& verb, QStringList const& words)
{
    if (verb == "wait")
        return Wait(words);
    if ((verb != "request" && verb != "send") || words.isEmpty())
        return false;
    Call(verb == "request", words);
    return true;
}

bool ExecutorHost::Wait(QStringList words)
{
    bool isNumber = false;
    int const seconds = words.value(0).toInt(&isNumber);
    QString expected;
    // At least three words are needed: the seconds, the match and the name of the request. value()
    // gives an empty text for a missing word, so the earlier tests are safe on a short list.
    if (!isNumber || seconds <= 0 || !ReadExpectedBytes(words.value(1), &expected) || words.size() < 3)
        return false;
    // A script line runs on the connection's thread, which brings the replies.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
    {
        Print("FAILED: wait runs from standard input only");
        return true;
    }
    words = words.mid(2);
    QDeadlineTimer const limit(seconds * 1000LL);
    QString last = "none";
    while (!limit.hasExpired())
    {
        int const id = Call(true, words, true);
        if (id == UnreadableCall)
            return true;
        // AwaitReply may use all the time that is left, so a request that is sent but never
        // answered is not repeated. Retries follow replies that do not match and calls that could
        // not be sent, whose reply stays null here.
        QString const reply =
            id > 0 ? AwaitReply(id, static_cast<int>(qMax<qint64>(1, limit.remainingTime()))) : QString();
        if (!reply.isNull() && HoldsBytes(reply, expected))
        {
            Print("waited " + words[0] + (reply.isEmpty() ? QString() : " " + reply));
            return true;
        }
        if (!reply.isNull())
            last = reply;
        if (!limit.hasExpired())
            QThread::msleep(WaitRetryMilliseconds);
    }
    Print(QString("FAILED: no matching reply to %1 within %2 s; the last: %3").arg(words[0]).arg(seconds).arg(last));
    // Makes the program exit with 1; StopReading keeps the remaining commands from running.
    waitRanOut_ = true;
    StopReading();
    return true;
}

QString ExecutorHost::AwaitReply(int id, int milliseconds)
{
    QMutexLocker guard(&replyLock_);
    QDeadlineTimer const limit(milliseconds);
    // The reply may already be there when this starts, and a wait may wake without one, so the
    // condition is tested before and after each sleep.
    while (awaitedReply_.isNull() && !limit.hasExpired())
        replyCame_.wait(&replyLock_, limit);
    QString reply;
    // Leaves awaitedReply_ null for the next try. Clearing the id afterwards lets a reply that
    // comes too late be printed.
    reply.swap(awaitedReply_);
    if (awaitedId_ == id)
        awaitedId_ = 0;
    return reply;
}

int ExecutorHost::Call(bool isRequest, QStringList words, bool quiet)
{
    QString const name = words.takeFirst();
    int id = 0;
    if (isRequest)
    {
        CriticalSectionLock guard(idLock_);
        // Counting starts at 1, which leaves 0 free to mark one-way calls and, in awaitedId_, that
        // no reply is awaited. Script and standard input can ask for ids at the same time, hence
        // the lock.
        id = ++nextRequestId_;
    }
    if (quiet)
    {
        // The id has to be registered before the message is sent; otherwise a quick reply would be
        // printed and the wait would miss it.
        QMutexLocker guard(&replyLock_);
        awaitedId_ = id;
        awaitedReply_ = QString();
    }
    QSharedPointer<ProtocolMessage> message = RemoteInvoker::CreateMessage(
        isRequest ? RemoteInvoker::Request : RemoteInvoker::OneWayCall, id, name);
    for (QString const& word : words)
    {
        if (!AppendArgument(word, *message))
        {
            Print("FAILED: cannot read the argument " + word);
            return UnreadableCall;
        }
    }
    QSharedPointer<Protocol> const agent = Current();
    if (!agent || !agent->SendMessage(message))
    {
        if (!quiet)
            Print("FAILED: no agent for " + name);
        return -1;
    }
    if (!quiet)
        Print("sent " + name);
    return id;
}

} // namespace Testing
} // namespace Zorv

/*
 * Routes incoming frames of one channel to registered callbacks or to waiting requests, and sends
 * the replies. A frame carries channel, kind, id and name ahead of its arguments; a response
 * repeats the request's id, which finds the entry filed by BeginInvoke. lock_ covers the pending
 * requests and the id counter. An unreadable header, an unknown kind or a bad response ends the
 * connection, while a call that cannot run goes to RejectCall, where the subclass decides.
 */
#include "Basis/Communication/RemoteInvoker.h"

#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/Type.h"

#include <limits>

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;

QString const RemoteInvoker::ChannelName = QStringLiteral("RemoteInvoker");

RemoteInvoker::RemoteInvoker() : callbacksInitialized_(false), lastRequestId_(0) {}

RemoteInvoker::~RemoteInvoker()
{
    // The handler points at this object, so it must be unsubscribed before the object is gone.
    if (protocol_)
        protocol_->MessageReceived.Remove(Handler(this, &RemoteInvoker::Protocol_MessageReceived));
    // Pending requests are released without a signal: their callers wait with a time-out.
}

void RemoteInvoker::SetProtocol(QSharedPointer<Protocol> const& p)
{
    Handler const handler(this, &RemoteInvoker::Protocol_MessageReceived);
    if (protocol_)
        protocol_->MessageReceived.Remove(handler);
    // Replacing one protocol with another leaves the pending requests filed; they are cancelled
    // below just for a null p.
    protocol_ = p;
    if (p)
    {
        p->MessageReceived.Add(handler);
        return;
    }
    QMap<int, QSharedPointer<RequestInfo>> cancelled;
    {
        CriticalSectionLock guard(lock_);
        // Swapping empties the map under the lock, so that Cancel can wake the waiters without
        // lock_ held.
        cancelled.swap(pendingRequests_);
    }
    for (QSharedPointer<RequestInfo> const& request : cancelled)
        request->Cancel();
}

bool RemoteInvoker::IsConnectionAttached(QString const& name) const
{
    if (protocol_)
        return true;
    LOG_ERROR(System::Type::GetShortName(typeid(*this)) << ": No connection for the call " << name);
    return false;
}

// BeginInvoke files the request before sending it, so even a response that arrives at once finds
// its entry.
int RemoteInvoker::FilePendingRequest(QSharedPointer<RequestInfo> const& request)
{
    CriticalSectionLock guard(lock_);
    // Ids stay positive: after the largest one the count starts again at 1.
    lastRequestId_ = lastRequestId_ == std::numeric_limits<int>::max() ? 1 : lastRequestId_ + 1;
    pendingRequests_.insert(lastRequestId_, request);
    return lastRequestId_;
}

void RemoteInvoker::DropPendingRequest(int id)
{
    CriticalSectionLock guard(lock_);
    pendingRequests_.remove(id);
}

void RemoteInvoker::Protocol_MessageReceived(QString const& channel, ProtocolMessage& message, bool& handled)
{
    if (handled)
        return;
    // InitCallbacks is virtual and could not reach a subclass from the base constructor, so it
    // runs here, before the first lookup in callbacks_.
    if (!callbacksInitialized_)
    {
        InitCallbacks();
        callbacksInitialized_ = true;
    }
    if (channel != ChannelName)
        return;
    // Set before parsing, so a malformed frame of this channel also counts as handled.
    handled = true;
    int kind = 0;
    int id = 0;
    QString name;
    try
    {
        message >> kind >> id >> name;
    }
    catch (SerializationException const&)
    {
        Fail("Cannot deserialize remote delegate name!!!");
        return;
    }
    switch (kind)
    {
    case OneWayCall:
        Dispatch(name, message, nullptr);
        break;
    case Request:
    {
        // The reply's header is built first so that the callback can append its result to it.
        // protocol_ is tested again after the call, since it may have been detached meanwhile.
        QSharedPointer<ProtocolMessage> const reply = CreateMessage(Response, id, name);
        if (Dispatch(name, message, reply.data()) && protocol_)
            protocol_->SendMessageAsync(reply);
        break;
    }
    case Response:
        ProcessResponse(id, message);
        break;
    default:
        Fail("Incorrect remote call kind!!!");
        break;
    }
}

// The result says whether a request gets its reply: false for an unknown name or unreadable
// arguments, true for a refused call, whose reply then holds the header alone.
bool RemoteInvoker::Dispatch(QString const& name, ProtocolMessage& message, ProtocolMessage* reply)
{
    auto const callback = callbacks_.constFind(name);
    if (callback == callbacks_.constEnd())
    {
        RejectCall("Callback for " + System::CutForLog(name) + " not found!!!");
        return false;
    }
    if (!AdmitCall(name))
        return true;
    // The argument bytes can hold PINs and passwords: only their count is logged.
    int const argumentBytes = message.GetBufferLen();
    try
    {
        callback->routine(callback->invoker, message, callback->object, reply);
    }
    catch (SerializationException const&)
    {
        RejectCall("Cannot deserialize callback for " + System::CutForLog(name) + "!!! Arguments: " +
                   QString::number(argumentBytes) + " bytes");
        return false;
    }
    return true;
}

void RemoteInvoker::ProcessResponse(int id, ProtocolMessage& message)
{
    QSharedPointer<RequestInfo> request;
    {
        CriticalSectionLock guard(lock_);
        // The copied pointer keeps the request alive if SetProtocol(null) empties the map while
        // the result is being read. An unknown id, such as that of a request already dropped,
        // gives null.
        request = pendingRequests_.value(id);
    }
    if (!request)
    {
        Fail("Request with ID = " + QString::number(id) + " not found!!!");
        return;
    }
    try
    {
        request->ProcessResult(message);
    }
    catch (SerializationException const&)
    {
        // The caller is released without a result rather than left waiting.
        request->Cancel();
        Fail("Cannot deserialize response result!!!");
    }
    // Reached after a failed read too, so an id is answered once; a second response with it ends
    // in the branch for unknown ids.
    DropPendingRequest(id);
}

void RemoteInvoker::RejectCall(QString const& text)
{
    if (KeepsConnectionAfterBadCall())
        WriteError(text);
    else
        Fail(text);
}

void RemoteInvoker::Fail(QString const& text)
{
    WriteError(text);
    if (protocol_)
        protocol_->Disconnect();
}

void RemoteInvoker::WriteError(QString const& text) const
{
    // The class is polymorphic, so typeid gives the subclass and the line names the actual link.
    QString const line = System::Type::GetShortName(typeid(*this)) + ": " + text;
    if (protocol_)
        protocol_->WritePeerLine("ERROR", line);
    else
        LOG_ERROR(line);
}

} // namespace Communication
} // namespace Zorv

#pragma once

#include "Basis/Communication/MemberCallbackWrapper.h"
#include "Basis/Communication/Protocol.h"
#include "Basis/Communication/RemoteAsyncResult.h"
#include "Basis/Communication/SharedStringEncoding.h"
#include "Basis/System/EventHandle.h"

#include <QHash>
#include <QMap>
#include <QSharedPointer>
#include <QString>

namespace Zorv {
namespace Communication {

// Calls functions of the process at the other end of a protocol by name: one-way
// calls, and requests answered by a response with the same call id. Subclasses
// register their callbacks in InitCallbacks, which runs on the first message.
class RemoteInvoker
{
public:
    enum REMOTE_CALL_KIND
    {
        OneWayCall = 0,
        Request = 1,
        Response = 2
    };

    struct CallbackInfo
    {
        System::SynchronizeInvoke* invoker = nullptr;
        CallbackRoutine routine = nullptr;
        void* object = nullptr;
    };

    using RequestInfo = Communication::RequestInfo;

    static QString const ChannelName;

    RemoteInvoker();
    virtual ~RemoteInvoker();
    RemoteInvoker(RemoteInvoker const&) = delete;
    RemoteInvoker& operator=(RemoteInvoker const&) = delete;

    Protocol* GetProtocol() const { return protocol_.data(); }
    // Moves the subscription to p; a null p cancels every pending request.
    void SetProtocol(QSharedPointer<Protocol> const& p);

    virtual void InitCallbacks() {}

protected:
    // Asked before a registered call runs; a refused call runs nothing (a
    // request is still answered, without a value).
    virtual bool AdmitCall(QString const& /*name*/) { return true; }
    // Whether a call that names no registered callback or whose arguments
    // cannot be read only drops that call (logged) instead of the connection.
    virtual bool KeepsConnectionAfterBadCall() const { return false; }

public:

    void Protocol_MessageReceived(QString const& channel, ProtocolMessage& message, bool& handled);

    template <typename... A>
    static QSharedPointer<ProtocolMessage> CreateMessage(REMOTE_CALL_KIND kind, int id, QString const& name,
                                                         A const&... args)
    {
        QSharedPointer<ProtocolMessage> message(new ProtocolMessage);
        *message << ChannelName << kind << id << name;
        ((*message << args), ...);
        return message;
    }

    // One-way call: queued on the connection; returns at once.
    template <typename... A>
    void InvokeAsync(QString const& name, A const&... args)
    {
        if (IsConnectionAttached(name))
            protocol_->SendMessageAsync(CreateMessage(OneWayCall, 0, name, args...));
    }

    // Request: returns once the frame is written (or failed, then cancelled).
    template <typename R, typename... A>
    QSharedPointer<RemoteAsyncResult<R>> BeginInvoke(QString const& name, A const&... args)
    {
        QSharedPointer<RemoteAsyncResultImpl<R>> result(new RemoteAsyncResultImpl<R>);
        int const id = FilePendingRequest(result);
        if (IsConnectionAttached(name) && protocol_->SendMessage(CreateMessage(Request, id, name, args...)))
        {
            result->SetSent();
        }
        else
        {
            result->Cancel();
            DropPendingRequest(id);
        }
        return result;
    }

protected:
    // Registers object's Member under name; a later registration replaces it.
    // With an invoker the call runs on that queue's thread, else on the receive thread.
    template <auto Member, typename T>
    void RegisterCallback(QString const& name, T* object, System::SynchronizeInvoke* invoker = nullptr)
    {
        CallbackInfo info;
        info.invoker = invoker;
        info.routine = &MemberCallbackWrapper<Member>::Routine;
        info.object = const_cast<void*>(static_cast<void const*>(object));
        callbacks_.insert(name, info);
    }

private:
    using Handler = Protocol::MessageHandler;

    // False (logged) when a call is made before a connection is attached.
    bool IsConnectionAttached(QString const& name) const;
    int FilePendingRequest(QSharedPointer<RequestInfo> const& request);
    void DropPendingRequest(int id);
    bool Dispatch(QString const& name, ProtocolMessage& message, ProtocolMessage* reply);
    void ProcessResponse(int id, ProtocolMessage& message);
    // Logs a protocol error and ends the connection.
    void Fail(QString const& text);
    // Logs a call that cannot run; ends the connection unless the subclass keeps it.
    void RejectCall(QString const& text);
    // A protocol error of the peer, counted with its others where the listener does.
    void WriteError(QString const& text) const;

    System::CriticalSection lock_;
    QSharedPointer<Protocol> protocol_;
    QHash<QString, CallbackInfo> callbacks_;
    QMap<int, QSharedPointer<RequestInfo>> pendingRequests_;
    bool callbacksInitialized_;
    int lastRequestId_;
};

} // namespace Communication
} // namespace Zorv

#pragma once

#include "Basis/Communication/FrameCutter.h"
#include "Basis/Communication/Protocol.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"

namespace Zorv {
namespace Communication {

// The connection core shared by local pipes and loopback TCP: a connected
// stream socket, a receive thread that cuts frames and raises
// MessageReceived, and a send queue with its own thread.
class FramedConnection : public Protocol
{
public:
    ~FramedConnection() override;
    FramedConnection(FramedConnection const&) = delete;
    FramedConnection& operator=(FramedConnection const&) = delete;

    void Start() override;
    void Disconnect() override;
    void SetDisposedDelegate(System::Delegate<void()> const& disposed) override;
    bool SendMessage(QSharedPointer<ProtocolMessage> message) override;
    void SendMessageAsync(QSharedPointer<ProtocolMessage> message) override;
    QSharedPointer<System::AsyncResult<bool>> BeginSendMessage(QSharedPointer<ProtocolMessage> message) override;
    PeerCredentials GetPeerCredentials() const override { return peer_; }

protected:
    // Takes over a connected socket; className names the threads and log lines.
    FramedConnection(int socket, QString const& className);

private:
    using SendDelegate = System::Delegate<bool(QSharedPointer<ProtocolMessage>)>;

    void ReceiveThreadRoutine();
    bool DeliverFrame(ProtocolMessage& message);
    bool IsDisconnected() const;
    void NotifyDisposed();

    bool SendRoutine(QSharedPointer<ProtocolMessage> message);
    bool WriteFrame(char const* payload, int length);

    QString const className_;
    int const socket_;
    bool disconnected_;
    bool disposed_;
    mutable System::CriticalSection lock_;
    System::Delegate<void()> disposedDelegate_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> sender_;
    SendDelegate const send_;
    QSharedPointer<System::AsyncResult<void>> receiveThread_;
    FrameCutter cutter_;
    PeerCredentials const peer_;
};

} // namespace Communication
} // namespace Zorv

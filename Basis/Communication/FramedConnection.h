#pragma once

#include "Basis/Communication/FrameCutter.h"
#include "Basis/Communication/Protocol.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace Zorv {
namespace Communication {

// The connection core shared by local pipes and loopback TCP: a connected
// stream socket, a receive thread that cuts frames and raises
// MessageReceived, and a send queue with its own thread (started at the first
// send).
class FramedConnection : public Protocol
{
public:
    // What may wait to be sent: the largest frame and a few MiB more. A peer
    // that leaves more unread loses its connection.
    static constexpr qint64 MaxQueuedBytes = FrameCutter::MaxFrameLength + 4LL * 1024 * 1024;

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

    // Set by the listener before Start: the connection is closed when its first
    // frame is not complete within the limit (0: no limit), and admission is
    // released when the connection is destroyed.
    void SetAdmission(int firstFrameMilliseconds, std::shared_ptr<void> const& admission);

protected:
    // Takes over a connected socket; className names the threads and log lines.
    FramedConnection(int socket, QString const& className);

private:
    using SendDelegate = System::Delegate<bool(QSharedPointer<ProtocolMessage>)>;

    void ReceiveThreadRoutine();
    void Receive();
    bool WaitForFirstFrame(std::chrono::steady_clock::time_point deadline) const;
    bool DeliverFrame(ProtocolMessage& message);
    bool IsDisconnected() const;
    void NotifyDisposed();

    // The send queue, started on first use; null after the destructor took it.
    QSharedPointer<System::SingleThreadSynchronizeInvoke> GetSender();
    // The send queue when the frame may join it, counted as queued; null
    // (logged) when it is too big, the connection has ended or, past the
    // bound of queued bytes, then the connection is closed.
    QSharedPointer<System::SingleThreadSynchronizeInvoke> Admit(ProtocolMessage const& message);
    bool ReportSendingFailed();
    bool SendRoutine(QSharedPointer<ProtocolMessage> message);
    bool WriteFrame(char const* payload, int length);

    QString const className_;
    int const socket_;
    bool disconnected_;
    bool disposed_;
    bool senderClosed_;
    mutable System::CriticalSection lock_;
    System::Delegate<void()> disposedDelegate_;
    QSharedPointer<System::SingleThreadSynchronizeInvoke> sender_;
    SendDelegate const send_;
    QSharedPointer<System::AsyncResult<void>> receiveThread_;
    FrameCutter cutter_;
    PeerCredentials const peer_;
    std::atomic<qint64> queuedBytes_;
    int firstFrameMilliseconds_;
    bool firstFrameSeen_;
    std::shared_ptr<void> admission_;
};

} // namespace Communication
} // namespace Zorv

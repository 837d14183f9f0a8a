#pragma once

#include "Basis/Communication/ConnectionAdmissions.h"
#include "Basis/Communication/FrameCutter.h"
#include "Basis/Communication/Protocol.h"
#include "Basis/Communication/QueuedBytesBudget.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace Zorv {
namespace Communication {

// The connection core shared by local pipes and loopback TCP: a connected
// stream socket, a receive thread that cuts frames and raises
// MessageReceived, and a send queue with its own thread. A frame leaves on the
// caller's thread while nothing waits before it and the socket takes it at
// once; the rest waits in the queue (whose thread starts when first needed).
class FramedConnection : public Protocol
{
public:
    // What may wait to be sent beyond the largest frame the peer takes. A
    // peer that leaves more unread loses its connection.
    static constexpr qint64 QueuedBytesAboveFrame = 4LL * 1024 * 1024;
    // A queue counted in no budget (root's, the system's own peers) that took
    // this much memory gives it back to the system once it has gone, as a
    // budget does once its total has fallen as much.
    static constexpr qint64 TrimAfterQueuedBytes = QueuedBytesBudget::TrimAfterFallenBytes;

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
    void Admit() override;
    void SettlePeerRule(bool passes) override;

    // Set before Start; both directions default to FrameLimits::Largest.
    void SetFrameLimits(FrameLimits const& limits);
    // Set by the listener before Start: the connection is closed unless it is
    // admitted and each frame completes within the limits; by its first
    // complete frame, or with byHandshake only by Admit. The ticket is
    // released when the connection ends.
    void SetAdmission(ConnectionLimits const& limits, bool byHandshake,
                      std::shared_ptr<ConnectionAdmissions::Ticket> const& ticket);
    // Set by the listener before Start: what waits to be sent to this peer
    // counts toward its uid's share (root and the system's own peers are
    // not counted; a peer is a stranger until it passes the peer rule).
    void SetQueuedBytesBudget(std::shared_ptr<QueuedBytesBudget> const& budget);

protected:
    // Takes over a connected socket; className names the threads and log lines.
    FramedConnection(int socket, QString const& className);

private:
    using SendDelegate = System::Delegate<bool(QSharedPointer<ProtocolMessage>, qint64)>;
    using SendResult = QSharedPointer<System::AsyncResult<bool>>;

    void ReceiveThreadRoutine();
    void Receive();
    // Waits for bytes until the first deadline that applies; false (logged) when it passed.
    bool WaitForDeadlines(std::chrono::steady_clock::time_point connected,
                          std::chrono::steady_clock::time_point frameStarted);
    bool WaitForBytes(std::chrono::steady_clock::time_point deadline) const;
    bool DeliverFrame(ProtocolMessage& message);
    bool IsDisconnected() const;
    void NotifyDisposed();

    // The send queue, started on first use; null (and the connection closed)
    // when its thread cannot start, or after the destructor took it.
    QSharedPointer<System::SingleThreadSynchronizeInvoke> GetSender();
    // Sends at once what the socket takes and queues the rest; the result is
    // completed already unless the frame was queued. Fails (logged) for a
    // frame above the limit, on an ended connection and past the bound of
    // queued bytes (then the connection is closed).
    SendResult Send(QSharedPointer<ProtocolMessage> const& message);
    // Closes the connection and reports a failed send.
    SendResult FailSend(bool connectionEnded);
    // Counts a queued frame's memory toward the peer's share; false (logged,
    // the connection closed) when it would pass it. Under sendLock_.
    bool TakeFromBudget(qint64 cost);
    // Gives a sent frame's memory back; once a large queue has gone, or the
    // budget's total has fallen as much, the process's freed memory goes back
    // to the system.
    void GiveBack(qint64 cost);
    bool ReportSendingFailed(bool connectionEnded);
    bool SendRoutine(QSharedPointer<ProtocolMessage> message, qint64 offset);
    // Writes the frame from offset on; with MSG_DONTWAIT in flags it stops
    // where the socket is full. The new offset, or -1 when the socket failed.
    qint64 WriteFrame(ProtocolMessage const& message, qint64 offset, int flags);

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
    // Guards the two counts and the socket while a frame leaves the caller's thread.
    System::CriticalSection sendLock_;
    int queuedFrames_;
    qint64 queuedBytes_;
    // The memory the queued frames take, and the most it took since the queue was last empty.
    qint64 queuedCost_;
    qint64 queuedCostPeak_;
    std::shared_ptr<QueuedBytesBudget> budget_;
    std::atomic<bool> passesPeerRule_;
    int sendLimit_;
    int admissionMilliseconds_;
    int frameMilliseconds_;
    bool admittedByHandshake_;
    std::atomic<bool> admitted_;
    // Frames handed on so far: tells the receive loop when a new frame has begun.
    quint64 framesDelivered_;
    std::shared_ptr<ConnectionAdmissions::Ticket> admission_;
};

} // namespace Communication
} // namespace Zorv

/*
 * Carries length-prefixed frames over one socket in both directions. A receive thread waits for
 * bytes within the admission and frame deadlines, feeds them to the cutter and passes complete
 * frames to OnMessageReceived(). Senders write straight to the socket while nothing is queued;
 * what it does not take at once goes to a sender queue made on first need. A bad length, a passed
 * deadline or a failed write leads to Disconnect(), which shuts the socket down but keeps its
 * number until the destructor. Frame limits and admission have to be set before Start(), as the
 * receive thread reads them without a lock.
 */
#include "Basis/Communication/FramedConnection.h"

#include "Basis/Communication/SystemPeer.h"

#include "Basis/System/EscapedException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ThreadName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <malloc.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;
using System::Delegate;
using System::SingleThreadSynchronizeInvoke;

namespace {

// The connection whose receive routine runs on this thread: its destructor
// must not wait for its own thread.
thread_local FramedConnection const* receivingConnection = nullptr;

// Counted in 64 bits, so adding the header to a length near the top of int cannot overflow.
qint64 FrameSize(ProtocolMessage const& message)
{
    return FrameCutter::HeaderLength + static_cast<qint64>(message.GetBufferLen());
}

// What a queued frame takes in memory: its whole buffer, whatever has left of it.
qint64 FrameCost(ProtocolMessage const& message)
{
    return message.GetCapacity() + QueuedBytesBudget::FrameOverheadBytes;
}

// Both errors mean the other end is gone, which is logged as an ordinary end and not as an error.
bool HasPeerGone(int sendError)
{
    return sendError == EPIPE || sendError == ECONNRESET;
}

// A result known on the spot, for sends that finish or fail without entering the queue.
class CompletedSend : public System::AsyncResult<bool>
{
public:
    explicit CompletedSend(bool sent) { result_ = sent; }
};

} // namespace

// Reads the peer's credentials once, up front. Until SetAdmission() is called there is no
// admission deadline (0), while the frame deadline already has its default of 10000 ms.
FramedConnection::FramedConnection(int socket, QString const& className)
    : className_(className),
      socket_(socket),
      disconnected_(false),
      disposed_(false),
      senderClosed_(false),
      send_(this, &FramedConnection::SendRoutine),
      peer_(PeerCredentials::Read(socket)),
      queuedFrames_(0),
      queuedBytes_(0),
      queuedCost_(0),
      queuedCostPeak_(0),
      passesPeerRule_(false),
      sendLimit_(FrameLimits::Largest),
      admissionMilliseconds_(0),
      frameMilliseconds_(ConnectionLimits().frameMilliseconds),
      admittedByHandshake_(false),
      admitted_(false),
      framesDelivered_(0)
{
}

FramedConnection::~FramedConnection()
{
    QSharedPointer<SingleThreadSynchronizeInvoke> sender;
    {
        CriticalSectionLock guard(lock_);
        // From here on GetSender() makes no new queue, so none can appear after this one is taken
        // away.
        senderClosed_ = true;
        sender.swap(sender_);
    }
    // Outside the lock, because a send still running in the queue takes lock_ in IsDisconnected()
    // and would block against this thread.
    if (sender)
        sender->Dispose(true);
    // Has to precede the wait below: the shutdown wakes a receive thread blocked on a silent peer,
    // which might otherwise not return.
    FramedConnection::Disconnect();
    if (receiveThread_ && receivingConnection != this)
        receiveThread_->EndInvoke();
    // Closed only now that no thread uses it: a number closed earlier could be
    // reused by another file while a receive or a send is still on its way.
    ::close(socket_);
    // While the peer is still known: a stranger's counts are its uid's lines.
    repeatedLines_.Flush();
}

void FramedConnection::SetFrameLimits(FrameLimits const& limits)
{
    cutter_.SetMaxFrameLength(limits.receive);
    sendLimit_ = limits.send;
}

void FramedConnection::SetAdmission(ConnectionLimits const& limits, bool byHandshake,
                                    std::shared_ptr<ConnectionAdmissions::Ticket> const& ticket)
{
    // The ticket is kept here until the connection ends; NotifyDisposed() gives it back.
    admissionMilliseconds_ = limits.admissionMilliseconds;
    frameMilliseconds_ = limits.frameMilliseconds;
    admittedByHandshake_ = byHandshake;
    admission_ = ticket;
}

void FramedConnection::SetQueuedBytesBudget(std::shared_ptr<QueuedBytesBudget> const& budget)
{
    // The budget is charged by uid, so a peer without a known one cannot have a share. System
    // peers are left out too, and for both just the connection's own queue limit applies.
    if (!IsSystemPeer(peer_) && peer_.known)
        budget_ = budget;
}

void FramedConnection::Admit()
{
    // Wakes nobody: the receive thread may sleep on until the old deadline and then sees the flag
    // when it checks again.
    admitted_ = true;
}

void FramedConnection::SettlePeerRule(bool passes)
{
    // Also decides which share of the budget later sends are measured against.
    passesPeerRule_ = passes;
    std::shared_ptr<ConnectionAdmissions::Ticket> ticket;
    {
        CriticalSectionLock guard(lock_);
        // The copy keeps the ticket alive if the connection ends meanwhile. It is used outside the
        // lock, since settling can call a close function, and that may lead back into
        // Disconnect(), which takes lock_.
        ticket = admission_;
    }
    if (ticket)
        ticket->SettlePeerRule(passes);
}

void FramedConnection::Start()
{
    // A second call changes nothing; one connection has one receive thread.
    if (receiveThread_)
        return;
    receiveThread_ = Delegate<void()>(this, &FramedConnection::ReceiveThreadRoutine).BeginInvoke();
    if (receiveThread_->HasThread())
        return;
    // The thread's failure is logged; the connection ends as if the peer had gone.
    FramedConnection::Disconnect();
    NotifyDisposed();
}

// The receive and send threads call this by its qualified name: a virtual call
// would read the object's type while a destructor may be changing it.
void FramedConnection::Disconnect()
{
    CriticalSectionLock guard(lock_);
    // The shutdown happens once, however many threads find a reason to end the connection.
    if (disconnected_)
        return;
    disconnected_ = true;
    // Ends a receive in progress and every later send; the peer sees the end.
    ::shutdown(socket_, SHUT_RDWR);
}

bool FramedConnection::IsDisconnected() const
{
    CriticalSectionLock guard(lock_);
    return disconnected_;
}

void FramedConnection::SetDisposedDelegate(Delegate<void()> const& disposed)
{
    bool ended = false;
    {
        CriticalSectionLock guard(lock_);
        disposedDelegate_ = disposed;
        // Read under the lock that stores the delegate, so the end is not missed: either
        // NotifyDisposed() finds the delegate, or this call sees that the connection has ended and
        // reports it here.
        ended = disposed_;
    }
    if (ended && !disposed.IsEmpty())
        disposed();
}

bool FramedConnection::SendMessage(QSharedPointer<ProtocolMessage> message)
{
    // Waits for the outcome, which for a queued frame can take as long as the peer takes to read.
    return Send(message)->EndInvoke();
}

void FramedConnection::SendMessageAsync(QSharedPointer<ProtocolMessage> message)
{
    // The result is dropped, but a failure is still logged, and a failed write still closes the
    // connection.
    Send(message);
}

QSharedPointer<System::AsyncResult<bool>> FramedConnection::BeginSendMessage(QSharedPointer<ProtocolMessage> message)
{
    return Send(message);
}

void FramedConnection::ReceiveThreadRoutine()
{
    receivingConnection = this;
    try
    {
        System::ThreadName::SetCurrent(className_ + "::ReceiveThreadRoutine()");
        Receive();
    }
    catch (...)
    {
        // Out of memory or threads: this connection ends the normal way.
        LOG_ERROR(className_ << ": Receiving failed (" << System::EscapedException::DescribeCurrent()
                             << "); closing the connection");
        FramedConnection::Disconnect();
    }
    NotifyDisposed();
    // The call above may have destroyed this object; this line touches nothing but a variable of
    // the thread.
    receivingConnection = nullptr;
}

void FramedConnection::Receive()
{
    auto const connected = std::chrono::steady_clock::now();
    auto frameStarted = connected;
    FrameCutter::FrameHandler const deliver = [this](ProtocolMessage& message) { return DeliverFrame(message); };
    for (;;)
    {
        // False means a deadline has passed and its log line is written, so what is left is to
        // close.
        if (!WaitForDeadlines(connected, frameStarted))
        {
            FramedConnection::Disconnect();
            return;
        }
        ssize_t const received = ::recv(socket_, cutter_.GetFreeSpace(), static_cast<size_t>(cutter_.GetFreeSize()), 0);
        if (received < 0 && errno == EINTR)
            continue;
        // The cutter's free space is never empty, so 0 can mean just the end of the stream, not a
        // receive of no size.
        if (received <= 0)
            return;
        bool const wasInFrame = cutter_.GetHeldLength() > 0;
        quint64 const delivered = framesDelivered_;
        FrameCutter::Outcome const outcome = cutter_.Cut(static_cast<int>(received), deliver);
        if (outcome == FrameCutter::Outcome::BadLength)
        {
            WritePeerLine("ERROR", QString("%1: Frame length %2 is outside 0 to %3; closing the connection")
                                       .arg(className_)
                                       .arg(cutter_.GetAnnouncedLength())
                                       .arg(cutter_.GetMaxFrameLength()));
            FramedConnection::Disconnect();
            return;
        }
        if (outcome == FrameCutter::Outcome::Stopped)
            return;
        // The clock starts when a new frame does: nothing was held before, or this receive
        // finished a frame and left the start of another. Further bytes of the same frame do not
        // restart it, so a peer sending one byte a second is still cut off after
        // frameMilliseconds_.
        if (cutter_.GetHeldLength() > 0 && (!wasInFrame || framesDelivered_ != delivered))
            frameStarted = std::chrono::steady_clock::now();
    }
}

// True lets the caller go on to recv(), either because something is there or because no deadline
// applies and it may block; false means that a deadline passed.
bool FramedConnection::WaitForDeadlines(std::chrono::steady_clock::time_point connected,
                                        std::chrono::steady_clock::time_point frameStarted)
{
    using std::chrono::milliseconds;
    for (;;)
    {
        // Looked at again in each round, since Admit() can be called from another thread during
        // the wait.
        bool const awaitingAdmission = admissionMilliseconds_ > 0 && !admitted_;
        bool const inFrame = frameMilliseconds_ > 0 && cutter_.GetHeldLength() > 0;
        if (!awaitingAdmission && !inFrame)
            return true;
        auto const admissionDeadline = connected + milliseconds(admissionMilliseconds_);
        auto const frameDeadline = frameStarted + milliseconds(frameMilliseconds_);
        // The nearer deadline counts. With 10 s each and a frame begun 4 s after connecting, the
        // wait ends at 10 s; if the handshake was made by then, the next round waits for the frame
        // until 14 s.
        auto const deadline = !inFrame              ? admissionDeadline
                              : !awaitingAdmission ? frameDeadline
                                                   : std::min(admissionDeadline, frameDeadline);
        if (WaitForBytes(deadline))
            return true;
        // The handshake may have been made on another thread meanwhile.
        if (admissionMilliseconds_ > 0 && !admitted_ && std::chrono::steady_clock::now() >= admissionDeadline)
        {
            WritePeerLine("WARN ", QString("%1: No %2 within %3 ms of connecting; closing the connection")
                                       .arg(className_)
                                       .arg(admittedByHandshake_ ? "handshake" : "complete frame")
                                       .arg(admissionMilliseconds_));
            return false;
        }
        if (inFrame && std::chrono::steady_clock::now() >= frameDeadline)
        {
            WritePeerLine("WARN ", QString("%1: A frame of %2 bytes was not complete within %3 ms; closing the "
                                           "connection")
                                       .arg(className_)
                                       .arg(cutter_.GetAnnouncedLength())
                                       .arg(frameMilliseconds_));
            return false;
        }
    }
}

bool FramedConnection::WaitForBytes(std::chrono::steady_clock::time_point deadline) const
{
    for (;;)
    {
        // Worked out anew in each round, so signals that interrupt poll() do not stretch the wait.
        auto const left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // Less than a millisecond left is cut to 0 and returns early; the caller compares the
        // clock itself and comes back if the deadline is still ahead.
        if (left <= 0)
            return false;
        pollfd descriptor{socket_, POLLIN, 0};
        int const ready = ::poll(&descriptor, 1, static_cast<int>(left));
        // Bytes, the end or an error: the receive tells which.
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return true;
    }
}

bool FramedConnection::DeliverFrame(ProtocolMessage& message)
{
    // Counted before the handler runs; Receive() compares this number to tell whether the bytes
    // left over belong to a new frame.
    ++framesDelivered_;
    // Where admission is left to the handshake, a complete frame alone does not stop the admission
    // clock.
    if (!admittedByHandshake_)
        admitted_ = true;
    // One receive can hold several frames; those behind the one that ended the connection are not
    // delivered.
    if (IsDisconnected())
        return false;
    try
    {
        OnMessageReceived(message);
    }
    catch (...)
    {
        // A handler's failure ends this connection, never the program.
        LOG_ERROR(className_ << ": A message handler failed (" << System::EscapedException::DescribeCurrent()
                             << "); closing the connection");
        FramedConnection::Disconnect();
        return false;
    }
    return !IsDisconnected();
}

void FramedConnection::NotifyDisposed()
{
    Delegate<void()> disposed;
    std::shared_ptr<ConnectionAdmissions::Ticket> admission;
    {
        CriticalSectionLock guard(lock_);
        // The failed start and the end of the receive thread both come here; the first call does
        // the work and later ones return.
        if (disposed_)
            return;
        disposed_ = true;
        disposed = disposedDelegate_;
        // Moved out rather than reset here, because the ticket's destructor takes the lock of the
        // admissions and should do so without lock_ held.
        admission.swap(admission_);
    }
    // An ended connection no longer counts at its listener, however long its owner keeps it.
    admission.reset();
    // The delegate may release the last reference: nothing of this object is
    // touched after it.
    if (!disposed.IsEmpty())
        disposed();
}

// Gives the queue that sends what the socket would not take, made at the first call, so a
// connection whose frames leave at once needs no send thread. Null means the connection is being
// destroyed or the queue got no thread.
QSharedPointer<SingleThreadSynchronizeInvoke> FramedConnection::GetSender()
{
    QSharedPointer<SingleThreadSynchronizeInvoke> sender;
    {
        CriticalSectionLock guard(lock_);
        if (!sender_ && !senderClosed_)
            sender_.reset(new SingleThreadSynchronizeInvoke(className_ + "::Sender"));
        sender = sender_;
    }
    if (!sender || sender->HasWorker())
        return sender;
    // The queue reported its missing thread; nothing would ever send.
    FramedConnection::Disconnect();
    return {};
}

// Tries the socket first and queues the rest of the frame. The result is complete on return when
// all was written or the send failed, and otherwise completes with SendRoutine().
FramedConnection::SendResult FramedConnection::Send(QSharedPointer<ProtocolMessage> const& message)
{
    qint64 const size = FrameSize(*message);
    // The limit is for the payload, so the header is taken off again. A refusal writes no byte and
    // leaves the connection usable.
    if (size - FrameCutter::HeaderLength > sendLimit_)
    {
        LOG_ERROR(className_ << ": Refused to send a frame of " << message->GetBufferLen() << " bytes; the limit is "
                             << sendLimit_);
        return SendResult(new CompletedSend(false));
    }
    // Held from the first write to the queueing, so frames from several threads neither mix nor
    // overtake each other. lock_ may be taken inside it, but taking the two the other way round
    // could deadlock.
    CriticalSectionLock guard(sendLock_);
    if (IsDisconnected())
        return FailSend(true);
    qint64 offset = 0;
    if (queuedFrames_ == 0)
    {
        // Nothing can slip in between: the queue starts only after this frame's end.
        offset = WriteFrame(*message, 0, MSG_DONTWAIT);
        if (offset == size)
            return SendResult(new CompletedSend(true));
        // errno still belongs to the failed sendmsg(), as nothing has run in between.
        if (offset < 0)
            return FailSend(HasPeerGone(errno));
    }
    // Leaves room for one frame of the largest size and some more. Just unsent bytes count: a
    // frame of 100004 bytes with 60000 written adds 40004.
    qint64 const maxQueuedBytes = sendLimit_ + QueuedBytesAboveFrame;
    if (queuedBytes_ + size - offset > maxQueuedBytes)
    {
        WritePeerLine("ERROR", QString("%1: More than %2 bytes wait to be sent and the peer reads none of them; "
                                       "closing the connection")
                                   .arg(className_)
                                   .arg(maxQueuedBytes));
        FramedConnection::Disconnect();
        return SendResult(new CompletedSend(false));
    }
    QSharedPointer<SingleThreadSynchronizeInvoke> const sender = GetSender();
    if (!sender)
        return FailSend(false);
    // The memory charge is for the whole buffer, even if most of the frame has left, as the buffer
    // is freed in one piece.
    qint64 const cost = FrameCost(*message);
    // A refusal has to end the connection, since part of the frame may be on the wire and the peer
    // would take the next frame for its rest.
    if (!TakeFromBudget(cost))
        return SendResult(new CompletedSend(false));
    ++queuedFrames_;
    queuedBytes_ += size - offset;
    queuedCost_ += cost;
    queuedCostPeak_ = std::max(queuedCostPeak_, queuedCost_);
    // The offset tells SendRoutine() where the direct write stopped.
    return sender->InvokeBegin(send_, message, offset);
}

bool FramedConnection::TakeFromBudget(qint64 cost)
{
    if (!budget_)
        return true;
    // Read once, so the limit applied and the words in the log line agree even if the rule is
    // settled meanwhile.
    bool const passes = passesPeerRule_;
    qint64 const limit = passes ? QueuedBytesBudget::InControlBytes : QueuedBytesBudget::StrangerBytes;
    if (budget_->Take(peer_.uid, cost, limit))
        return true;
    WritePeerLine("ERROR", QString("%1: What waits to be sent to uid %2 would take more than %3 bytes, the share "
                                   "of %4; closing the connection")
                               .arg(className_)
                               .arg(peer_.uid)
                               .arg(limit)
                               .arg(passes ? "the user at the seat" : "a stranger"));
    FramedConnection::Disconnect();
    return false;
}

void FramedConnection::GiveBack(qint64 cost)
{
    bool trim = false;
    {
        CriticalSectionLock guard(sendLock_);
        // Kept with or without a budget; SendRoutine() has to pass the same cost that Send()
        // added, or the sum would not return to zero.
        queuedCost_ -= cost;
        if (queuedCost_ == 0)
        {
            // Without a budget the heap is trimmed once the queue has emptied, and just if it had
            // grown large, as a trim after each small frame would cost more than it gives back.
            trim = !budget_ && queuedCostPeak_ >= TrimAfterQueuedBytes;
            queuedCostPeak_ = 0;
        }
    }
    if (budget_ && budget_->Give(peer_.uid, cost))
        trim = true;
    // Hands free heap pages back to the system, outside sendLock_ so that other senders need not
    // wait for it.
    if (trim)
        ::malloc_trim(0);
}

// Ends the connection on the caller's behalf; the flag affects just how the failure is logged.
FramedConnection::SendResult FramedConnection::FailSend(bool connectionEnded)
{
    FramedConnection::Disconnect();
    ReportSendingFailed(connectionEnded);
    return SendResult(new CompletedSend(false));
}

// Returns false so that SendRoutine() can pass it on as its own result.
bool FramedConnection::ReportSendingFailed(bool connectionEnded)
{
    // A peer that closed its end (an agent quitting) is no fault; why a connection
    // ended otherwise was logged when it ended.
    if (connectionEnded)
        repeatedLines_.Write("     ", className_ + ": Sending failed: the connection has ended");
    else
        repeatedLines_.Write("ERROR", className_ + ": Sending failed!!!");
    return false;
}

bool FramedConnection::SendRoutine(QSharedPointer<ProtocolMessage> message, qint64 offset)
{
    // The only writer while its frame is counted as queued.
    qint64 const size = FrameSize(*message);
    bool const open = !IsDisconnected();
    // Without MSG_DONTWAIT the write blocks until the peer reads or the socket is shut down. After
    // a disconnect the queued frames are skipped, but still counted off below.
    bool const sent = open && WriteFrame(*message, offset, 0) == size;
    // Saved before the lock and the log can change errno; it is of use just when a write was tried
    // and failed.
    int const error = errno;
    {
        CriticalSectionLock guard(sendLock_);
        // Lowered after the write, not before: at zero Send() writes to the socket directly and
        // would cut into this frame.
        --queuedFrames_;
        queuedBytes_ -= size - offset;
    }
    GiveBack(FrameCost(*message));
    if (sent)
        return true;
    FramedConnection::Disconnect();
    return ReportSendingFailed(!open || HasPeerGone(error));
}

// The offset counts from the start of the header. Returns the frame's size when all is written, a
// smaller offset when a non-blocking socket is full, and -1 with errno set on an error.
qint64 FramedConnection::WriteFrame(ProtocolMessage const& message, qint64 offset, int flags)
{
    // Length and payload leave in one call: no small segment waits for an
    // acknowledgement on TCP, and the bytes on the wire are the same.
    int const length = message.GetBufferLen();
    char header[FrameCutter::HeaderLength];
    std::memcpy(header, &length, sizeof header);
    char* const payload = const_cast<char*>(message.GetBuffer());
    qint64 const size = FrameSize(message);
    while (offset < size)
    {
        iovec parts[2];
        msghdr frame{};
        frame.msg_iov = parts;
        if (offset < FrameCutter::HeaderLength)
            parts[frame.msg_iovlen++] = {header + offset, static_cast<size_t>(FrameCutter::HeaderLength - offset)};
        // For a payload of 10 bytes, offset 2 sends the last 2 header bytes and all 10 of the
        // payload; offset 7 sends the payload from its byte 3 on.
        qint64 const payloadOffset = std::max<qint64>(offset - FrameCutter::HeaderLength, 0);
        if (payloadOffset < length)
            parts[frame.msg_iovlen++] = {payload + payloadOffset, static_cast<size_t>(length - payloadOffset)};
        // MSG_NOSIGNAL turns a vanished peer into EPIPE; the default SIGPIPE would end the whole
        // process.
        ssize_t const written = ::sendmsg(socket_, &frame, MSG_NOSIGNAL | flags);
        if (written < 0 && errno == EINTR)
            continue;
        // A full socket is no failure here: the offset says how much has left, and the caller
        // queues the remainder.
        if (written < 0 && (flags & MSG_DONTWAIT) != 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return offset;
        if (written < 0)
            return -1;
        // A short write is normal on a stream socket; the next round rebuilds both parts from the
        // new offset.
        offset += written;
    }
    return offset;
}

} // namespace Communication
} // namespace Zorv

#include "Basis/Communication/FramedConnection.h"

#include "Basis/System/EscapedException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ThreadName.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;
using System::Delegate;

namespace {

// The connection whose receive routine runs on this thread: its destructor
// must not wait for its own thread.
thread_local FramedConnection const* receivingConnection = nullptr;

} // namespace

FramedConnection::FramedConnection(int socket, QString const& className)
    : className_(className),
      socket_(socket),
      disconnected_(false),
      disposed_(false),
      sender_(new System::SingleThreadSynchronizeInvoke(className + "::Sender")),
      send_(this, &FramedConnection::SendRoutine),
      peer_(PeerCredentials::Read(socket))
{
}

FramedConnection::~FramedConnection()
{
    sender_->Dispose(true);
    Disconnect();
    if (receiveThread_ && receivingConnection != this)
        receiveThread_->EndInvoke();
    // Closed only now that no thread uses it: a number closed earlier could be
    // reused by another file while a receive or a send is still on its way.
    ::close(socket_);
}

void FramedConnection::Start()
{
    if (receiveThread_)
        return;
    receiveThread_ = Delegate<void()>(this, &FramedConnection::ReceiveThreadRoutine).BeginInvoke();
}

void FramedConnection::Disconnect()
{
    CriticalSectionLock guard(lock_);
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
        ended = disposed_;
    }
    if (ended && !disposed.IsEmpty())
        disposed();
}

bool FramedConnection::SendMessage(QSharedPointer<ProtocolMessage> message)
{
    return sender_->InvokeNowOrSync(send_, message);
}

void FramedConnection::SendMessageAsync(QSharedPointer<ProtocolMessage> message)
{
    sender_->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryT1<bool, QSharedPointer<ProtocolMessage>>(
        System::SynchronizeInvoke::Asynchronous, send_, message));
}

QSharedPointer<System::AsyncResult<bool>> FramedConnection::BeginSendMessage(QSharedPointer<ProtocolMessage> message)
{
    return sender_->InvokeBegin(send_, message);
}

void FramedConnection::ReceiveThreadRoutine()
{
    System::ThreadName::SetCurrent(className_ + "::ReceiveThreadRoutine()");
    receivingConnection = this;
    FrameCutter::FrameHandler const deliver = [this](ProtocolMessage& message) { return DeliverFrame(message); };
    for (;;)
    {
        ssize_t const received = ::recv(socket_, cutter_.GetFreeSpace(), static_cast<size_t>(cutter_.GetFreeSize()), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            break;
        FrameCutter::Outcome const outcome = cutter_.Cut(static_cast<int>(received), deliver);
        if (outcome == FrameCutter::Outcome::BadLength)
        {
            LOG_ERROR(className_ << ": Frame length " << cutter_.GetAnnouncedLength()
                                 << " is outside 0 to " << FrameCutter::MaxFrameLength << "; closing the connection");
            Disconnect();
            break;
        }
        if (outcome == FrameCutter::Outcome::Stopped)
            break;
    }
    NotifyDisposed();
    receivingConnection = nullptr;
}

bool FramedConnection::DeliverFrame(ProtocolMessage& message)
{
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
        Disconnect();
        return false;
    }
    return !IsDisconnected();
}

void FramedConnection::NotifyDisposed()
{
    Delegate<void()> disposed;
    {
        CriticalSectionLock guard(lock_);
        if (disposed_)
            return;
        disposed_ = true;
        disposed = disposedDelegate_;
    }
    // The delegate may release the last reference: nothing of this object is
    // touched after it.
    if (!disposed.IsEmpty())
        disposed();
}

bool FramedConnection::SendRoutine(QSharedPointer<ProtocolMessage> message)
{
    int const length = message->GetBufferLen();
    if (length > FrameCutter::MaxFrameLength)
    {
        LOG_ERROR(className_ << ": Refused to send a frame of " << length << " bytes; the limit is "
                             << FrameCutter::MaxFrameLength);
        return false;
    }
    if (WriteFrame(message->GetBuffer(), length))
        return true;
    LOG_ERROR(className_ << ": Sending failed!!!");
    Disconnect();
    return false;
}

bool FramedConnection::WriteFrame(char const* payload, int length)
{
    // Length and payload leave in one call: no small segment waits for an
    // acknowledgement on TCP, and the bytes on the wire are the same.
    char header[FrameCutter::HeaderLength];
    std::memcpy(header, &length, sizeof header);
    iovec parts[2] = {{header, sizeof header}, {const_cast<char*>(payload), static_cast<size_t>(length)}};
    iovec* next = parts;
    int remaining = 2;
    while (remaining > 0)
    {
        msghdr frame{};
        frame.msg_iov = next;
        frame.msg_iovlen = static_cast<size_t>(remaining);
        ssize_t written = ::sendmsg(socket_, &frame, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        while (remaining > 0 && static_cast<size_t>(written) >= next->iov_len)
        {
            written -= static_cast<ssize_t>(next->iov_len);
            ++next;
            --remaining;
        }
        if (remaining > 0)
        {
            next->iov_base = static_cast<char*>(next->iov_base) + written;
            next->iov_len -= static_cast<size_t>(written);
        }
    }
    return true;
}

} // namespace Communication
} // namespace Zorv

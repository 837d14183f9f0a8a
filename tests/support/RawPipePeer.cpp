/*
 * Joins one pipe connection to a test: incoming frames are queued until the test takes them, and
 * payloads it sends go out as given. Both roles meet in Accept, which hooks up the handlers and
 * starts the protocol. The connection, the frame list and the end flag are shared under lock_, and
 * two events wake the waits.
 */
#include "tests/support/RawPipePeer.h"

#include "Basis/Communication/PipeProtocol.h"

namespace Zorv {
namespace Testing {

using Communication::PipeProtocol;
using Communication::Protocol;
using Communication::ProtocolMessage;
using System::CriticalSectionLock;

RawPipePeer::RawPipePeer(QString const& pipeName, Role role) : pipeName_(pipeName), role_(role)
{
    if (role == Connecting)
    {
        QSharedPointer<Protocol> const protocol = PipeProtocol::Connect(pipeName);
        // A failed connect leaves protocol_ null, which IsConnected shows as false.
        if (!protocol.isNull())
            Accept(protocol);
        return;
    }
    PipeProtocol::StartListening(pipeName, [this](QSharedPointer<Protocol> protocol) { Accept(protocol); });
}

RawPipePeer::~RawPipePeer()
{
    if (role_ == Listening)
        PipeProtocol::StopListening(pipeName_);
    QSharedPointer<Protocol> protocol;
    {
        CriticalSectionLock guard(lock_);
        // Taken out first, so that the wait below runs without lock_, which the disposed delegate
        // needs to report the end.
        protocol.swap(protocol_);
    }
    if (protocol.isNull())
        return;
    protocol->Disconnect();
    WaitForEnd();
    protocol->MessageReceived.Remove(Protocol::MessageHandler(this, &RawPipePeer::Receive));
}

void RawPipePeer::Accept(QSharedPointer<Protocol> protocol)
{
    protocol->SetDisposedDelegate([this] {
        CriticalSectionLock guard(lock_);
        hasEnded_ = true;
        ended_.Set();
    });
    // Subscribed before Start, so that the first frame finds its handler.
    protocol->MessageReceived.Add(Protocol::MessageHandler(this, &RawPipePeer::Receive));
    {
        CriticalSectionLock guard(lock_);
        protocol_ = protocol;
    }
    protocol->Start();
}

void RawPipePeer::Receive(QString const& channel, ProtocolMessage& message, bool& handled)
{
    // The channel was read off already: it is written back in front.
    ProtocolMessage whole;
    whole << channel;
    whole.AppendBuffer(message.GetBuffer(), message.GetBufferLen());
    handled = true;
    CriticalSectionLock guard(lock_);
    frames_ << QByteArray(whole.GetBuffer(), whole.GetBufferLen());
    frameArrived_.Set();
}

bool RawPipePeer::IsConnected()
{
    CriticalSectionLock guard(lock_);
    // Stays true after the connection has ended: only the destructor clears protocol_.
    return !protocol_.isNull();
}

QByteArray RawPipePeer::WaitForFrame(int timeoutMilliseconds)
{
    for (;;)
    {
        {
            CriticalSectionLock guard(lock_);
            if (!frames_.isEmpty())
                return frames_.takeFirst();
        }
        // The event may still be set by a frame that was taken without waiting, so a wake only
        // means to look again. Each wait gets the full timeout anew.
        if (!frameArrived_.WaitOne(timeoutMilliseconds))
            return QByteArray();
    }
}

void RawPipePeer::SendFrame(QByteArray const& payload)
{
    QSharedPointer<Protocol> protocol;
    {
        CriticalSectionLock guard(lock_);
        protocol = protocol_;
    }
    if (protocol.isNull())
        return;
    QSharedPointer<ProtocolMessage> const frame(new ProtocolMessage);
    frame->AppendBuffer(payload);
    protocol->SendMessage(frame);
}

bool RawPipePeer::WaitForEnd(int timeoutMilliseconds)
{
    {
        CriticalSectionLock guard(lock_);
        // One wait uses up the event; the flag answers later calls, such as the destructor's after
        // a test's own.
        if (hasEnded_)
            return true;
    }
    return ended_.WaitOne(timeoutMilliseconds);
}

} // namespace Testing
} // namespace Zorv

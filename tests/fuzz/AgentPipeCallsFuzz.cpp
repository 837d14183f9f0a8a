// The service's end of the agent pipe: two admitted peers, one of another user
// without a session and one whose session is active on the seat, send calls
// decoded from the input to the real proxies, handlers and stores. The stores
// hold a message and a profile with a mark in their personal fields: the
// foreign peer must never receive the mark, and nothing may escape or crash.
// Input: frames of [peer byte: bit 0 set for the seat's peer][16-bit
// little-endian length][payload as on the pipe, channel name first].
#include "tests/fuzz/FuzzedService.h"
#include "tests/support/ProcessPeer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace Zorv;
using Communication::AgentProxy;
using Communication::PeerCredentials;
using Communication::Protocol;
using Communication::ProtocolMessage;
using Testing::ForeignPid;
using Testing::ForeignUid;
using Testing::SeatPid;

namespace {

// A connection without a socket: what the service sends is checked as it is sent.
class FuzzPeerProtocol : public Protocol
{
public:
    explicit FuzzPeerProtocol(PeerCredentials peer) : peer_(peer) {}

    void Start() override {}
    void Disconnect() override { disconnected = true; }
    void SetDisposedDelegate(System::Delegate<void()> const& disposed) override { disposed_ = disposed; }
    bool SendMessage(QSharedPointer<ProtocolMessage> message) override
    {
        Check(*message);
        return true;
    }
    void SendMessageAsync(QSharedPointer<ProtocolMessage> message) override { Check(*message); }
    QSharedPointer<System::AsyncResult<bool>> BeginSendMessage(QSharedPointer<ProtocolMessage> message) override
    {
        Check(*message);
        return {};
    }
    PeerCredentials GetPeerCredentials() const override { return peer_; }

    void Dispose()
    {
        if (!disposed_.IsEmpty())
            disposed_();
    }

    bool disconnected = false;

private:
    void Check(ProtocolMessage const& message) const
    {
        if (peer_.pid != ForeignPid)
            return;
        static QByteArray const mark = Testing::MarkBytes();
        if (QByteArray::fromRawData(message.GetBuffer(), message.GetBufferLen()).contains(mark))
        {
            std::fprintf(stderr, "personal data reached the foreign peer\n");
            std::abort();
        }
    }

    PeerCredentials peer_;
    System::Delegate<void()> disposed_;
};

QByteArray Handshake()
{
    QSharedPointer<ProtocolMessage> const message = Communication::RemoteInvoker::CreateMessage(
        Communication::RemoteInvoker::Request, 1, "InitializeConnection", QString(AgentProxy::BUILD_TAG), 7u,
        QString("S-1"), true);
    return QByteArray(message->GetBuffer(), message->GetBufferLen());
}

void Deliver(FuzzPeerProtocol& protocol, QByteArray const& payload)
{
    if (protocol.disconnected)
        return;
    ProtocolMessage message;
    message.AppendBuffer(payload);
    protocol.OnMessageReceived(message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static char name[] = "AgentPipeCallsFuzz";
    Testing::FuzzService const& service = Testing::FuzzedService(name);

    QSharedPointer<FuzzPeerProtocol> const seat(new FuzzPeerProtocol(Testing::ProcessPeer(SeatPid, ::getuid())));
    QSharedPointer<FuzzPeerProtocol> const foreign(new FuzzPeerProtocol(Testing::ProcessPeer(ForeignPid, ForeignUid)));
    for (QSharedPointer<FuzzPeerProtocol> const& peer : {seat, foreign})
    {
        AgentProxy::ProtocolConnectedRoutine(peer);
        Deliver(*peer, Handshake());
    }
    for (size_t offset = 0; offset + 3 <= size;)
    {
        FuzzPeerProtocol& peer = (data[offset] & 1) ? *seat : *foreign;
        size_t const length = std::min<size_t>(data[offset + 1] | (data[offset + 2] << 8), size - offset - 3);
        Deliver(peer, QByteArray(reinterpret_cast<char const*>(data + offset + 3), static_cast<int>(length)));
        offset += 3 + length;
    }
    seat->Dispose();
    foreign->Dispose();
    service.Restore();
    return 0;
}

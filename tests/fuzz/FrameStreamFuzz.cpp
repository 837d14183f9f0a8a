// Cuts arbitrary bytes into frames, in receive chunks whose sizes come from the
// input, and hands every frame to a remote invoker with callbacks of several
// signatures (the shared domain model's messages, profiles and statistics
// among them) and a few pending requests. No socket: the connection is a stand-in
// that only remembers being closed. Every failure must end in a closed
// connection, never in an escaped exception or a sanitizer report.
#include "Basis/Communication/FrameCutter.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/Statistics/ServiceRawStatistics.h"

#include <QRect>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace Zorv::Communication;
using Zorv::Network::Message;
using Zorv::Network::NetworkProfile;
using MessagePointer = QSharedPointer<Message>;

namespace {

class StandInProtocol : public Protocol
{
public:
    void Start() override {}
    void Disconnect() override { disconnected = true; }
    void SetDisposedDelegate(Zorv::System::Delegate<void()> const&) override {}
    bool SendMessage(QSharedPointer<ProtocolMessage>) override { return true; }
    void SendMessageAsync(QSharedPointer<ProtocolMessage>) override {}
    QSharedPointer<Zorv::System::AsyncResult<bool>> BeginSendMessage(QSharedPointer<ProtocolMessage>) override
    {
        return {};
    }
    PeerCredentials GetPeerCredentials() const override { return {}; }

    bool disconnected = false;
};

class FuzzInvoker : public RemoteInvoker
{
public:
    void InitCallbacks() override
    {
        RegisterCallback<&FuzzInvoker::StartScanning>("StartScanning", this);
        RegisterCallback<&FuzzInvoker::SetPin>("SetPin", this);
        RegisterCallback<&FuzzInvoker::Place>("Place", this);
        RegisterCallback<&FuzzInvoker::Eight>("Eight", this);
        RegisterCallback<&FuzzInvoker::Deliver>("Deliver", this);
        RegisterCallback<&FuzzInvoker::Store>("Store", this);
        RegisterCallback<&FuzzInvoker::SelectProfile>("SelectProfile", this);
        RegisterCallback<&FuzzInvoker::Report>("Report", this);
    }

    void StartScanning() {}
    bool SetPin(QString const& pin, QStringList const& names) { return pin.size() == names.size(); }
    QSharedPointer<QString> Place(QRect const& area, QList<QByteArray> const& parts, QMap<int, double> const& weights)
    {
        return area.isEmpty() || parts.isEmpty() || weights.isEmpty() ? QSharedPointer<QString>()
                                                                       : QSharedPointer<QString>(new QString("x"));
    }
    int Eight(int a, short b, long long c, double d, bool e, unsigned char f, QString const& g, QVector<int> const& h)
    {
        // No arithmetic on the values: any of them may come from the wire.
        return e ? g.size() : h.size();
    }
    // Uses what arrived the way the service does: copies and writes it again.
    void Deliver(MessagePointer const& message)
    {
        if (message)
            Write(message->Clone());
    }
    int Store(QList<MessagePointer> const& messages)
    {
        for (MessagePointer const& message : messages)
            Deliver(message);
        return messages.size();
    }
    bool SelectProfile(NetworkProfile const& profile, QList<NetworkProfile> const& profiles)
    {
        return profiles.contains(profile);
    }
    void Report(Zorv::Statistics::AgentRawStatistics const& agent,
                QMap<QString, Zorv::Statistics::DeviceRawStatistics> const& devices)
    {
        ProtocolMessage written;
        written << agent;
        for (auto const& device : devices)
            written << device;
    }

private:
    static void Write(MessagePointer const& message)
    {
        ProtocolMessage written;
        Message::Serialize(written, message);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    // The first byte sets the receive chunk size (1 to 256 bytes).
    int const chunk = data[0] + 1;
    QSharedPointer<StandInProtocol> protocol(new StandInProtocol);
    FuzzInvoker invoker;
    invoker.SetProtocol(protocol);
    auto const first = invoker.BeginInvoke<void>("StartScanning");
    auto const second = invoker.BeginInvoke<QSharedPointer<QString>>("Place");
    auto const third = invoker.BeginInvoke<bool>("SetPin");
    auto const fourth = invoker.BeginInvoke<QList<MessagePointer>>("GetMessages");
    auto const fifth = invoker.BeginInvoke<NetworkProfile>("GetProfile");

    FrameCutter cutter;
    FrameCutter::FrameHandler const deliver = [&protocol](ProtocolMessage& message) {
        protocol->OnMessageReceived(message);
        return !protocol->disconnected;
    };
    for (size_t offset = 1; offset < size;)
    {
        int const count = std::min({chunk, cutter.GetFreeSize(), static_cast<int>(size - offset)});
        std::memcpy(cutter.GetFreeSpace(), data + offset, static_cast<size_t>(count));
        offset += static_cast<size_t>(count);
        if (cutter.Cut(count, deliver) != FrameCutter::Outcome::WaitingForMore)
            break;
    }
    invoker.SetProtocol({});
    return 0;
}

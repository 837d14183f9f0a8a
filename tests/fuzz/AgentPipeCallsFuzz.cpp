// The service's end of the agent pipe: two admitted peers, one of another user
// without a session and one whose session is active on the seat, send calls
// decoded from the input to the real proxies, handlers and stores. The stores
// hold a message and a profile with a mark in their personal fields: the
// foreign peer must never receive the mark, and nothing may escape or crash.
// Input: frames of [peer byte: bit 0 set for the seat's peer][16-bit
// little-endian length][payload as on the pipe, channel name first].
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/IO/File.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Communication/LoginSessions.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/support/ProcessPeer.h"
#include "tests/support/ScriptEngineSetUp.h"

#include <QCoreApplication>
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

namespace {

QString const Mark = QStringLiteral("Fuzz-Personal-Mark");
// The seat's peer is this process, whose start time the peer rule checks.
pid_t const SeatPid = ::getpid();
pid_t const ForeignPid = 4102;
// Under a private run-time root the service's own uid passes the peer rule.
uid_t const ForeignUid = ::getuid() == 65534 ? 65533 : 65534;

// The mark as it travels: UTF-16 code units, little-endian.
QByteArray MarkBytes()
{
    QByteArray bytes;
    for (QChar const c : Mark)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

class FuzzSessions : public Communication::LoginSessions
{
public:
    QByteArray GetSessionName(pid_t pid) const override { return pid == SeatPid ? "7" : QByteArray(); }
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == "7"; }
};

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
        static QByteArray const mark = MarkBytes();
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

// The service's managers once; the stores' files with the marked entries, put back before each input.
class FuzzService
{
public:
    FuzzService()
    {
        ServiceSettings::InitializeSettings();
        ServiceFacade::Initialize();
        ServiceFacade::InitializeManagers();
        ServiceFacade::GetDeviceManager()->Start();
        MainService::GetInstance()->SubscribeManagerEvents();
        // Nothing a call asks for starts a program.
        AgentProxy::ReplaceProgramStarter([](QString const&) {});
        Communication::LoginSessions::Replace(std::make_shared<FuzzSessions>());

        messagesPath_ = ServiceSettings::GetInstallLocation() + MainService::MESSAGE_MANAGER_DATA_FILENAME;
        profilesPath_ = ServiceSettings::GetInstallLocation() + MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME;
        Network::MessageManager* messages = ServiceFacade::GetMessageManager();
        messages->Load(messagesPath_);
        auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
        sms->SetAddress(Mark);
        sms->SetContent(Mark);
        sms->SetDeviceId(Mark);
        messages->AddMessage(sms);
        messages->Save();
        Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
        Network::NetworkProfile profile("{f022}");
        profile.name = "Work";
        profile.apn = "internet.work";
        profile.userName = Mark;
        profile.password = Mark;
        profiles->AddChangeNetworkProfile(profile);
        profiles->Save(profilesPath_);
        messagesImage_ = System::IO::File::ReadAllBytes(messagesPath_);
        profilesImage_ = System::IO::File::ReadAllBytes(profilesPath_);
        seeded_ = Stores();
    }

    // At exit, before the leak check: the managers' script engine holds what the checker cannot follow.
    ~FuzzService()
    {
        MainService::GetInstance()->UnsubscribeManagerEvents();
        ServiceFacade::GetDeviceManager()->Stop();
        ServiceFacade::Deinitialize();
    }

    // Only after an input that changed them: writing and reading them is most of an input's time.
    void Restore() const
    {
        if (Stores() == seeded_)
            return;
        System::IO::File::WriteAllSecretBytes(messagesPath_, messagesImage_);
        System::IO::File::WriteAllSecretBytes(profilesPath_, profilesImage_);
        ServiceFacade::GetMessageManager()->Load(messagesPath_);
        ServiceFacade::GetNetworkProfileManager()->Load(QString(), profilesPath_);
    }

private:
    // What the peers can change in the stores, as it travels.
    static QByteArray Stores()
    {
        ProtocolMessage stores;
        Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
        stores << ServiceFacade::GetMessageManager()->GetMessages() << profiles->GetAllProfiles()
               << profiles->GetActiveProfileId();
        return QByteArray(stores.GetBuffer(), stores.GetBufferLen());
    }

    QByteArray seeded_;
    QString messagesPath_;
    QString profilesPath_;
    QByteArray messagesImage_;
    QByteArray profilesImage_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static int argc = 1;
    static char name[] = "AgentPipeCallsFuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    // QtScript's first run is the process's, not the first input's.
    static bool const setUp = (Zorv::Testing::SetUpScriptEngines(name), true);
    (void)setUp;
    static std::unique_ptr<FuzzService const> const service = Zorv::Testing::MakeOutOfLeakSight<FuzzService const>();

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
    service->Restore();
    return 0;
}

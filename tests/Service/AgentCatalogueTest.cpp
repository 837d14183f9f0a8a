// The agent vocabulary on the wire: the bytes of each outgoing signature, and
// each incoming name decoded from hand-built bytes (and refused when cut short).
#include "tests/Service/AgentPipeFixture.h"

#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/State.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/System/DateTime.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WireBytes.h"

#include <QMap>
#include <functional>
#include <unistd.h>

namespace {

using namespace Zorv;
using namespace Zorv::Testing;
using MessagePtr = QSharedPointer<Network::Message>;

struct OutgoingSignature
{
    QString name;
    QByteArray payload;
    QByteArray arguments;
};

template <typename... A>
OutgoingSignature Outgoing(QString const& name, QByteArray const& arguments, A const&... args)
{
    return {name, AgentPipeCall(RemoteInvoker::OneWayCall, name, args...), arguments};
}

TEST(AgentCatalogueEncodingTest, EveryOutgoingSignatureHasItsBytes)
{
    System::DateTime const time(1700000000);
    QByteArray const timeBytes = WireBytes().I32(1700000000);
    QMap<unsigned int, QString> networks;
    networks.insert(25002, "MegaFon");
    networks.insert(25001, "MTS");
    OutgoingSignature const signatures[] = {
        Outgoing("ProcessEnterDevicePasswordSucceeded", {}),
        Outgoing("ProcessNetworkMessageRemoved", WireBytes().Str("m-1"), QString("m-1")),
        Outgoing("StartExternalFirmwareUpdate", WireBytes().Str("/opt/fw").Str("-q"), QString("/opt/fw"), QString("-q")),
        Outgoing("InstallUpdate", WireBytes().Str("/tmp/u").Str("setup").Bool(false), QString("/tmp/u"),
                 QString("setup"), false),
        Outgoing("ProcessPreferredWifiNetworkFound", WireBytes().Str("Home").Str("pw").Str("Profile").Str("{a1}"),
                 QString("Home"), QString("pw"), QString("Profile"), QString("{a1}")),
        Outgoing("NotifyContentUpdated", WireBytes().Str("/c/Content.00000002").I32(2).Str("item1").Str("item2"),
                 QString("/c/Content.00000002"), QStringList{"item1", "item2"}),
        Outgoing("SetBalance", WireBytes().Str("12.50").Raw(timeBytes), QString("12.50"), time),
        Outgoing("SetSupportedDevicePaths", WireBytes().I32(1).Str("USB\\VID_12d1&PID_1506"),
                 QStringList{"USB\\VID_12d1&PID_1506"}),
        Outgoing("ProcessNetworkSelectionCompleted", WireBytes().Bool(true), true),
        Outgoing("SetBatteryStatus", WireBytes().Bool(true).I32(42), true, 42),
        // Keys in ascending order whatever the insertion order.
        Outgoing("ProcessNetworkListRetrievalCompleted",
                 WireBytes().Bool(true).I32(2).U32(25001).Str("MTS").U32(25002).Str("MegaFon"), true, networks),
        Outgoing("SetSettings", WireBytes().Bool(true).Bool(false).Bool(false).Bool(true), true, false, false, true),
        Outgoing("SetDeviceCapabilities", WireBytes().Bool(false).Bool(true).Bool(false).Bool(true).Bool(true).Bool(false),
                 false, true, false, true, true, false),
        Outgoing("SetState", WireBytes().I32(Network::STATE_Connected), Network::STATE_Connected),
        Outgoing("SetWifiState", WireBytes().I32(Network::WIFI_STATE_Connected), Network::WIFI_STATE_Connected),
        Outgoing("SetFixedState", WireBytes().I32(Network::FIXED_STATE_Connected), Network::FIXED_STATE_Connected),
        Outgoing("SetConnectedTime", timeBytes, time),
        Outgoing("ProcessUpdateResult", WireBytes().I32(3), 3),
        Outgoing("SetDownloadUpdateProgress", WireBytes().I32(57), 57),
        Outgoing("SetLastCheckUpdateAvailable",
                 WireBytes().Bool(true).I32(1).Raw(timeBytes).Str("2.3.5").Str("2.3.6").I32(Network::DEVICE_MODEL_Huawei),
                 true, 1, time, QString("2.3.5"), QString("2.3.6"), Network::DEVICE_MODEL_Huawei),
    };
    for (OutgoingSignature const& signature : signatures)
    {
        QByteArray const header = WireBytes().Str("RemoteInvoker").I32(0).I32(0).Str(signature.name);
        EXPECT_EQ(QString(signature.payload.toHex()), QString((header + signature.arguments).toHex()))
            << qPrintable(signature.name);
    }
}

QByteArray CatalogueBytes(std::function<void(ProtocolMessage&)> const& write)
{
    ProtocolMessage message;
    write(message);
    return BytesOf(message);
}

// The answer to a request, with the names of the calls that came before it.
AgentPipeFrame CatalogueAnswer(RawPipePeer& agent, QList<AgentPipeFrame>* before)
{
    for (;;)
    {
        AgentPipeFrame const frame = AgentPipeParse(agent.WaitForFrame());
        if (frame.kind < 0 || frame.kind == RemoteInvoker::Response)
            return frame;
        before->append(frame);
    }
}

class AgentCatalogueTest : public AgentPipeTest
{
protected:
    struct Incoming
    {
        QString name;
        QByteArray arguments;
        std::function<void(QList<AgentPipeFrame> const&)> check;
    };

    static void Nothing(QList<AgentPipeFrame> const&) {}
};

TEST_F(AgentCatalogueTest, EveryIncomingNameIsDecodedFromItsBytesAndAnsweredBare)
{
    RecordProgramStarts();
    Network::MessageManager* messages = ServiceFacade::GetMessageManager();
    Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
    auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
    sms->SetContent("hello");
    sms->SetUnread(true);
    QString const id = sms->GetMessageId();
    QByteArray const smsBytes = CatalogueBytes([&sms](ProtocolMessage& m) { m << MessagePtr(sms); });
    auto outgoing = QSharedPointer<Network::Messages::OutgoingSmsMessage>::create();
    outgoing->SetAddress("+79001234567");
    outgoing->SetContent("hi");
    Network::NetworkProfile profile;
    profile.apn = "internet.work";
    auto settingIs = [](std::function<bool()> const& setting, bool value) {
        return [setting, value](QList<AgentPipeFrame> const&) { EXPECT_EQ(setting(), value); };
    };
    auto sent = [](QString const& name) {
        return [name](QList<AgentPipeFrame> const& before) {
            ASSERT_FALSE(before.isEmpty());
            EXPECT_EQ(before.last().name, name);
        };
    };

    Incoming const calls[] = {
        {"ProcessAgentSessionActivated", {}, &Nothing},
        {"ProcessAgentSessionDeactivated", {}, &Nothing},
        {"SetAutoConnect", WireBytes().Bool(false), settingIs(&ServiceSettings::IsAutoConnect, false)},
        {"SetLedTurnedOn", WireBytes().Bool(false), settingIs(&ServiceSettings::IsLedTurnedOn, false)},
        {"RestartService", {}, &Nothing},
        {"StopService", {}, &Nothing},
        {"DisableConflictingServices", {}, &Nothing},
        // Filed under the peer's uid, not under anything the agent claims.
        {"UpdateAgentStatistics", CatalogueBytes([](ProtocolMessage& m) { m << Statistics::AgentRawStatistics(); }),
         [](QList<AgentPipeFrame> const&) {
             EXPECT_EQ(ServiceFacade::GetStatisticsManager()->GetRawStatistics().Users.keys(),
                       QList<QString>{QString::number(::getuid())});
         }},
        {"CheckForUpdate", {}, &Nothing},
        {"SetSilentUpdate", WireBytes().Bool(false), settingIs(&ServiceSettings::IsSilentUpdate, false)},
        {"SetPreferWifi", WireBytes().Bool(true), settingIs(&ServiceSettings::IsPreferWifi, true)},
        {"DownloadUpdate", WireBytes().Bool(true), &Nothing},
        {"InstallFirmwareUpdate", WireBytes().Bool(true), &Nothing},
        {"CancelUpdateOperation", {}, &Nothing},
        {"ProcessUpdateInstallUserConfirmation", {}, &Nothing},
        {"ProcessUpdateInstallationFailed", WireBytes().Bool(true), &Nothing},
        {"ProcessExternalFirmwareUpdateInstallationFailed", {}, &Nothing},
        {"TryInstallUpdate", {}, &Nothing},
        {"LaunchUpdaterFromService", WireBytes().Str("/tmp/u").Str("setup").Str("--silent"),
         [](QList<AgentPipeFrame> const& before) {
             ASSERT_EQ(before.size(), 1);
             EXPECT_EQ(before[0].name, "InstallUpdate");
             EXPECT_EQ(before[0].arguments, WireBytes().Str("/tmp/u").Str("setup").Bool(false).Get());
         }},
        {"SendNetworkMessage", CatalogueBytes([&outgoing](ProtocolMessage& m) { m << MessagePtr(outgoing); }), &Nothing},
        {"AddNetworkMessage", smsBytes, sent("ProcessNetworkMessageAdded")},
        // The id first, the flag second.
        {"UpdateNetworkMessageUnread", WireBytes().Str(id).Bool(false),
         [messages, id](QList<AgentPipeFrame> const&) {
             for (MessagePtr const& stored : messages->GetMessages())
                 EXPECT_TRUE(stored->GetMessageId() != id || !stored->IsUnread());
         }},
        {"UpdateNetworkMessage", smsBytes, sent("ProcessNetworkMessageUpdated")},
        {"RemoveNetworkMessage", WireBytes().Str(id), sent("ProcessNetworkMessageRemoved")},
        {"RefreshBalance", {}, &Nothing},
        {"AddChangeNetworkProfile", CatalogueBytes([&profile](ProtocolMessage& m) { m << profile; }),
         [profiles, &profile](QList<AgentPipeFrame> const&) { EXPECT_EQ(profiles->GetActiveProfileId(), profile.id); }},
        {"ActivateNetworkProfile", WireBytes().Str(""),
         [profiles](QList<AgentPipeFrame> const&) { EXPECT_EQ(profiles->GetActiveProfileId(), QString()); }},
        {"RemoveNetworkProfile", WireBytes().Str(profile.id),
         [profiles, &profile](QList<AgentPipeFrame> const&) { EXPECT_FALSE(profiles->GetAllProfiles().contains(profile)); }},
    };

    std::unique_ptr<RawPipePeer> const agent = AgentPipeAdmitted();
    for (Incoming const& call : calls)
    {
        agent->SendFrame(AgentPipeCall(RemoteInvoker::Request, call.name) + call.arguments);
        QList<AgentPipeFrame> before;
        AgentPipeFrame const answer = CatalogueAnswer(*agent, &before);
        EXPECT_EQ(answer.kind, RemoteInvoker::Response) << qPrintable(call.name);
        EXPECT_EQ(answer.name, call.name);
        EXPECT_TRUE(answer.arguments.isEmpty()) << qPrintable(call.name);
        call.check(before);
    }
    EXPECT_EQ(TakeProgramStarts(), (QStringList{"/restart", "/stop", "/disable_conflicting_services"}));

    // One byte short: that connection closes, the handler is not called.
    for (Incoming const& call : calls)
    {
        if (call.arguments.isEmpty())
            continue;
        std::unique_ptr<RawPipePeer> const cut = AgentPipeAdmitted();
        cut->SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, call.name) + call.arguments.chopped(1));
        EXPECT_TRUE(cut->WaitForEnd()) << qPrintable(call.name);
        EXPECT_TRUE(log_.ReadAll().contains("ERROR AgentProxy: Cannot deserialize callback for " + call.name))
            << qPrintable(call.name);
    }
    EXPECT_EQ(TakeProgramStarts(), QStringList());
}

} // namespace

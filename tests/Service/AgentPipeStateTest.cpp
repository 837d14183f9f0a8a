// What agents learn from the service with a modem present: the state push and
// the store changes, down to the bytes on the pipe.
#include "tests/Service/AgentPipeFixture.h"

#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/LoggerText.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Facilities/BalanceManager.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WireBytes.h"

#include <QFile>

namespace {

using namespace Zorv;
using namespace Zorv::Testing;
using Network::DEVICE_KIND_ComPort;

QByteArray PushStateBytes(std::function<void(ProtocolMessage&)> const& write)
{
    ProtocolMessage message;
    write(message);
    return BytesOf(message);
}

QByteArray PushStateProfileFile()
{
    QFile file(MainService::GetStoreFile(MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PushStateModem : public FakeDevice
{
public:
    using FakeDevice::FakeDevice;
};

// The serial modem's place is taken by a ready modem with a SIM.
class AgentPipeStateTest : public AgentPipeTest
{
protected:
    static Network::DeviceInfo ModemInfo()
    {
        Network::DeviceInfo info;
        info.supportedNetworkTechnologies = Network::NETWORK_TECHNOLOGY_3g;
        info.modelName = "E1550";
        info.imei = "356938035643809";
        info.iccid = "89701010050000000001";
        info.imsi = "250011234567890";
        return info;
    }

    void SetUp() override
    {
        Network::DeviceManager::SetDeviceFactory(DEVICE_KIND_ComPort, [](Network::DeviceManager* manager) {
            auto* modem = new PushStateModem(manager, DEVICE_KIND_ComPort);
            modem->ledSupported = true;
            modem->supports3gpp = true;
            modem->supportedPaths = QStringList{"USB\\VID_12d1&PID_1506"};
            modem->SetDeviceState(Network::DEVICE_STATE_Ready);
            modem->SetDeviceInfo(ModemInfo());
            return modem;
        });
        // The kit-bound device would bind the build's own kit, whose lines are not this suite's.
        Network::DeviceManager::SetDeviceFactory(Network::DEVICE_KIND_Vad, nullptr);
        AgentPipeTest::SetUp();
        modem_ = static_cast<PushStateModem*>(ServiceFacade::GetDeviceManager()->GetDevice(DEVICE_KIND_ComPort));
        ASSERT_EQ(ServiceFacade::GetDeviceManager()->GetCurrentMainDevice(), modem_);
    }

    void TearDown() override
    {
        AgentPipeTest::TearDown();
    }

    // A simple SMS kept in the modem's memory.
    static QSharedPointer<Network::Messages::IncomingSimpleSmsMessage> HeldSms()
    {
        auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
        sms->SetContent("balance 10");
        sms->SetDeviceId(ModemInfo().GetDeviceId());
        return sms;
    }

    KeptDeviceFactories const kept_{DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad};
    PushStateModem* modem_ = nullptr;
};

TEST_F(AgentPipeStateTest, ThePushCarriesTheModemThePhoneNumberAndTheStoresByteForByte)
{
    ServiceSettings::SetPhoneNumber(ModemInfo().imsi, "+79001234567");
    ServiceFacade::GetMessageManager()->AddMessage(HeldSms());
    Network::NetworkProfile profile;
    profile.name = "Work";
    profile.apn = "internet.work";
    ServiceFacade::GetNetworkProfileManager()->AddChangeNetworkProfile(profile);

    RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
    agent.SendFrame(AgentPipeHandshake());
    QList<AgentPipeFrame> frames;
    QStringList const names = AgentPipeNamesUntilAnswer(agent, &frames);
    ASSERT_EQ(names.size(), 24) << qPrintable(names.join(' '));
    EXPECT_EQ(names[8], "SetPhoneNumber");
    EXPECT_EQ(names[22], "SetSupportedDevicePaths");
    EXPECT_EQ(names.last(), "SetLastCheckUpdateAvailable");

    QByteArray const never = WireBytes().I32(qint32(System::DateTime().GetSeconds()));
    // No traffic yet; the signal's time stamp is the record's making.
    auto const noTraffic = [&frames](int index) {
        ProtocolMessage sent;
        Fill(sent, frames[index].arguments);
        Network::NetworkStatistics decoded;
        Network::NetworkStatistics::Deserialize(sent, decoded);
        Network::NetworkStatistics fresh;
        fresh.signalTimeStamp = decoded.signalTimeStamp;
        return PushStateBytes([&fresh](ProtocolMessage& m) { Network::NetworkStatistics::Serialize(m, fresh); });
    };
    Facilities::BalanceManager* balance = ServiceFacade::GetBalanceManager();
    QMap<int, QByteArray> const expected{
        {0, WireBytes().Str("")},
        {2, WireBytes()
                .Bool(ServiceSettings::IsAutoConnect())
                .Bool(ServiceSettings::IsLedTurnedOn())
                .Bool(ServiceSettings::IsSilentUpdate())
                .Bool(ServiceSettings::IsPreferWifi())},
        {3, WireBytes().Str(ServiceSettings::GetMachineId()).Str(ServiceSettings::GetInstallationId())},
        {4, WireBytes()
                .I32(Network::NETWORK_TECHNOLOGY_3g)
                .I32(Network::DEVICE_MODEL_Unknown)
                .Str("")
                .Str("E1550")
                .Str("")
                .Bool(false)
                .Str("")
                .Str("")
                .Str("356938035643809")
                .Str("89701010050000000001")
                .Str("250011234567890")
                .I32(0)
                .Str("")
                .Bool(false)},
        {7, WireBytes().Str(balance->GetCachedBalance()).I32(qint32(balance->GetCachedBalanceTime().GetSeconds()))},
        {8, WireBytes().Str("+79001234567")},
        {9, never},
        {10, never},
        {11, never},
        {12, noTraffic(12)},
        {13, noTraffic(13)},
        {14, noTraffic(14)},
        {15, never},
        {16, WireBytes().I32(Network::WIFI_STATE_DeviceAbsent)},
        {17, WireBytes().I32(Network::FIXED_STATE_DeviceAbsent)},
        {18, PushStateBytes([](ProtocolMessage& m) { m << ServiceFacade::GetMessageManager()->GetMessages(); })},
        {20, WireBytes().Str(profile.id)},
        {21, WireBytes().I32(Network::STATE_DeviceAbsent)},
    };
    for (auto item = expected.cbegin(); item != expected.cend(); ++item)
        EXPECT_EQ(QString(frames[item.key()].arguments.toHex()), QString(item.value().toHex()))
            << qPrintable(names[item.key()]);
    // Ready-to-connect, manual scan, LED, turning off: the modem's answers.
    EXPECT_EQ(frames[1].arguments.left(4), WireBytes().Bool(false).Bool(false).Bool(true).Bool(true).Get());

    ProtocolMessage list;
    Fill(list, frames[19].arguments);
    QList<Network::NetworkProfile> profiles;
    list >> profiles;
    EXPECT_TRUE(profiles.contains(profile));
    ProtocolMessage paths;
    Fill(paths, frames[22].arguments);
    QStringList supported;
    paths >> supported;
    EXPECT_TRUE(supported.contains("USB\\VID_12d1&PID_1506"));
}

TEST_F(AgentPipeStateTest, AgentsThatLeaveMidPushCostNothingAndTheNextIsServedWhole)
{
    for (int i = 0; i < 300; ++i)
        ServiceFacade::GetMessageManager()->AddMessage(HeldSms());
    for (int i = 0; i < 10; ++i)
    {
        RawPipePeer leaving(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
        leaving.SendFrame(AgentPipeHandshake());
        if (i % 2 == 1)
            leaving.WaitForFrame();
    }
    ASSERT_TRUE(AgentPipeListedBecomes(0));
    RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
    agent.SendFrame(AgentPipeHandshake());
    EXPECT_EQ(AgentPipeNamesUntilAnswer(agent).size(), 24);
    // A frame for a peer that has gone is no error; nothing else fails.
    QStringList const errors = log_.ReadAll().split('\n').filter("ERROR");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}

TEST_F(AgentPipeStateTest, AnIncomingSmsWithNoAgentIsFiledAndWrittenBeforeTheDeviceEventReturns)
{
    QString const store = MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME);
    QFile::remove(store);
    auto const sms = HeldSms();
    ServiceFacade::GetDeviceManager()->MessageReceived(DEVICE_KIND_ComPort, sms);

    Network::MessageManager reloaded;
    reloaded.Load(store);
    ASSERT_EQ(reloaded.GetMessages().size(), 1);
    EXPECT_EQ(reloaded.GetMessages()[0]->GetMessageId(), sms->GetMessageId());
    EXPECT_TRUE(log_.ReadAll().contains("MainService::DeviceManager_MessageReceived(device = PushStateModem, messageId = " +
                                        sms->GetMessageId() + ", kind = MESSAGE_KIND_IncomingSimpleSms)"));
}

TEST_F(AgentPipeStateTest, ARemovedMessageLeavesTheModemsMemoryAndOnlyThenTheWaitingList)
{
    std::unique_ptr<RawPipePeer> const agent = AgentPipeAdmitted();
    auto const sms = HeldSms();
    Network::MessageManager* messages = ServiceFacade::GetMessageManager();
    messages->AddMessage(sms);
    EXPECT_EQ(AgentPipeParse(agent->WaitForFrame()).name, "ProcessNetworkMessageAdded");

    messages->RemoveMessage(sms->GetMessageId());
    AgentPipeFrame const removed = AgentPipeParse(agent->WaitForFrame());
    EXPECT_EQ(removed.name, "ProcessNetworkMessageRemoved");
    EXPECT_EQ(removed.arguments, WireBytes().Str(sms->GetMessageId()).Get());
    // Its memory reported again, after the deletion on the modem's worker: nothing is left to delete.
    modem_->OnDeviceMessageCacheInitialized({});
    ASSERT_TRUE(WaitForLogLine("MainService::MessageManager_DeletedMessagesCacheUpdated(message count = 0)"));
    QString const log = log_.ReadAll();
    EXPECT_EQ(log.count("MainService::MessageManager_DeletedMessagesCacheUpdated(message count = 1)"), 1) << qPrintable(log);
    EXPECT_TRUE(log.contains("MainService::DeviceManager_MessageDeletedFromCache(device = PushStateModem, messageId = " +
                             sms->GetMessageId()));
    EXPECT_FALSE(log.contains("ERROR"));
}

// The file is written on the profiles' own thread, once the queued save runs.
TEST_F(AgentPipeStateTest, AProfileChangeAndAnActivationReachTheAgentsTheModemAndTheFile)
{
    std::unique_ptr<RawPipePeer> const firstAgent = AgentPipeAdmitted();
    std::unique_ptr<RawPipePeer> const secondAgent = AgentPipeAdmitted();
    Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
    Network::NetworkProfile profile;
    profile.apn = "internet.work";

    QByteArray const before = PushStateProfileFile();
    profiles->AddChangeNetworkProfile(profile);
    EXPECT_EQ(modem_->GetNetworkProfile(), profile);
    profiles->WaitForQueuedSave();
    QByteArray const added = PushStateProfileFile();
    EXPECT_FALSE(added.isEmpty());
    EXPECT_NE(added, before);
    for (RawPipePeer* agent : {firstAgent.get(), secondAgent.get()})
    {
        EXPECT_EQ(AgentPipeParse(agent->WaitForFrame()).name, "NotifyNetworkProfileListUpdated");
        AgentPipeFrame const activated = AgentPipeParse(agent->WaitForFrame());
        EXPECT_EQ(activated.name, "NotifyNetworkProfileActivated");
        EXPECT_EQ(activated.arguments, WireBytes().Str(profile.id).Get());
    }

    // The default profile, by its empty id.
    profiles->ActivateNetworkProfile(QString());
    EXPECT_TRUE(modem_->GetNetworkProfile().IsAuto());
    profiles->WaitForQueuedSave();
    EXPECT_NE(PushStateProfileFile(), added);
    for (RawPipePeer* agent : {firstAgent.get(), secondAgent.get()})
    {
        AgentPipeFrame const activated = AgentPipeParse(agent->WaitForFrame());
        EXPECT_EQ(activated.name, "NotifyNetworkProfileActivated");
        EXPECT_EQ(activated.arguments, WireBytes().Str("").Get());
    }
}

// A peer in control names its messages and its USSD dialogue; the ids travel
// with the sends, the modem's reports and the store: every line they reach
// shows them cut.
TEST_F(AgentPipeStateTest, APeersMessageAndDialogueIdsAreCutOnEveryLineTheyReach)
{
    int const idLength = 100000;
    QString const smsId(idLength, 's');
    QString const ussdId(idLength, 'u');
    QString const chatId(idLength, 'c');
    auto sms = QSharedPointer<Network::Messages::OutgoingSmsMessage>::create();
    sms->SetMessageId(smsId);
    sms->SetAddress("+79001234567");
    sms->SetContent("hello");
    auto ussd = QSharedPointer<Network::Messages::OutgoingUssdMessage>::create();
    ussd->SetMessageId(ussdId);
    ussd->SetContent("*100#");
    ussd->SetChatId(chatId);
    auto cancel = QSharedPointer<Network::Messages::CancelUssdMessage>::create();
    cancel->SetChatId(chatId);
    // The second send pushes the first out of the store, by its id.
    Network::MessageManager::SetCapacity(1);
    std::unique_ptr<RawPipePeer> const agent = AgentPipeAdmitted();
    for (QSharedPointer<Network::Message> const& message : {sms.staticCast<Network::Message>(),
                                                           ussd.staticCast<Network::Message>(),
                                                           cancel.staticCast<Network::Message>()})
        agent->SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "SendNetworkMessage", message));
    QString const failed = "MainService::DeviceManager_MessageSendingFailed(device = PushStateModem, messageId = ";
    EXPECT_TRUE(WaitForLogLine(failed + "s"));
    EXPECT_TRUE(WaitForLogLine(failed + "c"));
    EXPECT_TRUE(WaitForLogLine("MessageManager: the store holds its 1 messages"));
    EXPECT_TRUE(WaitForLogLine("PushStateModem::CancelRawUssd is not implemented"));
    // The modem ends the dialogue under the chat id it was given.
    modem_->OnRawUssdCanceled(chatId);
    Network::MessageManager::SetCapacity(Network::MessageManager::DEFAULT_CAPACITY);

    QString const log = log_.ReadAll();
    for (QChar const filler : {QChar('s'), QChar('u'), QChar('c')})
        EXPECT_FALSE(log.contains(QString(System::PeerTextLogLength + 1, filler))) << filler.toLatin1();
    QString const cut = QString("... (%1 characters)").arg(idLength);
    EXPECT_TRUE(log.contains("messageId = " + QString(System::PeerTextLogLength, 's') + cut))
        << qPrintable(log.right(3000));
    EXPECT_TRUE(log.contains("messageId = " + QString(System::PeerTextLogLength, 'u') + cut));
    EXPECT_TRUE(log.contains("::OnRawUssdCanceled(chatId = " + QString(System::PeerTextLogLength, 'c') + cut + ")"));
}

} // namespace

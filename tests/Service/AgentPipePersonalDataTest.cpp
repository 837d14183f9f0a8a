// Personal data on the service pipes: a peer whose session is active on a seat
// receives it, another user's peer the same calls with those fields empty.
#include "tests/Service/AgentPipeFixture.h"

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/MainServiceQueue.h"
#include "tests/support/ForkedChild.h"

#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Zorv;
using namespace Zorv::Testing;
using Communication::TroubleshooterProxy;
using MainServiceDetail::Wire;
using PersonalMessagePtr = QSharedPointer<Network::Message>;

template <typename T>
QByteArray PersonalArgumentBytes(T const& value)
{
    ProtocolMessage message;
    message << value;
    return QByteArray(message.GetBuffer(), message.GetBufferLen());
}

// One call that carries personal data: what each kind of peer must receive.
struct PersonalCall
{
    QString name;
    QByteArray shown;
    QByteArray withheld;
    std::function<void()> push;
};

template <typename T>
PersonalCall PersonalPush(QString const& name, T const& shown, T const& withheld)
{
    return {name, PersonalArgumentBytes(shown), PersonalArgumentBytes(withheld),
            [name, shown] { AgentProxy::NotifyAll(name, shown); }};
}

QString const PersonalEnd = "end of the table";

// A seat whose one active session, "7", is the seat child's.
class PersonalDataSessions : public Communication::LoginSessions
{
public:
    QByteArray GetSessionName(pid_t pid) const override { return pid == seatPid ? "7" : QByteArray(); }
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == "7"; }
    pid_t seatPid = -1;
};

// The children are forked before the service's threads start, then told to go.
class AgentPipePersonalDataTest : public AgentPipeTest
{
protected:
    void SetUp() override {}

    // 0 when each call of the table came as the peer's kind must receive it;
    // 20 + the index of the first that did not.
    static int ReceiveTable(QList<PersonalCall> const& calls, QMap<QString, QString> const& context, bool seat,
                            ChildChannel& channel)
    {
        if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
            return 10;
        RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
        agent.SendFrame(AgentPipeHandshake());
        AgentPipeNamesUntilAnswer(agent);
        RawPipePeer troubleshooter(TroubleshooterProxy::PIPE_NAME, RawPipePeer::Connecting);
        troubleshooter.SendFrame(AgentPipeHandshake());
        if (AgentPipeParse(troubleshooter.WaitForFrame()).kind != RemoteInvoker::Response)
            return 11;
        channel.Send('R');
        for (int i = 0; i < calls.size(); ++i)
        {
            AgentPipeFrame const frame = AgentPipeParse(agent.WaitForFrame());
            if (frame.name != calls[i].name || frame.arguments != (seat ? calls[i].shown : calls[i].withheld))
                return 20 + i;
        }
        if (AgentPipeParse(agent.WaitForFrame()).arguments != PersonalArgumentBytes(PersonalEnd))
            return 12;
        QMap<QString, QString> expected = context;
        if (!seat)
            expected["QJZ_IMEI"] = expected["QJZ_ICCID"] = expected["QJZ_IMSI"] = QString();
        AgentPipeFrame const answer = AgentPipeParse(troubleshooter.WaitForFrame());
        if (answer.name != "ProcessContext" ||
            answer.arguments != PersonalArgumentBytes(expected) + PersonalArgumentBytes(QString("Network")))
            return 13;
        return 0;
    }

    // 0 when the answer to the request for the cached IMSI is what the peer's
    // kind must receive; 30 without an answer, 31 for another one.
    static int AskCachedImsi(QString const& expected, ChildChannel& channel)
    {
        if (channel.Receive(60000) != 'G' || !Testing::DropToNobody())
            return 10;
        RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
        agent.SendFrame(AgentPipeHandshake());
        AgentPipeNamesUntilAnswer(agent);
        agent.SendFrame(AgentPipeCall(RemoteInvoker::Request, "GetCachedTargetingParameter", QString("cached_imsi")));
        AgentPipeFrame answer;
        do
            answer = AgentPipeParse(agent.WaitForFrame());
        while (answer.kind >= 0 && answer.kind != RemoteInvoker::Response);
        if (answer.kind != RemoteInvoker::Response)
            return 30;
        return answer.arguments == PersonalArgumentBytes(expected) ? 0 : 31;
    }
};

TEST_F(AgentPipePersonalDataTest, TheSeatsPeerReceivesEachPersonalCallAndAnotherUsersPeerItsFieldsEmpty)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run clients as another user";
    // The children reach the pipe folder through the test's private root.
    ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);

    Network::DeviceInfo info;
    info.modelName = "E3372";
    info.imei = "356938035643809";
    info.iccid = "89701010050000000001";
    info.imsi = "250011234567890";
    Network::DeviceInfo infoWithheld = info;
    infoWithheld.imei = infoWithheld.iccid = infoWithheld.imsi = QString();

    auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
    sms->SetAddress("+79001234567");
    sms->SetContent("Your code is 4711");
    sms->SetDeviceId(info.GetDeviceId());
    sms->SetUnread(true);
    PersonalMessagePtr const smsWithheld = sms->Clone();
    smsWithheld->SetAddress(QString());
    smsWithheld->SetContent(QString());
    smsWithheld->SetDeviceId(QString());

    Network::NetworkProfile profile("{7d4c}");
    profile.name = "Work";
    profile.apn = "internet.work";
    profile.userName = "apn-user";
    profile.password = "S3cret-APN-pass";
    Network::NetworkProfile profileWithheld = profile;
    profileWithheld.userName = profileWithheld.password = QString();

    QList<PersonalCall> const calls{
        PersonalPush("SetDeviceInfoMain", Wire(info), Wire(infoWithheld)),
        PersonalPush("SetDeviceInfoWifi", Wire(info), Wire(infoWithheld)),
        PersonalPush("SetDeviceInfoFixed", Wire(info), Wire(infoWithheld)),
        PersonalPush("SetPhoneNumber", QString("+79001234567"), QString()),
        PersonalPush("SetBalance", QString("Balance: 125.40 RUB"), QString()),
        PersonalPush("UpdateNetworkMessages", QVector<PersonalMessagePtr>{sms}, QVector<PersonalMessagePtr>()),
        PersonalPush("ProcessNetworkMessageAdded", PersonalMessagePtr(sms), smsWithheld),
        PersonalPush("ProcessNetworkMessageUpdated", PersonalMessagePtr(sms), smsWithheld),
        PersonalPush("NotifyNetworkProfileListUpdated", QList<Network::NetworkProfile>{profile},
                     QList<Network::NetworkProfile>{profileWithheld}),
        // Calls without personal data pass as they are.
        PersonalPush("SetDeviceName", QString("E3372"), QString("E3372")),
    };
    QMap<QString, QString> const context{{"QJZ_IP_ADDRESS", "10.64.1.2"},
                                         {"QJZ_IMEI", info.imei},
                                         {"QJZ_ICCID", info.iccid},
                                         {"QJZ_IMSI", info.imsi}};

    Testing::ForkedChild seat(
        [&](ChildChannel& channel) { return ReceiveTable(calls, context, true, channel); });
    Testing::ForkedChild foreign(
        [&](ChildChannel& channel) { return ReceiveTable(calls, context, false, channel); });
    auto sessions = std::make_shared<PersonalDataSessions>();
    sessions->seatPid = seat.GetPid();
    Communication::LoginSessions::Replace(sessions);
    AgentPipeTest::SetUp();
    for (Testing::ForkedChild* child : {&seat, &foreign})
    {
        child->GetChannel().Send('G');
        ASSERT_EQ(child->GetChannel().Receive(60000), 'R');
    }

    for (PersonalCall const& call : calls)
        call.push();
    AgentProxy::NotifyAll("SetDeviceName", PersonalEnd);
    for (QSharedPointer<TroubleshooterProxy> const& troubleshooter : TroubleshooterProxy::CopyInstances())
        troubleshooter->InvokeAsync("ProcessContext", context, QString("Network"));
    EXPECT_EQ(seat.Wait(60000), 0);
    EXPECT_EQ(foreign.Wait(60000), 0);

    // The handshake's pushes and the table's: one line for the uid, naming the first call withheld.
    QString const log = log_.ReadAll();
    EXPECT_EQ(log.count("withheld from uid 65534"), 1) << qPrintable(log);
    EXPECT_TRUE(log.contains("WARN  AgentProxy: personal data of SetDeviceInfoMain withheld from uid 65534"))
        << qPrintable(log);
    // The SMS text whole: its code alone can stand in a certificate's fingerprint.
    for (QString const value : {"Your code is 4711", "S3cret-APN-pass", "+79001234567", "250011234567890"})
        EXPECT_FALSE(log.contains(value)) << qPrintable(value);
}

// The diagnostic report takes the service's cached identities over the pipe,
// whatever device is attached now; another user's agent gets them empty.
TEST_F(AgentPipePersonalDataTest, TheCachedTargetingValuesAnswerOnlyTheSeatsPeer)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run clients as another user";
    ::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755);
    QString const imsi = "250011234567890";

    Testing::ForkedChild seat([&](ChildChannel& channel) { return AskCachedImsi(imsi, channel); });
    Testing::ForkedChild foreign([&](ChildChannel& channel) { return AskCachedImsi(QString(), channel); });
    auto sessions = std::make_shared<PersonalDataSessions>();
    sessions->seatPid = seat.GetPid();
    Communication::LoginSessions::Replace(sessions);
    AgentPipeTest::SetUp();
    ServiceSettings::SetCachedTargetingParameter("cached_imsi", imsi);
    for (Testing::ForkedChild* child : {&seat, &foreign})
        child->GetChannel().Send('G');
    EXPECT_EQ(seat.Wait(60000), 0);
    EXPECT_EQ(foreign.Wait(60000), 0);

    EXPECT_FALSE(log_.ReadAll().contains(imsi));
}

} // namespace

#include "tests/ModemLink/Network/Private/ComPortDeviceFixture.h"

#include "Basis/Network/Messages/UssdMessages.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/ModemLink/Network/Private/Facilities/AtControllerMessagingFixture.h"

namespace {

using Zorv::Network::Messages::IncomingUssdMessage;
using Zorv::Network::Private::Facilities::GsmUtils;

class ComPortMessagingTest : public ComPortDeviceTest
{
protected:
    void PlugAndAwaitRegistration(FakeModemProcess& modem)
    {
        ASSERT_TRUE(Plug(modem));
        ASSERT_TRUE(Await("succeeded"));
    }

    // The last USSD answer received.
    QSharedPointer<IncomingUssdMessage> LastAnswer()
    {
        DeviceEventSet::MessageList const messages = Messages();
        for (int i = messages.size() - 1; i >= 0; --i)
        {
            auto const answer = messages.at(i).dynamicCast<IncomingUssdMessage>();
            if (!answer.isNull())
                return answer;
        }
        return QSharedPointer<IncomingUssdMessage>();
    }
};

struct ComPortUssdCase
{
    char const* family;
    // The Huawei family takes the request and gives the answer as GSM 7-bit hex.
    bool isPacked;
};

void PrintTo(ComPortUssdCase const& ussdCase, std::ostream* out)
{
    *out << ussdCase.family;
}

class ComPortUssdTest : public ComPortMessagingTest, public testing::WithParamInterface<ComPortUssdCase>
{
};

TEST_P(ComPortUssdTest, AnswerOfSchemeFifteenIsReadAsTheFamilyWritesIt)
{
    FakeModemProcess modem(GetParam().family);
    PlugAndAwaitRegistration(modem);
    QString const request = GetParam().isPacked ? GsmUtils::Encode7Bit("*100#", 0) : QString("*100#");
    ASSERT_TRUE(modem.Do("ussd *100# 0 15 " + GsmUtils::Encode7Bit("Left42", 0)));
    device_->SendRawUssd("*100#", "chat-1");
    ASSERT_TRUE(Await("MessageReceived"));
    EXPECT_TRUE(modem.Await("AT\\+CUSD=1,\"" + QRegExp::escape(request) + "\",15"));
    auto const answer = LastAnswer();
    ASSERT_FALSE(answer.isNull());
    EXPECT_EQ(answer->GetContent(), "Left42");
    EXPECT_EQ(answer->GetChatId(), "chat-1");
    EXPECT_EQ(answer->GetUssdStatus(), Zorv::Network::Messages::USSD_STATUS_NoActionRequired);
    EXPECT_EQ(answer->GetDeviceId(), device_->GetDeviceInfo().GetDeviceId());
}

INSTANTIATE_TEST_SUITE_P(Families, ComPortUssdTest,
                         testing::Values(ComPortUssdCase{"huawei", true}, ComPortUssdCase{"velanta-zjtmarlo", false}),
                         [](testing::TestParamInfo<ComPortUssdCase> const& info) {
                             return QString(info.param.family).remove('-').toStdString();
                         });

// An open dialogue holds the modem for its chat; an answer of status 7 ends it
// as status 6.
TEST_F(ComPortMessagingTest, DialogueHoldsTheModemUntilAnAnswerEndsIt)
{
    FakeModemProcess modem("velanta-zjtmarlo");
    PlugAndAwaitRegistration(modem);
    ASSERT_TRUE(modem.Do("ussd *100# 1 15 " + GsmUtils::Encode7Bit("Menu", 0)));
    ASSERT_TRUE(modem.Do("ussd 1 7 15 " + GsmUtils::Encode7Bit("Done", 0)));
    device_->SendRawUssd("*100#", "chat-1");
    ASSERT_TRUE(Await("MessageReceived"));
    EXPECT_TRUE(LastAnswer()->IsReplyRequired());
    device_->SendRawUssd("*101#", "chat-2");
    ASSERT_TRUE(Await("MessageSendingFailed chat-2 0"));
    device_->SendRawUssd("1", "chat-1");
    ASSERT_TRUE(Await("MessageReceived", 2));
    EXPECT_EQ(LastAnswer()->GetUssdStatus(), Zorv::Network::Messages::USSD_STATUS_Other);
    device_->SendRawUssd("*101#", "chat-2");
    EXPECT_TRUE(modem.Await("AT\\+CUSD=1,\"\\*101#\",15"));
    EXPECT_EQ(Count("MessageSendingFailed chat-2 0"), 1);
}

// Before the modem is ready the controller refuses at once; the answers still come.
TEST_F(ComPortMessagingTest, RequestsRefusedBeforeReadyStillComplete)
{
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set sim pin"));
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("PasswordRequired"));
    device_->SendRawUssd("*100#", "chat-9");
    ASSERT_TRUE(Await("MessageSendingFailed chat-9 0"));
    EXPECT_TRUE(device_->StartNetworkSelection(25001));
    ASSERT_TRUE(Await("NetworkSelectionCompleted false"));
    EXPECT_TRUE(modem.GetJournal().filter(QRegExp("^AT\\+(CUSD|COPS=1)")).isEmpty());
}

// In a state that asks for another code, or with no modem at all, a code is
// refused with its completion event; only a wrong initialised state is worth a warning.
TEST_F(ComPortMessagingTest, SimCodesOutsideTheirStateCompleteWithFalse)
{
    Settings::SetGlobalString("ExtraSerialPorts", QString());
    manager_.Start();
    device_->EnterPassword("1234");
    ASSERT_TRUE(Await("EnterPasswordCompleted false"));
    EXPECT_FALSE(log_.ReadAll().contains("wrong device state"));

    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set sim absent"));
    Settings::SetGlobalString("ExtraSerialPorts", modem.GetPortPath("at") + ";" + modem.GetPortPath("modem"));
    device_->Refresh(false);
    ASSERT_TRUE(Await("SimAbsent"));
    device_->EnterPassword("1234");
    device_->EnterCardUnlockCode("12345678");
    ASSERT_TRUE(Await("EnterPasswordCompleted false", 2));
    ASSERT_TRUE(Await("EnterCardUnlockCodeCompleted false"));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("WARN  ComPortDevice: EnterPassword called for a wrong device state"));
    EXPECT_TRUE(log.contains("WARN  ComPortDevice: EnterCardUnlockCode called for a wrong device state"));
    EXPECT_TRUE(modem.GetJournal().filter(QRegExp("^AT\\+CPIN=")).isEmpty());
}

TEST_F(ComPortMessagingTest, ResetPasswordSendsTheUnlockCodeFirst)
{
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set sim puk"));
    ASSERT_TRUE(modem.Do("set puk 87654321"));
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("PasswordResetRequired"));
    device_->ResetPassword("87654321", "4321");
    ASSERT_TRUE(Await("ResetPasswordCompleted true"));
    EXPECT_TRUE(modem.GetJournal().contains("AT+CPIN=\"87654321\",\"4321\""));
    for (QString const& line : log_.ReadAll().split('\n').filter("87654321"))
        ADD_FAILURE() << line.toStdString();
}

// The SIM keeps two received messages and one sent; only the received ones
// are the device's cache, each with the device's id.
TEST_F(ComPortMessagingTest, MessageCacheHoldsTheReceivedMessagesWithTheDeviceId)
{
    using namespace Zorv::Testing::StoredPdus;
    FakeModemProcess modem("huawei");
    ASSERT_NE(modem.Control("sms add 1 " + Deliver(10)).last(), "ERROR");
    ASSERT_NE(modem.Control("sms add 3 " + Submit()).last(), "ERROR");
    ASSERT_NE(modem.Control("sms add 1 " + Deliver(20)).last(), "ERROR");
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("cache 2"));
    QString const deviceId = device_->GetDeviceInfo().GetDeviceId();
    EXPECT_FALSE(deviceId.isEmpty());
    for (auto const& message : Cache())
    {
        EXPECT_EQ(message->GetDeviceId(), deviceId);
        EXPECT_EQ(message->GetContent(), "Hello, world!");
    }

    // Another modem's message is not this SIM's to delete.
    auto const foreign = Cache().first()->Clone();
    foreign->SetDeviceId("another-modem");
    device_->DeleteMessageFromCache(foreign);
    device_->DeleteMessageFromCache(Cache().first());
    ASSERT_TRUE(modem.Await("AT\\+CMGD=.*"));
    EXPECT_EQ(modem.GetJournal().filter(QRegExp("^AT\\+CMGD=")).size(), 1);
}

TEST_F(ComPortMessagingTest, SignalReadingNeedsAModemAndScalesTheStrength)
{
    Settings::SetGlobalString("ExtraSerialPorts", QString());
    manager_.Start();
    NetworkStatistics statistics;
    statistics.centerFrequency = 5;
    device_->UpdateNetworkStatisticsSignal(statistics);
    device_->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ(statistics.centerFrequency, 5);
    EXPECT_EQ(statistics.signalStrength, NetworkStatistics::NO_SIGNAL_VALUE);
    EXPECT_TRUE(statistics.networkName.isEmpty());

    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set rssi 31"));
    Settings::SetGlobalString("ExtraSerialPorts", modem.GetPortPath("at") + ";" + modem.GetPortPath("modem"));
    device_->Refresh(false);
    ASSERT_TRUE(Await("succeeded"));
    device_->UpdateNetworkStatisticsSignal(statistics);
    device_->UpdateNetworkStatisticsNetworkName(statistics);
    device_->UpdateNetworkStatisticsPasswordsTriesRemained(statistics);
    EXPECT_EQ(statistics.signalStrength, -51);
    EXPECT_EQ(statistics.signalQualityPercent, 77);
    EXPECT_EQ(statistics.centerFrequency, 0);
    EXPECT_EQ(statistics.transmitPower, 44.0);
    EXPECT_EQ(statistics.networkName, "Velanta");
    EXPECT_EQ(statistics.pinTriesRemained, 3);
}

struct ComPortFirmwareCase
{
    char const* family;
    char const* contentPath;
    bool hasOwnPattern;
};

void PrintTo(ComPortFirmwareCase const& firmwareCase, std::ostream* out)
{
    *out << firmwareCase.family;
}

class ComPortFirmwareTest : public ComPortMessagingTest, public testing::WithParamInterface<ComPortFirmwareCase>
{
protected:
    ~ComPortFirmwareTest() override { Device::SetContentDir(QString()); }
};

TEST_P(ComPortFirmwareTest, UpdaterFolderAndVersionPatternFollowTheModel)
{
    Device::SetContentDir("/opt/velanta/content");
    FakeModemProcess modem(GetParam().family);
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("Scanning"));
    EXPECT_EQ(device_->GetFirmwareUpdateContentPath(), GetParam().contentPath);
    QRegExp pattern = device_->GetFirmwareVersionPattern();
    EXPECT_EQ(pattern.exactMatch("bd1.05_test"), GetParam().hasOwnPattern);
    if (GetParam().hasOwnPattern)
    {
        EXPECT_EQ(pattern.cap(1), "1");
        EXPECT_EQ(pattern.cap(2), "05");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, ComPortFirmwareTest,
    testing::Values(ComPortFirmwareCase{"velanta-zjtmarlo",
                                        "/opt/velanta/content/FirmwareUpdaterData.VelantaZjtMarlo", true},
                    ComPortFirmwareCase{"huawei", "", false}),
    [](testing::TestParamInfo<ComPortFirmwareCase> const& info) {
        return QString(info.param.family).remove('-').toStdString();
    });

} // namespace

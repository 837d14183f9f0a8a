#include "tests/ModemLink/Network/Private/HttpBased/HttpBasedDeviceFixture.h"

namespace {

using Zorv::Network::Private::Facilities::NetworkInfo;


DeviceEventSet::MessagePointer OperationsMessage(MESSAGE_KIND kind, QString const& id, QString const& address = {})
{
    DeviceEventSet::MessagePointer const message = Message::Create(kind);
    message->SetMessageId(id);
    message->SetAddress(address);
    message->SetContent("Hello");
    return message;
}

QSharedPointer<Messages::IncomingSimpleSmsMessage> UnreadMessage(QString const& text)
{
    QSharedPointer<Messages::IncomingSimpleSmsMessage> const message(new Messages::IncomingSimpleSmsMessage);
    message->SetAddress("+4917012345");
    message->SetContent(text);
    return message;
}

// Without a modem every operation fails the way its caller learns of it.
TEST_F(HttpBasedDeviceTest, WithoutAModemOperationsFailWithTheirEvents)
{
    Register({});
    manager_.Start();
    device_->StartConnecting("any");
    EXPECT_TRUE(device_->StartDisconnecting());
    EXPECT_FALSE(device_->TurnOn());
    EXPECT_FALSE(device_->TurnOff());
    device_->StartScanning();
    device_->StartFirmwareUpdate();
    device_->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly);
    device_->EnterPassword("1234");
    device_->ResetPassword("12345678", "1234");
    device_->ChangePassword("1234", "4321");
    device_->EnablePassword("1234");
    device_->DisablePassword("1234");
    device_->EnterCardUnlockCode("1111");
    EXPECT_TRUE(device_->StartNetworkListRetrieval());
    EXPECT_TRUE(device_->StartNetworkSelection(519));
    device_->SetAutoNetworkSelection();
    device_->SendMessage(OperationsMessage(MESSAGE_KIND_OutgoingSms, "m1", "+49 171"));
    ASSERT_TRUE(WaitForEvent("not sent m1 0"));
    EXPECT_EQ(QStringList({"update completed DownloadFail", "preference false", "pin false", "reset false",
                           "change false", "enable false", "disable false", "unlock false", "list false ",
                           "selection false", "not sent m1 0"}),
              Take());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("HttpBasedDevice: StartFirmwareUpdate() failed"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: rat = 7, id = 2"));
    EXPECT_FALSE(log.contains("TurnOn() failed"));
    EXPECT_FALSE(log.contains("SetConnectionModePreference() failed"));
    EXPECT_FALSE(log.contains("EnterPassword() failed"));
}

TEST_F(HttpBasedDeviceTest, ConnectionAndPowerRequestsGoOutWithTheLongSet)
{
    Attach({LteReady});
    device_->StartConnecting("ignored");
    EXPECT_TRUE(device_->StartDisconnecting());
    EXPECT_TRUE(device_->TurnOff());
    EXPECT_TRUE(device_->TurnOn());
    EXPECT_EQ(QStringList({"connect long", "disconnect long", "off long", "on long"}),
              hilink_->Journal().filter(QRegExp("^(connect|disconnect|on|off) ")));
    hilink_->SetResult("connect", false);
    hilink_->SetResult("disconnect", false);
    hilink_->SetResult("off", false);
    Take();
    device_->StartConnecting("ignored");
    EXPECT_FALSE(device_->StartDisconnecting());
    EXPECT_FALSE(device_->TurnOff());
    ASSERT_TRUE(WaitForEvent("Scanning"));
    // The failed switch tells the unchanged state again.
    EXPECT_EQ(QStringList({"Scanning"}), Take());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("HttpBasedDevice: StartConnecting() failed"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: StartDisconnecting() failed"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: TurnOff() failed"));
}

TEST_F(HttpBasedDeviceTest, AModemThatCannotSwitchOffGetsNoRadioRequest)
{
    Attach({LteReady + "SupportsConnectDisabling=0"});
    EXPECT_FALSE(device_->TurnOn());
    EXPECT_FALSE(device_->TurnOff());
    EXPECT_TRUE(hilink_->Journal().filter(QRegExp("^(on|off) ")).isEmpty());
    EXPECT_FALSE(log_.ReadAll().contains("TurnOn() failed"));
}

TEST_F(HttpBasedDeviceTest, AFailedFirmwareStartKeepsTheUpdateStateAndReportsADownloadFailure)
{
    Attach({LteReady});
    hilink_->SetResult("firmware", false);
    device_->StartFirmwareUpdate();
    ASSERT_TRUE(WaitForEvent("update completed DownloadFail"));
    EXPECT_EQ(QStringList({"firmware firmware"}), hilink_->Calls("firmware"));
    // Regular polls go on with the long set.
    int const polls = hilink_->Calls("fetch long").size();
    WaitForPolls(polls + 2);
    EXPECT_TRUE(hilink_->Calls("fetch firmware").isEmpty());
}

// The poll after the command shows its effect before the completion comes.
TEST_F(HttpBasedDeviceTest, SimCodesGoToTheModemInTheirOrderAndCompleteAfterAPoll)
{
    Attach({LteModem + "State=PinRequired"});
    Take();
    hilink_->Replace(LteReady);
    device_->EnterPassword("73951482");
    ASSERT_TRUE(WaitForEvent("pin true"));
    EXPECT_EQ(QStringList({"Scanning", "succeeded   0 0 0 0", "pin true"}), Take());
    device_->ResetPassword("80216459", "62817305");
    device_->ChangePassword("62817305", "50439912");
    device_->EnablePassword("50439912");
    hilink_->SetResult("disable", false);
    device_->DisablePassword("50439912");
    device_->EnterCardUnlockCode("99170364");
    ASSERT_TRUE(WaitForEvent("unlock false"));
    EXPECT_EQ(QStringList({"reset true", "change true", "enable true", "disable false", "unlock false"}), Take());
    EXPECT_EQ(QStringList({"pin 73951482 long", "reset 80216459 62817305 long", "change 62817305 50439912 long",
                           "enable 50439912 long", "disable 50439912 long"}),
              hilink_->Journal().filter(QRegExp("^(pin|reset|change|enable|disable|unlock) ")));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("ERROR") && log.contains("HttpBasedDevice: DisablePassword() failed"));
    // The codes themselves reach no log line.
    for (QString const code : {"73951482", "80216459", "62817305", "50439912", "99170364"})
        EXPECT_FALSE(log.contains(code)) << code.toStdString();
}

TEST_F(HttpBasedDeviceTest, TheModePreferenceCompletesAfterThePollThatShowsIt)
{
    Attach({LteReady});
    Take();
    hilink_->Replace(LteModem + "State=Connected\nSessionID=1");
    device_->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly);
    ASSERT_TRUE(WaitForEvent("preference true"));
    EXPECT_EQ(QStringList({"Connected", "succeeded   0 0 0 0", "preference true"}), Take());
    EXPECT_EQ(QStringList({"preference 3 long"}), hilink_->Calls("preference"));
    hilink_->SetResult("preference", false);
    device_->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    ASSERT_TRUE(WaitForEvent("preference false"));
    EXPECT_TRUE(log_.ReadAll().contains("HttpBasedDevice: SetConnectionModePreference() failed"));
}

TEST_F(HttpBasedDeviceTest, AnSmsGoesOutWithANormalisedAddressAndUssdIsRefused)
{
    Attach({LteReady});
    Take();
    device_->SendMessage(OperationsMessage(MESSAGE_KIND_OutgoingSms, "s1", "+49 (171) 123-45 67"));
    ASSERT_TRUE(WaitForEvent("sent s1 0"));
    device_->SendMessage(OperationsMessage(MESSAGE_KIND_OutgoingUssd, "u1", "*100#"));
    device_->SendMessage(OperationsMessage(MESSAGE_KIND_OutgoingPartialSms, "p1", "+49171"));
    hilink_->SetResult("sms", false);
    device_->SendMessage(OperationsMessage(MESSAGE_KIND_OutgoingSms, "s2", "+49171"));
    ASSERT_TRUE(WaitForEvent("not sent s2 0"));
    EXPECT_EQ(QStringList({"sending s1 +49 (171) 123-45 67", "sent s1 0", "not sent u1 0", "sending s2 +49171",
                           "not sent s2 0"}),
              Take());
    EXPECT_EQ(QStringList({"sms +491711234567 long", "sms +49171 long"}), hilink_->Calls("sms"));
    EXPECT_EQ("Hello", hilink_->LastSms()->GetContent());
    EXPECT_EQ(MESSAGE_SENDING_STATUS_Sending, hilink_->LastSms()->GetSendingStatus());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("HttpBasedDevice: USSD is unsupported by this device"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: Unsupported message kind"));
    EXPECT_TRUE(log.contains("HttpBasedDevice: SendSms() failed"));
    EXPECT_TRUE(log.contains("HttpBasedDevice::SendMessage(kind = MESSAGE_KIND_OutgoingSms, messageId = s1)"));
}

TEST_F(HttpBasedDeviceTest, UnreadMessagesAreRaisedInOrderEvenWhenTheReadEndsInFailure)
{
    Register({DEVICE_MODEL_Huawei}, {LteReady});
    manager_.Start();
    WaitForPolls(1);
    hilink_->SetUnreadMessages({UnreadMessage("one"), UnreadMessage("two"), UnreadMessage("three")});
    hilink_->Replace(LteReady + "NewSmsAvailable=1");
    ASSERT_TRUE(WaitForEvent("received three"));
    EXPECT_EQ(QStringList({"received one", "received two", "received three"}), Take().filter("received").mid(0, 3));
    hilink_->Replace(LteReady);
    hilink_->SetResult("read", false);
    hilink_->SetUnreadMessages({UnreadMessage("four")});
    ASSERT_TRUE(WaitForEvent("received four"));
}

TEST_F(HttpBasedDeviceTest, TheNetworkListIsKeyedByCodeAndTechnologyAndLabelled)
{
    Attach({LteReady});
    hilink_->SetNetworks({NetworkInfo{2, 7, "Early"}, NetworkInfo{2, 7, "Velanta"}, NetworkInfo{262, 0, "Alpha"},
                          NetworkInfo{262, 2, "Alpha"}, NetworkInfo{5, 263, "Wide"}});
    Take();
    EXPECT_TRUE(device_->StartNetworkListRetrieval());
    ASSERT_TRUE(WaitForEvent("list true 519=Velanta, LTE;1287=Wide, 3G;67072=Alpha, 2G;67074=Alpha, 3G"));
    EXPECT_TRUE(device_->StartNetworkSelection(519));
    ASSERT_TRUE(WaitForEvent("selection true"));
    device_->SetAutoNetworkSelection();
    hilink_->SetNetworks({});
    device_->StartNetworkListRetrieval();
    ASSERT_TRUE(WaitForEvent("list false "));
    EXPECT_EQ(QStringList({"list selection", "select 2 7 selection", "auto selection", "list selection"}),
              hilink_->Journal().filter(QRegExp("^(list|select|auto) ")));
}

} // namespace

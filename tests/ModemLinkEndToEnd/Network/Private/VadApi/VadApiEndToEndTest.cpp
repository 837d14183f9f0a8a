// The kit-bound device over the built kit libraries, as the service loads
// them from a DongleKitPack folder, against the fake modem web server: the
// modem's USB network function comes from a prepared device tree, its
// interface is a virtual Ethernet end of the test's own network namespace.
#include "Basis/Network/Messages/UssdMessages.h"
#include "ModemLink/Network/Private/VadApi/VadApiKit.h"
#include "tests/support/FakeModemWebProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/RecordedDeviceManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"
#include "tests/support/UmockdevRun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace Zorv::Network;
using Zorv::Network::Private::VadApiKit;
using Zorv::Testing::FakeModemWebProcess;
using Zorv::Testing::PrivateNetwork;
using Zorv::Testing::RecordedDeviceManager;
using Zorv::Testing::UmockdevRun;

// The interface's name in the device tree and in the namespace.
char const* const ModemInterface = "usb1";
char const* const PeerInterface = "host1";
// The modem's own network gives the host an address of this kind.
char const* const ModemGivenAddress = "192.168.0.100";

// One maker's modem whose USB function is a cdc_ether network interface.
QByteArray ModemDeviceTree()
{
    QByteArray const usb = "/devices/pci0000:00/0000:00:14.0/usb1/1-2";
    QByteArray const function = usb + "/1-2:1.0";
    return "P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=19d2\nA: idProduct=1405\n\n" +
           "P: " + function +
           "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nL: driver=../../../../../../bus/usb/drivers/cdc_ether\n\n" +
           "P: " + function + "/net/" + ModemInterface + "\nE: SUBSYSTEM=net\nE: INTERFACE=" + ModemInterface +
           "\nA: statistics/rx_bytes=0\nA: statistics/tx_bytes=0\n\n";
}

class VadApiEndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VELANTA_PRIVATE_NETWORK"))
            GTEST_SKIP() << "no private network: " << qgetenv("VELANTA_PRIVATE_NETWORK_ABSENT").constData();
    }

    ~VadApiEndToEndTest() override { VadApiKit::SetDirectory(QString()); }

    // The built libraries with a config.ini that names the fake's address.
    void MakeKitPack(QString const& serverUrl)
    {
        QString const pack = root_.GetPath() + "/DongleKitPack";
        ASSERT_TRUE(QDir().mkpath(pack));
        QString const built = Zorv::Testing::GetBuildBinaryDirectory() + "/DongleKitPack/";
        for (QString const name : {"DongleKit.so", "DongleScan.so"})
            ASSERT_TRUE(QFile::copy(built + name, pack + "/" + name));
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(pack + "/config.ini",
                                                 "[HTTPSERVER]\nSERVER_URL=" + serverUrl.toUtf8() + "\n"));
        VadApiKit::SetDirectory(pack);
    }

    // Records what the user meets beside the states: "found", "network NAME", "enter 1",
    // "received KIND 'TEXT'", "ussd STATUS 'TEXT' CHAT".
    void RecordRoad()
    {
        DeviceManager& manager = devices_.manager;
        manager.ScanningSucceeded.Add([this](DEVICE_KIND, QString name, QString, int, int, double, int, int) {
            devices_.Record("found");
            devices_.Record("network " + name);
        });

        manager.EnterPasswordCompleted.Add(
            [this](DEVICE_KIND, bool success) { devices_.Record(QString("enter %1").arg(success)); });
        manager.MessageReceived.Add([this](DEVICE_KIND, Device::MessagePointer message) {
            if (message->GetKind() == MESSAGE_KIND_IncomingUssd)
            {
                auto const answer = message.staticCast<Messages::IncomingUssdMessage>();
                devices_.Record(QString("ussd %1 '%2' %3")
                                    .arg(static_cast<int>(answer->GetUssdStatus()))
                                    .arg(answer->GetContent(), answer->GetChatId()));
                return;
            }
            devices_.Record(QString("received %1 '%2'")
                                .arg(MESSAGE_KIND_ToString(message->GetKind()), message->GetContent()));
        });
    }

    // The bytes received in the session, as the kit counts them now.
    long long ReceivedBytes()
    {
        NetworkStatistics statistics;
        device_->UpdateNetworkStatisticsTraffic(statistics);
        return statistics.GetTotalBytesReceived();
    }

    Zorv::Testing::TestRoot root_;
    Zorv::Testing::LogCapture log_;
    RecordedDeviceManager devices_{DEVICE_KIND_Vad};
    Device* device_ = nullptr;
};

TEST_F(VadApiEndToEndTest, XmlVariantRoadFromThePinToTheModemLeaving)
{
    if (!UmockdevRun::IsInside())
    {
        if (!UmockdevRun::IsAvailable())
            GTEST_SKIP() << "umockdev-run is missing (scripts/install-deps installs it)";
        int exitCode = -1;
        QByteArray const output =
            UmockdevRun::Run(ModemDeviceTree(), "VadApiEndToEndTest.XmlVariantRoadFromThePinToTheModemLeaving", exitCode);
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    FakeModemWebProcess modem({R"({"modem": {"sim": "PinRequired", "pin": "2468", "pinTries": 3, )"
                               R"("ussd": {"*100#": "12.50"}}})"});
    ASSERT_TRUE(modem.IsListening());
    MakeKitPack(modem.Url("/api/client/post"));
    ASSERT_TRUE(PrivateNetwork::AddVethPair(ModemInterface, PeerInterface));
    ASSERT_TRUE(PrivateNetwork::SetLinkUp(ModemInterface, true));
    ASSERT_TRUE(PrivateNetwork::SetLinkUp(PeerInterface, true));
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address(ModemInterface, ModemGivenAddress));
    RecordRoad();
    device_ = devices_.Start();
    ASSERT_TRUE(device_->IsInitialized());

    ASSERT_TRUE(devices_.WaitFor("PasswordRequired"));
    NetworkStatistics tries;
    device_->UpdateNetworkStatisticsPasswordsTriesRemained(tries);
    EXPECT_EQ(tries.pinTriesRemained, 3);
    device_->EnterPassword("2468");
    ASSERT_TRUE(devices_.WaitFor("enter 1"));
    // The network is found in Scanning, 3 s after the PIN.
    ASSERT_TRUE(devices_.WaitFor("found"));
    EXPECT_TRUE(devices_.WaitFor("network Velanta"));
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Scanning);

    device_->StartConnecting(QString());
    ASSERT_TRUE(devices_.WaitFor("Connected"));
    EXPECT_EQ(device_->RetrieveIpAddress(), "10.64.0.2");
    long long const before = ReceivedBytes();
    modem.Send(R"({"modem": {"transfer": {"DataTransferBytesDownload": 250000, "DataTransferBytesUpload": 4000}}})");
    EXPECT_TRUE(modem.WaitUntil([&] { return ReceivedBytes() > before; }));
    modem.Send(R"({"modem": {"messages": [{"id": 7, "unread": true, "new": true, "content": "hi", )"
               R"("phone": "+79001112233"}]}})");
    ASSERT_TRUE(devices_.WaitFor("received MESSAGE_KIND_IncomingIncompleteSms 'hi'"));
    EXPECT_TRUE(modem.WaitUntil([&] { return !modem.GetLines("request POST").filter("Delete").isEmpty(); }));

    QSharedPointer<Messages::OutgoingUssdMessage> balance(new Messages::OutgoingUssdMessage);
    balance->SetMessageId("u1");
    balance->SetContent("*100#");
    balance->SetChatId("c1");
    device_->SendMessage(balance);
    ASSERT_TRUE(devices_.WaitFor("ussd 1 '12.50' c1"));

    EXPECT_TRUE(device_->StartDisconnecting());
    ASSERT_TRUE(devices_.WaitFor("Scanning"));

    // The modem no longer ready: its interface without the address it gave.
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address(ModemInterface, "0.0.0.0"));
    ASSERT_TRUE(devices_.WaitFor("Absent"));
    devices_.manager.Stop();
    // Nothing personal in the service's log: the PIN, the message and the answer.
    QString const lines = log_.ReadAll();
    EXPECT_FALSE(lines.contains("2468"));
    EXPECT_FALSE(lines.contains("12.50"));
    EXPECT_FALSE(lines.contains("+79001112233"));
}

} // namespace

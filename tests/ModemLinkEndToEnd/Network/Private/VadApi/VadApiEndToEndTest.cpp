// The kit-bound device over the built kit libraries, as the service loads
// them from a DongleKitPack folder, against the fake modem web server: the
// modem's USB network function comes from a prepared device tree, its
// interface is a virtual Ethernet end of the test's own network namespace,
// and the fake listens at the modem's usual address on the far end, in a
// namespace of its own, so the kit takes its default URL and the interface's
// counters really move.
#include "Basis/Network/Messages/UssdMessages.h"
#include "ModemLink/Network/Private/VadApi/VadApiKit.h"
#include "tests/support/ChildNetwork.h"
#include "tests/support/FakeModemWebProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/RecordedDeviceManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"
#include "tests/support/UmockdevRun.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Zorv::Network;
using Zorv::Network::Private::VadApiKit;
using Zorv::Testing::ChildNetwork;
using Zorv::Testing::FakeModemWebProcess;
using Zorv::Testing::PrivateNetwork;
using Zorv::Testing::RecordedDeviceManager;
using Zorv::Testing::UmockdevRun;

// The interface's name in the device tree and in the namespace, and its far end.
char const* const ModemInterface = "usb1";
char const* const FarInterface = "modem1";
// A page the test fetches from the modem through its interface, and its size:
// far more than the kit's own requests move meanwhile.
char const* const DownloadPath = "/download";
int const DownloadBytes = 200000;

// One maker's modem whose USB function is a cdc_ether network interface; its
// counters are the real ones of the namespace's interface of that name.
QByteArray ModemDeviceTree()
{
    QByteArray const usb = "/devices/pci0000:00/0000:00:14.0/usb1/1-2";
    QByteArray const function = usb + "/1-2:1.0";
    return "P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=19d2\nA: idProduct=1405\n\n" +
           "P: " + function +
           "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nL: driver=../../../../../../bus/usb/drivers/cdc_ether\n\n" +
           "P: " + function + "/net/" + ModemInterface + "\nE: SUBSYSTEM=net\nE: INTERFACE=" + ModemInterface +
           "\nL: statistics=/sys/class/net/" + ModemInterface + "/statistics\n\n";
}

// What differs between the kit's two ways of talking to the modem; the road is the same.
struct KitVariant
{
    char const* name;
    // config.ini's SdkType.
    char const* sdkType;
    // The host of the kit's default URL, and the address the modem's network gives the host.
    char const* modemAddress;
    char const* givenAddress;
    // A modem that wants the PIN 2468 (3 tries left) and answers "*100#" with "12.50".
    char const* modemAtStart;
    // The SMS "hi" from +79001112233 arriving as message 7, how it is raised, and its deletion on the fake.
    char const* messageArrives;
    char const* messageRaised;
    char const* deletionRequest;
    // The modem's own count of the session's bytes (the test's download in it), when the kit
    // reads that instead of the interface's counters.
    char const* modemCountsTraffic;
};

KitVariant const Variants[] = {
    {"Xml", "0", "192.168.32.1", "192.168.32.100",
     R"({"modem": {"sim": "PinRequired", "pin": "2468", "pinTries": 3, "ussd": {"*100#": "12.50"}}})",
     R"({"modem": {"messages": [{"id": 7, "unread": true, "new": true, "content": "hi", "phone": "+79001112233"}]}})",
     "received MESSAGE_KIND_IncomingIncompleteSms 'hi'", "Delete",
     R"({"modem": {"transfer": {"DataTransferBytesDownload": 250000, "DataTransferBytesUpload": 4000}}})"},
    {"Form", "2", "192.168.0.1", "192.168.0.100",
     R"({"modem": {"form": {"values": {"modem_main_state": "modem_waitpin"}, "pin": "2468", )"
     R"("ussd": {"*100#": "12.50"}}}})",
     R"({"modem": {"form": {"messages": [{"id": 7, "text": "hi", "number": "+79001112233"}]}}})",
     "received MESSAGE_KIND_IncomingSimpleSms 'hi'", "goformId=DELETE_SMS&msg_id=7;", nullptr},
};

void PrintTo(KitVariant const& variant, std::ostream* out)
{
    *out << variant.name;
}

class VadApiEndToEndTest : public testing::TestWithParam<KitVariant>
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VELANTA_PRIVATE_NETWORK"))
            GTEST_SKIP() << "no private network: " << qgetenv("VELANTA_PRIVATE_NETWORK_ABSENT").constData();
    }

    // The namespace is the whole shard's: the modem's link goes with its test
    // (deleting this end removes the far one).
    ~VadApiEndToEndTest() override
    {
        VadApiKit::SetDirectory(QString());
        if (!qEnvironmentVariableIsEmpty("VELANTA_PRIVATE_NETWORK"))
            PrivateNetwork::DeleteLink(ModemInterface);
    }

    // Runs this test again under the modem's device tree and checks its outcome.
    void RunUnderDeviceTree()
    {
        if (!UmockdevRun::IsAvailable())
            GTEST_SKIP() << "umockdev-run is missing (scripts/install-deps installs it)";
        testing::TestInfo const* test = testing::UnitTest::GetInstance()->current_test_info();
        int exitCode = -1;
        QByteArray const output = UmockdevRun::Run(
            ModemDeviceTree(), QString("%1.%2").arg(test->test_suite_name(), test->name()), exitCode);
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }

    // The modem's link: its interface here with the address the modem's network
    // gave, the far end in the child network at the modem's own address.
    void MakeModemLink(ChildNetwork const& farEnd)
    {
        QString reason;
        ASSERT_TRUE(farEnd.IsMade(reason)) << reason.toStdString();
        KitVariant const& variant = GetParam();
        ASSERT_TRUE(PrivateNetwork::AddVethPair(ModemInterface, FarInterface));
        ASSERT_TRUE(PrivateNetwork::MoveLink(FarInterface, farEnd.GetFile()));
        ASSERT_TRUE(farEnd.Run([&] {
            return PrivateNetwork::SetLinkUp(FarInterface, true) &&
                   PrivateNetwork::SetIpv4Address(FarInterface, variant.modemAddress);
        }));
        ASSERT_TRUE(PrivateNetwork::SetLinkUp(ModemInterface, true));
        ASSERT_TRUE(PrivateNetwork::SetIpv4Address(ModemInterface, variant.givenAddress));
    }

    // The built libraries with a config.ini that chooses the variant and keeps the kit's default URL.
    void MakeKitPack()
    {
        QString const pack = root_.GetPath() + "/DongleKitPack";
        ASSERT_TRUE(QDir().mkpath(pack));
        QString const built = Zorv::Testing::GetBuildBinaryDirectory() + "/DongleKitPack/";
        for (QString const name : {"DongleKit.so", "DongleScan.so"})
            ASSERT_TRUE(QFile::copy(built + name, pack + "/" + name));
        ASSERT_TRUE(Zorv::Testing::WriteTestFile(pack + "/config.ini",
                                                 QByteArray("[FEATURE]\nSdkType=") + GetParam().sdkType + "\n"));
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

    // The bytes the modem's interface has received, as the kernel counts them.
    static long long InterfaceReceivedBytes()
    {
        QFile counter(QString("/sys/class/net/%1/statistics/rx_bytes").arg(ModemInterface));
        return counter.open(QIODevice::ReadOnly) ? counter.readAll().trimmed().toLongLong() : -1;
    }

    // Fetches the page from the modem through its interface; the bytes that came.
    static long long Download(QString const& modemAddress)
    {
        QTcpSocket socket;
        socket.connectToHost(modemAddress, 80);
        if (!socket.waitForConnected(60000))
            return 0;
        socket.write(QByteArray("GET ") + DownloadPath + " HTTP/1.1\r\nHost: " + modemAddress.toUtf8() + "\r\n\r\n");
        long long received = 0;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(60000))
            received += socket.readAll().size();
        return received + socket.readAll().size();
    }

    // The modem's link, the fake at the modem's address, the kit pack and the device started on them.
    void StartDevice()
    {
        farEnd_ = std::make_unique<ChildNetwork>();
        ASSERT_NO_FATAL_FAILURE(MakeModemLink(*farEnd_));
        QString const download = QString(R"({"path": "%1", "fault": "oversize", "bytes": %2, "always": true})")
                                     .arg(DownloadPath)
                                     .arg(DownloadBytes);
        modem_ = std::make_unique<FakeModemWebProcess>(QStringList{GetParam().modemAtStart, download}, *farEnd_,
                                                       GetParam().modemAddress);
        ASSERT_TRUE(modem_->IsListening());
        ASSERT_NO_FATAL_FAILURE(MakeKitPack());
        RecordRoad();
        device_ = devices_.Start();
        ASSERT_TRUE(device_->IsInitialized());
    }

    // From the PIN the modem asks for to a session with the fake's address.
    void ConnectThroughThePin()
    {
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
    }

    Zorv::Testing::TestRoot root_;
    Zorv::Testing::LogCapture log_;
    // Before the device: it stops while the modem is still there.
    std::unique_ptr<ChildNetwork> farEnd_;
    std::unique_ptr<FakeModemWebProcess> modem_;
    RecordedDeviceManager devices_{DEVICE_KIND_Vad};
    Device* device_ = nullptr;
};

TEST_P(VadApiEndToEndTest, RoadFromThePinToTheModemLeaving)
{
    if (!UmockdevRun::IsInside())
    {
        RunUnderDeviceTree();
        return;
    }
    KitVariant const& variant = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    ASSERT_NO_FATAL_FAILURE(ConnectThroughThePin());
    FakeModemWebProcess& modem = *modem_;
    long long const counted = ReceivedBytes();
    long long const crossed = InterfaceReceivedBytes();
    if (variant.modemCountsTraffic)
        modem.Send(variant.modemCountsTraffic);
    EXPECT_GE(Download(variant.modemAddress), DownloadBytes);
    EXPECT_GE(InterfaceReceivedBytes(), crossed + DownloadBytes);
    EXPECT_TRUE(modem.WaitUntil([&] { return ReceivedBytes() >= counted + DownloadBytes; }));

    modem.Send(variant.messageArrives);
    ASSERT_TRUE(devices_.WaitFor(variant.messageRaised));
    EXPECT_TRUE(
        modem.WaitUntil([&] { return !modem.GetLines("request POST").filter(variant.deletionRequest).isEmpty(); }));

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

std::string VariantName(testing::TestParamInfo<KitVariant> const& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(KitVariants, VadApiEndToEndTest, testing::ValuesIn(Variants), VariantName);

// The modem's faults on the form variant: finding and losing the modem is shared by both variants.
class VadApiModemFaultTest : public VadApiEndToEndTest
{
};

TEST_P(VadApiModemFaultTest, BadRepliesKeepTheSessionAndAModemPulledOutAsksForThePinWhenBack)
{
    if (!UmockdevRun::IsInside())
    {
        RunUnderDeviceTree();
        return;
    }
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    ASSERT_NO_FATAL_FAILURE(ConnectThroughThePin());
    // Replies that are not JSON: logged, the session stays as the modem last showed it.
    EXPECT_FALSE(log_.ReadAll().contains("] ERROR "));
    modem_->Send(R"({"modem": {"form": {"replyFault": "notJson"}}})");
    ASSERT_EQ(modem_->WaitForLines("# modem", 2).size(), 2);
    QString const poll = "request POST /goform/goform_get_cmd_process cmd=signalbar";
    int const polls = modem_->GetLines(poll).size();
    EXPECT_TRUE(modem_->WaitUntil(
        [&] { return modem_->GetLines(poll).size() > polls && log_.ReadAll().contains("] ERROR VadApiDevice: "); }));
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Connected);

    // The link goes with the modem, both ends at once.
    ASSERT_TRUE(farEnd_->Run([] { return PrivateNetwork::DeleteLink(FarInterface); }));
    ASSERT_TRUE(devices_.WaitFor("Absent"));
    // Plugged in again, the modem has started anew: sound replies, no session, the SIM locked.
    modem_->Send(R"({"modem": {"form": {"replyFault": "none", "values": {"modem_main_state": "modem_waitpin"}, )"
                 R"("sessionNow": "ppp_disconnected"}}})");
    ASSERT_EQ(modem_->WaitForLines("# modem", 3).size(), 3);
    ASSERT_NO_FATAL_FAILURE(MakeModemLink(*farEnd_));
    ASSERT_TRUE(devices_.WaitFor("PasswordRequired"));
    devices_.manager.Stop();
}

INSTANTIATE_TEST_SUITE_P(FormVariant, VadApiModemFaultTest, testing::Values(Variants[1]), VariantName);

} // namespace

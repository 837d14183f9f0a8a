#include "tests/ModemLink/Network/Private/ComPortDeviceFixture.h"

#include "tests/ModemLink/Network/Private/Facilities/AtControllerMessagingFixture.h"
#include "tests/support/PrivateNetwork.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Zorv::Testing::PrivateNetwork;

char const* const HuaweiPath = "USB\\VID_12d1&PID_1506";

// The device on the machine's own interfaces, which PrivateNetworkRun has made
// a namespace's: tests that change them need it and are skipped without it.
class ComPortEndToEndTest : public ComPortDeviceTest
{
protected:
    ComPortEndToEndTest() { NetworkInterfaceFiles::SetSysfsRoot(QString()); }

    // The namespace is the whole shard's: the next test's dialer makes this link anew.
    ~ComPortEndToEndTest() override
    {
        if (!qEnvironmentVariableIsEmpty("VELANTA_PRIVATE_NETWORK"))
            PrivateNetwork::DeleteLink("velanta-ppp");
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VELANTA_PRIVATE_NETWORK"))
            GTEST_SKIP() << "no private network: " << qgetenv("VELANTA_PRIVATE_NETWORK_ABSENT").constData();
        ASSERT_TRUE(PrivateNetwork::NameNamespace(PppdFolder() + "/private-network"));
    }

    static long long SentOn(QString const& adapter)
    {
        long long received = 0;
        long long sent = 0;
        NetworkInterfaceFiles::TryReadByteCounters(adapter, received, sent);
        return sent;
    }

    // Datagrams to the link's peer, which the stand-in pppd reads away.
    static void SendDatagrams(int count)
    {
        int const fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(9);
        ASSERT_EQ(::inet_pton(AF_INET, "10.112.112.112", &peer.sin_addr), 1);
        char const payload[500] = {};
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(::sendto(fd, payload, sizeof payload, 0, reinterpret_cast<sockaddr*>(&peer), sizeof peer),
                      static_cast<ssize_t>(sizeof payload));
        ::close(fd);
    }
};

TEST_F(ComPortEndToEndTest, UserRoadFromThePinToUnplugging)
{
    SetPppdScenario("up");
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set sim pin"));
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("PasswordRequired"));
    NetworkStatistics statistics;
    device_->UpdateNetworkStatisticsPasswordsTriesRemained(statistics);
    EXPECT_EQ(statistics.pinTriesRemained, 3);

    device_->EnterPassword("1234");
    ASSERT_TRUE(Await("EnterPasswordCompleted true"));
    ASSERT_TRUE(Await("Scanning"));
    ASSERT_TRUE(Await("succeeded Velanta"));

    // The dial's limit of 120 device seconds must outlast the stand-in pppd's
    // start on a loaded machine: real seconds while it dials.
    ComPortDevice::SetSecondMilliseconds(1000);
    device_->StartConnecting(QString());
    ASSERT_TRUE(Await("Connected"));
    ComPortDevice::SetSecondMilliseconds(20);
    EXPECT_EQ(device_->RetrieveIpAddress(), "10.64.64.64");
    device_->UpdateNetworkStatisticsTraffic(statistics);
    long long const sentBefore = statistics.GetTotalBytesSent();
    long long const onLink = SentOn("velanta-ppp");
    SendDatagrams(10);
    for (int i = 0; i < 3000 && SentOn("velanta-ppp") < onLink + 5000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device_->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_GE(statistics.GetTotalBytesSent(), sentBefore + 5000);

    int const scans = Count("Scanning");
    EXPECT_TRUE(device_->StartDisconnecting());
    ASSERT_TRUE(AwaitLog("ComPortDevice::Connector_Disconnected()"));
    ASSERT_TRUE(Await("Scanning", scans + 1));
    EXPECT_TRUE(PppdJournal().contains("exit 5"));
    EXPECT_TRUE(device_->RetrieveIpAddress().isEmpty());

    ASSERT_NE(modem.Control("sms add 0 " + Zorv::Testing::StoredPdus::Deliver(15)).last(), "ERROR");
    ASSERT_TRUE(Await("MessageReceived"));
    EXPECT_EQ(Messages().last()->GetContent(), "Hello, world!");

    int const absent = Count("Absent");
    ASSERT_TRUE(modem.Do("unplug"));
    manager_.ProcessGlobalDeviceRemoved(HuaweiPath);
    ASSERT_TRUE(Await("Absent", absent + 1));
    // The notice before the port: the search that goes on while the device is
    // absent would otherwise find it first, and the notice would find it present.
    int const found = Count("Scanning");
    manager_.ProcessGlobalDeviceInserted(HuaweiPath);
    ASSERT_TRUE(modem.Do("plug"));
    ASSERT_TRUE(Await("Scanning", found + 1));
    EXPECT_TRUE(log_.ReadAll().contains("ComPortDevice: device detected"));
}

// The dialer is up, but its interface has only a link-local address until the
// system gives it a routable one; each address is told once.
TEST_F(ComPortEndToEndTest, LinkLocalAddressWaitsForARoutableOne)
{
    ASSERT_TRUE(PrivateNetwork::AddVethPair("velanta-ppp", "velanta-peer"));
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("velanta-ppp", "169.254.7.7"));
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("succeeded"));
    device_->StartConnecting(QString());
    ASSERT_TRUE(Await("ObtainingIp"));
    device_->ProcessGlobalIpAddressChanged();
    ASSERT_TRUE(Await("ip 169.254.7.7"));
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_ObtainingIp);

    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("velanta-ppp", "10.20.30.40"));
    device_->ProcessGlobalIpAddressChanged();
    device_->ProcessGlobalIpAddressChanged();
    ASSERT_TRUE(Await("Connected"));
    ASSERT_TRUE(Await("ip 10.20.30.40"));
    EXPECT_EQ(Count("ip 10.20.30.40"), 1);
}

} // namespace

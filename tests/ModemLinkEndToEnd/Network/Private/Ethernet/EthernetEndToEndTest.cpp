#include "ModemLink/Network/Private/Ethernet/EthernetDevice.h"

#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/System/Settings.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/RecordedDeviceManager.h"
#include "tests/support/TestRoot.h"

#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Zorv::Network;
using Zorv::Network::Private::EthernetDevice;
using Zorv::System::Settings;
using Zorv::Testing::PrivateNetwork;
using Zorv::Testing::RecordedDeviceManager;

// The device on virtual Ethernet pairs of the namespace PrivateNetworkRun has
// made: cable, addresses and routes are the kernel's. The pairs are adapters
// only because the setting lists them. The poll is left far away: each test
// reads the state when it needs it.
class EthernetEndToEndTest : public testing::Test
{
protected:
    EthernetEndToEndTest()
    {
        NetworkInterfaceFiles::SetSysfsRoot(QString());
        EthernetDevice::InstallFactory();
        EthernetDevice::SetSecondMilliseconds(1000000);
        Settings::InitializeSettings("EthernetEndToEndTest");
    }

    // The namespace is the whole shard's: no pair outlives its test.
    ~EthernetEndToEndTest() override
    {
        devices_.reset();
        for (QString const& name : pairs_)
            PrivateNetwork::DeleteLink(name);
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VELANTA_PRIVATE_NETWORK"))
            GTEST_SKIP() << "no private network: " << qgetenv("VELANTA_PRIVATE_NETWORK_ABSENT").constData();
    }

    // A pair with both ends up: the first end has a cable.
    void Plugged(QString const& name, QString const& peer)
    {
        ASSERT_TRUE(PrivateNetwork::AddVethPair(name, peer));
        pairs_ << name;
        ASSERT_TRUE(PrivateNetwork::SetLinkUp(name, true));
        ASSERT_TRUE(PrivateNetwork::SetLinkUp(peer, true));
    }

    void Start(QString const& adapters)
    {
        Settings::SetGlobalString("ExtraEthernetAdapters", adapters);
        devices_ = std::make_unique<RecordedDeviceManager>(DEVICE_KIND_Ethernet);
        device_ = static_cast<EthernetDevice*>(devices_->Start());
        ASSERT_TRUE(devices_->WaitFor("info"));
    }

    // The kernel tells a link's operational state a moment after the carrier.
    bool AwaitState(DEVICE_STATE expected)
    {
        for (int i = 0; i < 1000; ++i)
        {
            device_->RefreshDeviceState();
            if (device_->GetDeviceState() == expected)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    Zorv::Testing::TestRoot root_;
    std::unique_ptr<RecordedDeviceManager> devices_;
    EthernetDevice* device_ = nullptr;
    QStringList pairs_;
};

TEST_F(EthernetEndToEndTest, CableAndAddressMakeTheState)
{
    Plugged("vel0", "vel1");
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("vel0", "10.1.2.3"));
    Start("vel0");
    ASSERT_TRUE(AwaitState(DEVICE_STATE_Connected));
    EXPECT_FALSE(device_->GetDeviceInfo().macAddress.isEmpty());

    // Cable out: the address stays on the link, the link is out all the same.
    ASSERT_TRUE(PrivateNetwork::SetLinkUp("vel1", false));
    ASSERT_TRUE(AwaitState(DEVICE_STATE_Scanning));
    EXPECT_EQ(device_->RetrieveIpAddress(), "10.1.2.3");

    // While out, a new address is only noted.
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("vel0", "10.1.2.4"));
    devices_->Take();
    device_->ProcessGlobalIpAddressChanged();
    EXPECT_TRUE(devices_->Take().filter("ip").isEmpty());
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Scanning);

    // Cable in with a link-local address, then a routable one: told at once.
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("vel0", "169.254.7.7"));
    ASSERT_TRUE(PrivateNetwork::SetLinkUp("vel1", true));
    ASSERT_TRUE(AwaitState(DEVICE_STATE_ObtainingIp));
    devices_->Take();
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("vel0", "10.1.2.5"));
    device_->ProcessGlobalIpAddressChanged();
    EXPECT_TRUE(devices_->WaitFor("Connected"));
    EXPECT_TRUE(devices_->WaitFor("ip 10.1.2.5"));
}

// An address that arrives as the cable goes does not make the link connected.
TEST_F(EthernetEndToEndTest, AGoodAddressWithoutACableIsNotConnectedAfterAnAddressChange)
{
    Plugged("vem0", "vem1");
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("vem0", "169.254.7.7"));
    Start("vem0");
    ASSERT_TRUE(AwaitState(DEVICE_STATE_ObtainingIp));
    devices_->Take();
    ASSERT_TRUE(PrivateNetwork::SetLinkUp("vem1", false));
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("vem0", "10.1.2.3"));
    device_->ProcessGlobalIpAddressChanged();
    EXPECT_TRUE(devices_->WaitFor("ip 10.1.2.3"));
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Scanning);
    EXPECT_FALSE(devices_->Take().contains("Connected"));
}

// The adapter that routes to the internet wins over the first by name.
TEST_F(EthernetEndToEndTest, TheRoutedAdapterIsChosen)
{
    Plugged("vea0", "vea1");
    Plugged("veb0", "veb1");
    // A class A address: its network holds the target host.
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("veb0", "8.8.4.4"));
    Start("vea0;veb0");
    DeviceInfo const info = device_->GetDeviceInfo();
    EXPECT_EQ(info.availableAdapters, (QMap<QString, QString>{{"vea0", "vea0"}, {"veb0", "veb0"}}));
    EXPECT_EQ(info.currentAdapterId, "veb0");
    EXPECT_TRUE(info.isAdapterAutoSelected);
}

} // namespace

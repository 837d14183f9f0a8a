// The service's stop while an agent's call is still running on its connection.
#include "tests/Service/AgentPipeFixture.h"

#include "ModemLink/Network/NetworkProfileManager.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"

#include <QSemaphore>
#include <atomic>
#include <thread>

namespace {

using namespace Zorv;
using namespace Zorv::Testing;
using Network::DEVICE_KIND_ComPort;

// A modem whose name, the first thing an agent's state push asks, is held
// until the test lets it go.
class HeldNameModem : public FakeDevice
{
public:
    using FakeDevice::FakeDevice;

    QString GetDeviceName() const override
    {
        if (holding)
        {
            entered.release();
            released.acquire();
        }
        return "held";
    }

    std::atomic<bool> holding{false};
    mutable QSemaphore entered;
    mutable QSemaphore released;
};

class AgentPipeStopTest : public AgentPipeTest
{
protected:
    void SetUp() override
    {
        Network::DeviceManager::SetDeviceFactory(DEVICE_KIND_ComPort, [](Network::DeviceManager* manager) {
            auto* modem = new HeldNameModem(manager, DEVICE_KIND_ComPort);
            modem->SetDeviceState(Network::DEVICE_STATE_Ready);
            return modem;
        });
        Network::DeviceManager::SetDeviceFactory(Network::DEVICE_KIND_Vad, nullptr);
        AgentPipeTest::SetUp();
        modem_ = static_cast<HeldNameModem*>(ServiceFacade::GetDeviceManager()->GetDevice(DEVICE_KIND_ComPort));
        ASSERT_EQ(ServiceFacade::GetDeviceManager()->GetCurrentMainDevice(), modem_);
    }

    void TearDown() override
    {
        if (!stopped_)
            AgentPipeTest::TearDown();
    }

    KeptDeviceFactories const kept_{DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad};
    HeldNameModem* modem_ = nullptr;
    bool stopped_ = false;
};

TEST_F(AgentPipeStopTest, TheStopEndsAPushInProgressBeforeAnyManagerGoes)
{
    modem_->holding = true;
    RawPipePeer agent(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
    agent.SendFrame(AgentPipeHandshake());
    modem_->entered.acquire();
    // A device event's fan-out may hold the listed agents at any moment.
    AgentProxy::Instances const held = AgentProxy::CopyInstances();
    ASSERT_EQ(held.size(), 1);

    std::thread stopping([] {
        StopAgentPipes();
        StopAgentPipeService();
    });
    // Either the service ends the connection and waits for the push, or it
    // deletes the managers the push is about to read.
    bool managersGone = false;
    while (!agent.WaitForEnd(1))
    {
        managersGone = ServiceFacade::GetNetworkProfileManager() == nullptr;
        if (managersGone)
            break;
    }
    EXPECT_FALSE(managersGone) << "the managers went while an agent's push was still running";
    modem_->released.release();
    stopping.join();
    stopped_ = true;
    EXPECT_EQ(ServiceFacade::GetNetworkProfileManager(), nullptr);
}

} // namespace

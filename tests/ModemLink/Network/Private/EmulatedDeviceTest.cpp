#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "tests/support/CaseName.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Zorv::Network;
using namespace Zorv::Network::Private;
using Zorv::Network::Private::Facilities::DeviceEmulatorCalls;
using Zorv::Testing::CaseName;
using Zorv::Testing::DeviceEmulatorProcess;
using Zorv::Testing::LogCapture;

namespace EmulatedDeviceTestHelpers {

QString Set(QString const& property, QString const& jsonValue)
{
    return QString(R"({"set": "%1", "value": %2})").arg(property, jsonValue);
}

// The real emulated main device in a started device manager, linked by its own
// reconnect timer to the real emulator program; the manager's events are recorded.
class EmulatedDeviceFixture : public testing::Test
{
protected:
    EmulatedDeviceFixture() : manager(DeviceManager::SignalThresholdsDelegate(&Thresholds))
    {
        EmulatedDevice::SetReconnectInterval(20);
        manager.DeviceStateChanged.Add([this](DEVICE_KIND kind, DEVICE_STATE state) {
            if (kind == DEVICE_KIND_Emulated)
                Record(DeviceStateHelper::DEVICE_STATE_ToString(state).remove("DEVICE_STATE_"));
        });
        manager.IpAddressChanged.Add([this](DEVICE_KIND, QString address) { Record("ip " + address); });
        manager.ConnectionFailed.Add([this](DEVICE_KIND, QString phase) { Record("failed " + phase); });
        manager.SetDeviceEmulatorPipeName(DeviceEmulatorCalls::PipeName);
        manager.SetProductVersion("1.0");
        manager.RegisterDevice(DEVICE_KIND_Emulated);
        device = EmulatedDevice::GetInstance();
    }

    ~EmulatedDeviceFixture() override { manager.Stop(); }

    static SignalThresholds Thresholds(DEVICE_MODEL) { return SignalThresholds(-124, -11); }

    // Starts the emulator with the scenario, then the manager, whose device links to it.
    void Run(QStringList const& scenario)
    {
        emulator.reset(new DeviceEmulatorProcess(scenario));
        ASSERT_TRUE(emulator->IsListening());
        manager.Start();
        ASSERT_TRUE(emulator->WaitForLine("RefreshConfiguration true"));
    }

    void Record(QString const& event)
    {
        Zorv::System::CriticalSectionLock guard(lock);
        events << event;
        eventArrived.Set();
    }

    // Waits until the events, in order, have been raised; they and those before are consumed.
    bool WaitForEvents(QStringList const& expected)
    {
        for (QString const& event : expected)
        {
            for (;;)
            {
                {
                    Zorv::System::CriticalSectionLock guard(lock);
                    int const at = events.indexOf(event);
                    if (at >= 0)
                    {
                        events = events.mid(at + 1);
                        break;
                    }
                }
                if (!eventArrived.WaitOne(60000))
                    return false;
            }
        }
        return true;
    }

    QStringList TakeEvents()
    {
        device->RefreshDeviceState();
        Zorv::System::CriticalSectionLock guard(lock);
        QStringList taken = events;
        events.clear();
        taken.removeLast(); // the refresh's own
        return taken;
    }

    LogCapture log;
    DeviceManager manager;
    EmulatedDevice* device = nullptr;
    std::unique_ptr<DeviceEmulatorProcess> emulator;
    Zorv::System::CriticalSection lock;
    QStringList events;
    Zorv::System::EventHandle eventArrived = Zorv::System::EventHandle::CreateAutoResetEvent();
};

} // namespace EmulatedDeviceTestHelpers

using EmulatedDeviceTestHelpers::EmulatedDeviceFixture;
using EmulatedDeviceTestHelpers::Set;

TEST_F(EmulatedDeviceFixture, NewDeviceIsAbsentWithTheHardResetPasswords)
{
    EmulatedDevice::SimPasswords const sim = device->GetSimPasswords();
    EXPECT_EQ(DEVICE_STATE_Absent, device->GetDeviceState());
    EXPECT_TRUE(sim.protectionEnabled);
    EXPECT_EQ("7359", sim.pin);
    EXPECT_EQ(3, sim.pinTries);
    EXPECT_EQ(10, sim.pukTries);
    EXPECT_EQ(10, sim.cardUnlockTries);
}

TEST_F(EmulatedDeviceFixture, TypicalRunFromTheHardwareSwitchToConnected)
{
    Run({Set("TurningOnDuration", "1"), Set("ScanningDuration", "1"), Set("NoNetworkDuration", "1"),
         Set("ConnectingDuration", "1"), Set("ObtainingIpDuration", "1"), Set("NetworkAvailable", "true"),
         Set("NetworkName", R"("Velanta")"), Set("ConnectingSucceeds", "true"), Set("IpAddress", R"("10.0.0.2")"),
         Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"HardwareOff"}));
    emulator->Send(Set("HardwareOff", "false"));
    ASSERT_TRUE(WaitForEvents({"SoftwareOff"}));
    device->TurnOn();
    ASSERT_TRUE(WaitForEvents({"Ready", "Scanning", "Connecting", "ObtainingIp", "Connected", "ip 10.0.0.2"}));
    EXPECT_EQ("10.0.0.2", device->RetrieveIpAddress());
    EXPECT_TRUE(emulator->WaitForLine("SetMainState \"Connected\""));
}

TEST_F(EmulatedDeviceFixture, AllDurationsZeroConnectInOneRoutine)
{
    QStringList scenario = {Set("NetworkAvailable", "true"), Set("NetworkName", R"("Velanta")"),
                            Set("ConnectingSucceeds", "true"), Set("HardwareOff", "false")};
    for (QString const& duration : {"TurningOnDuration", "ScanningDuration", "ConnectingDuration",
                                    "ObtainingIpDuration"})
        scenario << Set(duration, "0");
    scenario << Set("DeviceAvailable", "true");
    Run(scenario);
    ASSERT_TRUE(WaitForEvents({"Connected"}));
    // Ready, the scan, the connection and no address phase.
    EXPECT_TRUE(emulator->WaitForLine("SetMainState \"Ready\""));
    EXPECT_TRUE(emulator->WaitForLine("SetMainState \"Scanning\""));
    EXPECT_TRUE(emulator->WaitForLine("SetMainState \"Connecting\""));
    EXPECT_TRUE(emulator->WaitForLine("SetMainState \"Connected\""));
    EXPECT_FALSE(TakeEvents().contains("ip "));
}

struct SimCase
{
    std::string name;
    QStringList scenario;
    QString state;
};

class EmulatedDeviceSimTest : public EmulatedDeviceFixture, public testing::WithParamInterface<SimCase>
{
};

TEST_P(EmulatedDeviceSimTest, ComingUpTakesTheSimDerivedState)
{
    Run(GetParam().scenario + QStringList{Set("HardwareOff", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({GetParam().state}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmulatedDeviceSimTest,
    testing::Values(SimCase{"SimAbsent", {Set("Supports3gpp", "true"), Set("SimCardAbsent", "true")}, "SimAbsent"},
                    SimCase{"Locked",
                            {Set("Supports3gpp", "true"), Set("SimCardLocked", "true")},
                            "CardUnlockCodeRequired"},
                    SimCase{"PinAsked", {Set("Supports3gpp", "true")}, "PasswordRequired"},
                    SimCase{"Without3gppTheSimIsIgnored", {Set("SimCardAbsent", "true")}, "Ready"}),
    CaseName());

TEST_F(EmulatedDeviceFixture, ConnectingToAnotherNameOrWhileConnectedFailsWithThePhase)
{
    Run({Set("SupportsReadyToConnect", "true"), Set("ScanningDuration", "0"), Set("NoNetworkDuration", "1"),
         Set("ConnectingDuration", "0"), Set("ObtainingIpDuration", "0"), Set("NetworkAvailable", "true"),
         Set("NetworkName", R"("Velanta")"), Set("ConnectingSucceeds", "true"),
         Set("SupportedConnectingPhases", R"(["Dialing", "Authenticating"])"), Set("LastConnectingPhaseIndex", "1"),
         Set("HardwareOff", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"Scanning"}));
    device->StartConnecting("Other");
    ASSERT_TRUE(WaitForEvents({"Connecting", "failed Authenticating", "Ready"}));
    device->StartConnecting("Velanta");
    ASSERT_TRUE(WaitForEvents({"Connected"}));
    device->StartConnecting("Velanta");
    ASSERT_TRUE(WaitForEvents({"Connecting", "failed Authenticating", "Ready"}));
}

TEST_F(EmulatedDeviceFixture, LostNetworkGoesReadyUnannouncedThenScans)
{
    Run({Set("ScanningDuration", "0"), Set("NoNetworkDuration", "1"), Set("ConnectingDuration", "0"),
         Set("ObtainingIpDuration", "0"), Set("NetworkAvailable", "true"), Set("NetworkName", R"("Velanta")"),
         Set("ConnectingSucceeds", "true"), Set("HardwareOff", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"Connected"}));
    emulator->Send(Set("NetworkAvailable", "false"));
    ASSERT_TRUE(emulator->WaitForLine("SetMainState \"Ready\""));
    ASSERT_TRUE(WaitForEvents({"Scanning"}));
    EXPECT_TRUE(emulator->WaitForLine("SetMainState \"Scanning\""));
}

TEST_F(EmulatedDeviceFixture, LinkLostMakesTheDeviceAbsentAndTheLinkComesBack)
{
    Run({Set("HardwareOff", "false"), Set("NetworkAvailable", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"Ready"}));
    emulator.reset();
    ASSERT_TRUE(WaitForEvents({"Absent"}));
    emulator.reset(new DeviceEmulatorProcess());
    ASSERT_TRUE(emulator->IsListening());
    EXPECT_TRUE(emulator->WaitForLine("SetMainState \"Absent\""));
    EXPECT_TRUE(emulator->WaitForLine("SetLedState \"\""));
    EXPECT_TRUE(emulator->WaitForLine("RefreshConfiguration true"));
}

TEST_F(EmulatedDeviceFixture, DeviceAvailableTwiceRaisesOnce)
{
    Run({Set("HardwareOff", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"Ready"}));
    device->ConfigureDeviceAvailable(true);
    EXPECT_FALSE(TakeEvents().contains("Ready"));
    EXPECT_TRUE(device->TryClose());
    EXPECT_FALSE(device->TryClose());
}

TEST_F(EmulatedDeviceFixture, BadValuesAreRefusedAndTheOldOnesKept)
{
    device->ConfigureScanningDuration(-1);
    device->ConfigureConnectionMode(DEVICE_CONNECTION_MODE(99));
    EmulatedDevice::Configuration const configuration = device->GetConfiguration();
    EXPECT_EQ(5, configuration.scanningDuration);
    EXPECT_EQ(DEVICE_CONNECTION_MODE_Unknown, configuration.connectionMode);
    EXPECT_TRUE(log.ReadAll().contains("Refused the negative ScanningDuration -1"));
    EXPECT_TRUE(log.ReadAll().contains("Refused the connection mode 99"));
}

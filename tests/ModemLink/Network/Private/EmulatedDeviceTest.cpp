#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/ModemLink/Network/Private/EmulatedDeviceFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Zorv::Network;
using namespace Zorv::Network::Private;
using Zorv::Network::Private::Facilities::DeviceEmulatorCall;
using Zorv::Network::Private::Facilities::DeviceEmulatorCalls;
using Zorv::Network::Private::Facilities::EmulatorArguments;
using Zorv::Testing::CaseName;
using Zorv::Testing::DeviceEmulatorProcess;
using Zorv::Testing::FakeDevice;
using Zorv::Testing::KeptDeviceFactories;


using Zorv::Testing::EmulatedDeviceFixture;
using Zorv::Testing::Set;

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
    for (char const* duration : {"TurningOnDuration", "ScanningDuration", "ConnectingDuration",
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

void PrintTo(SimCase const& c, std::ostream* os)
{
    *os << c.name;
}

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

class EmulatedConnectionLostTest : public EmulatedDeviceFixture, public testing::WithParamInterface<char const*>
{
};

TEST_P(EmulatedConnectionLostTest, GoesReadyUnannouncedThenScans)
{
    Run({Set("ScanningDuration", "0"), Set("NoNetworkDuration", "1"), Set("ConnectingDuration", "0"),
         Set("ObtainingIpDuration", "0"), Set("NetworkAvailable", "true"), Set("NetworkName", R"("Velanta")"),
         Set("ConnectingSucceeds", "true"), Set("HardwareOff", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"Connected"}));
    emulator->Send(Set(GetParam(), "false"));
    ASSERT_TRUE(emulator->WaitForLine("SetMainState \"Ready\""));
    EXPECT_TRUE(emulator->WaitForLine("SetMainState \"Scanning\""));
    // Ready is pushed, but the first event after Connected is the scan's.
    ASSERT_EQ(WaitForEventsStartingWith("Scanning", 1).size(), 1);
    EXPECT_EQ(TakeEvents().value(0), "Scanning");
}

INSTANTIATE_TEST_SUITE_P(Causes, EmulatedConnectionLostTest, testing::Values("NetworkAvailable", "ConnectingSucceeds"),
                         [](testing::TestParamInfo<char const*> const& info) { return std::string(info.param); });

TEST_F(EmulatedDeviceFixture, BusyExclusiveDeviceKeepsItSoftwareOffAndIsPaired)
{
    KeptDeviceFactories const kept{DEVICE_KIND_ComPort};
    FakeDevice::RegisterKind(DEVICE_KIND_ComPort);
    manager.RegisterDevice(DEVICE_KIND_ComPort);
    FakeDevice* const modem = FakeDevice::Of(manager, DEVICE_KIND_ComPort);
    modem->SetDeviceState(DEVICE_STATE_Ready);
    Run({Set("SupportsExclusiveDevices", "true"), Set("HardwareOff", "false"), Set("DeviceAvailable", "true")});
    ASSERT_TRUE(WaitForEvents({"SoftwareOff"}));
    EXPECT_EQ(manager.GetExclusiveDevices(device), DeviceManager::DeviceSet({modem}));
    EXPECT_FALSE(TakeEvents().contains("Scanning"));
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
    // Closed through the emulator, so that the manager's refresh after the loss
    // does not bring the device back before the second close.
    emulator->Send(Set("DeviceAvailable", "false"));
    ASSERT_TRUE(WaitForEvents({"Absent"}));
    EXPECT_FALSE(device->TryClose());
    EXPECT_FALSE(TakeEvents().contains("Absent"));
}

TEST_F(EmulatedDeviceFixture, BadValuesAreRefusedAndTheOldOnesKept)
{
    device->ConfigureScanningDuration(-1);
    device->ConfigureSmsDeliveringDuration(-2);
    device->ConfigureFirmwareInstallingDuration(-3);
    device->ConfigureConnectionMode(DEVICE_CONNECTION_MODE(99));
    EmulatedDevice::Configuration const configuration = device->GetConfiguration();
    EXPECT_EQ(5, configuration.scanningDuration);
    EXPECT_EQ(2, configuration.smsDeliveringDuration);
    EXPECT_EQ(10, configuration.firmwareInstallingDuration);
    EXPECT_EQ(DEVICE_CONNECTION_MODE_Unknown, configuration.connectionMode);
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("Refused the negative ScanningDuration -1; keeping 5"));
    EXPECT_TRUE(text.contains("Refused the negative SmsDeliveringDuration -2; keeping 2"));
    EXPECT_TRUE(text.contains("Refused the negative FirmwareInstallingDuration -3; keeping 10"));
    EXPECT_TRUE(text.contains("Refused the connection mode 99"));
}

namespace EmulatedDeviceTestHelpers {

// A "send" line that carries empty values of the call's types.
QString SendWithEmptyValues(DeviceEmulatorCall const& call)
{
    QString value = "1"; // integers, enumerations and bit sets
    switch (call.arguments)
    {
    case EmulatorArguments::None:
        value = "";
        break;
    case EmulatorArguments::TwoTexts:
        value = R"("", "")";
        break;
    case EmulatorArguments::Text:
        value = R"("")";
        break;
    case EmulatorArguments::TextList:
        value = "[]";
        break;
    case EmulatorArguments::Bool:
        value = "false";
        break;
    case EmulatorArguments::Double:
        value = "0.5";
        break;
    default:
        break;
    }
    return QString(R"({"send": "%1", "args": [%2]})").arg(call.name, value);
}

} // namespace EmulatedDeviceTestHelpers

TEST_F(EmulatedDeviceFixture, EveryCatalogueCallIsServedAndTheLinkStays)
{
    Run({});
    int const resets = emulator->GetLines(DeviceEmulatorCalls::SetCardUnlockTries).size();
    for (DeviceEmulatorCall const& call : DeviceEmulatorCalls::GetIncomingCalls())
        emulator->Send(EmulatedDeviceTestHelpers::SendWithEmptyValues(call));
    // The catalogue's own hard reset, then this one.
    emulator->Send(R"({"send": "DoHardReset"})");
    EXPECT_EQ(emulator->WaitForLines(DeviceEmulatorCalls::SetCardUnlockTries, resets + 2).size(), resets + 2);
    QString const text = log.ReadAll();
    EXPECT_FALSE(text.contains("ERROR")) << text.toStdString();
    EXPECT_TRUE(emulator->GetLines("# disconnected").isEmpty());
}

TEST_F(EmulatedDeviceFixture, DefaultScenarioAsksForThePinThenConnects)
{
    emulator.reset(new DeviceEmulatorProcess({}, true));
    ASSERT_TRUE(emulator->IsListening());
    manager.Start();
    ASSERT_TRUE(WaitForEvents({"PasswordRequired"}));
    device->EnterPassword("7359");
    ASSERT_TRUE(WaitForEvents({"pin true", "Ready", "Scanning"}));
    device->StartConnecting("Velanta");
    ASSERT_TRUE(WaitForEvents({"Connecting", "Connected"}));
    EXPECT_EQ("10.64.0.2", device->RetrieveIpAddress());
}

/*
 * Drives the emulated Wi-Fi device through its configuration setters and checks the states,
 * events, pushes and statistics that follow. The fixture records the manager's events:
 * TakeEvents() first refreshes the device state, so that what the worker still holds is delivered,
 * then drops the event of that refresh and empties the list. An empty result therefore means that
 * the operation raised nothing. Tests that call Link() also talk to the emulator program, which
 * logs every pushed state and can answer with scripted values. The state table runs through one
 * parameterized test; the other tests use the fixture directly.
 */
#include "ModemLink/Network/Private/EmulatedWifiDevice.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/TickCountSourceSetting.h"
#include "tests/ModemLink/Network/Private/EmulatedWifiFixture.h"
#include "tests/support/CaseName.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Private;
using Zorv::Testing::CaseName;
using Zorv::Testing::EmulatedWifiFixture;
using Zorv::Testing::FakeDevice;
using Zorv::Testing::KeptDeviceFactories;

namespace EmulatedWifiTestHelpers {

using Action = std::function<void(EmulatedWifiDevice&)>;

// The setter is wrapped in an action so that a table row can hold it. The value is captured by
// copy because the action runs after this call has returned.
Action Available(bool value)
{
    return [value](EmulatedWifiDevice& d) { d.ConfigureWifiDeviceAvailable(value); };
}
Action HardwareOff(bool value)
{
    return [value](EmulatedWifiDevice& d) { d.ConfigureWifiHardwareOff(value); };
}
Action NetworkAvailable(bool value)
{
    return [value](EmulatedWifiDevice& d) { d.ConfigureWifiNetworkAvailable(value); };
}
Action Connected(bool value)
{
    return [value](EmulatedWifiDevice& d) { d.ConfigureWifiConnected(value); };
}
Action TurnOffAtOnce()
{
    return [](EmulatedWifiDevice& d) {
        // The duration has to be zero before the switch starts. Otherwise the completion would
        // still be pending when the step's events are taken, and the row would see no
        // "SoftwareOff".
        d.ConfigureWifiTurningOffDuration(0);
        d.TurnOff();
    };
}
Action TurnOnAtOnce()
{
    return [](EmulatedWifiDevice& d) {
        d.ConfigureWifiTurningOnDuration(0);
        d.TurnOn();
    };
}

// One operation and the states it raises, in order.
struct Step
{
    Action action;
    // Empty when the operation must raise nothing, for instance when it sets a value the device
    // already has.
    QStringList states;
};

struct StateCase
{
    std::string name;
    QList<Step> steps;
};

QList<StateCase> StateCases()
{
    // Each row starts from a new fixture, so its first step acts on an unplugged device without a
    // network. Values set while they cannot show are remembered: after Connected(true), losing the
    // network gives "Scanning", and its return gives "Connected" at once, with no second
    // Connected(true). In the same way, network values set on a switched-off device raise nothing
    // until TurnOnAtOnce() reveals them. The hardware switch outranks the software one, and
    // releasing it brings back the state that lay beneath.
    return {
        {"PluggedWithTheSwitchOffThenOnIsSoftwareOff",
         {{HardwareOff(true), {}}, {Available(true), {"HardwareOff"}}, {HardwareOff(false), {"SoftwareOff"}}}},
        {"SoftwareOffDeviceReturnsToSoftwareOffAfterTheSwitch",
         {{Available(true), {"Scanning"}}, {TurnOffAtOnce(), {"SoftwareOff"}}, {HardwareOff(true), {"HardwareOff"}},
          {HardwareOff(false), {"SoftwareOff"}}}},
        {"ReadyDeviceReturnsToItsNetworkStateAfterTheSwitch",
         {{NetworkAvailable(true), {}}, {Available(true), {"Ready"}}, {HardwareOff(true), {"HardwareOff"}},
          {HardwareOff(false), {"Ready"}}}},
        {"NetworkValuesMoveAWorkingDevice",
         {{Available(true), {"Scanning"}}, {NetworkAvailable(true), {"Ready"}}, {NetworkAvailable(true), {}},
          {Connected(true), {"Connected"}}, {NetworkAvailable(false), {"Scanning"}},
          {NetworkAvailable(true), {"Connected"}}}},
        {"NetworkValuesLeaveAnOffDeviceOff",
         {{Available(true), {"Scanning"}}, {TurnOffAtOnce(), {"SoftwareOff"}}, {NetworkAvailable(true), {}},
          {Connected(true), {}}, {TurnOnAtOnce(), {"Connected"}}}},
        {"SameAvailabilityChangesNothingAndUnpluggingIsAbsent",
         {{Available(false), {}}, {Available(true), {"Scanning"}}, {Available(true), {}},
          {Available(false), {"Absent"}}}},
        {"ClosingAnAvailableDeviceMakesItAbsent",
         {{[](EmulatedWifiDevice& d) { EXPECT_FALSE(d.TryClose()); }, {}},
          {Available(true), {"Scanning"}},
          {[](EmulatedWifiDevice& d) { EXPECT_TRUE(d.TryClose()); }, {"Absent"}}}},
    };
}

} // namespace EmulatedWifiTestHelpers

using namespace EmulatedWifiTestHelpers;

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class EmulatedWifiStateTest : public EmulatedWifiFixture, public testing::WithParamInterface<StateCase>
{
};

TEST_P(EmulatedWifiStateTest, TakesItsStatesAndPushesEachToTheEmulator)
{
    // The link is opened before the first step, so the emulator is there for the first push as
    // well.
    Link();
    QStringList expected;
    for (Step const& step : GetParam().steps)
    {
        step.action(*wifi);
        EXPECT_EQ(TakeEvents(), step.states) << "after the states " << expected.join(", ").toStdString();
        // Appended after the check, so that a failure message shows the states that led up to the
        // failing step and not those of the step itself.
        expected << step.states;
    }
    // The emulator is another process and its log lags behind, hence a wait and not a plain
    // comparison. Repeats in a row count once on both sides.
    EXPECT_TRUE(WaitForPushes(expected)) << PushedStates().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, EmulatedWifiStateTest, testing::ValuesIn(StateCases()), CaseName());

class EmulatedWifiDeviceTest : public EmulatedWifiFixture
{
};

TEST_F(EmulatedWifiDeviceTest, LibraryProvidesTheKindsFactory)
{
    // An assertion, because the lines below dereference the pointer.
    ASSERT_NE(wifi, nullptr);
    EXPECT_EQ(manager.GetDevice(DEVICE_KIND_EmulatedWifi), wifi);
    EXPECT_EQ(wifi->GetKind(), DEVICE_KIND_EmulatedWifi);
    EXPECT_TRUE(wifi->IsStarted());
    // Asking the factory again with the same manager gives the existing device and not a second
    // one.
    EXPECT_EQ(EmulatedWifiDevice::CreateInstance(&manager), wifi);
}

// Of the states tried here, only a connected modem counts as busy. One that is switched off, lacks
// its SIM or is absent lets the Wi-Fi device start scanning.
TEST_F(EmulatedWifiDeviceTest, BusyExclusiveDeviceKeepsItSoftwareOff)
{
    KeptDeviceFactories const kept{DEVICE_KIND_ComPort};
    FakeDevice::RegisterKind(DEVICE_KIND_ComPort);
    manager.RegisterDevice(DEVICE_KIND_ComPort);
    FakeDevice* modem = FakeDevice::Of(manager, DEVICE_KIND_ComPort);
    modem->Start();
    struct Case
    {
        DEVICE_STATE other;
        QString plugged;
    };
    Case const cases[] = {{DEVICE_STATE_Connected, "SoftwareOff"},
                          {DEVICE_STATE_SoftwareOff, "Scanning"},
                          {DEVICE_STATE_SimAbsent, "Scanning"},
                          {DEVICE_STATE_Absent, "Scanning"}};
    wifi->ConfigureSupportsExclusiveDevices(true);
    for (Case const& c : cases)
    {
        // Set before plugging, since the other device's state decides where the Wi-Fi device
        // starts. The modem's own state changes do not disturb the check: the fixture records
        // state events of the Wi-Fi kind alone.
        modem->SetDeviceState(c.other);
        wifi->ConfigureWifiDeviceAvailable(true);
        // value(0) gives an empty string when nothing was raised, so a missing event fails the
        // comparison and does not read past the end.
        EXPECT_EQ(TakeEvents().value(0), c.plugged) << c.other;
        // The set names the modem whether it is busy or not. It depends on the Wi-Fi device being
        // plugged, as the empty set after unplugging shows.
        EXPECT_EQ(manager.GetExclusiveDevices(wifi), DeviceManager::DeviceSet({modem}));
        wifi->ConfigureWifiDeviceAvailable(false);
        // Drops the events of unplugging. Left in the list, they would be the first ones the next
        // case looks at.
        TakeEvents();
        EXPECT_TRUE(manager.GetExclusiveDevices(wifi).isEmpty());
    }
    // Without exclusivity the busy device does not matter.
    wifi->ConfigureSupportsExclusiveDevices(false);
    // The last case left the modem absent, so it is made busy again; otherwise "Scanning" would
    // prove nothing about exclusivity.
    modem->SetDeviceState(DEVICE_STATE_Connected);
    wifi->ConfigureWifiDeviceAvailable(true);
    EXPECT_EQ(TakeEvents(), QStringList({"Scanning"}));
}

TEST_F(EmulatedWifiDeviceTest, TimedSwitchingCompletesAfterItsDurationUnlessAValueChanges)
{
    Link();
    // With the network set before plugging, the device goes straight to "Ready", without
    // "Scanning" in between.
    wifi->ConfigureWifiNetworkAvailable(true);
    wifi->ConfigureWifiDeviceAvailable(true);
    wifi->ConfigureWifiTurningOffDuration(1);
    wifi->ConfigureWifiTurningOnDuration(1);
    EXPECT_TRUE(wifi->TurnOff());
    // Only the event of plugging is there: TurnOff() has returned true, but the switch is still
    // pending and the state has not moved.
    EXPECT_EQ(TakeEvents(), QStringList({"Ready"}));
    ASSERT_TRUE(WaitForEvent("SoftwareOff"));

    // The same availability again keeps a pending completion.
    EXPECT_TRUE(wifi->TurnOn());
    wifi->ConfigureWifiDeviceAvailable(true);
    ASSERT_TRUE(WaitForEvent("Ready"));

    // A changed network value drops it: the state stays as it was.
    wifi->TurnOff();
    wifi->ConfigureWifiConnected(true);
    EXPECT_EQ(TakeEvents(), QStringList({"Connected"}));
    // Nothing may come once the duration has passed, however long that takes.
    QElapsedTimer passed;
    passed.start();
    // Goes by measured time, so a slow machine only makes the wait longer. A late "SoftwareOff"
    // from the dropped switch would turn up in the check after it.
    while (passed.elapsed() < 1500)
        QThread::msleep(50);
    EXPECT_EQ(TakeEvents(), QStringList());
    // The history holds one "SoftwareOff", from the first switch. The dropped one never reached
    // the emulator.
    EXPECT_TRUE(WaitForPushes({"Ready", "SoftwareOff", "Ready", "Connected"}))
        << PushedStates().join(", ").toStdString();
}

TEST_F(EmulatedWifiDeviceTest, NegativeDurationIsRefusedAndTheOldOneStays)
{
    wifi->ConfigureWifiTurningOnDuration(-1);
    // Zero is the lowest value accepted. It replaces the starting duration first, so that the
    // refused -5 has something other than the default to leave in place.
    wifi->ConfigureWifiTurningOffDuration(0);
    wifi->ConfigureWifiTurningOffDuration(-5);
    EXPECT_EQ(wifi->GetConfiguration().wifiTurningOnDuration, 5);
    EXPECT_EQ(wifi->GetConfiguration().wifiTurningOffDuration, 0);
    QString const text = log.ReadAll();
    // Two refusals are logged, for -1 and -5; the zero in between logs none.
    EXPECT_EQ(text.count("Refused the negative"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("EmulatedWifiDevice: Refused the negative WifiTurningOnDuration -1; keeping 5"));
}

namespace EmulatedWifiTestHelpers {

// Moved by the test alone, so the traffic computed from it is exact. Atomic, so that the clock may
// also be read from another thread.
std::atomic<uint32_t> ticks{1000};

uint32_t FakeTicks()
{
    return ticks;
}

} // namespace EmulatedWifiTestHelpers

TEST_F(EmulatedWifiDeviceTest, StatisticsComeFromTheConfiguredValues)
{
    Zorv::Testing::TickCountSourceSetting const clock(&FakeTicks);
    NetworkStatistics statistics;
    wifi->ConfigureWifiSignalStrength(-60);
    wifi->ConfigureWifiBssid("02:00:5E:00:10:01");
    wifi->ConfigureWifiNetworkName("Home");
    wifi->ConfigureWifiDownloadSpeed(8000);
    wifi->ConfigureWifiUploadSpeed(800);
    // Absent: no signal and no traffic, but the network name.
    wifi->UpdateNetworkStatisticsSignal(statistics);
    wifi->UpdateNetworkStatisticsTraffic(statistics);
    wifi->UpdateNetworkStatisticsNetworkName(statistics);
    EXPECT_EQ(statistics.signalStrength, NetworkStatistics::NO_SIGNAL_VALUE);
    EXPECT_EQ(statistics.GetTotalBytesReceived(), 0);
    EXPECT_EQ(statistics.networkName, QString("Home"));

    wifi->ConfigureWifiNetworkAvailable(true);
    wifi->ConfigureWifiConnected(true);
    wifi->ConfigureWifiDeviceAvailable(true);
    // One second of traffic at the configured speeds, counted in bits: 8000 / 8 = 1000 bytes
    // received and 800 / 8 = 100 bytes sent. The update made while the device was absent added
    // nothing to these totals.
    ticks += 1000;
    wifi->UpdateNetworkStatisticsTraffic(statistics);
    EXPECT_EQ(statistics.GetTotalBytesReceived(), 1000);
    EXPECT_EQ(statistics.GetTotalBytesSent(), 100);

    struct Case
    {
        int strength;
        int percent;
    };
    // The percentages fit 2 * (strength + 100), held between 0 and 100: -60 gives 80, -40 would
    // give 120 and is cut to 100, -150 would give -100 and is raised to 0. The strength itself is
    // reported uncut.
    for (Case const c : {Case{-60, 80}, Case{-40, 100}, Case{-100, 0}, Case{-150, 0}})
    {
        wifi->ConfigureWifiSignalStrength(c.strength);
        wifi->UpdateNetworkStatisticsSignal(statistics);
        EXPECT_EQ(statistics.signalQualityPercent, c.percent) << c.strength;
        EXPECT_EQ(statistics.signalStrength, c.strength);
    }
    EXPECT_EQ(statistics.baseStationId, QString("02:00:5E:00:10:01"));
    EXPECT_EQ(statistics.signalQuality, 127);
    EXPECT_EQ(statistics.transmitPower, 44.0);
}

TEST_F(EmulatedWifiDeviceTest, NetworkListIsSplitAtEveryComma)
{
    struct Case
    {
        QString text;
        QStringList networks;
    };
    // Names are neither trimmed nor dropped when empty. " Home ," gives " Home " with its spaces
    // and an empty name after the comma, and an empty text gives one empty name, not an empty
    // list.
    for (Case const& c : {Case{"", {""}}, Case{"Home", {"Home"}}, Case{"Home,,Office", {"Home", "", "Office"}},
                          Case{" Home ,", {" Home ", ""}}})
    {
        wifi->ConfigureAvailableWifiNetworks(c.text);
        EXPECT_EQ(wifi->GetAvailableNetworks(), c.networks) << c.text.toStdString();
    }
}

TEST_F(EmulatedWifiDeviceTest, AddressChangesWhileConnectedRaiseOneEventEach)
{
    wifi->ConfigureWifiIpAddress("192.168.1.5");
    wifi->ConfigureWifiNetworkAvailable(true);
    wifi->ConfigureWifiDeviceAvailable(true);
    // The address is stored but stays hidden until the device is connected.
    EXPECT_EQ(wifi->RetrieveIpAddress(), QString());
    wifi->ConfigureWifiConnected(true);
    EXPECT_EQ(wifi->RetrieveIpAddress(), QString("192.168.1.5"));
    wifi->ConfigureWifiIpAddress("192.168.1.5");
    wifi->ConfigureWifiIpAddress("192.168.1.6");
    wifi->ConfigureWifiIpAddress("192.168.1.6");
    wifi->ConfigureWifiIpAddress("");
    // The address set before connecting raises no event of its own, and the two repeated ones
    // raise none either. Clearing the address is a change, so it is reported with an empty text.
    EXPECT_EQ(TakeEvents(), QStringList({"Ready", "Connected", "ip 192.168.1.6", "ip "}));
}

TEST_F(EmulatedWifiDeviceTest, EmulatorScenarioDrivesTheDeviceThroughTheLink)
{
    // The emulator answers the device's own pushes: plugged, it finds the
    // network; ready, it connects.
    Link({R"({"set": "WifiNetworkName", "value": "Home"})",
          R"({"after": 0, "set": "WifiDeviceAvailable", "value": true})",
          R"({"when": ["SetWifiState", "Scanning"], "set": "WifiNetworkAvailable", "value": true})",
          R"({"when": ["SetWifiState", "Ready"], "set": "WifiConnected", "value": true})"});
    ASSERT_TRUE(WaitForEvent("Connected"));
    EXPECT_TRUE(WaitForPushes({"Scanning", "Ready", "Connected"})) << PushedStates().join(", ").toStdString();
    // The name has neither "after" nor "when" in the scenario, which makes it a starting value: it
    // is sent when the device asks for its configuration, and that has not happened yet.
    EXPECT_EQ(wifi->GetConfiguration().wifiNetworkName, QString());

    // Unplugged and refreshed, the device asks for the configuration again
    // and gets the starting values too.
    emulator->Send(R"({"set": "WifiDeviceAvailable", "value": false})");
    ASSERT_TRUE(WaitForEvent("Absent"));
    wifi->Refresh(false);
    // Waits until the request has reached the emulator before the device is plugged in again. The
    // "false" is the argument given to Refresh().
    ASSERT_TRUE(emulator->WaitForLine("RefreshConfiguration false"));
    emulator->Send(R"({"set": "WifiDeviceAvailable", "value": true})");
    // This has to be a new "Connected": the waits above have consumed the earlier one.
    ASSERT_TRUE(WaitForEvent("Connected"));
    EXPECT_EQ(wifi->GetConfiguration().wifiNetworkName, QString("Home"));
}

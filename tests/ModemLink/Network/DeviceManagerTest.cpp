/*
 * Checks how the device manager registers, starts and stops devices, chooses the current main and
 * wifi device, and passes events and power notices on. Fake devices replace the factories of four
 * kinds and count or list the calls they get, while the fixture writes the manager's events into
 * one list, so that their order can be compared. Most tests register devices with a state, call
 * Start and then change states. Started devices raise their events on worker threads, so the
 * manager has to be stopped before the fixture's list is destroyed.
 */
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/NullDevice.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace Zorv::Network;
using Zorv::Testing::AssertRecorder;
using Zorv::Testing::CaseName;
using Zorv::Testing::FakeDevice;
using Zorv::Testing::LogCapture;

namespace {

// Two different answers, so a test can tell from the thresholds which model was asked for.
SignalThresholds AnswerByModel(DEVICE_MODEL model)
{
    return model == DEVICE_MODEL_Unknown ? SignalThresholds(-100, 5) : SignalThresholds(-110, 0);
}

// Cuts the common prefix: DEVICE_KIND_ComPort becomes ComPort, as the expected event lists have
// it.
QString KindName(DEVICE_KIND kind)
{
    return DeviceKindHelper::ToString(kind).remove("DEVICE_KIND_");
}

class DeviceManagerTest : public testing::Test
{
protected:
    DeviceManagerTest() : manager(DeviceManager::SignalThresholdsDelegate(&AnswerByModel))
    {
        // The counters are static and would otherwise carry over from the test before.
        FakeDevice::created_ = 0;
        FakeDevice::deleted_ = 0;
        for (DEVICE_KIND kind : {DEVICE_KIND_ComPort, DEVICE_KIND_Airport, DEVICE_KIND_Vad, DEVICE_KIND_EmulatedWifi})
            FakeDevice::RegisterKind(kind);
        manager.CurrentMainDeviceChanged.Add([this](DEVICE_KIND kind) { Record("main", kind); });
        manager.CurrentWifiDeviceChanged.Add([this](DEVICE_KIND kind) { Record("wifi", kind); });
        manager.DeviceStateChanged.Add(
            [this](DEVICE_KIND kind, DEVICE_STATE state) { Record("state", kind, QString::number(state)); });
    }

    ~DeviceManagerTest() override
    {
        // The event list is declared after the manager and so destroyed before it. Without this
        // call a worker could still append to a list that is gone. Tests that stop the manager
        // themselves make this a second Stop, which must do no harm.
        manager.Stop();
    }

    void Record(QString const& what, DEVICE_KIND kind, QString const& value = QString())
    {
        // Gives main:Vad for a change of the current device and state:Vad:7 for a state, with the
        // state as its number.
        events << what + ":" + KindName(kind) + (value.isEmpty() ? "" : ":" + value);
    }

    // Registers the kind and sets the state of the new fake. Called before Start, this raises no
    // state event; the first choice made by Start simply finds the state there.
    FakeDevice* Register(DEVICE_KIND kind, DEVICE_STATE state)
    {
        manager.RegisterDevice(kind);
        FakeDevice* device = FakeDevice::Of(manager, kind);
        device->SetDeviceState(state);
        return device;
    }

    // The device's worker re-reads the state and raises it; the manager's
    // handlers run there before this returns.
    static void ChangeState(FakeDevice* device, DEVICE_STATE state)
    {
        device->SetDeviceState(state);
        device->RefreshDeviceState();
    }

    // Declared before the manager, so it exists before the constructor body registers the fakes
    // and outlives the manager. Its kinds must be the same four that the constructor registers.
    Zorv::Testing::KeptDeviceFactories const kept{DEVICE_KIND_ComPort, DEVICE_KIND_Airport, DEVICE_KIND_Vad,
                                                  DEVICE_KIND_EmulatedWifi};
    DeviceManager manager;
    QStringList events;
};

TEST_F(DeviceManagerTest, NewManagerHasOnlyTheNullDevice)
{
    EXPECT_EQ(manager.GetDevice(DEVICE_KIND_Null), Private::NullDevice::GetInstance());
    // An unregistered kind gives a null pointer, whereas the getters of the current devices give
    // the null device, which can be called without a check.
    EXPECT_EQ(manager.GetDevice(DEVICE_KIND_ComPort), nullptr);
    EXPECT_TRUE(manager.GetCurrentMainDevice()->IsNull());
    EXPECT_TRUE(manager.GetCurrentWifiDevice()->IsNull());
    EXPECT_TRUE(manager.GetCurrentFixedDevice()->IsNull());
}

TEST_F(DeviceManagerTest, RegistersEachKindOnceAndIgnoresKindsWithoutFactory)
{
    manager.RegisterDevice(DEVICE_KIND_ComPort);
    manager.RegisterDevice(DEVICE_KIND_ComPort);
    // This kind has no fake factory here; the call creates nothing and does not throw.
    manager.RegisterDevice(DEVICE_KIND_Sierra);
    EXPECT_EQ(FakeDevice::created_, 1);
    EXPECT_EQ(manager.GetDevice(DEVICE_KIND_Sierra), nullptr);

    AssertRecorder asserts;
    // A value outside the known kinds is treated differently from a kind without factory: it is
    // reported as an assert and throws an int.
    EXPECT_THROW(manager.RegisterDevice(static_cast<DEVICE_KIND>(15)), int);
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().first().contains("Unexpected switch value: 15"));
}

TEST_F(DeviceManagerTest, StartsInitialisedDevicesOnlyAndFansOutByTheirFilters)
{
    FakeDevice* modem = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Ready);
    modem->ledSupported = true;
    modem->supportedPaths = QStringList({"USB\\VID_1bbb&PID_0017"});
    FakeDevice* sdk = Register(DEVICE_KIND_Vad, DEVICE_STATE_Ready);
    // Not initialised, so Start passes it over. Its LED support and path are set to show that this
    // alone keeps it out of the later calls too.
    sdk->initialized = false;
    sdk->ledSupported = true;
    sdk->supportedPaths = QStringList({"USB\\VID_1bbb&PID_0017"});
    FakeDevice* wifi = Register(DEVICE_KIND_Airport, DEVICE_STATE_Ready);
    wifi->supportedPaths = QStringList({"USB\\VID_1bbb&PID_0017"});

    manager.Start();
    EXPECT_TRUE(modem->IsStarted());
    EXPECT_FALSE(sdk->IsStarted());
    // A full refresh first, then a plain one after the choice changed.
    EXPECT_EQ(modem->refreshes, QList<bool>({true, false}));
    EXPECT_TRUE(sdk->refreshes.isEmpty());

    // The wifi device is started but has no LED support, so it gets the inserted path below and no
    // LED mode.
    manager.UpdateLedModeSettings(true);
    manager.ProcessGlobalDeviceInserted("/dev/ttyUSB0");
    EXPECT_EQ(modem->ledModes, QList<bool>({true}));
    EXPECT_TRUE(sdk->ledModes.isEmpty());
    EXPECT_TRUE(wifi->ledModes.isEmpty());
    EXPECT_EQ(wifi->insertedPaths, QStringList({"/dev/ttyUSB0"}));
    EXPECT_TRUE(sdk->insertedPaths.isEmpty());
    // Three devices name the same path. The uninitialised one adds no entry, and the equal paths
    // of the other two are not merged.
    EXPECT_EQ(manager.GetSupportedDevicePaths().size(), 2);
}

TEST_F(DeviceManagerTest, StopLeavesNoDeletedDeviceInAnyTable)
{
    FakeDevice* modem = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Ready);
    FakeDevice* wifi = Register(DEVICE_KIND_Airport, DEVICE_STATE_Ready);
    // Kept as a key for the checks after Stop. The null device is not deleted with the others, so
    // a pair with it could still lead to the deleted modem.
    Device* null = manager.GetDevice(DEVICE_KIND_Null);
    manager.Start();
    manager.AddExclusivePair(modem, wifi);
    manager.AddExclusivePair(null, modem);
    ASSERT_EQ(manager.GetCurrentMainDevice(), modem);

    manager.Stop();
    // Just the two fakes are counted; the null device outlives the manager's Stop.
    EXPECT_EQ(FakeDevice::deleted_, 2);
    EXPECT_EQ(manager.GetDevice(DEVICE_KIND_ComPort), nullptr);
    EXPECT_EQ(manager.GetDevice(DEVICE_KIND_Airport), nullptr);
    EXPECT_EQ(manager.GetDevice(DEVICE_KIND_Null), null);
    EXPECT_TRUE(manager.GetCurrentMainDevice()->IsNull());
    EXPECT_TRUE(manager.GetCurrentWifiDevice()->IsNull());
    EXPECT_TRUE(manager.GetExclusiveDevices(null).isEmpty());
    EXPECT_TRUE(manager.GetSupportedDevicePaths().isEmpty());
    // Both calls go through the device tables and would touch deleted devices if Stop had left one
    // there.
    manager.ProcessGlobalDeviceInserted("/dev/ttyUSB0");
    manager.UpdateLedModeSettings(true);
}

TEST_F(DeviceManagerTest, DeviceEventsArePassedOnUntilStop)
{
    FakeDevice* modem = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Ready);
    QStringList phases;
    manager.ConnectionFailed.Add([&phases](DEVICE_KIND, QString phase) { phases << phase; });
    modem->OnConnectionFailed(Device::CONNECTING_PHASE_Auth);
    // Setting the flag is enough to cut the events off, before Stop has deleted anything. The
    // second failure is therefore missing from the list, which holds the phase without its enum
    // prefix.
    manager.SetStopping(true);
    modem->OnConnectionFailed(Device::CONNECTING_PHASE_DSx);
    EXPECT_EQ(phases, QStringList({"Auth"}));
}

// The null device is the process's own and serves every manager in turn: an
// earlier manager, stopped and deleted as the service stops, hears none of it.
TEST_F(DeviceManagerTest, TheNullDeviceReportsOnlyToTheManagerThatExists)
{
    // Created after the fixture's manager and gone before the message is sent, so its Stop must
    // leave the fixture's own link to the null device in place.
    auto earlier = std::make_unique<DeviceManager>(DeviceManager::SignalThresholdsDelegate(&AnswerByModel));
    earlier->Stop();
    earlier.reset();
    QStringList failed;
    manager.MessageSendingFailed.Add(
        [&failed](DEVICE_KIND kind, QString id, int) { failed << KindName(kind) + ":" + id; });
    QSharedPointer<Messages::OutgoingSmsMessage> sms(new Messages::OutgoingSmsMessage);
    sms->SetAddress("+79001234567");
    sms->SetContent("hello");
    // No device is registered, so the current main device is the null device, which answers a
    // message with a failure under that message's id.
    manager.GetCurrentMainDevice()->SendMessage(sms);
    EXPECT_EQ(failed, QStringList({"Null:" + sms->GetMessageId()}));
}

struct ChoiceCase
{
    std::string name;
    DEVICE_STATE modem;
    DEVICE_STATE sdk;
    DEVICE_KIND main;
};

// DeviceManagerTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class FirstChoiceTest : public DeviceManagerTest, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(FirstChoiceTest, PicksTheFirstUsableDeviceOfItsClass)
{
    Register(DEVICE_KIND_ComPort, GetParam().modem);
    Register(DEVICE_KIND_Vad, GetParam().sdk);
    manager.Start();
    EXPECT_EQ(manager.GetCurrentMainDevice()->GetKind(), GetParam().main);
    QStringList expected;
    // If the choice stays at the null device, nothing has changed and no event is expected.
    if (GetParam().main != DEVICE_KIND_Null)
        expected << "main:" + KindName(GetParam().main);
    EXPECT_EQ(events, expected);
}

// Scanning counts as usable just as Ready does, and between two usable devices ComPort comes
// before Vad. A denied device is the last resort: it loses to a usable one of a later kind, but is
// still preferred to the null device.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstChoiceTest,
    testing::Values(ChoiceCase{"NoneUsable", DEVICE_STATE_Absent, DEVICE_STATE_Absent, DEVICE_KIND_Null},
                    ChoiceCase{"BothUsable", DEVICE_STATE_Ready, DEVICE_STATE_Scanning, DEVICE_KIND_ComPort},
                    ChoiceCase{"FirstAbsent", DEVICE_STATE_Absent, DEVICE_STATE_Ready, DEVICE_KIND_Vad},
                    ChoiceCase{"DeniedLosesToUsable", DEVICE_STATE_PermissionDenied, DEVICE_STATE_Ready,
                               DEVICE_KIND_Vad},
                    ChoiceCase{"DeniedWhenNothingElse", DEVICE_STATE_PermissionDenied, DEVICE_STATE_Absent,
                               DEVICE_KIND_ComPort}),
    CaseName());

TEST_F(DeviceManagerTest, CurrentDeviceChangeComesBeforeTheStateChangeThatCausedIt)
{
    FakeDevice* modem = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Absent);
    FakeDevice* sdk = Register(DEVICE_KIND_Vad, DEVICE_STATE_Absent);
    manager.Start();
    ASSERT_TRUE(events.isEmpty());

    ChangeState(sdk, DEVICE_STATE_Ready);
    // A current device is kept while it is usable, even when an earlier kind becomes usable.
    ChangeState(modem, DEVICE_STATE_Ready);
    // Being denied does not cost the current device its place, although the modem is ready by now.
    // A denied device is passed over in a new choice but kept once chosen; the change to Absent is
    // what hands over to the modem.
    ChangeState(sdk, DEVICE_STATE_PermissionDenied);
    ChangeState(sdk, DEVICE_STATE_Absent);
    // The numbers are states: 7 is Ready, 13 PermissionDenied and 0 Absent. In the last step
    // main:ComPort comes before state:Vad:0, so a handler of the state event already sees the new
    // current device.
    EXPECT_EQ(events, QStringList({"main:Vad", "state:Vad:7", "state:ComPort:7", "state:Vad:13", "main:ComPort",
                                   "state:Vad:0"}));
    // The choice that changed something is followed by a plain refresh.
    EXPECT_EQ(modem->refreshes.last(), false);
}

TEST_F(DeviceManagerTest, ManagerEventsOfAStartedDeviceArriveOnItsWorker)
{
    FakeDevice* modem = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Absent);
    manager.Start();
    // Written on the worker and read here. That works without a lock because ChangeState returns
    // after the handlers have run.
    QThread* raisingThread = nullptr;
    manager.CurrentMainDeviceChanged.Add([&raisingThread](DEVICE_KIND) { raisingThread = QThread::currentThread(); });
    ChangeState(modem, DEVICE_STATE_Ready);
    // Separates a missing event from one raised on the wrong thread: a null pointer would pass the
    // next check.
    ASSERT_NE(raisingThread, nullptr);
    EXPECT_NE(raisingThread, QThread::currentThread());
}

TEST_F(DeviceManagerTest, WifiDeviceGoneLeavesNullAndRefreshes)
{
    FakeDevice* wifi = Register(DEVICE_KIND_Airport, DEVICE_STATE_Ready);
    manager.Start();
    ChangeState(wifi, DEVICE_STATE_Absent);
    // The first entry comes from Start, the other two from the loss of the device, again with the
    // choice before the state.
    EXPECT_EQ(events, QStringList({"wifi:Airport", "wifi:Null", "state:Airport:0"}));
    EXPECT_TRUE(manager.GetCurrentWifiDevice()->IsNull());
    // A full and a plain refresh come from Start. The third follows the change to the null device
    // and still reaches this device, although it is no longer the current one.
    EXPECT_EQ(wifi->refreshes, QList<bool>({true, false, false}));
}

TEST_F(DeviceManagerTest, ExclusivePairsAreOrderedAndRemovedTogether)
{
    FakeDevice* a = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Ready);
    FakeDevice* b = Register(DEVICE_KIND_Airport, DEVICE_STATE_Ready);
    FakeDevice* c = Register(DEVICE_KIND_Vad, DEVICE_STATE_Ready);
    manager.AddExclusivePair(a, b);
    // The pair was added with a first, yet b's set holds it: a pair is entered on both sides.
    EXPECT_EQ(manager.GetExclusiveDevices(b), DeviceManager::DeviceSet({a}));
    manager.AddExclusivePair(b, a);
    manager.AddExclusivePair(b, c);
    // The pair of a and b was added in both orders, and one call must remove it from both sets.
    // The pair of b and c stays.
    manager.RemoveAllExclusivity(a);
    EXPECT_EQ(manager.GetExclusiveDevices(b), DeviceManager::DeviceSet({c}));
    EXPECT_TRUE(manager.GetExclusiveDevices(a).isEmpty());

    AssertRecorder asserts;
    // A device cannot exclude itself: the call is reported and c's set remains as it was, with b
    // alone.
    manager.AddExclusivePair(c, c);
    EXPECT_EQ(asserts.GetReports().size(), 1);
    EXPECT_EQ(manager.GetExclusiveDevices(c), DeviceManager::DeviceSet({b}));
}

TEST_F(DeviceManagerTest, FindsStartedDevicesThatConflictEitherWay)
{
    FakeDevice* modem = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Ready);
    FakeDevice* wifi = Register(DEVICE_KIND_Airport, DEVICE_STATE_Ready);
    FakeDevice* emulatedWifi = Register(DEVICE_KIND_EmulatedWifi, DEVICE_STATE_Ready);
    FakeDevice* sdk = Register(DEVICE_KIND_Vad, DEVICE_STATE_Ready);
    sdk->initialized = false;
    modem->exclusivityId = "modem";
    wifi->exclusivityId = "wifi";
    emulatedWifi->exclusivityId = "emulated";
    sdk->exclusivityId = "sdk";
    modem->excludes = QStringList({"wifi", "sdk", "modem"});
    emulatedWifi->excludes = QStringList({"modem"});
    manager.Start();
    // wifi is found because the modem excludes it, and the emulated one because it excludes the
    // modem. The sdk device is on the modem's list but was not started, and the modem's own id
    // there does not make it a conflict with itself.
    EXPECT_EQ(manager.FindExclusiveDevices(modem, "modem"), DeviceManager::DeviceSet({wifi, emulatedWifi}));
}

TEST_F(DeviceManagerTest, SleepClosesAndWakeupRefreshesStartedDevices)
{
    FakeDevice* modem = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Ready);
    FakeDevice* sdk = Register(DEVICE_KIND_Vad, DEVICE_STATE_Ready);
    sdk->initialized = false;
    manager.Start();

    // Sleep marks the started modem and closes it once; the device that was not started is not
    // closed.
    manager.ProcessSleep();
    EXPECT_TRUE(modem->IsAboutToSleep());
    EXPECT_EQ(modem->closes, 1);
    EXPECT_EQ(sdk->closes, 0);

    // Drops the refreshes of Start, so the lists below hold those of the wakeups alone.
    modem->refreshes.clear();
    manager.ProcessWakeup(1);
    EXPECT_FALSE(modem->IsAboutToSleep());
    EXPECT_EQ(modem->refreshes, QList<bool>({true}));

    manager.ProcessSleep();
    // Has the same effect as a definite wakeup: the sleep mark goes and one more full refresh
    // follows.
    manager.ProcessPossibleWakeup();
    EXPECT_FALSE(modem->IsAboutToSleep());
    EXPECT_EQ(modem->refreshes, QList<bool>({true, true}));
}

TEST_F(DeviceManagerTest, PowerNoticesWhileStoppingReachNoDevice)
{
    FakeDevice* modem = Register(DEVICE_KIND_ComPort, DEVICE_STATE_Ready);
    manager.Start();
    modem->refreshes.clear();
    // The devices are still registered and started, so it is this flag alone that keeps the
    // notices from them.
    manager.SetStopping(true);
    LogCapture log;
    manager.ProcessSleep();
    manager.ProcessWakeup(0);
    manager.ProcessPossibleWakeup();
    EXPECT_EQ(modem->closes, 0);
    EXPECT_TRUE(modem->refreshes.isEmpty());
    QString const text = log.ReadAll();
    EXPECT_FALSE(text.contains("DeviceManager::ProcessSleep()"));
    // ProcessWakeup writes its log line even while stopping, and the other two return without one.
    // In none of the three cases does the modem notice anything.
    EXPECT_TRUE(text.contains("DeviceManager::ProcessWakeup()"));
    EXPECT_FALSE(text.contains("DeviceManager::ProcessPossibleWakeup()"));
}

TEST(DeviceManagerThresholdsTest, EmptyDelegateGivesDefaultsWithAReport)
{
    AssertRecorder asserts;
    DeviceManager manager{DeviceManager::SignalThresholdsDelegate()};
    // A delegate without a target cannot answer, so the manager falls back to -124 and -11 and
    // reports one assert.
    EXPECT_EQ(manager.GetSignalThresholds(DEVICE_MODEL_Unknown), SignalThresholds(-124, -11));
    EXPECT_EQ(asserts.GetReports().size(), 1);
}

TEST(DeviceManagerThresholdsTest, LastTargetOfTheDelegateAnswers)
{
    int calls = 0;
    DeviceManager::SignalThresholdsDelegate delegate([&calls](DEVICE_MODEL) {
        ++calls;
        return SignalThresholds(-1, -1);
    });
    // Both targets are called, as the counter shows, but the answer of the last one is returned:
    // -100 and 5, not -1 and -1.
    delegate.Add(DeviceManager::SignalThresholdsDelegate(&AnswerByModel));
    DeviceManager manager(delegate);
    EXPECT_EQ(manager.GetSignalThresholds(DEVICE_MODEL_Unknown), SignalThresholds(-100, 5));
    EXPECT_EQ(calls, 1);
}

struct ScanCase
{
    std::string name;
    bool limited;
    int quality;
    int strength;
    bool raised;
};

class ScanningThresholdTest : public testing::TestWithParam<ScanCase>
{
};

// Thresholds of the unknown model: strength -100, quality 5.
TEST_P(ScanningThresholdTest, FiltersBySignalOnlyWhenTheKindLimitsIt)
{
    DeviceManager manager{DeviceManager::SignalThresholdsDelegate(&AnswerByModel)};
    FakeDevice device(&manager, DEVICE_KIND_ComPort);
    // This switch on the device decides whether the thresholds are applied at all.
    device.thresholdLimitation = GetParam().limited;
    int raised = 0;
    device.ScanningSucceeded.Add(
        [&raised](DEVICE_KIND, QString, QString, int, int, double, int, int) { ++raised; });
    LogCapture log;
    EXPECT_EQ(device.TryRaiseOnScanningSucceeded("net", "bs", GetParam().quality, GetParam().strength, 0, 0, 0),
              GetParam().raised);
    EXPECT_EQ(raised, GetParam().raised ? 1 : 0);
    // A refused result is logged exactly once, even if quality and strength are both too low.
    EXPECT_EQ(log.ReadAll().count("Failing network search due to Signal Quality/Strength is below the threshold"),
              GetParam().raised ? 0 : 1);
}

// A value equal to its threshold passes: quality 5 with strength -100 is raised, while 4 or -101
// is refused. One value below its threshold is enough to refuse. Without the limit even -50 and
// -200 go through.
INSTANTIATE_TEST_SUITE_P(Cases, ScanningThresholdTest,
                         testing::Values(ScanCase{"NotLimited", false, -50, -200, true},
                                         ScanCase{"AtThresholds", true, 5, -100, true},
                                         ScanCase{"QualityBelow", true, 4, -100, false},
                                         ScanCase{"StrengthBelow", true, 5, -101, false},
                                         ScanCase{"BothBelow", true, 0, -120, false}),
                         CaseName());

} // namespace

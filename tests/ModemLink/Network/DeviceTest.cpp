/*
 * Checks how a device raises its state events, and on which thread, along with its small
 * conversions and the process-wide null device. The fixture's handler records each state with the
 * thread that delivered it. Before Start the handler runs in the caller, after Start on the
 * device's worker, and after Deinitialize in the caller again. A test that expects events from the
 * worker sets the expected count before raising them and waits on the event handle before it reads
 * the lists. The parameterised tests pin the edges of the percentage scales and of adapter name
 * clean-up.
 */
#include "Basis/System/ThreadName.h"
#include "ModemLink/Network/Private/NullDevice.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::System::EventHandle;
using Zorv::Testing::CaseName;
using Zorv::Testing::FakeDevice;
using Zorv::Testing::LogCapture;

namespace {

class DeviceTest : public testing::Test
{
protected:
    DeviceTest() : manager(DeviceManager::SignalThresholdsDelegate()), device(&manager, DEVICE_KIND_ComPort)
    {
        device.DeviceStateChanged.Add([this](DEVICE_KIND, DEVICE_STATE state) {
            states << state;
            // The recorded thread is the one running the handler, which is how the tests tell a
            // direct call from a delivery by the worker.
            threads << QThread::currentThread();
            threadNames << Zorv::System::ThreadName::GetCurrent();
            // The signal comes after the three lists are filled, so a test that has waited finds a
            // complete entry for the last event.
            if (states.size() == expected)
                delivered.Set();
        });
    }

    DeviceManager manager;
    FakeDevice device;
    QList<DEVICE_STATE> states;
    QList<QThread*> threads;
    QStringList threadNames;
    // The total number of events after which delivered is set. With 0 it is never set, because the
    // handler has already added a state when it compares.
    int expected = 0;
    EventHandle delivered = EventHandle::CreateAutoResetEvent();
};

TEST_F(DeviceTest, UpdateDeviceStateRaisesOnlyChanges)
{
    // Expected to raise nothing, which means that a new device already counts as absent.
    device.UpdateDeviceState(DEVICE_STATE_Absent);
    device.UpdateDeviceState(DEVICE_STATE_Ready);
    EXPECT_EQ(states, QList<DEVICE_STATE>({DEVICE_STATE_Ready}));
    EXPECT_EQ(threads.first(), QThread::currentThread());
}

TEST_F(DeviceTest, StartedDeviceDeliversForeignRaisesOnItsWorkerInOrder)
{
    device.Start();
    // Set before the first raise, because the worker may run the handler at once and would
    // otherwise miss the count.
    expected = 2;
    device.OnDeviceStateChanged(DEVICE_STATE_Scanning);
    device.OnDeviceStateChanged(DEVICE_STATE_Connecting);
    // The limit turns a lost event into a test failure instead of an endless wait. Nothing may
    // read the lists before this, since the worker is still filling them.
    ASSERT_TRUE(delivered.WaitOne(10000));
    EXPECT_EQ(states, QList<DEVICE_STATE>({DEVICE_STATE_Scanning, DEVICE_STATE_Connecting}));
    EXPECT_NE(threads.first(), QThread::currentThread());
    EXPECT_EQ(threadNames.first(), "FakeDevice::Invoker");

    device.Deinitialize();
    // There is no wait here on purpose: with the worker gone the handler runs inside this call, so
    // the last recorded thread is already the caller's.
    device.OnDeviceStateChanged(DEVICE_STATE_Ready);
    EXPECT_EQ(threads.last(), QThread::currentThread());
}

TEST_F(DeviceTest, ChangedProfileIsPassedOnOnce)
{
    NetworkProfile profile("id");
    profile.apn = "internet";
    device.SetNetworkProfile(profile);
    // An equal profile counts as unchanged, so the device kind hears of it once for the two calls.
    device.SetNetworkProfile(profile);
    EXPECT_EQ(device.profileUpdates, 1);
    EXPECT_EQ(device.GetNetworkProfile(), profile);
}

TEST_F(DeviceTest, SleepAndWakeSetTheFlagBeforeCallingTheKind)
{
    device.ProcessSleep();
    EXPECT_TRUE(device.IsAboutToSleep());
    EXPECT_EQ(device.closes, 1);
    device.ProcessWakeup(0);
    EXPECT_FALSE(device.IsAboutToSleep());
    // Waking refreshes the device exactly once, and the fake notes the flag it was called with.
    EXPECT_EQ(device.refreshes, QList<bool>({true}));
}

TEST_F(DeviceTest, UnsupportedOperationsWarnAndAnswerEmpty)
{
    LogCapture log;
    EXPECT_TRUE(device.GetExternalConnectionProfileName("a", "b").isEmpty());
    EXPECT_FALSE(device.StartNetworkListRetrieval());
    EXPECT_TRUE(log.ReadAll().contains(
        "FakeDevice::GetExternalConnectionProfileName called for the device that does not support it"));
    // The delay may differ from call to call, so one good value would prove little. Both ends of
    // the range, 50 and 70 seconds, are allowed.
    for (int i = 0; i < 20; ++i)
    {
        qint64 const seconds = device.RetrieveWaitAutoconnectDelay().GetTotalSeconds();
        EXPECT_GE(seconds, 50);
        EXPECT_LE(seconds, 70);
    }
}

// The null device is the process's: the first manager of the process, maybe
// an earlier test's, made it.
TEST(NullDeviceTest, KeepsItsFirstOwnerAndNeverWorks)
{
    DeviceManager first{DeviceManager::SignalThresholdsDelegate()};
    Private::NullDevice* const device = Private::NullDevice::GetInstance();
    ASSERT_NE(device, nullptr);
    // The owner is read from the device and not assumed to be the manager above. It is only
    // compared and never used, since it may belong to an earlier test.
    DeviceManager* const owner = device->GetOwner();
    DeviceManager second{DeviceManager::SignalThresholdsDelegate()};
    // Asking again with another manager gives back the existing device and leaves its owner alone.
    EXPECT_EQ(Private::NullDevice::CreateInstance(&second), device);
    EXPECT_EQ(device->GetOwner(), owner);
    EXPECT_NE(device->GetOwner(), &second);
    EXPECT_TRUE(device->IsNull());
    device->Start();
    EXPECT_TRUE(device->IsStarted());
    EXPECT_FALSE(device->TurnOn());
    int raised = 0;
    // The handler is kept in a variable because the same one must be removed below. The null
    // device outlives this test, and a handler left behind would refer to a local counter that is
    // gone.
    decltype(device->DeviceStateChanged)::Handler const counter([&raised](DEVICE_KIND, DEVICE_STATE) { ++raised; });
    device->DeviceStateChanged.Add(counter);
    device->RefreshDeviceState();
    device->DeviceStateChanged.Remove(counter);
    EXPECT_EQ(raised, 0);
}

struct PercentCase
{
    std::string name;
    int value;
    int byQuality;
    int byStrength;
};

class SignalPercentTest : public testing::TestWithParam<PercentCase>
{
};

// The rows fit two linear scales that drop the fraction: quality runs from -10 to 53 and strength
// from -123 to -30. For quality 0 that is 10 * 100 / 63 = 15.87, so 15; for strength -90 it is 33
// * 100 / 93 = 35.48, so 35. Values beyond either end stay at 0 or 100.
TEST_P(SignalPercentTest, ClampsAndScales)
{
    EXPECT_EQ(Device::CalculateSignalQualityPercentBySignalQuality(GetParam().value), GetParam().byQuality);
    EXPECT_EQ(Device::CalculateSignalQualityPercentBySignalStrength(GetParam().value), GetParam().byStrength);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalPercentTest,
                         testing::Values(PercentCase{"Minus123", -123, 0, 0}, PercentCase{"Minus122", -122, 0, 1},
                                         PercentCase{"Minus90", -90, 0, 35}, PercentCase{"Minus30", -30, 0, 100},
                                         PercentCase{"Minus29", -29, 0, 100}, PercentCase{"Minus10", -10, 0, 100},
                                         PercentCase{"Minus9", -9, 1, 100}, PercentCase{"Zero", 0, 15, 100},
                                         PercentCase{"Plus53", 53, 100, 100}, PercentCase{"Plus54", 54, 100, 100}),
                         CaseName());

struct AdapterNameCase
{
    std::string name;
    QString adapter;
    QString normalised;
};

class AdapterNameTest : public testing::TestWithParam<AdapterNameCase>
{
};

// A trailing "#" goes together with its digits, even when there are none, but "#A" stays. Of
// several " - " parts only the last is dropped, so "A - B - C" becomes "A - B". A name that is
// nothing but a number ends up empty.
TEST_P(AdapterNameTest, DropsSuffixAndNumber)
{
    EXPECT_EQ(Device::NormalizeAdapterName(GetParam().adapter), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdapterNameTest,
                         testing::Values(AdapterNameCase{"Number", "Ethernet Adapter #2", "Ethernet Adapter"},
                                         AdapterNameCase{"DashAndNumber", "Modem - Port #3", "Modem"},
                                         AdapterNameCase{"NotANumber", "Port #A", "Port #A"},
                                         AdapterNameCase{"OnlyNumber", "#12", ""},
                                         AdapterNameCase{"EmptyNumber", "Adapter #", "Adapter"},
                                         AdapterNameCase{"DashOnly", "A - B - C", "A - B"}),
                         CaseName());

TEST(DeviceUtilityTest, AddressesMacTextAndWimaxStatus)
{
    DeviceManager manager{DeviceManager::SignalThresholdsDelegate()};
    FakeDevice device(&manager, DEVICE_KIND_ComPort);
    EXPECT_FALSE(device.IsGoodIpAddress("169.254.10.1"));
    // The link-local digits also occur here, but not at the start, so the check must look at the
    // beginning of the address and not search all of it.
    EXPECT_TRUE(device.IsGoodIpAddress("10.169.254.1"));
    EXPECT_FALSE(device.IsGoodIpAddress(""));
    unsigned char const mac[] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    // Bytes keep their order and each gives two upper-case digits, so the first one is written
    // "00" and not "0".
    EXPECT_EQ(Device::FormatMacAddress(mac), "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(WIMAX_API_DEVICE_STATUS_ToString(WIMAX_API_DEVICE_STATUS_Data_Connected),
              "WIMAX_API_DEVICE_STATUS_Data_Connected");
    // A value outside the enumeration is reported by throwing an int, not by returning a
    // placeholder text.
    EXPECT_THROW(WIMAX_API_DEVICE_STATUS_ToString(static_cast<WIMAX_API_DEVICE_STATUS>(8)), int);
}

} // namespace

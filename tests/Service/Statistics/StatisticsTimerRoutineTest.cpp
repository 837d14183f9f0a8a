/*
 * Drives the statistics manager's timer routine by hand and checks what it books per device, when
 * a report period ends, how many meter discardings it keeps and where the histogram bounds lie.
 * The fixture puts fake devices behind the facade's device manager. A test sets a device state,
 * moves clockTicks on, calls the routine and reads the raw record back. Two clocks are at work:
 * clockTicks measures the gaps between ticks, while the date set through At decides which period
 * is current. Period arithmetic is checked on a manager that was not started, under a fixed time
 * zone.
 */
#include "tests/Service/Statistics/StatisticsFixture.h"

#include "Basis/System/IO/Directory.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceFacade.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/TimeZone.h"

#include <QFile>

namespace StatisticsTesting {

namespace {

using Network::DEVICE_KIND;
using Network::DEVICE_STATE;
using Testing::FakeDevice;

// Central European time, with its daylight-saving changes.
char const* const ZoneWithSummerTime = "CET-1CEST,M3.5.0,M10.5.0/3";

// The facade's real device manager with fake kinds behind it, for the
// routines that walk the present devices.
class StatisticsTimerRoutineTest : public StatisticsFixture
{
protected:
    // The fake kinds are registered before the managers are initialized, and the devices are
    // fetched only after that, since they are looked up through the facade's device manager.
    void SetUp() override
    {
        StatisticsFixture::SetUp();
        for (DEVICE_KIND kind : {Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Airport, Network::DEVICE_KIND_Vad})
            FakeDevice::RegisterKind(kind);
        ServiceFacade::Initialize();
        ServiceFacade::InitializeManagers();
        modem_ = Present(Network::DEVICE_KIND_ComPort, "00:11:22:33:44:55");
        wifi_ = Present(Network::DEVICE_KIND_Airport, "66:77:88:99:AA:BB");
        // The third kind exists but is not initialized, so it does not count as present: a new
        // period is expected to list the two MAC addresses above and nothing for this one.
        FakeDevice::Of(*ServiceFacade::GetDeviceManager(), Network::DEVICE_KIND_Vad)->initialized = false;
    }

    // Takes things down in the reverse order of SetUp: the base fixture goes first, while the
    // devices still exist, then the device manager is stopped, and the facade goes last. The
    // device manager is looked up again and may be null, for instance if SetUp ended early.
    void TearDown() override
    {
        StatisticsFixture::TearDown();
        if (Network::DeviceManager* devices = ServiceFacade::GetDeviceManager())
            devices->Stop();
        ServiceFacade::Deinitialize();
    }

    static FakeDevice* Present(DEVICE_KIND kind, QString const& mac)
    {
        FakeDevice* device = FakeDevice::Of(*ServiceFacade::GetDeviceManager(), kind);
        Network::DeviceInfo info;
        info.supportedNetworkTechnologies = Network::NETWORK_TECHNOLOGY_Ethernet;
        info.macAddress = mac;
        // The first two characters of the MAC tell the models apart: "00:11:22:33:44:55" gives
        // "Model 00".
        info.modelName = "Model " + mac.left(2);
        device->SetDeviceInfo(info);
        return device;
    }

    // One tick of the update timer, the given milliseconds after the last.
    void Tick(uint32_t milliseconds)
    {
        // The clock moves before the call, because the routine takes the gap from the tick count
        // it finds when it runs.
        clockTicks += milliseconds;
        manager_->Invoker_UpdateStatisticsTimerRoutine();
    }

    // Gives connected, disconnected and permission denied milliseconds, in that order. A device
    // without a record yields a default record instead of a failure, so a mistaken id looks like a
    // device with nothing counted.
    QList<int> Times(FakeDevice* device) const
    {
        Statistics::DeviceRawStatistics const record =
            manager_->GetRawStatistics().Devices.value(device->GetDeviceInfo().GetDeviceId());
        return {record.ConnectedMilliseconds, record.DisconnectedMilliseconds, record.PermissionDeniedMilliseconds};
    }

    // As a member it is constructed before SetUp registers the fakes and destroyed after TearDown,
    // so it spans the whole time in which the factories of these kinds are replaced.
    Testing::KeptDeviceFactories const kept_{Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Airport,
                                             Network::DEVICE_KIND_Vad};
    FakeDevice* modem_ = nullptr;
    FakeDevice* wifi_ = nullptr;
};

} // namespace

// Walks the states by number, so it relies on Absent being the lowest and PermissionDenied the
// highest. States below Ready count nowhere; those from Ready up count as disconnected, apart from
// Connected and PermissionDenied, which have counters of their own. A state added in between falls
// under the same rule here.
TEST_F(StatisticsTimerRoutineTest, EachStateCountsIntoItsCounter)
{
    Started();
    // The second device stays connected throughout and must gain its 1000 ms in each round, which
    // shows that one device's state does not affect another's counters.
    wifi_->SetDeviceState(Network::DEVICE_STATE_Connected);
    for (int state = Network::DEVICE_STATE_Absent; state <= Network::DEVICE_STATE_PermissionDenied; ++state)
    {
        SCOPED_TRACE(state);
        // Without the reset the counters would add up over the rounds, and the expected values
        // hold one tick only.
        manager_->ResetRawStatistics();
        modem_->SetDeviceState(static_cast<DEVICE_STATE>(state));
        Tick(1000);
        QList<int> expected{0, 0, 0};
        if (state == Network::DEVICE_STATE_Connected)
            expected = {1000, 0, 0};
        else if (state == Network::DEVICE_STATE_PermissionDenied)
            expected = {0, 0, 1000};
        else if (state >= Network::DEVICE_STATE_Ready)
            expected = {0, 1000, 0};
        EXPECT_EQ(Times(modem_), expected);
        EXPECT_EQ(Times(wifi_), (QList<int>{1000, 0, 0}));
    }
}

// A gap counts only when it is shorter than 60000 ms, and the gap is an unsigned difference, so it
// survives the tick counter's wrap.
TEST_F(StatisticsTimerRoutineTest, LongGapsCountNothingAndAWrapCountsTheTrueGap)
{
    clockTicks = 0xFFFFFF00u;
    Started();
    modem_->SetDeviceState(Network::DEVICE_STATE_Connected);
    // 0xFFFFFF00 + 0x200 wraps to 0x100, and 0x100 - 0xFFFFFF00 in 32 unsigned bits is again
    // 0x200, so 512 ms are counted.
    Tick(0x200);
    EXPECT_EQ(Times(modem_), (QList<int>{0x200, 0, 0}));
    Tick(59999);
    EXPECT_EQ(Times(modem_), (QList<int>{0x200 + 59999, 0, 0}));
    // One millisecond more than the gap before, and nothing is added: the total stays at 512 +
    // 59999 = 60511.
    Tick(60000);
    EXPECT_EQ(Times(modem_), (QList<int>{0x200 + 59999, 0, 0}));
    // The dropped gap must still become the new starting point. Measured from the tick before it,
    // this gap would be 61000 ms and be dropped as well; measured from the last tick it adds 1000
    // and gives 61511.
    Tick(1000);
    EXPECT_EQ(Times(modem_), (QList<int>{0x200 + 59999 + 1000, 0, 0})) << "the long gap moved the last tick on";
}

TEST_F(StatisticsTimerRoutineTest, PausedTimeCountsForNoDevice)
{
    Started();
    modem_->SetDeviceState(Network::DEVICE_STATE_Connected);
    Tick(1000);
    manager_->Pause();
    // 30000 ms is below the limit for long gaps, so only the pause can keep it out of the total:
    // 1000 + 500 = 1500.
    clockTicks += 30000;
    manager_->Resume();
    Tick(500);
    EXPECT_EQ(Times(modem_), (QList<int>{1500, 0, 0}));
    // Pausing twice and resuming twice must act as one pair. The log then holds two pauses in all,
    // the one above and one from here.
    manager_->Pause();
    manager_->Pause();
    manager_->Resume();
    manager_->Resume();
    EXPECT_EQ(log_.ReadAll().count("ServiceStatisticsManager::Invoker_Pause()"), 2);
}

TEST_F(StatisticsTimerRoutineTest, ANewPeriodRecordsEveryPresentDevice)
{
    // Starting opens the period and records the devices, with no tick needed. The device id is the
    // MAC address, which therefore serves as the key.
    Started().Stop();
    ServiceRawStatistics const recorded = manager_->GetRawStatistics();
    EXPECT_EQ(recorded.Devices.keys(), (QList<QString>{"00:11:22:33:44:55", "66:77:88:99:AA:BB"}));
    EXPECT_EQ(recorded.Devices.value("00:11:22:33:44:55").ModelName, "Model 00");
    EXPECT_TRUE(log_.ReadAll().contains("Statdir: " + ServiceStatisticsManager::GetStatDir()));
    EXPECT_TRUE(System::IO::Directory::Exists(ServiceStatisticsManager::GetStatDir()));
}

TEST_F(StatisticsTimerRoutineTest, PeriodsRunFromSixToSixInLocalTime)
{
    // The zone must be set before the cases are built, as their local times are converted on
    // construction.
    Testing::TimeZone zone(ZoneWithSummerTime);
    // Not started: no timer closes these periods against the test's clock.
    ServiceStatisticsManager manager;
    auto const local = [](int month, int day, int hour, int minute, int second) {
        return System::DateTime(true, 2026, month, day, hour, minute, second);
    };
    struct Case
    {
        char const* name;
        System::DateTime time;
        System::DateTime start;
        System::DateTime end;
    };
    // Six o'clock itself opens the new period, and a time before six belongs to the one begun the
    // day before. On 25 October 02:30 occurs twice, but both fall into the same period, so the
    // case is not ambiguous.
    Case const cases[] = {
        {"BeforeSix", local(6, 10, 5, 59, 59), local(6, 9, 6, 0, 0), local(6, 10, 6, 0, 0)},
        {"AtSix", local(6, 10, 6, 0, 0), local(6, 10, 6, 0, 0), local(6, 11, 6, 0, 0)},
        {"SummerTimeBegins", local(3, 29, 12, 0, 0), local(3, 29, 6, 0, 0), local(3, 30, 6, 0, 0)},
        {"NightOfTheSpringChange", local(3, 29, 4, 0, 0), local(3, 28, 6, 0, 0), local(3, 29, 6, 0, 0)},
        {"NightOfTheAutumnChange", local(10, 25, 2, 30, 0), local(10, 24, 6, 0, 0), local(10, 25, 6, 0, 0)},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager.CalculateReportTimes(c.time);
        EXPECT_EQ(manager.GetPeriodStart(), c.start);
        EXPECT_EQ(manager.GetPeriodEnd(), c.end);
    }
    // The bounds are local wall-clock times, so a period is not always 86400 seconds long: it
    // lasts 82800 over the spring change and 90000 over the autumn one. Adding a fixed day to the
    // start would end these periods at seven and at five.
    manager.CalculateReportTimes(local(3, 29, 4, 0, 0));
    EXPECT_EQ((manager.GetPeriodEnd() - manager.GetPeriodStart()).GetTotalSeconds(), 23 * 3600);
    manager.CalculateReportTimes(local(10, 25, 2, 30, 0));
    EXPECT_EQ((manager.GetPeriodEnd() - manager.GetPeriodStart()).GetTotalSeconds(), 25 * 3600);
}

TEST_F(StatisticsTimerRoutineTest, TheClockLeavingThePeriodStartsANewOne)
{
    ServiceStatisticsManager& manager = Started();
    System::DateTime const end = manager.GetPeriodEnd();
    // No present device has this id, so a new period does not record it again. Its record works as
    // a marker that vanishes when the period is replaced.
    manager.ProcessScanningFailed("gone");
    // The routine closes a period only once the time is past its end, although
    // CalculateReportTimes already puts six o'clock into the next one. One second later the new
    // period starts exactly at the old end, leaving no gap.
    At(end.GetSeconds());
    Tick(1000);
    EXPECT_TRUE(manager.GetRawStatistics().Devices.contains("gone")) << "the end itself still belongs to the period";
    At(end.GetSeconds() + 1);
    Tick(1000);
    EXPECT_FALSE(manager.GetRawStatistics().Devices.contains("gone"));
    EXPECT_EQ(manager.GetPeriodStart(), end);
    EXPECT_TRUE(manager.GetRawStatistics().Devices.contains("00:11:22:33:44:55"));
    // The new period is on disk at once.
    ServiceStatisticsManager reader;
    reader.DeserializeRawStatistics();
    EXPECT_EQ(reader.GetPeriodStart(), end);

    manager.ProcessScanningFailed("gone");
    // Seven days back lies before the start of the current period, so the routine must check both
    // bounds and not just the end.
    At(end.GetSeconds() - 7 * 86400);
    Tick(1000);
    EXPECT_FALSE(manager.GetRawStatistics().Devices.contains("gone")) << "a clock set back drops the period";
    EXPECT_LT(manager.GetPeriodStart(), end);
}

// Speeds are multiplied by 1024 before the fraction is cut: 0.9 becomes 921.6 and is stored as
// 921, and 3.7 becomes 3788. Cutting first would store 0 and 3072. The estimated speed goes the
// other way, 5000 / 1024 giving 4.
TEST_F(StatisticsTimerRoutineTest, DiscardingsKeepTheFractionOfTheirSpeeds)
{
    Started();
    NetworkStatistics link = Link();
    link.currentIncomingSpeed = 0.9;
    link.currentOutgoingSpeed = 2.0;
    link.maxIncomingSpeed = 3.7;
    link.signalQuality = 20;
    link.serviceMeterEstimatedSpeed = 5000;
    link.serviceMeterTableVersion = 3;
    manager_->AddMainDeviceServiceMeterDiscarding("modem", link, System::DateTime(1700000100), System::TimeSpan(90));
    // An all-zero cell id leaves no record, which the single discarding expected below confirms.
    NetworkStatistics const unknownCell = Link("00:00:00:00:00:00");
    manager_->AddMainDeviceServiceMeterDiscarding("modem", unknownCell, System::DateTime::Now(), System::TimeSpan(1));
    {
        // An empty cell id and an empty device id are treated as caller errors: each raises one
        // assert, and neither call adds a record.
        Testing::AssertRecorder recorder;
        manager_->AddMainDeviceServiceMeterDiscarding("modem", Link(""), System::DateTime::Now(), System::TimeSpan(1));
        manager_->AddMainDeviceServiceMeterDiscarding("", link, System::DateTime::Now(), System::TimeSpan(1));
        EXPECT_EQ(recorder.GetReports().size(), 2);
    }
    QList<Statistics::ServiceMeterRawStatistics> const discardings =
        manager_->GetRawStatistics().Devices.value("modem").ServiceMeterDiscardings;
    ASSERT_EQ(discardings.size(), 1);
    Statistics::ServiceMeterRawStatistics const& d = discardings[0];
    EXPECT_EQ(d.Bsid, "0A:0B:0C:0D:0E:0F");
    EXPECT_EQ(d.DLSpeed, 921);
    EXPECT_EQ(d.ULSpeed, 2048);
    EXPECT_EQ(d.DLSpeedMax, 3788);
    EXPECT_EQ(d.Cinr, 20);
    EXPECT_EQ(d.DLSpeedEstimated, 4);
    EXPECT_EQ(d.TableVersion, 3);
    EXPECT_EQ(d.OccurredTime.GetSeconds(), 1700000100);
    EXPECT_EQ(d.ConnectedTime.GetTotalSeconds(), 90);
    EXPECT_TRUE(log_.ReadAll().contains(
        "ServiceStatisticsManager::AddMainDeviceServiceMeterDiscarding(deviceId = modem, connectedTime(seconds) = 90)"));
}

// A person discards the meter by hand: what more calls in a minute would add
// to the period, and their lines, are dropped, with one line a minute.
TEST_F(StatisticsTimerRoutineTest, DiscardingsBeyondTheMinutesNumberAreNotKept)
{
    Started();
    int const perMinute = ServiceStatisticsManager::SERVICE_METER_DISCARDINGS_PER_MINUTE;
    // clockTicks stands still during the loop, so all calls fall into one minute. The last 20 are
    // dropped, and together they produce a single warning.
    for (int i = 0; i < perMinute + 20; ++i)
        manager_->AddMainDeviceServiceMeterDiscarding("modem", Link(), System::DateTime::Now(), System::TimeSpan(i));
    auto const kept = [this] { return manager_->GetRawStatistics().Devices.value("modem").ServiceMeterDiscardings.size(); };
    EXPECT_EQ(kept(), perMinute);
    QString const log = log_.ReadAll();
    EXPECT_EQ(log.count("::AddMainDeviceServiceMeterDiscarding(deviceId = modem"), perMinute);
    EXPECT_EQ(log.count("WARN  ServiceStatisticsManager: more than 10 service meter discardings within a minute; the "
                        "others are not kept"),
              1);
    // A full minute on clockTicks opens the allowance again, and what was kept before stays: the
    // count goes up by one.
    clockTicks += 60 * 1000;
    manager_->AddMainDeviceServiceMeterDiscarding("modem", Link(), System::DateTime::Now(), System::TimeSpan(1));
    EXPECT_EQ(kept(), perMinute + 1);
}

// Each value goes into a fresh histogram, so the position of the only 1 in Bins is the bin it fell
// into. A bound belongs to the bin above it: 63 is still in bin 1 and 64 is in bin 2. Values below
// the first bound go to bin 0, and the last bin is open upwards.
TEST_F(StatisticsTimerRoutineTest, HistogramBoundsOfTheManager)
{
    struct Case
    {
        int value;
        int bin;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{63, 1}, Case{64, 2}, Case{19999, 9}, Case{20000, 10}, Case{65535, 10}})
    {
        Statistics::Histogram<unsigned short> one(ServiceStatisticsManager::SPEED_BOUNDS);
        one.IncreaseBin(static_cast<unsigned short>(c.value));
        EXPECT_EQ(one.Bins.indexOf(1), c.bin) << c.value;
    }
    // Signed values: -10 must land in the lowest bin and not wrap round to a large number. The
    // bins change between 1 and 2 and between 11 and 12.
    for (Case c : {Case{-10, 0}, Case{1, 0}, Case{2, 1}, Case{11, 1}, Case{12, 2}, Case{23, 3}, Case{53, 3}})
    {
        Statistics::Histogram<signed char> one(ServiceStatisticsManager::SIGNAL_QUALITY_BOUNDS);
        one.IncreaseBin(static_cast<signed char>(c.value));
        EXPECT_EQ(one.Bins.indexOf(1), c.bin) << c.value;
    }
    for (Case c : {Case{-140, 0}, Case{-106, 0}, Case{-105, 1}, Case{-90, 2}, Case{-75, 3}, Case{-44, 3}})
    {
        Statistics::Histogram<short> one(ServiceStatisticsManager::REFERENCE_SIGNAL_STRENGTH_BOUNDS);
        one.IncreaseBin(static_cast<short>(c.value));
        EXPECT_EQ(one.Bins.indexOf(1), c.bin) << c.value;
    }
}

} // namespace StatisticsTesting

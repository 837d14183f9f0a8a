/*
 * Lets a started manager run its ping series against a scripted pinger and checks what ends up in
 * the ping lists of each interval. A full series is five pings with a pause after each, and the
 * answer to the first ping is not recorded. Tests wait for a number of pauses, and most then stop
 * the manager before reading. AfterPing hooks bring in link updates or a link drop at a known
 * point of the series.
 */
#include "tests/Service/Statistics/StatisticsFixture.h"

namespace StatisticsTesting {

namespace {

// The real ping tool without the pause between two pings.
class UnpausedSystemPinger : public Statistics::GatewayPinger
{
public:
    uint16_t Ping(QString const& host, unsigned short waitTime) override
    {
        return GetSystemPinger().Ping(host, waitTime);
    }
    // Returns at once, so a series runs without waiting; the count tells the test how far it has
    // come.
    void Pause(int, System::EventHandle&) override { ++pauses; }

    // Atomic because the test body polls it while the series counts it up.
    std::atomic<int> pauses{0};
};

// One interval's values from the four ping lists, compared and printed as a unit.
struct PingLists
{
    unsigned int count;
    unsigned int sum;
    unsigned short max;
    unsigned short min;

    bool operator==(PingLists const& other) const
    {
        return count == other.count && sum == other.sum && max == other.max && min == other.min;
    }
};

// GoogleTest finds this by its name and argument type; without it a failed comparison would print
// raw bytes.
void PrintTo(PingLists const& lists, std::ostream* out)
{
    *out << "count " << lists.count << ", sum " << lists.sum << ", max " << lists.max << ", min " << lists.min;
}

class GatewayPingsTest : public StatisticsFixture
{
protected:
    void SetUp() override
    {
        StatisticsFixture::SetUp();
        Started().UpdateMainDeviceGateway("10.0.0.1");
    }

    void Connect() { manager_->UpdateMainDeviceConnectionInfoConnected("modem", link_); }

    // Stopping waits for the ping that runs and ends the series.
    void WaitForPausesThenStop(int pauses)
    {
        // GetPauses counts from the start of the test, not from this call, so a test with several
        // series must add the pauses made before.
        ASSERT_TRUE(Testing::RunUntil([&] { return pinger_.GetPauses() >= pauses; }));
        manager_->Stop();
    }

    PingLists Interval(int interval, int stay = 0) const
    {
        // A stay or interval that does not exist reads as four zeros, because value() falls back
        // to defaults.
        BaseStationEntry const entry = Stays("modem", Cell).value(stay);
        return {entry.PingCount.value(interval), entry.PingRttSum.value(interval), entry.PingRttMax.value(interval),
                entry.PingRttMin.value(interval)};
    }

    NetworkStatistics link_ = Link(Cell);
};

} // namespace

TEST_F(GatewayPingsTest, TheLastFourAnswersOfASeriesAreRecorded)
{
    pinger_.Script({20, 30, 10, 40, 25});
    Connect();
    WaitForPausesThenStop(5);
    // The first answer, 20, is left out: 30 + 10 + 40 + 25 = 105, with 40 and 10 as extremes.
    EXPECT_EQ(Interval(0), (PingLists{4, 105, 40, 10}));
    EXPECT_EQ(pinger_.GetHosts(), (QStringList{"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1"}));
}

TEST_F(GatewayPingsTest, AnswersAreCountedAsTheyCome)
{
    struct Case
    {
        char const* name;
        QList<uint16_t> rtts;
        PingLists expected;
    };
    // When the script runs out, the pings go unanswered, but the series still makes all five. Of
    // {20, 33} only 33 counts; {20} leaves nothing to count, just like no answers at all.
    Case const cases[] = {
        {"OnlyPingOne", {20, 33}, {1, 33, 33, 33}},
        {"OnlyPingZero", {20}, {0, 0, NoAnswer, NoAnswer}},
        {"None", {}, {0, 0, NoAnswer, NoAnswer}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The row before ended with Stop, so the manager is started again and given its gateway
        // anew.
        Started().UpdateMainDeviceGateway("10.0.0.1");
        int const pausesBefore = pinger_.GetPauses();
        pinger_.Script(c.rtts);
        Connect();
        WaitForPausesThenStop(pausesBefore + 5);
        // Stays of earlier rows are still listed, so the last one is this row's.
        EXPECT_EQ(Interval(0, Stays("modem", Cell).size() - 1), c.expected);
    }
}

TEST_F(GatewayPingsTest, ANewIntervalDuringASeriesTakesTheLaterAnswers)
{
    pinger_.Script({20, 30, 10, 50, 60, 70, 80, 90});
    // Pings are numbered from 0, so this acts on the third, while its answer 10 is not yet
    // recorded. The 301 updates close the first interval and open a second, which gets a series of
    // its own.
    pinger_.AfterPing([this](int number) {
        if (number != 2)
            return;
        for (int second = 0; second < 301; ++second)
        {
            Later(1);
            Connect();
        }
    });
    Connect();
    // The first series pauses twice before it ends; the second five times.
    WaitForPausesThenStop(7);
    EXPECT_EQ(Interval(0), (PingLists{1, 30, 30, 30}));
    // The new series leaves out its own first answer, 50, and records 60 + 70 + 80 + 90 = 300. The
    // 10 from the interrupted series appears in neither interval.
    EXPECT_EQ(Interval(1), (PingLists{4, 300, 90, 60}));
}

TEST_F(GatewayPingsTest, ALinkDropEndsTheSeries)
{
    pinger_.Script({20, 30, 10, 40, 25});
    pinger_.AfterPing([this](int number) {
        if (number == 2)
            manager_->UpdateMainDeviceConnectionInfoNotConnected();
    });
    Connect();
    WaitForPausesThenStop(2);
    // The drop comes with ping 2, whose answer 10 is no longer recorded. Two pauses in all show
    // that the series did not go on to 40 and 25.
    EXPECT_EQ(Interval(0), (PingLists{1, 30, 30, 30}));
    EXPECT_EQ(pinger_.GetPauses(), 2);
}

TEST_F(GatewayPingsTest, SignalSumsCountOnlyWhileTheSeriesRuns)
{
    link_.signalStrength = -70;
    pinger_.AfterPing([this](int number) {
        // Before ping 1 ends the phase has not begun; after it, it has.
        if (number == 0 || number == 2)
        {
            Later(1);
            Connect();
        }
    });
    Connect();
    WaitForPausesThenStop(5);
    BaseStationEntry const stay = Stays("modem", Cell).value(0);
    // Two updates were measured, but the one after ping 0 came before the phase began. Just the
    // one after ping 2 adds to the count and the sum.
    EXPECT_EQ(stay.MeasurementsCount, QVector<unsigned int>{1});
    EXPECT_EQ(stay.SignalStrengthSum, QVector<int>{-70});
    EXPECT_EQ(stay.SignalStrengthMax, QVector<signed char>{-70});
}

TEST_F(GatewayPingsTest, ServiceMeterValuesAreTakenOnlyWhenTheMeterHasStoredThem)
{
    struct Case
    {
        char const* name;
        bool hasNoData;
        bool taken;
    };
    Case const cases[] = {{"Stored", false, true}, {"NoData", true, false}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Started().UpdateMainDeviceGateway("10.0.0.1");
        int const pausesBefore = pinger_.GetPauses();
        // Two answers leave one recorded ping, enough for the interval to have a ping time when
        // the update comes.
        pinger_.Script({20, 30});
        link_.UpdateServiceMeter(3072, Network::SERVICE_LEVEL_3, c.hasNoData, -5, 20, 40, 1);
        // Ping 1 has answered when ping 2 runs: the interval now has a ping time.
        pinger_.AfterPing([this](int number) {
            if (number == 2)
            {
                Later(1);
                Connect();
            }
        });
        Connect();
        WaitForPausesThenStop(pausesBefore + 5);
        pinger_.AfterPing(nullptr);
        BaseStationEntry const stay = Stays("modem", Cell).last();
        ASSERT_EQ(stay.PingCount, QVector<unsigned int>{1});
        EXPECT_EQ(stay.ServiceMeterValid, QVector<bool>{c.taken});
        // The estimate 3072 is stored as 3, that is 3072 / 1024. If the meter has no data, the
        // fields stay 0 and the valid flag is false.
        EXPECT_EQ(stay.ServiceMeterServiceLevel, QVector<unsigned char>{static_cast<unsigned char>(c.taken ? 3 : 0)});
        EXPECT_EQ(stay.ServiceMeterEstimatedIncomingSpeed, QVector<unsigned short>{static_cast<unsigned short>(c.taken ? 3 : 0)});
        EXPECT_EQ(stay.ServiceMeterCinrMin, QVector<signed char>{static_cast<signed char>(c.taken ? -5 : 0)});
        EXPECT_EQ(stay.ServiceMeterCinrMax, QVector<signed char>{static_cast<signed char>(c.taken ? 20 : 0)});
        EXPECT_EQ(stay.ServiceMeterUtilizationRate, QVector<unsigned char>{static_cast<unsigned char>(c.taken ? 40 : 0)});
    }
}

TEST_F(GatewayPingsTest, TheRealPingToolAnswersForLoopbackAndRefusesAnEmptyGateway)
{
    UnpausedSystemPinger real;
    // The manager keeps using this local object, so it has to be stopped before the test ends. The
    // pinger is exchanged before Connect, which sets off the series.
    ServiceStatisticsManager::SetGatewayPinger(&real);
    manager_->UpdateMainDeviceGateway("127.0.0.1");
    Connect();
    ASSERT_TRUE(Testing::RunUntil([&] { return real.pauses >= 5; }));
    PingLists const answered = Interval(0);
    // Real times vary, so only the count, the order of the extremes and an upper limit are
    // checked.
    EXPECT_EQ(answered.count, 4u);
    EXPECT_LE(answered.min, answered.max);
    EXPECT_LT(answered.max, 5000);

    manager_->UpdateMainDeviceGateway(QString());
    // The updates open a second interval, whose series runs with the empty gateway. It still makes
    // five pauses, hence the wait for ten in all, but records no answer.
    for (int second = 0; second < 301; ++second)
    {
        Later(1);
        Connect();
    }
    ASSERT_TRUE(Testing::RunUntil([&] { return real.pauses >= 10; }));
    manager_->Stop();
    EXPECT_EQ(Interval(1), (PingLists{0, 0, NoAnswer, NoAnswer}));
}

} // namespace StatisticsTesting

/*
 * Feeds link records to a statistics manager that was never started and reads back the stays it
 * stored. Time moves only when a test moves it, through Later, At or the clock itself. The first
 * update of a stay opens it without measuring, so a test that expects a measured value needs at
 * least one more. Most fields of a stay are lists with one element per interval, which is why a
 * single value is compared as a list of one.
 */
#include "tests/Service/Statistics/StatisticsFixture.h"

#include "Basis/System/MathUtils.h"

namespace StatisticsTesting {

namespace {

// Measurements on a manager that is not started: no queue, so no pings and
// the ping phase never begins; the sums stay 0 unless a test says otherwise.
class ConnectionMeasurementsTest : public StatisticsFixture
{
protected:
    ConnectionMeasurementsTest() { manager_ = std::make_unique<ServiceStatisticsManager>(); }

    // The group's once-a-second update at the current time.
    void Update(ServiceStatisticsManager::DEVICE_GROUP group, NetworkStatistics const& link,
                QString const& device = "modem")
    {
        // All three groups file their stays under the device name passed in. With the default
        // name, Stays("modem", ...) therefore finds Wi-Fi and fixed stays as well.
        switch (group)
        {
        case ServiceStatisticsManager::Main:
            manager_->UpdateMainDeviceConnectionInfoConnected(device, link);
            break;
        case ServiceStatisticsManager::Wifi:
            manager_->UpdateWifiDeviceConnectionInfoConnected(device, link);
            break;
        case ServiceStatisticsManager::Fixed:
            manager_->UpdateFixedDeviceConnectionInfoConnected(device, link);
            break;
        }
    }

    BaseStationEntry Only(QString const& bsid = Cell)
    {
        QList<BaseStationEntry> const stays = Stays("modem", bsid);
        // ASSERT_EQ cannot be used in a function that returns a value. When there is no stay,
        // value(0) gives a default entry, and the caller's checks run on that.
        EXPECT_EQ(stays.size(), 1);
        return stays.value(0);
    }
};

} // namespace

TEST_F(ConnectionMeasurementsTest, StaysBeginAndGoOnByTheirKeyAndTheirGaps)
{
    // Each row makes two updates: one with firstBsid, then, after gap seconds and the change, a
    // second. The stays are then counted under storedBsid.
    struct Case
    {
        char const* name;
        ServiceStatisticsManager::DEVICE_GROUP group;
        QString firstBsid;
        qint64 gap;
        std::function<void(NetworkStatistics&)> change;
        QString storedBsid;
        int stays;
    };
    auto const same = [](NetworkStatistics&) {};
    // The limit lies between 5 and 6 seconds, and a clock that goes back also begins a new stay.
    // An all-zero id is not stored for Main and Wifi but is for Fixed. A different address splits
    // the stay, while one that has become empty does not.
    Case const cases[] = {
        {"FiveSecondsGoOn", ServiceStatisticsManager::Main, Cell, 5, same, Cell, 1},
        {"SixSecondsBeginAnew", ServiceStatisticsManager::Main, Cell, 6, same, Cell, 2},
        {"ClockBackBeginsAnew", ServiceStatisticsManager::Main, Cell, -1, same, Cell, 2},
        {"NewAddress", ServiceStatisticsManager::Main, Cell, 1, [](NetworkStatistics& s) { s.ipAddress = "10.0.0.3"; },
         Cell, 2},
        {"NewTechnology", ServiceStatisticsManager::Wifi, Cell, 1,
         [](NetworkStatistics& s) { s.connectionMode = Network::DEVICE_CONNECTION_MODE_Umts; }, Cell, 2},
        {"ZeroIdMain", ServiceStatisticsManager::Main, "00:00:00:00:00:00", 1, same, "00:00:00:00:00:00", 0},
        {"ZeroIdWifi", ServiceStatisticsManager::Wifi, "00:00:00:00:00:00", 1, same, "00:00:00:00:00:00", 0},
        {"ZeroIdFixed", ServiceStatisticsManager::Fixed, "00:00:00:00:00:00", 1, same, "00:00:00:00:00:00", 1},
        {"EmptyIdFixed", ServiceStatisticsManager::Fixed, "", 1, same, "", 1},
        {"NoAddress", ServiceStatisticsManager::Fixed, Cell, 1, [](NetworkStatistics& s) { s.ipAddress.clear(); }, Cell,
         1},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each row keeps the stays of earlier rows, which share the same device
        // and id, out of the count.
        manager_ = std::make_unique<ServiceStatisticsManager>();
        NetworkStatistics link = Link(c.firstBsid);
        Update(c.group, link);
        Later(c.gap);
        c.change(link);
        Update(c.group, link);
        EXPECT_EQ(Stays("modem", c.storedBsid).size(), c.stays);
    }
}

TEST_F(ConnectionMeasurementsTest, TheOpeningUpdateIsNotMeasuredAndTheNextIsClamped)
{
    NetworkStatistics link = Link();
    // Each signal value lies outside its range, so that clamping shows: -20 is stored as -30,
    // quality 60 as 53, -150 as -140, -1.0 as -3.0 and 43.9 as 43.5.
    link.signalStrength = -20;
    link.signalQuality = 60;
    link.referenceSignalStrength = -150;
    link.referenceSignalQuality = -1.0;
    link.transmitPower = 43.9;
    link.currentIncomingSpeed = 1.5;
    link.currentOutgoingSpeed = 64.0;
    qint64 const opened = clockSeconds;
    Update(ServiceStatisticsManager::Main, link);
    BaseStationEntry stay = Only();
    EXPECT_EQ(stay.EntryTime.GetSeconds(), opened);
    EXPECT_EQ(stay.ExitTime, stay.EntryTime);
    // The link already carried -20, but the opening update measures nothing: the strength still
    // holds its starting value 127, and the speed 0.
    EXPECT_EQ(stay.SignalStrengthMax, QVector<signed char>{127});
    EXPECT_EQ(stay.IncomingSpeedMax, QVector<unsigned short>{0});
    EXPECT_EQ(stay.IpAddress, "10.0.0.2");
    EXPECT_EQ(stay.NetworkTechnology, Network::NETWORK_TECHNOLOGY_Lte);

    Later(1);
    Update(ServiceStatisticsManager::Main, link);
    // The second measurement lowers strength and power below their ranges. The maxima must then
    // come from the first (-30 and 43.5) and the minima from this one (-123 and -84.0).
    link.signalStrength = -130;
    link.transmitPower = -90.0;
    Later(1);
    Update(ServiceStatisticsManager::Main, link);
    stay = Only();
    EXPECT_EQ(stay.ExitTime.GetSeconds(), opened + 2);
    EXPECT_EQ(stay.SignalStrengthMax, QVector<signed char>{-30});
    EXPECT_EQ(stay.SignalStrengthMin, QVector<signed char>{-123});
    EXPECT_EQ(stay.SignalQualityMax, QVector<signed char>{53});
    EXPECT_EQ(stay.ReferenceSignalStrengthMin, QVector<short>{-140});
    EXPECT_EQ(stay.ReferenceSignalQualityMax, QVector<double>{-3.0});
    EXPECT_EQ(stay.TransmitPowerMax, QVector<double>{43.5});
    EXPECT_EQ(stay.TransmitPowerMin, QVector<double>{-84.0});
    // 1.5 Mbit/s exactly; 64 Mbit/s saturates instead of wrapping to 0.
    EXPECT_EQ(stay.IncomingSpeedMax, QVector<unsigned short>{1536});
    EXPECT_EQ(stay.OutgoingSpeedMax, QVector<unsigned short>{65535});
    // Both measurements had the same speed, but the strength kept is the first one's -30, not
    // -123: an equal speed does not replace the peak.
    EXPECT_EQ(stay.SignalStrengthOnIncomingSpeedMax, QVector<signed char>{-30});
    // Outside the ping series the averages have nothing to count.
    EXPECT_EQ(stay.MeasurementsCount, QVector<unsigned int>{0});
    EXPECT_EQ(stay.SignalStrengthSum, QVector<int>{0});
    EXPECT_EQ(stay.TransmitPowerSum, QVector<double>{0.0});
}

TEST_F(ConnectionMeasurementsTest, MarkersLeaveTheExtremesAlone)
{
    NetworkStatistics link = Link();
    Update(ServiceStatisticsManager::Main, link);
    // 44.0 lies just above 43.5, the value to which 43.9 is clamped in the test above. It must
    // come out as 44.0, so it is treated as a marker and not as a reading to cut down.
    link.transmitPower = 44.0;
    Later(1);
    Update(ServiceStatisticsManager::Main, link);
    BaseStationEntry const stay = Only();
    EXPECT_EQ(stay.SignalStrengthMax, QVector<signed char>{127});
    EXPECT_EQ(stay.ReferenceSignalStrengthMax, QVector<short>{127});
    EXPECT_EQ(stay.TransmitPowerMax, QVector<double>{44.0});
    EXPECT_EQ(stay.SignalQualityHistograms.value(0).Bins, (QVector<int>{0, 0, 0, 0}));
    EXPECT_EQ(stay.IncomingSpeedHistograms.value(0).Bins.value(0), 1) << "a speed of 0 still counts";
}

TEST_F(ConnectionMeasurementsTest, AWifiStayKeepsNoMainLists)
{
    NetworkStatistics link = Link();
    link.currentIncomingSpeed = 2.0;
    Update(ServiceStatisticsManager::Wifi, link, "wlan");
    Later(1);
    Update(ServiceStatisticsManager::Wifi, link, "wlan");
    QList<BaseStationEntry> const stays = Stays("wlan", Cell);
    ASSERT_EQ(stays.size(), 1);
    BaseStationEntry const& stay = stays[0];
    EXPECT_EQ(stay.IncomingSpeedMax, QVector<unsigned short>{2048});
    // For a main device these lists have an element per interval; for Wi-Fi they have none at all,
    // so code that reads them must not index them by interval.
    EXPECT_TRUE(stay.SignalStrengthOnIncomingSpeedMax.isEmpty());
    EXPECT_TRUE(stay.IncomingSpeedLocalMax10Seconds.isEmpty());
    EXPECT_TRUE(stay.IncomingSpeedHistograms.isEmpty());
    // With no ping answered, both extremes hold NoAnswer while the count is 0.
    EXPECT_EQ(stay.PingRttMax, QVector<unsigned short>{NoAnswer});
    EXPECT_EQ(stay.PingRttMin, QVector<unsigned short>{NoAnswer});
    EXPECT_EQ(stay.PingCount, QVector<unsigned int>{0});
}

TEST_F(ConnectionMeasurementsTest, TenSecondWindowsKeepTheirHighestDownloadSpeed)
{
    NetworkStatistics link = Link();
    Update(ServiceStatisticsManager::Main, link);
    struct Sample
    {
        qint64 second;
        double speed;
        int strength;
    };
    // One second after the opening update, so that the first sample is measured instead of opening
    // the stay.
    qint64 const start = clockSeconds + 1;
    // Dividing by 1024.0 makes the stored speeds exactly 100, 300 and 200. Seconds 0 and 5 share
    // the first window, where 300 wins; second 12 falls in the next one, which keeps 200.
    for (Sample const& sample : {Sample{0, 100 / 1024.0, -80}, Sample{5, 300 / 1024.0, -75}, Sample{12, 200 / 1024.0, -90}})
    {
        At(start + sample.second);
        link.currentIncomingSpeed = sample.speed;
        link.currentOutgoingSpeed = sample.speed;
        link.signalStrength = sample.strength;
        // Updates every second in between, without traffic, keep the stay open.
        Update(ServiceStatisticsManager::Main, link);
        link.currentIncomingSpeed = 0;
        link.currentOutgoingSpeed = 0;
        // Four idle updates follow each sample. After the sample at 5 they reach second 9, so the
        // jump to 12 is a gap of 3 seconds, within the 5 that a stay survives.
        for (int second = 1; second < 5; ++second)
        {
            Later(1);
            Update(ServiceStatisticsManager::Main, link);
        }
    }
    BaseStationEntry const stay = Only();
    // The outer list has one element per interval and the inner one per window; all samples fall
    // in one interval here.
    EXPECT_EQ(stay.IncomingSpeedLocalMax10Seconds, (QVector<QVector<unsigned short>>{{300, 200}}));
    EXPECT_EQ(stay.SignalStrengthOnIncomingSpeedLocalMax, (QVector<QVector<signed char>>{{-75, -90}}));
    EXPECT_EQ(stay.OutgoingSpeedLocalMax10Seconds, (QVector<QVector<unsigned short>>{{300, 200}}));
    EXPECT_EQ(stay.IncomingSpeedMax, QVector<unsigned short>{300});
    EXPECT_EQ(stay.SignalStrengthOnIncomingSpeedMax, QVector<signed char>{-75});
}

TEST_F(ConnectionMeasurementsTest, AnIntervalEndsWithTheFirstMeasurementAfterFiveMinutes)
{
    NetworkStatistics link = Link();
    Update(ServiceStatisticsManager::Main, link);
    // At 300 seconds the first interval is still open; update 301 closes it and opens the second.
    for (int second = 1; second <= 301; ++second)
    {
        Later(1);
        link.IncreaseTraffic(1000, 10);
        Update(ServiceStatisticsManager::Main, link);
    }
    BaseStationEntry const stay = Only();
    ASSERT_EQ(stay.BytesReceivedOnStart.size(), 2);
    // The measurement that ends an interval also starts the next, so no bytes are lost between
    // them: all 301 steps of 1000 bytes belong to the first, and the second begins with equal
    // start and stop counts.
    EXPECT_EQ(stay.BytesReceivedOnStop[0], stay.BytesReceivedOnStart[1]);
    EXPECT_EQ(stay.BytesReceivedOnStop[0] - stay.BytesReceivedOnStart[0], 301000);
    EXPECT_EQ(stay.BytesSentOnStop[1], stay.BytesSentOnStart[1]);
    EXPECT_EQ(stay.IncomingSpeedHistograms.size(), 2);
    EXPECT_EQ(stay.IncomingSpeedLocalMax10Seconds.size(), 2);
}

TEST_F(ConnectionMeasurementsTest, ANotConnectedUpdateEndsTheStay)
{
    NetworkStatistics const link = Link();
    Update(ServiceStatisticsManager::Fixed, link);
    // The key stays the same and the gap is one second, which alone would continue the stay. The
    // second stay can come only from this call.
    manager_->UpdateFixedDeviceConnectionInfoNotConnected();
    Later(1);
    Update(ServiceStatisticsManager::Fixed, link);
    EXPECT_EQ(Stays("modem", Cell).size(), 2);
}

TEST_F(ConnectionMeasurementsTest, SpeedsSaturateInsteadOfWrapping)
{
    struct Case
    {
        double megabits;
        unsigned short stored;
    };
    // Speeds are multiplied by 1024 and cut off: 0.9 gives 921.6, stored as 921, and 63.999 gives
    // 65534. 64.0 would be 65536, one more than 16 bits hold, so it stays at 65535. Negative
    // speeds become 0.
    for (Case const& c : {Case{0.0, 0}, Case{-1.0, 0}, Case{0.9, 921}, Case{1.5, 1536}, Case{2.0, 2048},
                          Case{63.999, 65534}, Case{64.0, 65535}, Case{1000.0, 65535}})
        EXPECT_EQ(ServiceStatisticsManager::ToStoredSpeed(c.megabits), c.stored) << c.megabits;
    // Estimates go the other way and are divided by 1024, rounded down: 2047 gives 1. 100000000
    // would give 97656 and is held at 65535.
    EXPECT_EQ(ServiceStatisticsManager::ToStoredEstimatedSpeed(2047), 1);
    EXPECT_EQ(ServiceStatisticsManager::ToStoredEstimatedSpeed(100000000), 65535);
}

} // namespace StatisticsTesting

/*
 * Checks how ServiceMeterManager turns text tables into an estimated speed and a service level.
 * Tables, version and weights pass through ServiceSettings under a model's key: a test or a server
 * reply writes them, and the manager looks up a speed by signal quality, weights it by cell load
 * and signal, and counts the leading speed thresholds it reaches. A manager keeps the record it
 * has loaded for a model, so a test stores its settings before it first asks the manager, or makes
 * a new manager after changing them.
 */
#include "Service/Facilities/ServiceMeterManager.h"

#include "Basis/System/PlainTextProperties.h"
#include "Service/ServiceSettings.h"
#include "tests/support/LogCapture.h"

#include <QVector>
#include <gtest/gtest.h>

namespace ServiceMeterManagerTesting {

using namespace Zorv;
using Facilities::ServiceMeterManager;
using Network::DEVICE_MODEL;
using Network::NetworkStatistics;
using System::PlainTextProperties;
using Testing::LogCapture;

QString const Defaults = "default";
QString const DefaultLevels = "0,64000,128000,512000,5000000";

class ServiceMeterManagerTest : public testing::Test
{
protected:
    // Tests such as EstimateAndLevelFollowTheWeightedTable store nothing themselves and count on
    // the built-in tables being in place after this call.
    void SetUp() override { ServiceSettings::InitializeSettings(); }

    static PlainTextProperties Reply(QString const& text) { return PlainTextProperties(text); }

    ServiceMeterManager meter;
};

TEST_F(ServiceMeterManagerTest, SignalQualityAndSpeedLevelTextsParseOnlyWhenWhole)
{
    struct Case
    {
        char const* text;
        bool parses;
        int first;
        QVector<int32_t> speeds;
    };
    // The fields are the quality of the first speed, the count of speeds, then the speeds:
    // -3,2,5,6 gives 5 at quality -3 and 6 at -2. The count has to match what follows.
    Case const qualityCases[] = {
        {"-3,2,5,6", true, -3, {5, 6}},
        {"-3,3,5,6", false, 0, {}}, // the count does not match
        {"-3,1", false, 0, {}},     // fewer than three fields
        {"-3,2,5,", false, 0, {}},  // a trailing comma is an empty field
        {"abc", false, 0, {}},
        {"-3,2,5,x", false, 0, {}},
        {"x,1,5", false, 0, {}},
    };
    for (Case const& c : qualityCases)
    {
        int32_t first = 99;
        QVector<int32_t> speeds;
        EXPECT_EQ(ServiceMeterManager::ParseSignalQualityCsv(c.text, first, speeds), c.parses) << c.text;
        if (c.parses)
        {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(speeds, c.speeds) << c.text;
        }
    }
    // A level text is a plain list with neither a first quality nor a count, so one number is a
    // whole table while an empty text or an empty field is refused.
    Case const levelCases[] = {
        {"0,64000,,512000", false, 0, {}},
        {"5000000,0", true, 0, {5000000, 0}}, // the order is not enforced
        {"", false, 0, {}},
        {"7", true, 0, {7}},
    };
    for (Case const& c : levelCases)
    {
        QVector<int32_t> thresholds;
        EXPECT_EQ(ServiceMeterManager::ParseSpeedLevelCsv(c.text, thresholds), c.parses) << c.text;
        if (c.parses)
        {
            EXPECT_EQ(thresholds, c.speeds) << c.text;
        }
    }
}

TEST_F(ServiceMeterManagerTest, SpoiledStoredTableGivesTheBuiltInDataWithVersionZero)
{
    ServiceSettings::SetSignalQualitySpeedTable("abc", Defaults);
    ServiceSettings::SetServiceMeterVersion(9, Defaults);
    LogCapture log;

    // This first question about the model loads the stored record, so the capture has to exist
    // before it. The version 9 stored beside the spoiled table is given up with it.
    EXPECT_EQ(meter.GetServiceMeterDataVersion(Network::DEVICE_MODEL_Huawei), 0u);

    EXPECT_TRUE(log.ReadAll().contains(
        "WARN  ServiceMeterManager: register contained spoiled data. Loading defaults for device: default"));
    EXPECT_EQ(ServiceSettings::GetSignalQualitySpeedTable(Defaults),
              ServiceSettings::DEFAULT_SIGNAL_QUALITY_SPEED_TABLE);
    EXPECT_EQ(ServiceSettings::GetSpeedLevelTable(Defaults), DefaultLevels);
    EXPECT_EQ(ServiceSettings::GetServiceMeterVersion(Defaults), 0u);
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Huawei, -3), 409801);
}

TEST_F(ServiceMeterManagerTest, StoredTablesAreReadPerPelmoModelId)
{
    // The table starts at quality 0 with two speeds, and a quality beyond either end takes the
    // speed at that end: -5 gives the first speed, 1 the second and 50 still the second. No level
    // table is stored for this id, and the record loads all the same.
    ServiceSettings::SetSignalQualitySpeedTable("0,2,100,200", "intel_5150");
    ServiceSettings::SetServiceMeterVersion(4, "intel_5150");

    EXPECT_EQ(meter.GetServiceMeterDataVersion(Network::DEVICE_MODEL_Intel_5150), 4u);
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Intel_5150, -5), 100);
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Intel_5150, 1), 200);
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Intel_5150, 50), 200);
    // Every model without its own id shares the "default" data.
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Huawei, 20), 17229793);
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Unknown, 43), 17273088);
}

TEST_F(ServiceMeterManagerTest, ServerRepliesSwitchTheMeterAndStoreTablesUnderTheirVersion)
{
    struct Case
    {
        char const* name;
        char const* reply;
        bool enabledBefore;
        bool enabledAfter;
        uint32_t version;
        char const* qualityTable; // null: the built-in table
        char const* levelTable;
        // In thousandths, as in the key w_min_x1000: 83 is the weight 0.083 of the estimates
        // further down.
        uint32_t wMin;
    };
    // disable_servicemeter=1 turns the meter off and the rest of the reply is ignored, version 3
    // included. Otherwise cinr_min_dl turns it on, and with neither key the flag stays as it was.
    // Tables are stored only beside a cinr_table_version.
    Case const cases[] = {
        {"disabled, tables ignored", "disable_servicemeter=1\ncinr_min_dl=5\ncinr_table_version=3\ncinr_table=0,1,5\n",
         true, false, 0, nullptr, "0,64000,128000,512000,5000000", 83},
        {"2 is no switch", "disable_servicemeter=2\ncinr_min_dl=5\ncinr_table_version=3\ncinr_table=0,1,5\n", false,
         true, 3, "0,1,5", "0,64000,128000,512000,5000000", 83},
        {"version alone: built-in data under it", "cinr_table_version=7\n", false, false, 7, nullptr,
         "0,64000,128000,512000,5000000", 83},
        {"all keys", "cinr_table_version=8\ncinr_table=1,2,10,20\nspeed_table=0,5\nw_min_x1000=100\nw_max_x1000=900\n",
         true, true, 8, "1,2,10,20", "0,5", 100},
        {"no version: nothing stored", "cinr_min_dl=5\ncinr_table=1,2,10,20\n", false, true, 0, nullptr,
         "0,64000,128000,512000,5000000", 83},
        {"weight not a number: its default", "cinr_table_version=2\nw_min_x1000=abc\n", true, true, 2, nullptr,
         "0,64000,128000,512000,5000000", 83},
    };
    for (Case const& c : cases)
    {
        // The rows share one settings store. Without this reset the row with no version would
        // still find the version 8 and the tables that the row before it stored.
        ServiceSettings::SetServiceMeterEnabled(c.enabledBefore);
        ServiceSettings::SetServiceMeterVersion(0, Defaults);
        ServiceSettings::SetSignalQualitySpeedTable(ServiceSettings::DEFAULT_SIGNAL_QUALITY_SPEED_TABLE, Defaults);
        ServiceSettings::SetSpeedLevelTable(DefaultLevels, Defaults);
        ServiceSettings::SetServiceMeterWMin(83, Defaults);

        ServiceMeterManager fresh;
        fresh.SetServiceMeterData(Network::DEVICE_MODEL_Huawei, Reply(c.reply));

        EXPECT_EQ(ServiceSettings::IsServiceMeterEnabled(), c.enabledAfter) << c.name;
        EXPECT_EQ(ServiceSettings::GetServiceMeterVersion(Defaults), c.version) << c.name;
        EXPECT_EQ(ServiceSettings::GetSignalQualitySpeedTable(Defaults),
                  c.qualityTable ? QString(c.qualityTable) : ServiceSettings::DEFAULT_SIGNAL_QUALITY_SPEED_TABLE)
            << c.name;
        EXPECT_EQ(ServiceSettings::GetSpeedLevelTable(Defaults), c.levelTable) << c.name;
        EXPECT_EQ(ServiceSettings::GetServiceMeterWMin(Defaults), c.wMin) << c.name;
        EXPECT_EQ(fresh.GetServiceMeterDataVersion(Network::DEVICE_MODEL_Huawei), c.version) << c.name;
    }
}

TEST_F(ServiceMeterManagerTest, AWeightMinimumAboveItsMaximumIsRefusedWithAWarning)
{
    // A refusal drops the whole reply: version 5 stays where 9 was offered, and the minimum stays
    // 83. The last row names no maximum and is measured against 916, so 917 is one thousandth too
    // high.
    ServiceSettings::SetServiceMeterVersion(5, Defaults);
    struct Case
    {
        char const* reply;
        char const* logged;
    } const cases[] = {
        {"cinr_table_version=9\nw_min_x1000=900\nw_max_x1000=100\n", "minimum 900 is above its maximum 100"},
        // A negative weight read as unsigned lies above every maximum.
        {"cinr_table_version=9\nw_min_x1000=-1\nw_max_x1000=100\n", "minimum 4294967295 is above its maximum 100"},
        {"cinr_table_version=9\nw_min_x1000=917\n", "minimum 917 is above its maximum 916"},
    };
    for (auto const& c : cases)
    {
        LogCapture log;
        ServiceMeterManager fresh;
        fresh.SetServiceMeterData(Network::DEVICE_MODEL_Huawei, Reply(c.reply));
        EXPECT_EQ(fresh.GetServiceMeterDataVersion(Network::DEVICE_MODEL_Huawei), 5u) << c.reply;
        EXPECT_EQ(ServiceSettings::GetServiceMeterWMin(Defaults), 83u) << c.reply;
        EXPECT_TRUE(log.ReadAll().contains(QString("WARN  ServiceMeterManager: Refused service meter data whose "
                                                   "weight ") +
                                           c.logged))
            << log.ReadAll().toStdString();
    }
}

TEST_F(ServiceMeterManagerTest, UnparsableServerTablesLogTheirErrorsAndKeepThePreviousData)
{
    ServiceSettings::SetSignalQualitySpeedTable("0,1,500", Defaults);
    ServiceSettings::SetServiceMeterVersion(5, Defaults);
    // This lookup loads the record before the replies come, so the checks further down show that a
    // refused reply leaves the loaded record alone too, not just the settings.
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Huawei, 0), 500);
    LogCapture log;

    // The quality table here is good and only the level table is not, yet 700 must not be taken:
    // one bad table refuses the whole reply.
    meter.SetServiceMeterData(Network::DEVICE_MODEL_Huawei,
                              Reply("cinr_table_version=6\ncinr_table=0,1,700\nspeed_table=0,,1\n"));
    EXPECT_FALSE(log.ReadAll().contains("Signal Quality parsing failed"));
    EXPECT_TRUE(log.ReadAll().contains("ERROR ServiceMeterManager: Speed Level parsing failed: 0,,1"));

    // With both tables bad both errors are logged, so the level text is parsed even after the
    // quality text has failed.
    meter.SetServiceMeterData(Network::DEVICE_MODEL_Huawei,
                              Reply("cinr_table_version=6\ncinr_table=abc\nspeed_table=x\n"));
    EXPECT_TRUE(log.ReadAll().contains("ERROR ServiceMeterManager: Signal Quality parsing failed: abc"));
    EXPECT_TRUE(log.ReadAll().contains("ERROR ServiceMeterManager: Speed Level parsing failed: x"));

    EXPECT_EQ(meter.GetServiceMeterDataVersion(Network::DEVICE_MODEL_Huawei), 5u);
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Huawei, 0), 500);

    // Good data replace the loaded record at once.
    meter.SetServiceMeterData(Network::DEVICE_MODEL_Huawei, Reply("cinr_table_version=6\ncinr_table=0,1,700\n"));
    EXPECT_EQ(meter.GetServiceMeterDataVersion(Network::DEVICE_MODEL_Huawei), 6u);
    EXPECT_EQ(meter.GetSpeedBySignalQuality(Network::DEVICE_MODEL_Huawei, 0), 700);
}

// Built-in data, no status for the base station (cinr 10 to 20, utilisation 80 unless given).
TEST_F(ServiceMeterManagerTest, EstimateAndLevelFollowTheWeightedTable)
{
    struct Case
    {
        int quality;
        int utilisation;
        int32_t estimate;
        int level;
    };
    // e = speed x ((1 - u / 100) x w), cut toward zero.
    Case const cases[] = {
        {10, 80, int32_t(5670843 * (0.2 * 0.083)), 2},
        {15, 80, int32_t(10268401 * (0.2 * 0.4995)), 4},
        {20, 80, int32_t(17229793 * (0.2 * 0.916)), 4},
        {-10, 80, int32_t(409801 * (0.2 * 0.083)), 1},
    };
    // The level comes from the cut estimate. Quality 10 has the minimum weight: 5670843 x 0.2 x
    // 0.083 is 94135, which reaches 0 and 64000, so level 2. Quality 15 is midway from 10 to 20
    // and weighs 0.083 + 0.5 x 0.833 = 0.4995, giving 1025813 and level 4. At -10, below the
    // range, the weight is still 0.083.
    for (Case const& c : cases)
    {
        NetworkStatistics statistics;
        meter.UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL_Huawei, "cell", c.quality, statistics);
        EXPECT_EQ(statistics.serviceMeterEstimatedSpeed, c.estimate) << c.quality;
        EXPECT_EQ(statistics.serviceLevel, c.level) << c.quality;
        EXPECT_FALSE(statistics.hasNoServiceMeterData) << c.quality;
        EXPECT_EQ(statistics.serviceMeterCinrMinDl, 10);
        EXPECT_EQ(statistics.serviceMeterCinrMaxDl, 20);
        EXPECT_EQ(statistics.serviceMeterUtilRateDl, 80);
        EXPECT_EQ(statistics.serviceMeterTableVersion, 0);
    }
}

TEST_F(ServiceMeterManagerTest, UtilisationAndLevelTableBoundTheLevel)
{
    struct Case
    {
        char const* name;
        int quality;
        int utilisation;
        int32_t estimate;
        int level;
    };
    // At quality 50 and no load 17273088 x 0.916 is 15822148, past all five thresholds. At 150
    // percent the free share is 1 - 1.5 = -0.5, so the estimate is -235339, below the first
    // threshold of 0; neither the load nor the result is held to a range.
    Case const cases[] = {
        {"the last speed at full weight: the cap of 5", 50, 0, int32_t(17273088 * 0.916), 5},
        {"a full cell: 0 is at the first threshold", 10, 100, 0, 1},
        {"beyond full: below every threshold", 10, 150, int32_t(5670843 * (-0.5 * 0.083)), 0},
    };
    for (Case const& c : cases)
    {
        Network::BaseStationStatus status;
        status.utilRateDl = c.utilisation;
        NetworkStatistics statistics;
        meter.UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL_Huawei, status, c.quality, statistics);
        EXPECT_EQ(statistics.serviceMeterEstimatedSpeed, c.estimate) << c.name;
        EXPECT_EQ(statistics.serviceLevel, c.level) << c.name;
        EXPECT_EQ(statistics.serviceMeterUtilRateDl, c.utilisation) << c.name;
    }

    // An unordered level table counts only the leading entries at or below the estimate.
    ServiceSettings::SetSpeedLevelTable("5000000,0", Defaults);
    // meter has already loaded the ordered table for this model, so the changed one needs a
    // manager that has loaded nothing yet.
    ServiceMeterManager unordered;
    NetworkStatistics statistics;
    unordered.UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL_Huawei, "cell", 10, statistics);
    // The estimate is 94135 again: 5000000 is above it and the count stops there, although the 0
    // after it is below.
    EXPECT_EQ(statistics.serviceLevel, 0);
}

TEST_F(ServiceMeterManagerTest, CinrBoundsAndVersionOfTheStatusReachTheStatistics)
{
    ServiceSettings::SetServiceMeterVersion(12, Defaults);
    Network::BaseStationStatus status;
    status.cinrMinDl = 0;
    status.cinrMaxDl = 0; // no range: every quality at or above takes the maximum weight
    status.utilRateDl = 50;
    NetworkStatistics statistics;
    meter.UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL_Huawei, status, 0, statistics);
    EXPECT_EQ(statistics.serviceMeterEstimatedSpeed, int32_t(1131256 * (0.5 * 0.916)));
    // A bound of 0 is a real value and is reported as given, not replaced by the default of 10 or
    // 20.
    EXPECT_EQ(statistics.serviceMeterCinrMinDl, 0);
    EXPECT_EQ(statistics.serviceMeterCinrMaxDl, 0);
    EXPECT_EQ(statistics.serviceMeterTableVersion, 12);

    // Bounds at the ends of their 32-bit fields: the weight runs over their whole span.
    status.cinrMinDl = -2000000000;
    // The span is 4000000000, more than a signed 32-bit integer holds, so it has to be computed in
    // a wider type. Quality 0 is halfway, which gives the weight 0.4995 and an estimate of 282531.
    status.cinrMaxDl = 2000000000;
    meter.UpdateNetworkStatisticsServiceMeter(Network::DEVICE_MODEL_Huawei, status, 0, statistics);
    EXPECT_EQ(statistics.serviceMeterEstimatedSpeed, int32_t(1131256 * (0.5 * (0.083 + 0.5 * (0.916 - 0.083)))));
    EXPECT_EQ(statistics.serviceMeterCinrMinDl, -2000000000);
}

} // namespace ServiceMeterManagerTesting

// Byte counts as the Network and the Statistics tabs write them.
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/Tabs/DetailedTabsFixture.h"

#include <limits>

namespace {

// Feeds the same byte counts to the formatters of both tabs, in English and then in Russian, so
// the two cannot drift apart.
class TrafficTextTest : public Zorv::Testing::DetailedTabsFixture
{};

struct TrafficRow
{
    long long bytes;
    char const* english;
    char const* russian;
};

TEST_F(TrafficTextTest, BothTabsStepUpAtNineHundredNinetyNineOfTheSmallerUnit)
{
    // KB figures are cut to whole numbers, so 1023 gives 0 and -5000 gives -4; larger units are
    // rounded to two decimals. 1022976 is exactly 999 KB, and one byte more moves to the next unit
    // as 0.98 MB. The largest value checks that the top unit does not overflow.
    TrafficRow const rows[] = {
        {0, "0 KB", "0 КБ"},
        {1023, "0 KB", "0 КБ"},
        {1024, "1 KB", "1 КБ"},
        {1022976, "999 KB", "999 КБ"},
        {1022977, "0.98 MB", "0.98 МБ"},
        {1572864, "1.50 MB", "1.50 МБ"},
        {1047527424, "999.00 MB", "999.00 МБ"},
        {1047527425, "0.98 GB", "0.98 ГБ"},
        {1072668082177, "0.98 TB", "0.98 ТБ"},
        {1125899906842624LL * 5, "5.00 PB", "5.00 ПБ"},
        {std::numeric_limits<long long>::max(), "8.00 EB", "8.00 ЭБ"},
        {-5000, "-4 KB", "-4 КБ"},
    };
    for (bool const russian : {false, true})
    {
        if (russian)
            SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
        for (TrafficRow const& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.bytes << (russian ? " ru" : " en"));
            QString const expected = QString::fromUtf8(russian ? row.russian : row.english);
            EXPECT_EQ(NetworkUnit::FormatTraffic(row.bytes), expected);
            EXPECT_EQ(StatisticsUnit::FormatTraffic(row.bytes), expected);
        }
    }
}

} // namespace

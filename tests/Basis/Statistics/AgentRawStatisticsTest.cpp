#include "Basis/Statistics/AgentRawStatistics.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

using Zorv::Communication::ProtocolMessage;
using Zorv::Statistics::AgentRawStatistics;
using Zorv::Testing::WireBytes;

namespace {

AgentRawStatistics Sample()
{
    AgentRawStatistics record;
    record.Init("inst", "en_US");
    record.OpenCount_MainWindowFromShortcut = 1;
    record.ButtonClicks_UpdateWindow_Downloading_Cancel = 24;
    record.OpenTicks_MainWindow = 3000000000u;
    record.OpenTicks_AboutTab = 28;
    record.SumSecondsBeforeClick_ConnectFromAutoconnect = -29;
    return record;
}

} // namespace

TEST(AgentRawStatisticsTest, WireFormIsTwoStringsAnd116Bytes)
{
    ProtocolMessage empty;
    AgentRawStatistics::Serialize(empty, AgentRawStatistics());
    EXPECT_EQ(Zorv::Testing::BytesOf(empty), WireBytes().Zeros(8 + 116).Get());

    WireBytes expected;
    expected.Str("inst").Str("en_US").I32(1).Zeros(22 * 4).I32(24).U32(3000000000u).Zeros(8).U32(28).I32(-29);
    ProtocolMessage message;
    AgentRawStatistics::Serialize(message, Sample());
    ASSERT_EQ(Zorv::Testing::BytesOf(message).toHex(), expected.Get().toHex());
    AgentRawStatistics read;
    AgentRawStatistics::Deserialize(message, read);
    EXPECT_EQ(read, Sample());

    Zorv::Testing::ExpectEveryCutRefused(expected, [](ProtocolMessage& m) {
        AgentRawStatistics target;
        AgentRawStatistics::Deserialize(m, target);
    });
}

TEST(AgentRawStatisticsTest, VariantMapForm)
{
    QMap<QString, QVariant> const map = Sample().ToVariantMap();
    EXPECT_EQ(map.size(), 31);
    EXPECT_EQ(map.value("OpenTicks_MainWindow").userType(), int(QMetaType::UInt));
    EXPECT_EQ(map.value("OpenCount_MainWindowFromShortcut").userType(), int(QMetaType::Int));
    EXPECT_EQ(AgentRawStatistics::FromVariantMap(map), Sample());

    EXPECT_EQ(AgentRawStatistics::FromVariantMap({}), AgentRawStatistics());
    AgentRawStatistics const fromText =
        AgentRawStatistics::FromVariantMap({{"OpenCount_MainWindowFromShortcut", "3"}, {"Unknown", 5},
                                            {"OpenCount_MainWindowFromTrayIcon", "x"}});
    EXPECT_EQ(fromText.OpenCount_MainWindowFromShortcut, 3);
    EXPECT_EQ(fromText.OpenCount_MainWindowFromTrayIcon, 0);
}

TEST(AgentRawStatisticsTest, ArithmeticWrapsAndTextsFollowIncrease)
{
    AgentRawStatistics record;
    record.OpenCount_MainWindowFromShortcut = 2147483647;
    AgentRawStatistics other = Sample();
    record.Increase(other);
    EXPECT_EQ(record.OpenCount_MainWindowFromShortcut, -2147483647 - 1);
    EXPECT_EQ(record.UserInstallationId, "inst");
    record.Decrease(other);
    EXPECT_EQ(record.OpenCount_MainWindowFromShortcut, 2147483647);
    EXPECT_EQ(record.OpenTicks_MainWindow, 0u);
    EXPECT_EQ(record.CurrentLanguage, "en_US");

    AgentRawStatistics ticks;
    AgentRawStatistics one;
    one.OpenTicks_NetworkTab = 1;
    ticks.Decrease(one);
    EXPECT_EQ(ticks.OpenTicks_NetworkTab, 4294967295u);
}

TEST(AgentRawStatisticsTest, KeyedCollectionReader)
{
    for (int count : {0, -3})
    {
        ProtocolMessage message;
        message.AppendBuffer(WireBytes().I32(count).I32(99));
        QMap<QString, AgentRawStatistics> users{{"old", AgentRawStatistics()}};
        message >> users;
        EXPECT_TRUE(users.isEmpty());
        EXPECT_EQ(message.GetBufferLen(), 4);
    }

    AgentRawStatistics second = Sample();
    second.OpenTicks_AboutTab = 2;
    ProtocolMessage message;
    message << 2 << QString("u") << Sample() << QString("u") << second;
    QMap<QString, AgentRawStatistics> users;
    message >> users;
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users["u"].OpenTicks_AboutTab, 2u);
}

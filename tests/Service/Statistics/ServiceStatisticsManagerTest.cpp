#include "tests/Service/Statistics/StatisticsFixture.h"

#include <QElapsedTimer>

namespace StatisticsTesting {

namespace {

using Statistics::AgentRawStatistics;
using Statistics::DeviceRawStatistics;
using Statistics::NetworkEntry;

class ServiceStatisticsManagerTest : public StatisticsFixture
{
protected:
    DeviceRawStatistics Device(QString const& id) const { return manager_->GetRawStatistics().Devices.value(id); }

    int SendLines() const { return log_.ReadAll().count("::Invoker_SendStatisticsReportsTimerRoutine()"); }
};

AgentRawStatistics Usage(QString const& language, int scans)
{
    AgentRawStatistics usage;
    usage.UserInstallationId = "installation";
    usage.CurrentLanguage = language;
    usage.ButtonClicks_MainWindow_Scan = scans;
    return usage;
}

} // namespace

TEST_F(ServiceStatisticsManagerTest, EventsChangeTheRecordTheyName)
{
    Started();
    manager_->ProcessScanningSucceeded("modem");
    manager_->ProcessScanningSucceeded("modem");
    manager_->ProcessScanningFailed("modem");
    manager_->ProcessConnected("modem", "0A", Network::NETWORK_TECHNOLOGY_Lte);
    manager_->ProcessConnectionFailed("other", "0B", "no carrier", Network::NETWORK_TECHNOLOGY_3g);
    manager_->UpdateUserStatistics("1000", Usage("en", 2));
    manager_->UpdateUserStatistics("1000", Usage("de", 3));
    Network::DeviceInfo info;
    info.supportedNetworkTechnologies = Network::NETWORK_TECHNOLOGY_Ethernet;
    info.macAddress = "00:11:22:33:44:55";
    info.modelName = "Stick";
    info.driverVersion = "1.2";
    info.firmwareVersion = "3.4";
    info.isEmulated = true;
    manager_->UpdateDeviceInfo(info);

    DeviceRawStatistics const modem = Device("modem");
    EXPECT_EQ(modem.SucceededScanningsCount, 2);
    EXPECT_EQ(modem.FailedScanningsCount, 1);
    EXPECT_EQ(modem.FailedConnectionsCount, 0);
    ASSERT_EQ(modem.NetworkEntries.size(), 1);
    EXPECT_TRUE(modem.NetworkEntries[0].Result);
    EXPECT_EQ(modem.NetworkEntries[0].Bsid, "0A");
    EXPECT_EQ(modem.NetworkEntries[0].Timestamp, System::DateTime::Now());
    EXPECT_TRUE(modem.NetworkEntries[0].Reason.isEmpty());

    DeviceRawStatistics const other = Device("other");
    EXPECT_EQ(other.FailedConnectionsCount, 1);
    ASSERT_EQ(other.NetworkEntries.size(), 1);
    EXPECT_FALSE(other.NetworkEntries[0].Result);
    EXPECT_EQ(other.NetworkEntries[0].Reason, "no carrier");
    EXPECT_EQ(other.NetworkEntries[0].NetworkTechnology, Network::NETWORK_TECHNOLOGY_3g);

    AgentRawStatistics const user = manager_->GetRawStatistics().Users.value("1000");
    EXPECT_EQ(user.ButtonClicks_MainWindow_Scan, 5);
    EXPECT_EQ(user.CurrentLanguage, "de");

    DeviceRawStatistics const stick = Device("00:11:22:33:44:55");
    EXPECT_EQ(stick.ModelName, "Stick");
    EXPECT_EQ(stick.DriverVersion, "1.2");
    EXPECT_EQ(stick.FirmwareVersion, "3.4");
    EXPECT_TRUE(stick.IsEmulated);
    EXPECT_EQ(stick.NetworkTechnologies, int(Network::NETWORK_TECHNOLOGY_Ethernet));
}

TEST_F(ServiceStatisticsManagerTest, EmptyIdsCreateNoRecord)
{
    Started();
    ServiceRawStatistics const before = manager_->GetRawStatistics();
    manager_->ProcessScanningSucceeded("");
    manager_->ProcessScanningFailed("");
    manager_->ProcessConnected("", "0A", Network::NETWORK_TECHNOLOGY_Lte);
    manager_->ProcessConnectionFailed("", "0A", "x", Network::NETWORK_TECHNOLOGY_Lte);
    manager_->UpdateUserStatistics("", Usage("en", 1));
    manager_->UpdateDeviceInfo(Network::DeviceInfo());
    manager_->UpdateMainDeviceConnectionInfoConnected("", Link());
    manager_->UpdateFixedDeviceConnectionInfoConnected("", Link());
    EXPECT_TRUE(manager_->GetRawStatistics().Devices.isEmpty());
    EXPECT_TRUE(manager_->GetRawStatistics().Users.isEmpty());
}

// Any local user's agent sends its usage as often and as big as it likes: a
// record keeps what a day can hold, texts their length, and a period its
// number of users.
TEST_F(ServiceStatisticsManagerTest, WhatAgentsSendIsBoundedToADayAndTheirUsersToANumber)
{
    Started();
    AgentRawStatistics huge = Usage(QString(5000, 'l'), 1000000);
    huge.UserInstallationId = QString(5000, 'i');
    huge.OpenTicks_MainWindow = 4000000000u;
    huge.OpenCount_MainWindowFromTrayIcon = -7;
    huge.SumSecondsBeforeClick_ConnectFromAutoconnect = 1000000;
    for (int i = 0; i < 3; ++i)
        manager_->UpdateUserStatistics("65534", huge);
    AgentRawStatistics const kept = manager_->GetRawStatistics().Users.value("65534");
    EXPECT_EQ(kept.ButtonClicks_MainWindow_Scan, 86400);
    EXPECT_EQ(kept.OpenTicks_MainWindow, 86400000u);
    EXPECT_EQ(kept.OpenCount_MainWindowFromTrayIcon, 0);
    EXPECT_EQ(kept.SumSecondsBeforeClick_ConnectFromAutoconnect, 86400);
    EXPECT_EQ(kept.UserInstallationId.size(), ServiceStatisticsManager::MAX_USER_TEXT_LENGTH);
    EXPECT_EQ(kept.CurrentLanguage.size(), ServiceStatisticsManager::MAX_USER_TEXT_LENGTH);

    for (int uid = 1; manager_->GetRawStatistics().Users.size() < ServiceStatisticsManager::MAX_USER_RECORDS; ++uid)
        manager_->UpdateUserStatistics(QString::number(uid), Usage("en", 1));
    manager_->UpdateUserStatistics("1000000", Usage("en", 1));
    manager_->UpdateUserStatistics("65534", Usage("en", 1));
    ServiceRawStatistics const full = manager_->GetRawStatistics();
    EXPECT_EQ(full.Users.size(), ServiceStatisticsManager::MAX_USER_RECORDS);
    EXPECT_FALSE(full.Users.contains("1000000"));
    EXPECT_EQ(full.Users.value("65534").CurrentLanguage, "en");
    EXPECT_TRUE(log_.ReadAll().contains("WARN  ServiceStatisticsManager: the period holds 64 users' records; those "
                                        "of uid 1000000 are not kept"));

    // Root's and the seat user's records come on top of a full period, and leave
    // no room for another user's.
    manager_->UpdateUserStatistics("0", Usage("de", 1));
    manager_->UpdateUserStatistics("1000", Usage("ru", 1), true);
    manager_->UpdateUserStatistics("1000", Usage("ru", 1), false);
    manager_->UpdateUserStatistics("1000001", Usage("en", 1));
    ServiceRawStatistics const withSeat = manager_->GetRawStatistics();
    EXPECT_EQ(withSeat.Users.size(), ServiceStatisticsManager::MAX_USER_RECORDS + 2);
    EXPECT_EQ(withSeat.Users.value("0").CurrentLanguage, "de");
    EXPECT_EQ(withSeat.Users.value("1000").CurrentLanguage, "ru");
    EXPECT_FALSE(withSeat.Users.contains("1000001"));
}

TEST_F(ServiceStatisticsManagerTest, SwitchedOffStatisticsStillKeepTheDeviceData)
{
    System::Settings::SetGlobalBoolean("STCEnabled", false);
    ServiceStatisticsManager& manager = Started();
    EXPECT_FALSE(manager.IsEnabled());
    manager.ProcessScanningFailed("modem");
    manager.UpdateFixedDeviceConnectionInfoConnected("modem", Link());
    manager.Stop();

    ServiceStatisticsManager reader;
    reader.DeserializeRawStatistics();
    EXPECT_EQ(reader.GetRawStatistics().Devices.value("modem").FailedScanningsCount, 1);
    EXPECT_EQ(reader.GetRawStatistics().Devices.value("modem").BaseStations.size(), 1);
    System::Settings::SetGlobalBoolean("STCEnabled", true);
    EXPECT_TRUE(ServiceStatisticsManager().IsEnabled());
}

TEST_F(ServiceStatisticsManagerTest, ABurstOfAddressChangesSendsOnceAfterTheLast)
{
    int const delay = 1000;
    ServiceStatisticsManager::SetReportSendDelay(delay);
    Started();
    manager_->ProcessGlobalIpAddressChanged();
    // The second change comes well within the first one's wait.
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    ASSERT_TRUE(Testing::RunUntil([&] { return sinceFirst.elapsed() >= delay / 2; }));
    EXPECT_EQ(SendLines(), 0);
    manager_->ProcessGlobalIpAddressChanged();
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    ASSERT_TRUE(Testing::RunUntil([&] { return SendLines() > 0; }));
    // Coarse timers may fire 5 % early; the first arming would have fired at half the delay.
    EXPECT_GE(sinceSecond.elapsed(), delay * 9 / 10);
    // No second sending follows: the timer fires once per arming.
    ASSERT_TRUE(Testing::RunUntil([&] { return sinceSecond.elapsed() >= 2 * delay; }));
    EXPECT_EQ(SendLines(), 1);
}

} // namespace StatisticsTesting

#include "Basis/Network/DeviceModel.h"
#include "tests/AgentCore/Communication/ServiceLinkFixture.h"

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

class ServiceProxyUpdateCallsTest : public ServiceLinkFixture
{
protected:
    ServiceProxy handlers_;
};

TEST_F(ServiceProxyUpdateCallsTest, ProgressNotifiesOnlyWhenItChanges)
{
    WatchProperties("App.Update.Properties");
    handlers_.SetFirmwareUpdateProgress(140);
    handlers_.SetFirmwareUpdateProgress(140);
    handlers_.SetDownloadUpdateProgress(-3);
    handlers_.SetDownloadUpdateProgress(4);
    EXPECT_EQ(changes_,
              (QStringList{"FirmwareUpdateProgress=140", "DownloadUpdateProgress=-3", "DownloadUpdateProgress=4"}));
}

TEST_F(ServiceProxyUpdateCallsTest, LastCheckWritesSixPropertiesInOrder)
{
    WatchProperties("App.Update.Properties");
    System::DateTime const time(1700000000);
    handlers_.SetLastCheckUpdateAvailable(true, Update::UPDATE_TYPE_Firmware, time, "1.0", "1.1",
                                          Network::DEVICE_MODEL_Unknown);
    QStringList names;
    for (QString const& change : changes_)
        names << change.section('=', 0, 0);
    EXPECT_EQ(names, (QStringList{"UpdateType", "UpdateCheckTime", "UpdateOldVersion", "UpdateNewVersion",
                                  "UpdateDeviceModel", "LastCheckUpdateAvailable"}));
    EXPECT_EQ(Update().GetPropertyVariant("UpdateDeviceModel"), "default");

    changes_.clear();
    LogCapture log;
    handlers_.SetLastCheckUpdateAvailable(false, Update::UPDATE_TYPE_Firmware, time, "1.0", "1.1",
                                          Network::DEVICE_MODEL_Mbn);
    EXPECT_EQ(changes_, QStringList{"LastCheckUpdateAvailable=false"});
    EXPECT_TRUE(log.ReadAll().contains("deviceModel = DEVICE_MODEL_Mbn)"));

    // A model without an id keeps the stored one; the other writes still happen.
    handlers_.SetLastCheckUpdateAvailable(true, Update::UPDATE_TYPE(9), time, "2.0", "2.1", Network::DEVICE_MODEL(99));
    EXPECT_EQ(Update().GetPropertyVariant("UpdateDeviceModel"), "default");
    EXPECT_EQ(Update().GetPropertyVariant("UpdateNewVersion"), "2.1");
    EXPECT_EQ(Update().GetPropertyVariant("LastCheckUpdateAvailable"), true);
    EXPECT_TRUE(log.ReadAll().contains("type = 9,"));
    EXPECT_TRUE(log.ReadAll().contains("deviceModel = 99)"));
}

TEST_F(ServiceProxyUpdateCallsTest, InstallersAndEventsRunTheirUnits)
{
    Record("App.Update.Actions", "InstallUpdate", "install");
    Record("App.Update.Actions", "StartExternalFirmwareUpdate", "firmware");
    RecordEvent("App.Update.Events.UpdateResultChanged");
    RecordEvent("App.Events.SetConnectionModePreferenceFailed");
    LogCapture log;
    handlers_.InstallUpdate("/opt/dir", "setup.run", false);
    handlers_.StartExternalFirmwareUpdate("updater", "-q");
    handlers_.ProcessUpdateResult(Update::UPDATE_RESULT(7));
    handlers_.ProcessConnectionModePreferenceChangeFailed();
    EXPECT_EQ(units_, (QStringList{"install(/opt/dir,setup.run,false)", "firmware(updater,-q)",
                                   "UpdateResultChanged(7)", "SetConnectionModePreferenceFailed()"}));
    EXPECT_EQ(unitArguments_[2][0].type(), QVariant::Int);
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("ServiceProxy::InstallUpdate(currentDirectory = /opt/dir, updateCommand = setup.run, "
                              "tryInstallFromService = False)"));
    EXPECT_TRUE(text.contains("ServiceProxy::StartExternalFirmwareUpdate(executable = updater , arguments = -q)"));
    EXPECT_TRUE(text.contains("ServiceProxy::ProcessUpdateResult(result = UPDATE_RESULT_NoUpdate)"));
    EXPECT_TRUE(text.contains("ServiceProxy::ProcessConnectionModePreferenceChangeFailed()"));
}

} // namespace

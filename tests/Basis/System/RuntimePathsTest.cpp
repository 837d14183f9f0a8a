#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

using Zorv::System::RuntimePaths;

TEST(RuntimePathsTest, EveryLocationLiesUnderTheRoot)
{
    Zorv::Testing::TestRoot root;
    QString const r = root.GetPath();
    EXPECT_EQ(RuntimePaths::GetRoot(), r);
    EXPECT_EQ(RuntimePaths::GetPipeDirectory(), r + "/run/velanta");
    EXPECT_EQ(RuntimePaths::GetLockDirectory(), r + "/run/velanta/lock");
    EXPECT_EQ(RuntimePaths::GetGlobalLogsDirectory(), r + "/var/log/velanta");
    EXPECT_EQ(RuntimePaths::GetGlobalPreferencesDirectory(), r + "/var/lib/velanta/preferences");
    EXPECT_EQ(RuntimePaths::GetGlobalDataDirectory(), r + "/var/lib/velanta");
    EXPECT_EQ(RuntimePaths::GetUserLogsDirectory(), r + "/user/state/velanta");
    EXPECT_EQ(RuntimePaths::GetUserPreferencesDirectory(), r + "/user/config/velanta");
    EXPECT_EQ(RuntimePaths::GetUserDataDirectory(), r + "/user/data/velanta");
    EXPECT_EQ(RuntimePaths::GetApplicationsDirectory(), r + "/opt");
    EXPECT_EQ(RuntimePaths::GetServiceUnitDirectories(),
              QStringList({r + "/etc/systemd/system", r + "/lib/systemd/system"}));
    EXPECT_EQ(RuntimePaths::GetPipePath("P"), r + "/run/velanta/P");
    EXPECT_EQ(RuntimePaths::GetLockPath("L"), r + "/run/velanta/lock/L");
    // A socket path must fit sockaddr_un.
    EXPECT_LT(RuntimePaths::GetPipePath("Velanta_VelantaInternet_Service_Troubleshooter_Pipe").toUtf8().size(), 108);
}

TEST(RuntimePathsTest, WithoutRootTheSystemAndXdgLocationsApply)
{
    QByteArray const saved = qgetenv("VELANTA_ROOT");
    qunsetenv("VELANTA_ROOT");
    qputenv("XDG_CONFIG_HOME", "/xdg/config");
    qputenv("XDG_STATE_HOME", "relative/ignored");
    EXPECT_EQ(RuntimePaths::GetPipeDirectory(), QString("/run/velanta"));
    EXPECT_EQ(RuntimePaths::GetGlobalLogsDirectory(), QString("/var/log/velanta"));
    EXPECT_EQ(RuntimePaths::GetUserPreferencesDirectory(), QString("/xdg/config/velanta"));
    EXPECT_TRUE(RuntimePaths::GetUserLogsDirectory().endsWith("/.local/state/velanta"));
    qputenv("VELANTA_ROOT", saved);
}

TEST(RuntimePathsTest, InstallDirectoryIsTheExecutablesFolder)
{
    EXPECT_TRUE(RuntimePaths::GetInstallDirectory().endsWith("/bin"));
}

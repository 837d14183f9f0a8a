#include "Basis/System/RuntimePaths.h"

#include <QDir>
#include <QFileInfo>

namespace Zorv {
namespace System {

namespace {

QString EnvironmentValue(char const* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString SystemLocation(QString const& path)
{
    return RuntimePaths::GetRoot() + path;
}

// $XDG_<kind>_HOME, its default below the home folder, or <root>/user/<fallback>
// under VELANTA_ROOT.
QString UserLocation(char const* xdgVariable, QString const& homeDefault, QString const& rootFallback)
{
    QString const root = RuntimePaths::GetRoot();
    if (!root.isEmpty())
        return root + "/user/" + rootFallback + "/velanta";
    QString base = EnvironmentValue(xdgVariable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + "/" + homeDefault;
    return base + "/velanta";
}

} // namespace

QString RuntimePaths::GetRoot()
{
    QString root = EnvironmentValue("VELANTA_ROOT");
    while (root.endsWith('/'))
        root.chop(1);
    return root;
}

QString RuntimePaths::GetPipeDirectory()
{
    return SystemLocation("/run/velanta");
}

QString RuntimePaths::GetLockDirectory()
{
    return GetPipeDirectory() + "/lock";
}

QString RuntimePaths::GetGlobalLogsDirectory()
{
    return SystemLocation("/var/log/velanta");
}

QString RuntimePaths::GetUserLogsDirectory()
{
    return UserLocation("XDG_STATE_HOME", ".local/state", "state");
}

QString RuntimePaths::GetGlobalPreferencesDirectory()
{
    return SystemLocation("/var/lib/velanta/preferences");
}

QString RuntimePaths::GetUserPreferencesDirectory()
{
    return UserLocation("XDG_CONFIG_HOME", ".config", "config");
}

QString RuntimePaths::GetGlobalDataDirectory()
{
    return SystemLocation("/var/lib/velanta");
}

QString RuntimePaths::GetServiceStoresDirectory()
{
    return SystemLocation("/var/lib/velanta/Stores");
}

QString RuntimePaths::GetUserDataDirectory()
{
    return UserLocation("XDG_DATA_HOME", ".local/share", "data");
}

QString RuntimePaths::GetApplicationsDirectory()
{
    return SystemLocation("/opt");
}

QString RuntimePaths::GetInstallDirectory()
{
    return QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath();
}

QString RuntimePaths::GetSystemctlPath()
{
    return SystemLocation("/bin/systemctl");
}

QString RuntimePaths::GetPkexecPath()
{
    return SystemLocation("/bin/pkexec");
}

QString RuntimePaths::GetHardLinkSettingPath()
{
    return SystemLocation("/proc/sys/fs/protected_hardlinks");
}

QStringList RuntimePaths::GetServiceUnitDirectories()
{
    return {SystemLocation("/etc/systemd/system"), SystemLocation("/lib/systemd/system")};
}

bool RuntimePaths::IsPlainFileName(QString const& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

QString RuntimePaths::GetPipePath(QString const& pipeName)
{
    return GetPipeDirectory() + "/" + pipeName;
}

QString RuntimePaths::GetLockPath(QString const& lockName)
{
    return GetLockDirectory() + "/" + lockName;
}

} // namespace System
} // namespace Zorv

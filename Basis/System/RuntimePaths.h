#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace System {

// Every absolute location of the system comes from here. VELANTA_ROOT, when set,
// prefixes every system location and holds the user locations under "user/", so
// that tests and the developer run never touch the machine.
class RuntimePaths
{
public:
    // The prefix of system locations: VELANTA_ROOT, or empty for the real system.
    static QString GetRoot();

    static QString GetPipeDirectory();               // /run/velanta
    static QString GetLockDirectory();               // /run/velanta/lock
    static QString GetGlobalLogsDirectory();         // /var/log/velanta
    static QString GetUserLogsDirectory();           // $XDG_STATE_HOME/velanta
    static QString GetGlobalPreferencesDirectory();  // /var/lib/velanta/preferences
    static QString GetUserPreferencesDirectory();    // $XDG_CONFIG_HOME/velanta
    static QString GetGlobalDataDirectory();         // /var/lib/velanta
    // The service's message store, profiles and their key, in a folder no
    // other user may list.
    static QString GetServiceStoresDirectory();      // /var/lib/velanta/Stores
    static QString GetUserDataDirectory();           // $XDG_DATA_HOME/velanta
    static QString GetApplicationsDirectory();       // /opt, where add-on applications live
    static QString GetInstallDirectory();            // folder of the running executable
    static QString GetSystemctlPath();               // /bin/systemctl
    static QString GetPkexecPath();                  // /bin/pkexec
    // The kernel's rule on links to another user's file: the machine's, so
    // that tests give theirs below their root and never change it.
    static QString GetHardLinkSettingPath();         // /proc/sys/fs/protected_hardlinks
    // Where systemd unit files live: /etc/systemd/system, then /lib/systemd/system.
    static QStringList GetServiceUnitDirectories();

    // A name that stays inside its folder: no separator, not "." or "..".
    static bool IsPlainFileName(QString const& name);

    static QString GetPipePath(QString const& pipeName);
    static QString GetLockPath(QString const& lockName);
};

} // namespace System
} // namespace Zorv

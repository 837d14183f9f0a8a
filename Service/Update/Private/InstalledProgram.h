#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <sys/types.h>

namespace Zorv {
namespace Update {
namespace Private {

// Which installed program a process runs, told from what the kernel holds of
// the process alone: another user may run a process from a file system whose
// server never answers (FUSE), so no file system is asked about its files.
// The installed programs' files, their folder and the service's own
// namespaces are looked at once: a user may run thousands of processes, and
// one that runs none of the programs costs a look at its running file, and
// one at its name only where that file is root's, of the installation's file
// system and unlinked.
class InstalledPrograms
{
public:
    InstalledPrograms();
    // The marking program ("Service", "Agent", "FixAssist") whose installed
    // file the process runs: that very file, or the one the installation held
    // when the process started and a package upgrade has replaced since (a
    // file of root's with no name left), as long as the installation folder
    // is root's alone and the process shares the service's mount and user
    // namespaces. Empty for none. Reads another
    // user's /proc/<pid>/exe and /proc/<pid>/ns, which takes the right to
    // trace that process.
    QString GetProgramOf(uint32_t pid) const;

private:
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
    };
    struct Installed
    {
        QString program;
        Identity file;
        bool isThere;
        // What /proc shows for it once a package upgrade has replaced it.
        QByteArray replacedName;
    };

    // True when the process has the service's mount and user namespaces.
    bool SharesNamespaces(uint32_t pid) const;

    QList<Installed> programs_;
    // The installation folder's file system; whether only root may put a file there.
    dev_t installationDevice_;
    bool isInstallationRootsAlone_;
    // The service's own mount and user namespaces; none when unread.
    QList<Identity> namespaces_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <sys/types.h>

namespace Zorv {
namespace Update {
namespace Private {

// True when the process runs the installed program of that mark prefix
// ("Service", "Agent", "FixAssist"): that very file, or the one the
// installation held when the process started and a package upgrade has
// replaced since, as long as the installation folder is root's alone and the
// process shares the service's mount and user namespaces. Reads another
// user's /proc/<pid>/exe, which takes the right to trace that process.
bool RunsInstalledProgram(uint32_t pid, QString const& program);

// The installed programs' files, looked at once: a user may run thousands of
// processes, and a process that runs none of them costs two looks at its
// /proc/<pid>/exe for all of them together, rather than the full check of
// RunsInstalledProgram for each.
class InstalledPrograms
{
public:
    InstalledPrograms();
    // The program whose installed file the process runs, as
    // RunsInstalledProgram says; empty for none.
    QString GetProgramOf(uint32_t pid) const;

private:
    struct Installed
    {
        QString program;
        dev_t device;
        ino_t inode;
        bool isThere;
        // What /proc shows for it once a package upgrade has replaced it.
        QByteArray replacedName;
    };

    QList<Installed> programs_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

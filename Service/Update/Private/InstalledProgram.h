#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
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
// processes, and one that runs none of them costs two looks at its
// /proc/<pid>/exe rather than RunsInstalledProgram for every prefix.
class InstalledPrograms
{
public:
    InstalledPrograms();
    // True when the process runs one of them, as RunsInstalledProgram says.
    bool IsRunBy(uint32_t pid) const;

private:
    QList<QPair<dev_t, ino_t>> files_;
    // What /proc shows for each once a package upgrade has replaced it.
    QList<QByteArray> replacedNames_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

#pragma once

#include "Service/Update/Private/ProcessFacts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <sys/types.h>

namespace Zorv {
namespace Update {
namespace Private {

// The files in usage folders that the processes running an installed
// program hold open, as a program holds the mark of a random name it made
// when another user had taken its own name: the judgement lists no usage
// folder, which others may fill, and only the program's own open files lead
// to such a mark. Reading another user's /proc/<pid>/fd takes the right to
// trace that process.
class HeldMarks
{
public:
    // Descriptors read of one user's processes: the usual soft limit of open
    // files, so every descriptor of a program within it is read, while a user
    // who runs the installed programs many times over, each with many files
    // open, costs a judgement no more than that.
    static constexpr int MAXIMUM_DESCRIPTORS_PER_USER = 1024;

    // Reads the open files of the listed processes that run an installed
    // program, but the service's own, counting what it read in processes;
    // isStopped is asked before each process and each descriptor, and the
    // answer is false once it said yes.
    bool Read(ProcessFacts& processes, std::function<bool()> const& isStopped);
    // The names of what is held open in that content directory's usage
    // folder, whose descriptor is given: only names under which the folder
    // holds the very file a process holds.
    QList<QByteArray> NamesIn(int usageFolder, QString const& contentName) const;

private:
    struct Held
    {
        QByteArray name;
        dev_t device;
        ino_t inode;
    };

    // Reads the descriptors of one process, no more than the budget, for
    // files right in a folder of the usage root ("/" at its end); false when
    // the stop came.
    bool ReadProcess(uint32_t pid, QByteArray const& usageRoot, int* budget, ProcessFacts& processes,
                     std::function<bool()> const& isStopped);

    // What is held, by the usage folder's name.
    QHash<QString, QList<Held>> byFolder_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

/*
 * Finds files in the usage folders through the descriptors that running installed programs hold
 * open, without listing those folders. Read collects folder, name, device and inode from /proc,
 * and NamesIn, called after it, returns the names that still lead to the same file.
 */
#include "Service/Update/Private/HeldMarks.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/DirectoryListing.h"
#include "Basis/System/IO/WithinMount.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Update {
namespace Private {

bool HeldMarks::Read(ProcessFacts& processes, std::function<bool()> const& isStopped)
{
    // /proc names a file by its path with no link in it.
    QString const usageRoot = QFileInfo(System::ContentDirectory::GetUsageRoot()).canonicalFilePath();
    // Without a usage root no file can be held in it; that is a finished reading, not a stop.
    if (usageRoot.isEmpty())
        return true;
    QHash<uint32_t, int> budgets;
    for (uint32_t const pid : processes.GetListed())
    {
        if (isStopped && isStopped())
            return false;
        // The service moves aside what stands under its mark's name, and
        // users may make it hold many descriptors, its clients'.
        uint32_t uid = 0;
        if (pid == static_cast<uint32_t>(::getpid()) || processes.GetProgram(pid).isEmpty() ||
            !processes.GetUid(pid, &uid))
            continue;
        auto budget = budgets.find(uid);
        if (budget == budgets.end())
            budget = budgets.insert(uid, MAXIMUM_DESCRIPTORS_PER_USER);
        // The budget is shared by all processes of one user: if the first uses 1000 of the 1024,
        // the next has 24 left. Once it is used up, that user's further processes are passed over
        // and the reading goes on.
        if (budget.value() > 0 &&
            !ReadProcess(pid, QFile::encodeName(usageRoot) + '/', &budget.value(), processes, isStopped))
            return false;
    }
    return true;
}

bool HeldMarks::ReadProcess(uint32_t pid, QByteArray const& usageRoot, int* budget, ProcessFacts& processes,
                            std::function<bool()> const& isStopped)
{
    System::IO::DirectoryListing descriptors("/proc/" + QString::number(pid) + "/fd");
    processes.CountLookUp();
    while (*budget > 0 && descriptors.Next())
    {
        if (isStopped && isStopped())
            return false;
        --*budget;
        processes.CountListed(1);
        processes.CountLookUp();
        char target[PATH_MAX + 1];
        ssize_t const length = ::readlinkat(descriptors.GetDescriptor(), descriptors.GetRawName(), target,
                                            sizeof target);
        // A target that fills the whole buffer may have been cut short, so it is not used.
        if (length <= 0 || length == ssize_t(sizeof target))
            continue;
        QByteArray const path(target, int(length));
        // "<usage root>/<folder>/<name>": a file right in a usage folder.
        QList<QByteArray> const parts = path.mid(usageRoot.size()).split('/');
        dev_t device = 0;
        ino_t inode = 0;
        // With the root /u/, the target /u/c/m gives the parts c and m, while /u/c/x/m gives three
        // and is passed over. The identity is read through the descriptor's entry, as the path may
        // lead to another file by now.
        if (!path.startsWith(usageRoot) || parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty() ||
            System::IO::ReadHeldIdentity(descriptors.GetDescriptor(), descriptors.GetRawName(), &device, &inode) != 0)
            continue;
        byFolder_[QFile::decodeName(parts.at(0))].append({parts.at(1), device, inode});
    }
    return true;
}

QList<QByteArray> HeldMarks::NamesIn(int usageFolder, QString const& contentName) const
{
    QList<QByteArray> names;
    for (Held const& held : byFolder_.value(contentName))
    {
        // A name that was removed, or that now stands for another file, fails this comparison. A
        // file held through two descriptors yields its name twice.
        struct stat entry;
        if (System::IO::StatWithinMount(usageFolder, held.name.constData(), &entry) == 0 &&
            entry.st_dev == held.device && entry.st_ino == held.inode)
            names.append(held.name);
    }
    return names;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

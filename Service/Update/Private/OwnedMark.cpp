#include "Service/Update/Private/OwnedMark.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/WithinMount.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace Zorv {
namespace Update {
namespace Private {

bool IsOwnedMark(int usageFolder, QByteArray const& name, ProcessFacts& processes, OwnedMark* mark)
{
    struct stat status;
    uint32_t uid = 0;
    // One character a byte: only a mark's own bytes read as a mark's name.
    if (!System::ContentDirectory::ParseMarkName(QString::fromLatin1(name), &mark->program, &mark->pid) ||
        !processes.GetUid(mark->pid, &uid) ||
        System::IO::StatWithinMount(usageFolder, name.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size != 0 || status.st_uid != uid)
        return false;
    mark->isLinked = status.st_nlink > 1;
    return true;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

#include "Service/Update/Private/OwnedMark.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Process.h"

#include <QFile>
#include <sys/stat.h>

namespace Zorv {
namespace Update {
namespace Private {

bool IsOwnedMark(QString const& usageDirectory, QString const& name, QString* program, uint32_t* pid)
{
    struct stat status;
    uint32_t uid = 0;
    return System::ContentDirectory::ParseMarkName(name, program, pid) &&
           ::lstat(QFile::encodeName(System::IO::Path::Combine(usageDirectory, name)).constData(), &status) == 0 &&
           S_ISREG(status.st_mode) && status.st_size == 0 && System::Process::GetProcessUid(*pid, &uid) &&
           status.st_uid == uid;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

#include "Service/Update/Private/HoldingFolder.h"

#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Update {
namespace Private {

QByteArray const HoldingFolder::PREFIX = QByteArrayLiteral(".taking.");

namespace {

// A fresh name taken already this many times in a row means something else
// makes them.
int const NAME_ATTEMPTS = 8;

bool IsOnMountOf(struct statx const& one, struct statx const& other)
{
    return one.stx_dev_major == other.stx_dev_major && one.stx_dev_minor == other.stx_dev_minor &&
           one.stx_mnt_id == other.stx_mnt_id;
}

int ReadStatus(int folder, struct statx* status)
{
    unsigned const wanted = STATX_TYPE | STATX_MODE | STATX_UID | STATX_MNT_ID;
    if (statx(folder, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, wanted, status) != 0)
        return errno;
    return (status->stx_mask & wanted) == wanted ? 0 : ENOTSUP;
}

// The folder's descriptor, or -1 when it could not be made as it must be.
int Make(int usageRoot, QString const& shownRoot, QByteArray* name)
{
    int error = EEXIST;
    for (int attempt = 0; attempt < NAME_ATTEMPTS && error == EEXIST; ++attempt)
    {
        *name = HoldingFolder::PREFIX + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        error = mkdirat(usageRoot, name->constData(), 0700) == 0 ? 0 : errno;
    }
    int folder = -1;
    if (error == 0)
    {
        folder = openat(usageRoot, name->constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct statx root;
        struct statx own;
        error = folder < 0 ? errno : fchmod(folder, 0700) != 0 ? errno : ReadStatus(usageRoot, &root);
        if (error == 0)
            error = ReadStatus(folder, &own);
        // The owner is the service's: root, under the unit.
        if (error == 0 && (!S_ISDIR(own.stx_mode) || (own.stx_mode & 07777) != 0700 || own.stx_uid != geteuid() ||
                           !IsOnMountOf(own, root)))
            error = EPERM;
        if (error != 0)
        {
            if (folder >= 0)
                close(folder);
            folder = -1;
            unlinkat(usageRoot, name->constData(), AT_REMOVEDIR);
        }
    }
    if (error != 0)
        LOG_ERROR("UpdatesManager: Cannot make a folder of its own in " << shownRoot << ": "
                                                                        << System::SystemErrorText(error));
    return folder;
}

} // namespace

HoldingFolder::HoldingFolder(int usageRoot, QString const& shownRoot)
    : usageRoot_(usageRoot), folder_(Make(usageRoot, shownRoot, &name_))
{
}

HoldingFolder::~HoldingFolder()
{
    // What is left in it stays for a later start.
    if (folder_.IsValid())
        unlinkat(usageRoot_, name_.constData(), AT_REMOVEDIR);
}

} // namespace Private
} // namespace Update
} // namespace Zorv

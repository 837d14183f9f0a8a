#include "Plugins/Summary/SummaryCore/Support/ReportFolder.h"

#include "Basis/System/LockFile.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <sys/file.h>
#include <unistd.h>

namespace Zorv {
namespace Support {

namespace {

QString const InUseFileName = "in-use";
// The lock file is locked under this name and only then renamed to
// "in-use": no one ever finds an "in-use" file that its folder's owner does
// not hold yet.
QString const PendingInUseFileName = "in-use.pending";

QString TemplateIn(QString const& base)
{
    QDir().mkpath(base);
    return base + "/report-XXXXXX";
}

bool TryLock(int fd)
{
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

std::unique_ptr<ReportFolder> ReportFolder::Make(QString const& base)
{
    RemoveLeftovers(base);
    std::unique_ptr<ReportFolder> folder(new ReportFolder(base));
    if (folder->folder_.isValid())
        return folder;
    LOG_WARN("ReportFolder: no private folder in " << base << ": " << folder->folder_.errorString()
                                                   << "; reports get no detailed part and no editor copy");
    return nullptr;
}

ReportFolder::ReportFolder(QString const& base) : folder_(TemplateIn(base))
{
    if (folder_.isValid())
        HoldInUseLock();
}

ReportFolder::~ReportFolder()
{
    // Removed while still held: no other start takes it for a leftover first.
    folder_.remove();
    if (inUseFd_ >= 0)
        ::close(inUseFd_);
}

void ReportFolder::HoldInUseLock()
{
    QString const pending = folder_.filePath(PendingInUseFileName);
    inUseFd_ = System::OpenLockFile(pending, 0600);
    bool const held = inUseFd_ >= 0 && TryLock(inUseFd_) &&
                      ::rename(QFile::encodeName(pending).constData(),
                               QFile::encodeName(folder_.filePath(InUseFileName)).constData()) == 0;
    if (!held)
    {
        int const error = errno;
        LOG_WARN("ReportFolder: " << folder_.path() << " holds no in-use lock (" << System::SystemErrorText(error)
                                  << "); after a crash it stays behind");
    }
}

void ReportFolder::RemoveLeftovers(QString const& base)
{
    QDir const folder(base);
    for (QString const& name : folder.entryList({"report-*"}, QDir::Dirs | QDir::NoSymLinks))
    {
        QString const path = folder.filePath(name);
        int const fd = System::OpenExistingLockFile(path + "/" + InUseFileName);
        if (fd < 0)
            continue;
        // Held while the folder goes, so that no other start removes it at the same time.
        if (TryLock(fd))
        {
            if (QDir(path).removeRecursively())
                LOG_INFO("ReportFolder: removed " << path << ", left behind by an agent that ended without it");
            else
                LOG_WARN("ReportFolder: cannot remove all of " << path << ", left behind by an earlier agent");
        }
        ::close(fd);
    }
}

} // namespace Support
} // namespace Zorv

#include "AgentCore/FirmwareUpdateRunner/UpdaterCheck.h"

#include "Basis/System/RuntimePaths.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {

QString ResolveTrustedUpdater(QString const& path, QString const& installDirectory, QString* reason)
{
    QString const folder = QFileInfo(installDirectory).canonicalFilePath();
    QString const given = QDir::isAbsolutePath(path) ? path : installDirectory + "/" + path;
    // Links resolved first, so that what is checked is what runs.
    QString const updater = QFileInfo(given).canonicalFilePath();
    if (updater.isEmpty() || folder.isEmpty() || !updater.startsWith(folder + "/"))
    {
        *reason = "the updater '" + path + "' is not inside the installation folder";
        return QString();
    }
    struct stat status = {};
    if (::stat(updater.toLocal8Bit().constData(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        *reason = "the updater '" + updater + "' is not a regular file";
        return QString();
    }
    bool const trustedOwner =
        status.st_uid == 0 || (!System::RuntimePaths::GetRoot().isEmpty() && status.st_uid == ::geteuid());
    if (!trustedOwner || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    {
        *reason = "the updater '" + updater + "' may be changed by other users";
        return QString();
    }
    return updater;
}

} // namespace Zorv

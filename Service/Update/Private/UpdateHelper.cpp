#include "Service/Update/Private/UpdateHelper.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ContentMarks.h"

#include <QFileInfo>
#include <limits>

namespace Zorv {
namespace Update {
namespace Private {

using System::IO::Directory;
using System::IO::Path;

namespace {

QString const CONTENT_PREFIX = QStringLiteral("Content.");
QString const NUMBERED_CONTENT_PATTERN = QStringLiteral("Content.*");

QString InstallLocation()
{
    return ServiceSettings::GetInstallLocation();
}

// The number after "Content."; 0 when there is none. The largest number is
// left out: one above it could not be named.
qint64 ContentNumber(QString const& name)
{
    bool ok = false;
    qint64 const number = name.mid(CONTENT_PREFIX.size()).toLongLong(&ok, 10);
    return ok && number > 0 && number < std::numeric_limits<qint64>::max() ? number : 0;
}

} // namespace

QString UpdateHelper::GetDownloadUpdatePath()
{
    return InstallLocation() + "Download";
}

QString UpdateHelper::GetContentPath()
{
    return Path::Combine(InstallLocation(), "Content");
}

QString UpdateHelper::GetContentUsagePath()
{
    return System::ContentDirectory::GetUsageRoot();
}

QString UpdateHelper::GetNewContentPath()
{
    qint64 newest = 0;
    for (QString const& name : GetNumberedContentNames())
        newest = qMax(newest, ContentNumber(name));
    return Path::Combine(InstallLocation(), CONTENT_PREFIX + QString("%1").arg(newest + 1, 8, 10, QChar('0')));
}

QString UpdateHelper::GetPendingInstallPath()
{
    return InstallLocation() + "PendingInstall";
}

QString UpdateHelper::GetPendingInstallOnServiceStartPath()
{
    return Path::Combine(GetPendingInstallPath(), "ServiceStartup");
}

QString UpdateHelper::GetPendingInstallOnSetupPath()
{
    return Path::Combine(GetPendingInstallPath(), "Setup");
}

QString UpdateHelper::GetInstallResultPath()
{
    return InstallLocation() + "InstallResult";
}

QString UpdateHelper::GetLocalRegistryFilePath()
{
    return Path::Combine(InstallLocation(), "LocalRegistry.xml");
}

QString UpdateHelper::GetPendingInstallFileName()
{
    return "PendingInstall.xml";
}

QString UpdateHelper::GetLocalUpdateItemsFileName()
{
    return "LocalUpdateItems.xml";
}

QString UpdateHelper::GetItemsInfoFileName()
{
    return "ItemsInfo.xml";
}

QString UpdateHelper::GetInstallResultFileName()
{
    return "InstallResult.csv";
}

QString UpdateHelper::ReadLocalRegistryText(char const* reader)
{
    QString const path = GetLocalRegistryFilePath();
    try
    {
        return System::IO::File::ReadAllText(path);
    }
    catch (System::IO::IOException const& error)
    {
        // A link to nothing counts as missing too: nothing could be read either way.
        if (QFileInfo::exists(path))
            LOG_WARN(reader << ": " << error.GetMessage());
        else
            LOG_INFO(reader << ": no registry yet at " << path);
    }
    return QString();
}

QStringList UpdateHelper::GetNumberedContentNames()
{
    QStringList names;
    for (QString const& name : Directory::GetDirectories(InstallLocation(), NUMBERED_CONTENT_PATTERN))
    {
        if (name.startsWith(CONTENT_PREFIX, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QStringList UpdateHelper::GetOutdatedContentPaths(QStringList const& names, ContentMarks const& marks)
{
    QString const installLocation = InstallLocation();
    QString newest;
    qint64 newestNumber = 0;
    QStringList outdated;
    for (QString const& name : names)
    {
        QString const full = Path::Combine(installLocation, name);
        qint64 const number = ContentNumber(name);
        if (number > newestNumber)
        {
            newest = full;
            newestNumber = number;
        }
        if (!marks.IsKept(name))
            outdated.append(full);
    }
    if (!newest.isEmpty())
        outdated.removeOne(newest);
    return outdated;
}

QString UpdateHelper::GetLocalPart(QString const& itemPath)
{
    int const separator = itemPath.indexOf('<');
    return separator < 0 ? itemPath : itemPath.left(separator);
}

QString UpdateHelper::GetFullRemoteUrl(QString const& itemPath)
{
    int const separator = itemPath.indexOf('<');
    if (separator < 0)
        return QString();
    QString const remote = itemPath.mid(separator + 1);
    return remote.contains("://") ? remote : QString();
}

QString UpdateHelper::ConstructUrl(QString const& baseUrl, QString const& itemPath)
{
    int const separator = itemPath.indexOf('<');
    if (separator < 0)
        return baseUrl + itemPath;
    QString const fullUrl = GetFullRemoteUrl(itemPath);
    return fullUrl.isEmpty() ? baseUrl + itemPath.mid(separator + 1) : fullUrl;
}

QString UpdateHelper::ConstructLocalPath(QString const& baseFolder, QString const& itemPath)
{
    QString local = GetLocalPart(itemPath);
    local.replace('/', Path::DirectorySeparator);
    return Path::Combine(baseFolder, local);
}

QString UpdateHelper::GenerateSubPath(QString const& folder)
{
    QStringList const names = GetOrderedSubPathsList(folder);
    return names.isEmpty() ? QString("0") : names.last() + "0";
}

QStringList UpdateHelper::GetOrderedSubPathsList(QString const& folder)
{
    QStringList names = Directory::GetDirectories(folder, "*");
    names.sort(Qt::CaseSensitive);
    return names;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

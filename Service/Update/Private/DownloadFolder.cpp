#include "Service/Update/Private/DownloadFolder.h"

#include "Basis/System/Logger.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

bool RemoveFile(QString const& path)
{
    if (QFile::remove(path))
        return true;
    LOG_ERROR("UpdateDownloader: Cannot remove the part file " << path);
    return false;
}

} // namespace

DownloadFolder::DownloadFolder(QString const& folder, QString const& recordPath)
    : folder_(QDir::cleanPath(folder)), recordPath_(QDir::cleanPath(recordPath))
{
}

QSet<QString> DownloadFolder::LocalPathsOf(UpdateRegistry const& registry) const
{
    QSet<QString> paths;
    for (QString const& id : registry.GetAllIds())
        paths << QDir::cleanPath(UpdateHelper::ConstructLocalPath(folder_, registry.GetItemPath(id)));
    return paths;
}

QList<DownloadFolder::PartFile> DownloadFolder::List() const
{
    QList<PartFile> files;
    QDirIterator it(folder_, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QString const path = QDir::cleanPath(it.next());
        QFileInfo const info = it.fileInfo();
        if (path != recordPath_ && !info.isSymLink())
            files << PartFile{path, info.size(), info.lastModified()};
    }
    return files;
}

int DownloadFolder::RemoveAllBut(QSet<QString> const& kept) const
{
    int removed = 0;
    for (PartFile const& file : List())
    {
        if (!kept.contains(file.path) && RemoveFile(file.path))
            ++removed;
    }
    return removed;
}

int DownloadFolder::Remove(QSet<QString> const& paths) const
{
    int removed = 0;
    for (PartFile const& file : List())
    {
        if (paths.contains(file.path) && RemoveFile(file.path))
            ++removed;
    }
    return removed;
}

long long DownloadFolder::MakeRoom(QString const& target, QSet<QString> const& kept, long long fileCap,
                                   long long folderCap) const
{
    QString const targetPath = QDir::cleanPath(target);
    QList<PartFile> others;
    long long othersBytes = 0;
    for (PartFile const& file : List())
    {
        if (file.path == targetPath)
            continue;
        others << file;
        othersBytes += file.size;
    }
    std::sort(others.begin(), others.end(),
              [](PartFile const& a, PartFile const& b) { return a.modified < b.modified; });
    for (PartFile const& file : others)
    {
        if (othersBytes <= folderCap - fileCap)
            break;
        if (!kept.contains(file.path) && RemoveFile(file.path))
        {
            LOG_INFO("UpdateDownloader: Removed " << file.path << " (" << file.size
                                                  << " bytes) for room in the download folder");
            othersBytes -= file.size;
        }
    }
    return std::max(0LL, std::min(fileCap, folderCap - othersBytes));
}

} // namespace Private
} // namespace Update
} // namespace Zorv

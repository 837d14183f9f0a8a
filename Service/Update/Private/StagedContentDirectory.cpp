/*
 * Builds content under a dot-named sibling of its final name and makes it visible by renaming.
 * Items are first installed into the staging path; Publish then adds what only the base content
 * has, renames the whole into place and copies the installed items from there back into the base.
 * Those copies are staged in the same way, each beside its target, and go in through Replace.
 * Discard and RemoveHalfBuilt clear away staging folders that never went live.
 */
#include "Service/Update/Private/StagedContentDirectory.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace Zorv {
namespace Update {
namespace Private {

using System::IO::Directory;
using System::IO::IOException;
using System::IO::Path;

namespace {

QString const STAGING_MARK = QStringLiteral(".");

void RenameOrThrow(QString const& from, QString const& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw IOException("Cannot rename \"" + from + "\" to \"" + to +
                          "\": " + QString::fromLocal8Bit(strerror(errno)));
}

void DeleteQuietly(QString const& path)
{
    try
    {
        Directory::SafeDelete(path, QString());
    }
    catch (IOException const& error)
    {
        LOG_WARN("UpdateInstaller: " << error.GetMessage());
    }
}

void RemoveDotFolders(QString const& folder)
{
    // Dot-named folders count as hidden, so without QDir::Hidden none would be listed.
    // NoDotAndDotDot matters as much: "." and ".." start with the mark too and would be deleted.
    for (QString const& name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    {
        if (name.startsWith(STAGING_MARK))
        {
            LOG_INFO("UpdateInstaller: Removing what an interrupted installation left: "
                     << Path::Combine(folder, name));
            DeleteQuietly(Path::Combine(folder, name));
        }
    }
}

} // namespace

StagedContentDirectory::StagedContentDirectory(QString const& finalPath)
    : finalPath_(finalPath), stagingPath_(StagingPathFor(finalPath))
{
}

QString StagedContentDirectory::StagingPathFor(QString const& targetPath)
{
    QFileInfo const target(targetPath);
    // "/x/Content/abc" becomes "/x/Content/.abc". Staying in the same parent folder keeps both on
    // one file system, which rename() needs.
    return Path::Combine(target.path(), STAGING_MARK + target.fileName());
}

void StagedContentDirectory::RemoveHalfBuilt()
{
    // Every dot-named folder directly inside these two is deleted, so nothing meant to last may
    // have such a name there.
    RemoveDotFolders(ServiceSettings::GetInstallLocation());
    RemoveDotFolders(UpdateHelper::GetContentPath());
}

void StagedContentDirectory::Replace(QString const& completePath, QString const& targetPath)
{
    QByteArray const from = QFile::encodeName(completePath);
    QByteArray const to = QFile::encodeName(targetPath);
    // With no target there is nothing to exchange with, and RENAME_EXCHANGE fails unless both
    // names exist.
    if (!QFileInfo::exists(targetPath))
    {
        RenameOrThrow(completePath, targetPath);
        return;
    }
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0)
    {
        if (errno != EINVAL && errno != ENOSYS)
            throw IOException("Cannot exchange \"" + completePath + "\" and \"" + targetPath +
                              "\": " + QString::fromLocal8Bit(strerror(errno)));
        // A file system without the exchange: the old folder steps aside first.
        RenameOrThrow(targetPath, completePath + ".old");
        // Between these two renames the target name does not exist, unlike with the exchange.
        RenameOrThrow(completePath, targetPath);
        DeleteQuietly(completePath + ".old");
        return;
    }
    // After the exchange this name holds the old folder, so the new one is not touched here.
    DeleteQuietly(completePath);
}

void StagedContentDirectory::Publish(QStringList const& installedIds) const
{
    QString const base = UpdateHelper::GetContentPath();
    for (QString const& name : Directory::GetDirectories(base, "*"))
    {
        try
        {
            // A folder already in staging is the newly installed version and must not be
            // overwritten by the base's older one.
            if (!name.startsWith(STAGING_MARK) && !Directory::Exists(Path::Combine(stagingPath_, name)))
                Directory::Copy(Path::Combine(base, name), Path::Combine(stagingPath_, name), false);
        }
        catch (IOException const& error)
        {
            LOG_WARN("UpdateInstaller: " << error.GetMessage());
        }
    }
    try
    {
        RenameOrThrow(stagingPath_, finalPath_);
        System::ContentDirectory::CreateUsageDirectory(
            System::ContentDirectory::GetUsageDirectory(QFileInfo(finalPath_).fileName()));
    }
    catch (IOException const& error)
    {
        LOG_ERROR("UpdateInstaller: The new content directory could not be put in place: " << error.GetMessage());
        return;
    }
    RefreshBaseContent(installedIds);
}

void StagedContentDirectory::RefreshBaseContent(QStringList const& installedIds) const
{
    QString const base = UpdateHelper::GetContentPath();
    for (QString const& id : installedIds)
    {
        QString const target = Path::Combine(base, id);
        QString const staging = StagingPathFor(target);
        try
        {
            // A leftover from an earlier run goes first, so that the copy holds nothing but this
            // version. A failure costs only this id; the loop goes on with the next.
            Directory::SafeDelete(staging, QString());
            Directory::Copy(Path::Combine(finalPath_, id), staging, false);
            Replace(staging, target);
        }
        catch (IOException const& error)
        {
            LOG_WARN("UpdateInstaller: " << error.GetMessage());
            DeleteQuietly(staging);
        }
    }
}

void StagedContentDirectory::Discard() const
{
    // After a successful Publish the staging name is gone, and this does nothing.
    if (Directory::Exists(stagingPath_))
        DeleteQuietly(stagingPath_);
}

} // namespace Private
} // namespace Update
} // namespace Zorv

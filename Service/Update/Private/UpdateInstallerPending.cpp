#include "Service/Update/Private/UpdateInstaller.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/LocalRegistryFile.h"
#include "Service/Update/Private/StagedContentDirectory.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QRegularExpression>

namespace Zorv {
namespace Update {
namespace Private {

using System::GlobalCriticalSection;
using System::IO::Directory;
using System::IO::File;
using System::IO::IOException;
using System::IO::Path;

namespace {

UpdateRegistry ReadRegistry(QString const& path)
{
    UpdateRegistry registry;
    registry.LoadXml(File::ReadAllText(path), false);
    return registry;
}

// Written first, deleted after: a folder is gone only once what it brought is
// recorded, so a run that is killed or cannot write repeats it next time.
// True once recorded.
bool WriteThenDeleteFolders(LocalRegistryFile& localRegistry, QStringList const& folders,
                            QList<ChangedItem>& changedItems, char const* writeFailure)
{
    try
    {
        localRegistry.Write(changedItems);
    }
    catch (IOException const& error)
    {
        LOG_INFO("UpdateInstaller: " << writeFailure << error.GetMessage());
        return false;
    }
    for (QString const& folder : folders)
    {
        try
        {
            Directory::Delete(folder, false);
        }
        catch (IOException const& error)
        {
            LOG_ERROR("UpdateInstaller: " << error.GetMessage());
        }
    }
    return true;
}

} // namespace

void UpdateInstaller::InstallItems(QString const& pendingRoot, QList<ChangedItem>& changedItems,
                                   System::ContentDirectory::Wait wait)
{
    GlobalCriticalSection contentLock(System::ContentDirectory::LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    if (!System::ContentDirectory::Lock(contentLock, "installing the items pending in " + pendingRoot +
                                                         ", which stay pending,",
                                         wait))
        return;
    StagedContentDirectory::RemoveHalfBuilt();
    LocalRegistryFile localRegistry;
    StagedContentDirectory staged(UpdateHelper::GetNewContentPath());
    QStringList installed;
    QStringList processed;
    for (QString const& name : UpdateHelper::GetOrderedSubPathsList(pendingRoot))
    {
        QString const folder = Path::Combine(pendingRoot, name);
        LOG_INFO("UpdateInstaller: Installing items from: " << folder);
        try
        {
            UpdateRegistry const pending =
                ReadRegistry(Path::Combine(folder, UpdateHelper::GetPendingInstallFileName()));
            for (QString const& id : pending.GetAllIds())
            {
                if (InstallContent(id, UpdateHelper::ConstructLocalPath(folder, pending.GetItemPath(id)),
                                   staged.GetPath()))
                {
                    installed.append(id);
                    localRegistry.Merge(pending, {id});
                }
            }
        }
        catch (IOException const&)
        {
            LOG_WARN("UpdateInstaller: Could not install items from: " << folder);
        }
        processed.append(folder);
    }
    if (installed.isEmpty())
        staged.Discard();
    else
        staged.Publish(installed);
    WriteThenDeleteFolders(localRegistry, processed, changedItems, "Writing to local registry: ");
    contentLock.Unlock();
}

void UpdateInstaller::InstallItemsOnServiceStart(QList<ChangedItem>& changedItems)
{
    InstallItems(UpdateHelper::GetPendingInstallOnServiceStartPath(), changedItems,
                 System::ContentDirectory::Wait::TryOnly);
}

void UpdateInstaller::InstallItemsOnSetup(QList<ChangedItem>& changedItems)
{
    InstallItems(UpdateHelper::GetPendingInstallOnSetupPath(), changedItems,
                 System::ContentDirectory::Wait::WithinLimit);
}

void UpdateInstaller::ProcessInstalledPackages(QList<ChangedItem>& changedItems)
{
    GlobalCriticalSection contentLock(System::ContentDirectory::LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    if (!System::ContentDirectory::Lock(contentLock, "recording the installed packages, which stay pending,",
                                         System::ContentDirectory::Wait::TryOnly))
        return;
    LocalRegistryFile localRegistry;
    QString const resultRoot = UpdateHelper::GetInstallResultPath();
    QStringList processed;
    // Until a result shows otherwise: a result without lines, an unreadable
    // one or any line but a success keeps the setup offered.
    bool setupInstalled = false;
    bool anyFailure = false;
    for (QString const& name : UpdateHelper::GetOrderedSubPathsList(resultRoot))
    {
        QString const folder = Path::Combine(resultRoot, name);
        try
        {
            bool allInstalled = false;
            QStringList const ids = ParseInstallResult(
                File::ReadAllText(Path::Combine(folder, UpdateHelper::GetInstallResultFileName())), &allInstalled);
            localRegistry.Merge(ReadRegistry(Path::Combine(folder, UpdateHelper::GetItemsInfoFileName())), ids);
            setupInstalled = setupInstalled || allInstalled;
            anyFailure = anyFailure || !allInstalled;
        }
        catch (IOException const&)
        {
            LOG_WARN("UpdateInstaller: " << folder);
            anyFailure = true;
        }
        processed.append(folder);
    }
    // The setup that installed is offered no more: the service would run it again at every request.
    if (WriteThenDeleteFolders(localRegistry, processed, changedItems, "") && setupInstalled && !anyFailure)
    {
        LOG_INFO("UpdateInstaller: The setup reported its items installed; the downloaded setup is not offered again");
        ServiceSettings::SetUpdateFileName(QString());
    }
    contentLock.Unlock();
}

QStringList UpdateInstaller::ParseInstallResult(QString const& text, bool* allInstalled)
{
    QStringList installed;
    QStringList const lines = text.split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts);
    for (QString const& line : lines)
    {
        QStringList const fields = line.split(',');
        bool isNumber = false;
        if (fields.size() >= 2 && !fields.at(0).isEmpty() && fields.at(1).toInt(&isNumber, 10) == 0 && isNumber)
            installed.append(fields.at(0));
    }
    if (allInstalled)
        *allInstalled = !lines.isEmpty() && installed.size() == lines.size();
    return installed;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

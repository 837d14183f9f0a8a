#include "Service/Update/Private/UpdateInstaller.h"

#include "Basis/System/Assert.h"
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"
#include "Service/Update/Private/LocalRegistryFile.h"
#include "Service/Update/Private/StagedContentDirectory.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QFile>

namespace Zorv {
namespace Update {
namespace Private {

using System::GlobalCriticalSection;
using System::IO::Directory;
using System::IO::File;
using System::IO::IOException;
using System::IO::Path;

namespace {

// One new numbered pending-install folder, made when its first file arrives.
class PendingInstallFolder
{
public:
    explicit PendingInstallFolder(QString const& root)
        : folder_(Path::Combine(root, UpdateHelper::GenerateSubPath(root)))
    {
    }

    // Only an item whose file arrived is listed.
    void Move(UpdateRegistry const& remoteRegistry, QString const& id)
    {
        QString const itemPath = remoteRegistry.GetItemPath(id);
        QString const source = UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(), itemPath);
        QString const destination = UpdateHelper::ConstructLocalPath(folder_, itemPath);
        try
        {
            QString const parent = Path::GetDirectoryName(destination);
            if (!parent.isEmpty() && !Directory::Exists(parent))
                Directory::Create(parent, false);
            if (!QFile::rename(source, destination))
            {
                File::Copy(source, destination, true);
                File::Delete(source, false);
            }
            registry_.Merge(remoteRegistry, {id}, nullptr, nullptr);
            used_ = true;
        }
        catch (IOException const& error)
        {
            LOG_WARN("UpdateInstaller: error while installing content: " << error.GetMessage());
        }
    }

    void WriteRegistry(char const* kind) const
    {
        if (!used_)
            return;
        try
        {
            File::WriteAllText(Path::Combine(folder_, UpdateHelper::GetPendingInstallFileName()),
                               registry_.ToXml(true, 4), false);
        }
        catch (IOException const& error)
        {
            LOG_INFO("Error while writing to pending install (" << kind << ") registry: " << error.GetMessage());
        }
    }

private:
    QString folder_;
    UpdateRegistry registry_;
    bool used_ = false;
};

} // namespace

QStringList UpdateInstaller::Invoker_InstallHiddenItems(UpdateRegistry const& remoteRegistry, QStringList const& ids,
                                                        QString const& newContentPath,
                                                        QList<ChangedItem>& changedItems,
                                                        System::Delegate<bool()> const& isCanceled)
{
    LOG_INFO("UpdateInstaller::Invoker_InstallHiddenItems()");
    GlobalCriticalSection contentLock(System::ContentDirectory::LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    if (!System::ContentDirectory::Lock(contentLock, "installing the downloaded hidden items",
                                         System::ContentDirectory::Wait::WithinLimit,
                                         [&isCanceled] { return !isCanceled.IsEmpty() && isCanceled(); }))
        return {};
    StagedContentDirectory::RemoveHalfBuilt();
    LocalRegistryFile localRegistry;
    StagedContentDirectory staged(newContentPath);
    PendingInstallFolder onServiceStart(UpdateHelper::GetPendingInstallOnServiceStartPath());
    PendingInstallFolder onSetup(UpdateHelper::GetPendingInstallOnSetupPath());
    QStringList installed;
    for (QString const& id : ids)
    {
        ITEM_INSTALL_CONDITION const condition = remoteRegistry.GetItemInstallCondition(id);
        switch (condition)
        {
        case ITEM_INSTALL_CONDITION_Runtime:
            if (InstallContent(id,
                               UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(),
                                                                remoteRegistry.GetItemPath(id)),
                               staged.GetPath(), isCanceled))
            {
                localRegistry.Merge(remoteRegistry, {id});
                installed.append(id);
            }
            break;
        case ITEM_INSTALL_CONDITION_NoService:
            onServiceStart.Move(remoteRegistry, id);
            break;
        case ITEM_INSTALL_CONDITION_Setup:
            onSetup.Move(remoteRegistry, id);
            break;
        default:
            staged.Discard();
            UNEXPECTED_SWITCH_VALUE(condition);
        }
    }
    if (installed.isEmpty())
        staged.Discard();
    else
        staged.Publish(installed);
    try
    {
        localRegistry.Write(changedItems);
    }
    catch (IOException const& error)
    {
        LOG_INFO("Error while writing to local registry: " << error.GetMessage());
    }
    onServiceStart.WriteRegistry("on service start");
    onSetup.WriteRegistry("on setup");
    contentLock.Unlock();
    return installed;
}

void UpdateInstaller::FillChangedItemsList(UpdateRegistry const& registry, QStringList const& ids, bool isNew,
                                           QList<ChangedItem>& changedItems)
{
    QStringList const known = registry.GetAllIds();
    for (QString const& id : ids)
    {
        if (ALARM_IF(!known.contains(id)))
            continue;
        ITEM_TYPE const type = registry.GetItemType(id);
        if (type == ITEM_TYPE_Package || type == ITEM_TYPE_Content)
            changedItems.append({id, type, isNew, registry.GetItemMd5(id), registry.GetItemVersion(id)});
    }
}

} // namespace Private
} // namespace Update
} // namespace Zorv

/*
 * Holds the registry beside the text it was read from, so that Write can tell by comparing texts
 * whether there is anything to save. Merge only changes memory and gathers ids; the file is
 * touched in Write alone.
 */
#include "Service/Update/Private/LocalRegistryFile.h"

#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/Logger.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QFile>

namespace Zorv {
namespace Update {
namespace Private {

using System::IO::File;

LocalRegistryFile::LocalRegistryFile() : path_(UpdateHelper::GetLocalRegistryFilePath())
{
    textRead_ = UpdateHelper::ReadLocalRegistryText("UpdateInstaller");
    registry_.LoadXml(textRead_, false);
}

void LocalRegistryFile::Merge(UpdateRegistry const& from, QStringList const& ids)
{
    registry_.Merge(from, ids, &newIds_, &changedIds_);
}

void LocalRegistryFile::Write(QList<ChangedItem>& changedItems)
{
    QString const text = registry_.ToXml(false, 4);
    if (text == textRead_)
        return;
    UpdateInstaller::FillChangedItemsList(registry_, newIds_, true, changedItems);
    UpdateInstaller::FillChangedItemsList(registry_, changedIds_, false, changedItems);
    // Cleared once listed, so a second Write does not list them again. When writing throws,
    // textRead_ still holds the old text, so another Write tries again.
    newIds_.clear();
    changedIds_.clear();
    File::RotateBackupFiles(path_ + ".bak", BACKUP_COUNT);
    // The current file stays where it is until the new text replaces it whole.
    if (QFile::exists(path_))
        File::Copy(path_, path_ + ".bak1", true);
    File::WriteAllText(path_, text, false);
    textRead_ = text;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

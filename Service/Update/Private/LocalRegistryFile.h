#pragma once

#include "Service/Update/Private/UpdateInstaller.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Update {
namespace Private {

// "LocalRegistry.xml" during one installation: read at the start, merged
// into, and written back only when its text changed, the old file kept as
// the first of nine backups. The caller holds the content lock, so that two
// installing processes never lose each other's changes.
class LocalRegistryFile
{
public:
    static constexpr int BACKUP_COUNT = 9;

    // A missing or unreadable file is logged and read as empty.
    LocalRegistryFile();

    UpdateRegistry& GetRegistry() { return registry_; }
    // Collects what each merge reports new or changed.
    void Merge(UpdateRegistry const& from, QStringList const& ids);
    // Lists the changes and writes the file when its text differs from what
    // was read; throws IOException when the file could not be written.
    void Write(QList<ChangedItem>& changedItems);

private:
    QString path_;
    QString textRead_;
    UpdateRegistry registry_;
    QStringList newIds_;
    QStringList changedIds_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

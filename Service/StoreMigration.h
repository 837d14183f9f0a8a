#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {

// The stores of earlier versions lay in the data folder, which every user may
// list, so that another user could hold each save in the kernel and see when
// an SMS arrived. They are copied once into the stores' own folder before
// anything reads them, and the old files go later with the content work. A
// marker in the new folder says how far that went; once the old files are
// gone the data folder is not looked at again, so that nothing put back there
// (a downgrade's) replaces the new folder's stores.
class StoreMigration
{
public:
    // In the new folder: "copied", then "removed".
    static char const* const MARKER_FILENAME;

    StoreMigration(QString const& oldFolder, QString const& newFolder);

    // At the start: copies each store the new folder lacks from the old one,
    // only the service user's own regular files, each as it is; then writes
    // the marker. True when the old files are still to be removed.
    bool CopyOnce() const;
    // The old files the copy took, or whose store the new folder had of its
    // own, are removed, then the marker says so; one the copy left stays.
    void RemoveOldFiles() const;

private:
    QStringList OldFilesToRemove() const;

    QString oldFolder_;
    QString newFolder_;
};

} // namespace Zorv

#pragma once

#include <QString>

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
    // The old files the copy took (or left where they were ours) are
    // removed, then the marker says so.
    void RemoveOldFiles() const;

private:
    QString oldFolder_;
    QString newFolder_;
};

} // namespace Zorv

#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

class UpdateRegistry;

// The part files of the download folder: every regular file below it but the
// download record, symbolic links not followed.
class DownloadFolder
{
public:
    struct PartFile
    {
        QString path;
        long long size = 0;
        QDateTime modified;
    };

    DownloadFolder(QString const& folder, QString const& recordPath);

    // Where the registry's items lie below the folder, as List() names them.
    QSet<QString> LocalPathsOf(UpdateRegistry const& registry) const;

    QList<PartFile> List() const;
    // Removes every part file whose path is not kept; returns how many went.
    int RemoveAllBut(QSet<QString> const& kept) const;
    // Removes the part files among the paths; a path that is no part file
    // (a link, a folder, the record, a place outside) stays. Returns how many went.
    int Remove(QSet<QString> const& paths) const;
    // Makes room for the target: the oldest part files outside the kept set
    // go until the target may grow to fileCap beside the rest within
    // folderCap. Returns the size the target may reach, never above fileCap.
    long long MakeRoom(QString const& target, QSet<QString> const& kept, long long fileCap,
                       long long folderCap) const;

private:
    QString folder_;
    QString recordPath_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

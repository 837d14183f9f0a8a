#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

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

    QList<PartFile> List() const;
    // Removes every part file whose path is not kept; returns how many went.
    int RemoveAllBut(QSet<QString> const& kept) const;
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

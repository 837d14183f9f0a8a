#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Update {
namespace Private {

// A new numbered content directory built under a name that no program chooses
// (a leading "."), made live by one rename once it is complete; the base
// "Content" then gets each installed item folder by one exchange. Whatever a
// killed run leaves is a dot-named folder, removed by the next run. The
// caller holds the content lock throughout.
class StagedContentDirectory
{
public:
    explicit StagedContentDirectory(QString const& finalPath);

    // Where the items are installed while the directory is built.
    QString GetPath() const { return stagingPath_; }
    // Fills in the base content's other item folders, renames the directory
    // into place with its usage folder, then swaps the installed ids into the
    // base content. Failures are logged; what went in stays.
    void Publish(QStringList const& installedIds) const;
    void Discard() const;

    // Removes the dot-named folders of runs that were killed.
    static void RemoveHalfBuilt();
    // Puts the complete folder at the target in one step; the old target, if
    // any, is deleted after it left.
    static void Replace(QString const& completePath, QString const& targetPath);
    // The name of the folder beside the target where its next version is built.
    static QString StagingPathFor(QString const& targetPath);

private:
    void RefreshBaseContent(QStringList const& installedIds) const;

    QString finalPath_;
    QString stagingPath_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv

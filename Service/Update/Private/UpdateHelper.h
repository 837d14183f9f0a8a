#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Update {
namespace Private {

class ContentMarks;

// Where the update engine keeps its files, how an item's path becomes a URL
// and a local file, the numbered sub-directories and the numbered content
// directories. No state; every call asks for the base folders anew.
class UpdateHelper
{
public:
    UpdateHelper() = delete;

    static QString GetDownloadUpdatePath();
    static QString GetContentPath();
    static QString GetContentUsagePath();
    static QString GetNewContentPath();
    static QString GetPendingInstallPath();
    static QString GetPendingInstallOnServiceStartPath();
    static QString GetPendingInstallOnSetupPath();
    static QString GetInstallResultPath();
    static QString GetLocalRegistryFilePath();
    static QString GetPendingInstallFileName();
    static QString GetLocalUpdateItemsFileName();
    static QString GetItemsInfoFileName();
    static QString GetInstallResultFileName();

    // The local registry's text, null when it cannot be read: a missing file
    // is what a first start has and is logged at the information level, any
    // other failure as WARN, both under the reader's log name.
    static QString ReadLocalRegistryText(char const* reader);

    // The numbered "Content.*" names of the install location, in listing order.
    static QStringList GetNumberedContentNames();
    // Of the numbered directories of those names, the ones whose usage marks
    // keep them not (ContentMarks, which judged those names), but the newest
    // by number, as full paths.
    static QStringList GetOutdatedContentPaths(QStringList const& names, ContentMarks const& marks);

    // An item path is "local" or "local<remote"; the remote part is a full URL
    // when it holds "://", otherwise it follows the base URL.
    static QString GetLocalPart(QString const& itemPath);
    // The full URL the path names, or empty when it is fetched below the base.
    static QString GetFullRemoteUrl(QString const& itemPath);
    static QString ConstructUrl(QString const& baseUrl, QString const& itemPath);
    static QString ConstructLocalPath(QString const& baseFolder, QString const& itemPath);

    // The name of the next numbered sub-directory: the last name with "0"
    // appended ("0" for none), so text order is the order of creation.
    static QString GenerateSubPath(QString const& folder);
    // Sub-directory names in ascending text order (UTF-16 code units).
    static QStringList GetOrderedSubPathsList(QString const& folder);
};

} // namespace Private
} // namespace Update
} // namespace Zorv

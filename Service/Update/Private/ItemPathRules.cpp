/*
 * Runs an item's id and path through one check, FindFault, which gives the first broken rule as
 * text, or an empty string when there is none. The hosts are passed in, so a caller can read them
 * once with GetUpdateHosts and use the same list for many items.
 */
#include "Service/Update/Private/ItemPathRules.h"

#include "Service/ServerConfiguration.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QRegularExpression>
#include <QUrl>

namespace Zorv {
namespace Update {
namespace Private {

bool ItemPathRules::IsPlainId(QString const& id)
{
    // "\z" ends the match at the very end; "$" would also accept an id followed by a line break.
    // The characters allowed are all ASCII, so the size compared below is the length in bytes too.
    static QRegularExpression const plain(QStringLiteral("\\A[A-Za-z0-9._-]+\\z"));
    return id.size() <= MAX_ID_LENGTH && id != "." && id != ".." && plain.match(id).hasMatch();
}

bool ItemPathRules::IsLocalPartBelowBase(QString const& local)
{
    if (local.isEmpty() || local.startsWith('/'))
        return false;
    // Empty parts pass: "a//b" is accepted, "a/../b" is not.
    for (QString const& part : local.split('/'))
    {
        if (part == "." || part == "..")
            return false;
    }
    return true;
}

bool ItemPathRules::IsRemoteUrlAllowed(QString const& url, QStringList const& hosts)
{
    QUrl const parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme() == "https" && !parsed.host().isEmpty() &&
           hosts.contains(parsed.host(), Qt::CaseInsensitive);
}

QStringList ItemPathRules::GetUpdateHosts()
{
    QStringList hosts = ServiceSettings::GetUpdateDownloadHosts().split(QRegularExpression("[,\\s]+"),
                                                                        Qt::SkipEmptyParts);
    hosts.prepend(QUrl(ServerConfiguration::GetUpdateServerUrl()).host());
    return hosts;
}

QString ItemPathRules::FindFault(QString const& id, QString const& path, QStringList const& hosts)
{
    if (!IsPlainId(id))
        return "the id is not a plain name";
    if (path.isEmpty())
        return QString();
    // Tested before the messages below, which quote the path; this one names only the limit.
    if (path.size() > MAX_PATH_LENGTH)
        return QString("the path is longer than %1 characters").arg(MAX_PATH_LENGTH);
    QString const local = UpdateHelper::GetLocalPart(path);
    if (!IsLocalPartBelowBase(local))
        return "the local path does not stay below its folder: " + path;
    // "a//b.xml" counts as 2 levels; 32 levels pass and 33 do not.
    if (local.split('/', Qt::SkipEmptyParts).size() > MAX_PATH_LEVELS)
        return QString("the local path is nested more than %1 levels deep").arg(MAX_PATH_LEVELS);
    QString const fullUrl = UpdateHelper::GetFullRemoteUrl(path);
    if (!fullUrl.isEmpty() && !IsRemoteUrlAllowed(fullUrl, hosts))
        return "the remote location is not https on an update host: " + fullUrl;
    return QString();
}

} // namespace Private
} // namespace Update
} // namespace Zorv

#include "Service/Update/Private/WaitingSetup.h"

#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// The stored set: {"setup": entry action, "files": [[path, md5], ...]}.
QString const SETUP_KEY = QStringLiteral("setup");
QString const FILES_KEY = QStringLiteral("files");

} // namespace

bool WaitingSetup::Offer(QString const& entryAction, QList<File> const& files)
{
    QString text;
    if (files.size() <= MAX_FILES)
    {
        QJsonArray listed;
        for (File const& file : files)
            listed.append(QJsonArray{file.path, file.md5});
        text = QString::fromUtf8(
            QJsonDocument(QJsonObject{{SETUP_KEY, entryAction}, {FILES_KEY, listed}}).toJson(QJsonDocument::Compact));
    }
    if (files.size() > MAX_FILES || text.size() > MAX_TEXT_CHARACTERS)
    {
        LOG_ERROR("UpdatesManager: The setup is not offered: its download of "
                  << files.size() << " files is more than a waiting setup keeps (" << MAX_FILES << " files, "
                  << MAX_TEXT_CHARACTERS << " characters)");
        return false;
    }
    ServiceSettings::SetUpdateFileSet(text);
    ServiceSettings::SetUpdateFileName(entryAction);
    return true;
}

QHash<QString, QString> WaitingSetup::Files()
{
    QString const entryAction = ServiceSettings::GetUpdateFileName();
    QString const program = QProcess::splitCommand(entryAction).value(0);
    QHash<QString, QString> files;
    if (program.isEmpty())
        return files;
    QDir const folder(UpdateHelper::GetDownloadUpdatePath());
    for (File const& file : RecordedFiles(entryAction))
        files.insert(QDir::cleanPath(UpdateHelper::ConstructLocalPath(folder.path(), file.path)), file.md5);
    QString const setup = QDir::cleanPath(folder.absoluteFilePath(program));
    if (!files.contains(setup))
        files.insert(setup, QString());
    return files;
}

QList<WaitingSetup::File> WaitingSetup::RecordedFiles(QString const& entryAction)
{
    QString const text = ServiceSettings::GetUpdateFileSet();
    QList<File> files;
    if (text.isEmpty())
        return files;
    QJsonObject const set =
        text.size() > MAX_TEXT_CHARACTERS ? QJsonObject() : QJsonDocument::fromJson(text.toUtf8()).object();
    // A set of another setup is what an earlier offer left.
    if (set.value(SETUP_KEY).toString() != entryAction && !set.isEmpty())
        return files;
    QJsonArray const listed = set.value(FILES_KEY).toArray();
    for (int i = 0; i < listed.size() && i < MAX_FILES; ++i)
    {
        QJsonArray const file = listed.at(i).toArray();
        QString const path = file.at(0).toString();
        if (ItemPathRules::IsLocalPartBelowBase(path))
            files.append({path, file.at(1).toString()});
    }
    if (files.isEmpty())
        LOG_WARN("UpdateDownloader: The waiting setup's recorded set cannot be read: only its program is kept");
    return files;
}

} // namespace Private
} // namespace Update
} // namespace Zorv

#include "Service/Update/Private/WaitingSetup.h"

#include "Basis/Security/SecurityUtils.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFileInfo>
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

// The files of the set's text, or why it is refused.
QString ParseSet(QString const& text, QString const& entryAction, QList<WaitingSetup::File>& files)
{
    if (text.size() > WaitingSetup::MAX_TEXT_CHARACTERS)
        return QString("it is longer than %1 characters").arg(WaitingSetup::MAX_TEXT_CHARACTERS);
    QJsonDocument const document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return "it is no set";
    QJsonObject const set = document.object();
    // An offer records the set before it names the setup: a set of another
    // setup is what an earlier offer left.
    if (set.value(SETUP_KEY).toString() != entryAction)
        return "it is another setup's";
    if (!set.value(FILES_KEY).isArray())
        return "it names no files";
    QJsonArray const listed = set.value(FILES_KEY).toArray();
    if (listed.size() > WaitingSetup::MAX_FILES)
        return QString("it names more than %1 files").arg(WaitingSetup::MAX_FILES);
    for (QJsonValue const& entry : listed)
    {
        QJsonArray const file = entry.toArray();
        if (file.size() != 2 || !file.at(0).isString() || !file.at(1).isString())
            return "a file of it is no path and md5";
        QString const path = file.at(0).toString();
        // A local path as the catalogue's rules let one be: no remote part, below the folder.
        if (path.contains('<') || !ItemPathRules::IsLocalPartBelowBase(path))
            return "the path " + path + " does not stay below the download folder";
        files.append({path, file.at(1).toString()});
    }
    return QString();
}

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

QString WaitingSetup::FindChangedFile(System::Delegate<bool()> const& isStopped)
{
    QHash<QString, QString> const files = Files();
    for (auto file = files.cbegin(); file != files.cend(); ++file)
    {
        // A setup an earlier version left names no md5.
        if (file.value().isEmpty())
            continue;
        QFileInfo const info(file.key());
        if (!info.isFile() || info.isSymLink())
            return file.key();
        QByteArray const digest =
            Security::SecurityUtils::CalculateHashForFile(file.key(), QCryptographicHash::Md5, isStopped);
        if (digest.isEmpty())
            return QString();
        if (file.value().compare(QString::fromLatin1(digest.toHex()), Qt::CaseInsensitive) != 0)
            return file.key();
    }
    return QString();
}

QList<WaitingSetup::File> WaitingSetup::RecordedFiles(QString const& entryAction)
{
    QString const text = ServiceSettings::GetUpdateFileSet();
    QList<File> files;
    if (text.isEmpty())
        return files;
    QString const refusal = ParseSet(text, entryAction, files);
    if (refusal.isEmpty())
        return files;
    LOG_WARN("UpdateDownloader: The waiting setup's recorded set is refused, only its program is kept: " << refusal);
    return QList<File>();
}

} // namespace Private
} // namespace Update
} // namespace Zorv

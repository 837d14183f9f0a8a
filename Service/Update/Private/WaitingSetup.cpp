#include "Service/Update/Private/WaitingSetup.h"

#include "Basis/Security/SecurityUtils.h"
#include "Basis/System/Logger.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "Service/Update/Private/UpdateHelper.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <time.h>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// The stored set: {"setup": entry action, "files": [[path, md5], ...], "seen": [what each file showed, ...]}.
// "seen" has a key of its own: a set an earlier version wrote, or reads, keeps the form of its files.
QString const SETUP_KEY = QStringLiteral("setup");
QString const FILES_KEY = QStringLiteral("files");
QString const SEEN_KEY = QStringLiteral("seen");

std::atomic<qint64> changeTimeMarginNs{WaitingSetup::CHANGE_TIME_MARGIN_NS};

qint64 Nanoseconds(timespec const& time)
{
    return static_cast<qint64>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

// The regular file's five as text, with its change time; empty for no regular file.
QString StatText(QString const& fullPath, qint64* changedNs = nullptr)
{
    struct stat status;
    if (::lstat(QFile::encodeName(fullPath).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return QString();
    if (changedNs)
        *changedNs = Nanoseconds(status.st_ctim);
    return QString("%1:%2:%3:%4:%5")
        .arg(static_cast<quint64>(status.st_dev))
        .arg(static_cast<quint64>(status.st_ino))
        .arg(static_cast<qint64>(status.st_size))
        .arg(Nanoseconds(status.st_mtim))
        .arg(Nanoseconds(status.st_ctim));
}

QString FullPath(QString const& path)
{
    return QDir::cleanPath(UpdateHelper::ConstructLocalPath(UpdateHelper::GetDownloadUpdatePath(), path));
}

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
    // What the files showed is no part of the set's verdict: missing or not
    // matching, it only costs a read.
    QJsonArray const seen = set.value(SEEN_KEY).toArray();
    bool const withSeen = seen.size() == listed.size();
    for (int i = 0; i < listed.size(); ++i)
    {
        QJsonArray const file = listed.at(i).toArray();
        if (file.size() != 2 || !file.at(0).isString() || !file.at(1).isString())
            return "a file of it is no path and md5";
        QString const path = file.at(0).toString();
        // A local path as the catalogue's rules let one be: no remote part, below the folder.
        if (path.contains('<') || !ItemPathRules::IsLocalPartBelowBase(path))
            return "the path " + path + " does not stay below the download folder";
        files.append({path, file.at(1).toString(), withSeen ? seen.at(i).toString() : QString()});
    }
    return QString();
}

// What the files showed, less the looks of the smallest files that make up
// the excess characters.
QJsonArray WithinBound(QList<WaitingSetup::File> const& files, int excess)
{
    QList<int> bySize;
    for (int i = 0; i < files.size(); ++i)
        bySize.append(i);
    auto const size = [&files](int i) { return files.at(i).seen.section(':', 2, 2).toLongLong(); };
    std::stable_sort(bySize.begin(), bySize.end(), [&size](int a, int b) { return size(a) < size(b); });
    QStringList kept;
    for (WaitingSetup::File const& file : files)
        kept.append(file.seen);
    for (int i : bySize)
    {
        if (excess <= 0)
            break;
        excess -= kept.at(i).size();
        kept[i].clear();
    }
    return QJsonArray::fromStringList(kept);
}

} // namespace

void WaitingSetup::SetChangeTimeMargin(qint64 ns)
{
    changeTimeMarginNs = ns;
}

qint64 WaitingSetup::NowNs()
{
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

QString WaitingSetup::Seen(QString const& fullPath, qint64 verifiedSinceNs)
{
    qint64 changedNs = 0;
    QString const seen = StatText(fullPath, &changedNs);
    return changedNs < verifiedSinceNs - changeTimeMarginNs ? seen : QString();
}

bool WaitingSetup::Offer(QString const& entryAction, QList<File> const& files)
{
    if (files.size() > MAX_FILES)
    {
        LOG_ERROR("UpdatesManager: The setup is not offered: its set of " << files.size()
                                                                          << " files is more than the " << MAX_FILES
                                                                          << " a waiting setup keeps");
        return false;
    }
    QString const text = TextOf(entryAction, files);
    if (text.size() > MAX_TEXT_CHARACTERS)
    {
        LOG_ERROR("UpdatesManager: The setup is not offered: its set's text of "
                  << text.size() << " characters is longer than the " << MAX_TEXT_CHARACTERS
                  << " a waiting setup keeps");
        return false;
    }
    ServiceSettings::SetUpdateFileSet(text);
    ServiceSettings::SetUpdateFileName(entryAction);
    return true;
}

QString WaitingSetup::TextOf(QString const& entryAction, QList<File> const& files)
{
    QJsonArray listed;
    QJsonArray seen;
    bool anySeen = false;
    for (File const& file : files)
    {
        listed.append(QJsonArray{file.path, file.md5});
        seen.append(file.seen);
        anySeen = anySeen || !file.seen.isEmpty();
    }
    QJsonObject set{{SETUP_KEY, entryAction}, {FILES_KEY, listed}};
    auto const text = [&set] { return QString::fromUtf8(QJsonDocument(set).toJson(QJsonDocument::Compact)); };
    if (anySeen)
    {
        set.insert(SEEN_KEY, seen);
        QString const withSeen = text();
        if (withSeen.size() <= MAX_TEXT_CHARACTERS)
            return withSeen;
        // A look is digits and colons, written as it is: leaving out those of
        // the smallest files shortens the text by their lengths, and what
        // is left out costs the least to read again.
        set.insert(SEEN_KEY, WithinBound(files, withSeen.size() - MAX_TEXT_CHARACTERS));
        QString const shortened = text();
        if (shortened.size() <= MAX_TEXT_CHARACTERS)
            return shortened;
        set.remove(SEEN_KEY);
    }
    return text();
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
        files.insert(FullPath(file.path), file.md5);
    QString const setup = QDir::cleanPath(folder.absoluteFilePath(program));
    if (!files.contains(setup))
        files.insert(setup, QString());
    return files;
}

WaitingSetup::Finding WaitingSetup::Look()
{
    Finding finding;
    QString const entryAction = ServiceSettings::GetUpdateFileName();
    if (entryAction.isEmpty())
        return finding;
    for (File const& file : RecordedFiles(entryAction))
    {
        QString const path = FullPath(file.path);
        QString const shown = StatText(path);
        if (shown.isEmpty())
            return {true, path};
        if (shown != file.seen)
            finding.decided = false;
    }
    return finding;
}

WaitingSetup::Finding WaitingSetup::Check(System::Delegate<bool()> const& isStopped)
{
    QString const entryAction = ServiceSettings::GetUpdateFileName();
    QString const text = ServiceSettings::GetUpdateFileSet();
    if (entryAction.isEmpty())
        return Finding();
    QList<File> files = RecordedFiles(entryAction);
    // A change from here on shows a later change time.
    qint64 const since = NowNs();
    Finding finding;
    bool renewed = false;
    for (File& file : files)
    {
        QString const path = FullPath(file.path);
        QString const before = StatText(path);
        if (before.isEmpty())
        {
            finding.changed = path;
            break;
        }
        if (before == file.seen)
            continue;
        QByteArray const digest =
            Security::SecurityUtils::CalculateHashForFile(path, QCryptographicHash::Md5, isStopped);
        if (digest.isEmpty())
        {
            finding.decided = false;
            break;
        }
        if (file.md5.compare(QString::fromLatin1(digest.toHex()), Qt::CaseInsensitive) != 0)
        {
            finding.changed = path;
            break;
        }
        // The same file before and after the read, changed last before it began.
        QString const after = Seen(path, since);
        if (!after.isEmpty() && after == before)
        {
            file.seen = after;
            renewed = true;
        }
    }
    // What was read before a stop counts too; a set given up or replaced meanwhile stays as it is.
    if (renewed && finding.changed.isEmpty() && ServiceSettings::GetUpdateFileName() == entryAction &&
        ServiceSettings::GetUpdateFileSet() == text)
        ServiceSettings::SetUpdateFileSet(TextOf(entryAction, files));
    return finding;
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

#include "ModemLink/Network/Private/PollingLogger.h"

#include "Basis/System/Folders.h"
#include "Basis/System/RuntimePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {

QByteArray PollingLogger::FormatLocalTime(char const* format)
{
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    std::size_t const length = std::strftime(text, sizeof text, format, &local);
    return QByteArray(text, static_cast<int>(length));
}

namespace {

bool WriteAll(int fd, QByteArray const& data)
{
    qint64 done = 0;
    while (done < data.size())
    {
        ssize_t const written = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

PollingLogger::PollingLogger(QString const& baseName, qint64 sizeCap)
    : isEnabled_(false), filePath_(CreateFilePath(baseName, ".log")), sizeCap_(sizeCap)
{
}

QString PollingLogger::CreateFilePath(QString const& baseName, QString const& extension)
{
    QString const path = QDir(System::RuntimePaths::GetGlobalLogsDirectory())
                             .filePath(baseName + QString::fromUtf8(FormatLocalTime("_%Y_%m_%d_%H_%M_%S")) + extension);
    // unlink never follows a link: an old file or link of that name goes.
    ::unlink(QFile::encodeName(path).constData());
    return path;
}

void PollingLogger::LogContent(QString const& text)
{
    if (!isEnabled_)
        return;
    QByteArray const line = FormatLocalTime("%x %X") + QString(": %0\n").arg(text).toUtf8();
    System::CriticalSectionLock hold(lock_);
    AppendRecord(filePath_, sizeCap_, line);
}

bool PollingLogger::AppendRecord(QString const& path, qint64 sizeCap, QByteArray const& record,
                                 QByteArray const& header)
{
    QByteArray const name = QFile::encodeName(path);
    // Made the service's alone when it is missing, as at the service's start.
    System::CreateFolderPath(QFileInfo(path).absolutePath(), System::PrivateFolderMode);
    struct stat status;
    if (::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size + record.size() > sizeCap)
        ::rename(name.constData(), (name + ".1").constData());
    int const fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A file left by an earlier run under another umask or owner gets tightened too.
    ::fchmod(fd, 0600);
    bool const isNew = ::fstat(fd, &status) == 0 && status.st_size == 0;
    bool const written = WriteAll(fd, isNew ? header + record : record);
    ::close(fd);
    return written;
}

} // namespace Private
} // namespace Network
} // namespace Zorv

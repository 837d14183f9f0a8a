#include "ModemLink/Network/Private/PollingLogger.h"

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

namespace {

QByteArray LocalTime(char const* format)
{
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    std::size_t const length = std::strftime(text, sizeof text, format, &local);
    return QByteArray(text, static_cast<int>(length));
}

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
    : isEnabled_(false)
    , filePath_(QDir(System::RuntimePaths::GetGlobalLogsDirectory())
                    .filePath(baseName + QString::fromUtf8(LocalTime("_%Y_%m_%d_%H_%M_%S")) + ".log"))
    , sizeCap_(sizeCap)
{
    // unlink never follows a link: an old file or link of that name goes.
    ::unlink(QFile::encodeName(filePath_).constData());
}

void PollingLogger::LogContent(QString const& text)
{
    if (!isEnabled_)
        return;
    QByteArray const line = LocalTime("%x %X") + QString(": %0\n").arg(text).toUtf8();
    System::CriticalSectionLock hold(lock_);
    QByteArray const path = QFile::encodeName(filePath_);
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    struct stat status;
    if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size + line.size() > sizeCap_)
        ::rename(path.constData(), (path + ".1").constData());
    int const fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // A file left by an earlier run under another umask or owner gets tightened too.
    ::fchmod(fd, 0600);
    WriteAll(fd, line);
    ::close(fd);
}

} // namespace Private
} // namespace Network
} // namespace Zorv

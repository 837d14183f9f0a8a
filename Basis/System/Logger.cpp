#include "Basis/System/Logger.h"

#include "Basis/System/CappedFile.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Folders.h"
#include "Basis/System/LoggerText.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

namespace {

Logger* instance = nullptr;
CriticalSection& SingletonLock()
{
    static CriticalSection* lock = new CriticalSection();
    return *lock;
}

void QtMessageHandler(QtMsgType type, QMessageLogContext const&, QString const& message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    LOG_ERROR("Qt: " << message);
}

QString FormatLinePrefix(locale_t timeLocale, char const* level)
{
    char dateTime[128] = {0};
    time_t const now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local) != nullptr)
    {
        if (strftime_l(dateTime, sizeof dateTime, "%x %X", &local, timeLocale) == 0)
            dateTime[0] = '\0';
    }
    char thread[16];
    std::snprintf(thread, sizeof thread, " [%08x]", static_cast<unsigned>(gettid()));
    return QString::fromLatin1(dateTime) + QString::fromLatin1(thread) + " " + QString::fromLatin1(level) + " ";
}

// Far above any line the programs write (a modem's whole reply, a context
// dump) and far below the 70 % of the 2 MiB cap that a cut keeps: no one
// entry can make the cut empty the log.
int const LongestEntryLength = 64 * 1024;

// Logs hold what their program saw of the user's and the modem's data: every
// log is its owner's alone.
mode_t const LogFileMode = 0600;

int OpenNoFollow(QByteArray const& name, int flags, mode_t mode = 0)
{
    return ::open(name.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

} // namespace

Logger* Logger::GetInstance()
{
    Logger* current = __atomic_load_n(&instance, __ATOMIC_ACQUIRE);
    if (current != nullptr)
        return current;
    CriticalSectionLock guard(SingletonLock());
    if (instance == nullptr)
    {
        // Never destroyed: threads may log while the process exits.
        __atomic_store_n(&instance, new Logger(), __ATOMIC_RELEASE);
        qInstallMessageHandler(QtMessageHandler);
    }
    return instance;
}

Logger::Logger()
    : fileName_("logfile.log"),
      enabled_(false),
      timeLocale_(newlocale(LC_TIME_MASK, "english", static_cast<locale_t>(0))),
      entryStart_(0),
      cap_(2147483647),
      droppedLines_(0)
{
    if (timeLocale_ == static_cast<locale_t>(0))
        timeLocale_ = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
}

void Logger::SetFilename(QString const& fileName)
{
    CriticalSectionLock guard(lock_);
    fileName_ = fileName;
}

QString Logger::GetFilename() const
{
    CriticalSectionLock guard(lock_);
    return fileName_;
}

bool Logger::IsLogEnabled() const
{
    CriticalSectionLock guard(lock_);
    return enabled_;
}

void Logger::SetLogEnabled(bool enabled)
{
    CriticalSectionLock guard(lock_);
    enabled_ = enabled;
}

void Logger::WriteSeen(char const* level, QString const& text)
{
    Logger* const log = GetInstance();
    if (log->IsLogEnabled())
    {
        log->StartLogMessage(level) << text;
        log->EndLogMessage();
        return;
    }
    std::fprintf(stderr, "%s: %s %s\n", program_invocation_short_name, QByteArray(level).trimmed().constData(),
                 text.toLocal8Bit().constData());
}

void Logger::SetMaxSize(int bytes)
{
    CriticalSectionLock guard(lock_);
    cap_ = bytes;
}

StringBuilder& Logger::StartLogMessage(char const* level)
{
    lock_.Lock();
    pending_ << FormatLinePrefix(timeLocale_, level);
    entryStart_ = pending_.GetLength();
    return pending_;
}

void Logger::EndLogMessage()
{
    EscapeEntry();
    pending_ << Environment::NewLine;
    FlushBuffer();
    lock_.Unlock();
}

void Logger::EscapeEntry()
{
    QString const& text = pending_;
    int escapedLength = 0;
    for (int i = entryStart_; i < text.length(); ++i)
        escapedLength += EscapedLengthInLog(text.at(i));
    int const length = text.length() - entryStart_;
    if (escapedLength == length && length <= LongestEntryLength)
        return;
    // Cut before escaping: a text of a few characters that each escape long
    // must not grow past the bound either.
    QString const escaped = EscapeForLog(CutForLog(text.mid(entryStart_), LongestEntryLength));
    pending_.Remove(entryStart_, length);
    pending_ << escaped;
}

int Logger::OpenLogFile()
{
    QByteArray const name = QFile::encodeName(fileName_);
    int const fd = OpenNoFollow(name, O_WRONLY | O_APPEND);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    // Every program's log folder is its owner's alone, as its log is.
    CreateFolderPath(QFileInfo(fileName_).absolutePath(), PrivateFolderMode);
    int const created = OpenNoFollow(name, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, LogFileMode);
    if (created >= 0)
    {
        ::fchmod(created, LogFileMode);
        return created;
    }
    return errno == EEXIST ? OpenNoFollow(name, O_WRONLY | O_APPEND) : -1;
}

void Logger::FlushBuffer()
{
    int fd = OpenLogFile();
    if (fd < 0)
    {
        BoundPendingText();
        return;
    }
    struct stat status{};
    fstat(fd, &status);
    // A file left wider by an earlier version or by hand is narrowed; one of
    // another owner is not ours to change.
    if (S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
        ::fchmod(fd, status.st_mode & 0700);
    if (droppedLines_ > 0)
    {
        // Said once, in front of the text that survived.
        QString const rest = pending_;
        pending_.Clear();
        pending_ << FormatLinePrefix(timeLocale_, "WARN ") << "Logger: " << droppedLines_
                 << " lines dropped while the log file could not be written" << Environment::NewLine << rest;
        droppedLines_ = 0;
    }
    if (static_cast<long long>(pending_.GetLength()) + unwritten_.size() + status.st_size > cap_)
    {
        // Cut here and now, not on a thread of its own: the line that took the
        // log past its cap reaches the file even when the process ends right
        // after it (a one-job run), and no cut is left half done.
        ::close(fd);
        CutOldestPart(fileName_, cap_);
        fd = OpenLogFile();
        if (fd < 0 || fstat(fd, &status) != 0)
        {
            if (fd >= 0)
                ::close(fd);
            BoundPendingText();
            return;
        }
        DropOldestLines(cap_ - unwritten_.size() - status.st_size);
    }
    QByteArray const bytes = unwritten_ + pending_.ToString().toUtf8();
    ssize_t const written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    ::close(fd);
    if (written < 0)
        return;
    // What went out is never written again.
    unwritten_ = bytes.mid(static_cast<int>(written));
    pending_.Clear();
}

void Logger::BoundPendingText()
{
    // Text that waits for the file never grows past the cap.
    if (pending_.GetLength() > cap_)
        DropOldestLines(cap_ / 2);
}

void Logger::DropOldestLines(long long room)
{
    QString kept = pending_;
    if (kept.length() <= room)
        return;
    while (!kept.isEmpty() && kept.length() > room)
    {
        int const lineEnd = kept.indexOf('\n');
        kept.remove(0, lineEnd < 0 ? kept.length() : lineEnd + 1);
        ++droppedLines_;
    }
    pending_.Clear();
    pending_ << kept;
}

} // namespace System
} // namespace Zorv

#include "Basis/System/ContentDirectory.h"

#include "Basis/System/Environment.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Service.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {

char const* const ContentDirectory::LOCK_NAME = "Velanta_VelantaInternet_Content_ReadWrite_Mutex";

QString ContentDirectory::ChooseName(QString const& installLocation)
{
    QString choice = "Content";
    for (QString const& name : IO::Directory::GetDirectories(installLocation, "Content.*"))
    {
        if (QString::compare(name, choice, Qt::CaseInsensitive) > 0)
            choice = name;
    }
    return choice;
}

QString ContentDirectory::GetUsageRoot()
{
    return Environment::GetGlobalApplicationDataDirectory() + "/Velanta/Velanta Internet/ContentUsage";
}

QString ContentDirectory::GetUsageDirectory(QString const& contentName)
{
    return GetUsageRoot() + "/" + contentName;
}

void ContentDirectory::CreateUsageDirectory(QString const& usageDirectory)
{
    IO::Directory::Create(usageDirectory, false);
    IO::File::SetEmptyAcl(usageDirectory);
}

namespace {

std::atomic<bool> runLockTaken{false};
// Each step that finds the lock kept by another process says so alone, and a
// process whose earlier self is held would say it at every step.
std::atomic<bool> keptLockReported{false};

QString KeptLockText(QString const& step, ContentDirectory::Wait wait)
{
    QString const kept = wait == ContentDirectory::Wait::TryOnly
                             ? QString("The content lock is held by another process")
                             : QString("The content lock stayed held by another process for %1 s")
                                   .arg(ContentDirectory::LOCK_TIME_LIMIT_MILLISECONDS / 1000);
    QString const earlier = runLockTaken.load()
                                ? QString(", though the service's run lock was free at this start: an earlier "
                                          "process still holds it, a service held in a call of one of its content "
                                          "steps, or an install run")
                                : QString();
    return kept + earlier + "; " + step + " is left out, as is each content step after it until the lock is free";
}

} // namespace

void ContentDirectory::NoteRunLockTaken()
{
    runLockTaken.store(true);
}

bool ContentDirectory::Lock(GlobalCriticalSection& contentLock, QString const& step, Wait wait,
                            GlobalCriticalSection::StopQuestion const& isCanceled)
{
    if (!contentLock.IsOpen())
    {
        LOG_ERROR("The content lock cannot be opened; " << step << " is left out");
        return false;
    }
    auto const isStopped = [&isCanceled] { return Service::IsStopRequested() || (isCanceled && isCanceled()); };
    if (wait == Wait::TryOnly ? contentLock.TryLockAgainstOtherProcesses(LOCK_TIME_LIMIT_MILLISECONDS, isStopped)
                              : contentLock.LockWithin(LOCK_TIME_LIMIT_MILLISECONDS, isStopped))
    {
        keptLockReported.store(false);
        return true;
    }
    if (isStopped())
    {
        char const* const end = Service::IsStopRequested() ? "the service's stop" : "a cancel";
        LOG_INFO("The wait for the content lock ended at " << end << "; " << step << " is left out");
    }
    else if (!keptLockReported.exchange(true))
        LOG_ERROR(KeptLockText(step, wait));
    return false;
}

namespace {

// The descriptor of a new or existing mark of this process's own, or -1 with
// errno set.
int OpenOwnMark(QString const& mark, int flags)
{
    int const fd = ::open(QFile::encodeName(mark).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags, 0644);
    if (fd < 0)
        return -1;
    struct stat status{};
    bool const own = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
    if (own && ::fchmod(fd, 0644) == 0)
        return fd;
    int const error = own ? errno : EPERM;
    ::close(fd);
    errno = error;
    return -1;
}

bool CreateOwnMark(QString const& mark, int flags)
{
    int const fd = OpenOwnMark(mark, flags);
    return fd >= 0 && ::close(fd) == 0;
}

// A mark of a random name stays open until it is unmarked: the service finds
// it among this process's open files, where no other user's names can hide
// it, however many they put in the folder.
QMutex heldMarksLock;
QHash<QString, int> heldMarks;

bool IsRandomMarkSuffix(QString const& text)
{
    if (text.size() != ContentDirectory::RANDOM_SUFFIX_DIGITS + 1 || !text.startsWith('.'))
        return false;
    for (QChar const digit : text.mid(1))
    {
        if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f')))
            return false;
    }
    return true;
}

} // namespace

bool ContentDirectory::CreateUsageMark(QString const& mark)
{
    return CreateOwnMark(mark, 0);
}

bool ContentDirectory::CreateNewUsageMark(QString const& mark)
{
    return CreateOwnMark(mark, O_EXCL);
}

QString ContentDirectory::CreateRandomUsageMark(QString const& mark)
{
    for (int attempt = 1; attempt <= MAX_RANDOM_NAME_TRIES; ++attempt)
    {
        QString const candidate = mark + RandomSuffix();
        int const fd = OpenOwnMark(candidate, O_EXCL);
        if (fd >= 0)
        {
            QMutexLocker const guard(&heldMarksLock);
            heldMarks.insert(candidate, fd);
            return candidate;
        }
        if (errno != EEXIST)
            break;
    }
    return QString();
}

QString ContentDirectory::RandomSuffix()
{
    return '.' + QString("%1").arg(QRandomGenerator::system()->generate64(), RANDOM_SUFFIX_DIGITS, 16, QChar('0'));
}

bool ContentDirectory::ParseMarkName(QString const& name, QString* program, uint32_t* pid)
{
    int const separator = name.indexOf('_');
    if (separator < 0 || GetProgramFileName(name.left(separator)).isEmpty())
        return false;
    QString const rest = name.mid(separator + 1);
    int const dot = rest.indexOf('.');
    if (dot >= 0 && !IsRandomMarkSuffix(rest.mid(dot)))
        return false;
    QString const digits = rest.left(dot);
    if (digits.isEmpty() || digits.size() > MAX_PID_DIGITS || digits.startsWith('0'))
        return false;
    for (QChar const digit : digits)
    {
        if (digit < '0' || digit > '9')
            return false;
    }
    bool ok = false;
    uint32_t const number = digits.toUInt(&ok, 10);
    if (!ok)
        return false;
    *program = name.left(separator);
    *pid = number;
    return true;
}

namespace {

// Each marking program's prefix and its installed file.
struct MarkingProgram
{
    char const* prefix;
    char const* fileName;
};
MarkingProgram const MARKING_PROGRAMS[] = {
    {"Service", "VelantaInternetService"},
    {"Agent", "Velanta Internet"},
    {"FixAssist", "FixAssist"},
};

} // namespace

QStringList ContentDirectory::GetMarkingPrograms()
{
    QStringList prefixes;
    for (MarkingProgram const& program : MARKING_PROGRAMS)
        prefixes << QLatin1String(program.prefix);
    return prefixes;
}

QString ContentDirectory::GetProgramFileName(QString const& program)
{
    for (MarkingProgram const& known : MARKING_PROGRAMS)
    {
        if (program == QLatin1String(known.prefix))
            return QLatin1String(known.fileName);
    }
    return QString();
}

QString ContentDirectory::WriteMark(QString const& usageDirectory, QString const& mark)
{
    if (!QDir(usageDirectory).exists())
        CreateUsageDirectory(usageDirectory);
    // The usage folder is open to everyone: never follow what another user put
    // under the mark's name, and never change an existing file.
    if (CreateUsageMark(mark))
        return mark;
    int const error = errno;
    QString const random = CreateRandomUsageMark(mark);
    if (random.isEmpty())
    {
        LOG_ERROR("Failed to create content-usage file: " << mark << ": " << std::strerror(error));
        return QString();
    }
    LOG_WARN("The content-usage file " << mark << " cannot be this process's (" << std::strerror(error)
                                       << "); the mark is " << random);
    return random;
}

QString ContentDirectory::MarkUse(QString const& installLocation, QString const& program, QString* mark,
                                  MarkWriter write)
{
    mark->clear();
    QString name = ChooseName(installLocation);
    for (int choice = 1;; ++choice)
    {
        QString const usageDirectory = GetUsageDirectory(name);
        QString const candidate = usageDirectory + "/" + program + "_" + QString::number(::getpid());
        QString const written = write(usageDirectory, candidate);
        if (written.isEmpty())
            return installLocation + name;
        *mark = written;
        // The clean-up deletes only what no mark keeps: once the mark is
        // there, a directory still chosen stays.
        QString const again = ChooseName(installLocation);
        if (again == name)
            return installLocation + name;
        if (choice == MAX_CHOICES)
        {
            LOG_ERROR("The content directory changed " << MAX_CHOICES << " times while it was chosen; "
                                                       << installLocation + name << " stays chosen");
            return installLocation + name;
        }
        UnmarkUse(written);
        mark->clear();
        name = again;
    }
}

void ContentDirectory::UnmarkUse(QString const& mark)
{
    if (mark.isEmpty())
        return;
    if (::unlink(QFile::encodeName(mark).constData()) != 0 && errno != ENOENT)
        LOG_ERROR("Failed to delete content-usage file: " << mark << ": " << std::strerror(errno));
    QMutexLocker const guard(&heldMarksLock);
    auto const held = heldMarks.find(mark);
    if (held == heldMarks.end())
        return;
    ::close(held.value());
    heldMarks.erase(held);
}

} // namespace System
} // namespace Zorv

// The real program's start against what users leave in the usage folders: a
// chain of folders nested deeper than any walk could hold open, marks of
// processes long gone, names like the service's own temporary files, one held
// program's marks in every folder, the mark of a program whose installed
// file a package upgrade replaced, and that of one that only shows the
// installed file's name from a mount namespace of its own, or from a mount
// whose server never answers; names that are no text in any locale; the
// marks of another user's agent and troubleshooter;
// a folder filled past what a start goes through, a running agent's mark
// and the service's own linked into another folder, marks named after a
// stranger's threads, stale marks under a running troubleshooter's pid, a
// stranger's names of its processes in every folder, and one stopped
// process's mark linked into every folder.
// The cases that hang on what the service may see of other processes run
// with every capability and under the unit's limits.
#include "Basis/System/ContentDirectory.h"
#include "Service/Update/Private/ContentCleanUp.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/HardLinkSetting.h"
#include "tests/support/HeldProgram.h"
#include "tests/support/ListingOrder.h"
#include "tests/support/SilentFuseServerProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitingThread.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>

using namespace Zorv;
using System::ContentDirectory;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::HeldProgram;
using Zorv::Testing::ServiceProgramTest;
using Zorv::Testing::UnderServiceLimits;

namespace {

// Ids above the kernel's largest pid_max: no process ever has them.
uint32_t const FIRST_DEAD_PID = 4194305;

// A user of no account on the machine, neither root nor the stranger 65534.
uid_t const AGENTS_UID = 70002;

QString Install(QString const& name)
{
    return ServiceSettings::GetInstallLocation() + name;
}

QString Usage(QString const& name)
{
    return ContentDirectory::GetUsageDirectory(name);
}

// Bytes of the files in the folder and down its chain of "nest" folders, as
// their sizes say; read through descriptors, as no path reaches that deep.
qint64 ChainBytes(QString const& folder)
{
    qint64 bytes = 0;
    int current = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    while (current >= 0)
    {
        int const next = ::openat(current, "nest", O_RDONLY | O_DIRECTORY);
        DIR* const listing = ::fdopendir(current);
        while (dirent const* const entry = listing != nullptr ? ::readdir(listing) : nullptr)
        {
            struct stat status{};
            if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(status.st_mode))
                bytes += status.st_size;
        }
        if (listing != nullptr)
            ::closedir(listing);
        else
            ::close(current);
        current = next;
    }
    return bytes;
}

// A chain of folders of that depth below the folder, and at its bottom a
// sparse file of that size; made as uid 65534 in a child.
bool MakeChainAsNobody(QString const& folder, int depth, off_t bottomBytes)
{
    QByteArray const top = QFile::encodeName(folder);
    ForkedChild nobody([&](ChildChannel&) {
        if (!Testing::DropToNobody())
            return 2;
        int current = ::open(top.constData(), O_RDONLY | O_DIRECTORY);
        for (int level = 0; current >= 0 && level < depth; ++level)
        {
            int const next = ::mkdirat(current, "nest", 0755) == 0 ? ::openat(current, "nest", O_RDONLY | O_DIRECTORY)
                                                                    : -1;
            ::close(current);
            current = next;
        }
        if (current < 0)
            return 3;
        int const file = ::openat(current, "payload", O_WRONLY | O_CREAT, 0644);
        bool const made = file >= 0 && ::ftruncate(file, bottomBytes) == 0;
        ::close(file);
        ::close(current);
        return made ? 0 : 4;
    });
    return nobody.Wait(120000) == 0;
}

// Bytes of the regular files in and below the folder, as their sizes say.
qint64 BytesBelow(QString const& folder)
{
    static qint64 bytes;
    bytes = 0;
    auto const add = [](char const*, struct stat const* status, int type, FTW*) {
        bytes += type == FTW_F && S_ISREG(status->st_mode) ? status->st_size : 0;
        return 0;
    };
    return ::nftw(QFile::encodeName(folder).constData(), add, 16, FTW_PHYS) == 0 ? bytes : -1;
}

// A sparse 200 MiB file named by bytes that are no text in any locale, and a
// folder so named with another and 1,000 empty files so named; made as uid
// 65534 in a child.
bool MakeNamesOfNoTextAsNobody(QString const& folder)
{
    QByteArray const top = QFile::encodeName(folder);
    ForkedChild nobody([&](ChildChannel&) {
        if (!Testing::DropToNobody())
            return 2;
        auto const makeFile = [](int parent, std::string const& name, off_t bytes) {
            int const file = ::openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            bool const made = file >= 0 && ::ftruncate(file, bytes) == 0;
            return ::close(file) == 0 && made;
        };
        int const usage = ::open(top.constData(), O_RDONLY | O_DIRECTORY);
        int const inner = usage >= 0 && ::mkdirat(usage, "\xfe", 0755) == 0 ? ::openat(usage, "\xfe", O_RDONLY) : -1;
        bool made = inner >= 0 && makeFile(usage, "\xff.bin", off_t(200) << 20) &&
                    makeFile(inner, "\xfd.bin", off_t(200) << 20);
        for (int i = 0; made && i < 1000; ++i)
            made = makeFile(inner, std::string("\xfc") + std::to_string(i), 0);
        return made ? 0 : 3;
    });
    return nobody.Wait(120000) == 0;
}

// Empty marks of ended processes, as uid 65534 in a child.
bool MakeDeadMarksAsNobody(QString const& folder, int count)
{
    QByteArray const top = QFile::encodeName(folder);
    ForkedChild nobody([&](ChildChannel&) {
        if (!Testing::DropToNobody())
            return 2;
        int const usage = ::open(top.constData(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; usage >= 0 && i < count; ++i)
        {
            std::string const name = "Agent_" + std::to_string(FIRST_DEAD_PID + uint32_t(i));
            int const mark = ::openat(usage, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (mark < 0)
                return 3;
            ::close(mark);
        }
        return usage >= 0 ? 0 : 4;
    });
    return nobody.Wait(120000) == 0;
}

// Only calls a forked child of a threaded program may make.
bool WriteProcFile(char const* path, char const* text)
{
    int const file = ::open(path, O_WRONLY | O_CLOEXEC);
    bool const written = file >= 0 && ::write(file, text, std::strlen(text)) == ssize_t(std::strlen(text));
    if (file >= 0)
        ::close(file);
    return written;
}

// In a forked child: a mount namespace of its own, as root, or as uid 65534
// with a user namespace of its own too (as "unshare -Urm" makes them), where
// the file is bound over the path.
bool BindInNamespacesOfItsOwn(bool asNobody, QByteArray const& file, QByteArray const& over)
{
    // The drop leaves the process undumpable, and its /proc files root's.
    bool const own = asNobody ? Testing::DropToNobody() && ::prctl(PR_SET_DUMPABLE, 1) == 0 &&
                                    ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                                    WriteProcFile("/proc/self/setgroups", "deny") &&
                                    WriteProcFile("/proc/self/uid_map", "0 65534 1") &&
                                    WriteProcFile("/proc/self/gid_map", "0 65534 1")
                              : ::unshare(CLONE_NEWNS) == 0;
    return own && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(file.constData(), over.constData(), nullptr, MS_BIND, nullptr) == 0;
}

// As uid 65534 in a forked child: starts that many sleeping processes, which
// end with it, and says 'S'; at each 'F' the test sends, writes that many
// empty files "Agent_<pid>.<random>" into each folder, naming them and pid 1
// in turn, and says 'D' when all are made; ends once the test closes its input.
int SleepAndFloodAsNobody(ChildChannel& channel, QStringList const& folders, int processes, int names)
{
    int ends[2];
    if (!Testing::DropToNobody() || ::pipe(ends) != 0)
        return 2;
    QList<pid_t> named = {1};
    for (int i = 0; i < processes; ++i)
    {
        pid_t const pid = ::fork();
        if (pid == 0)
        {
            char byte;
            ::close(ends[1]);
            ::_exit(::read(ends[0], &byte, 1) >= 0 ? 0 : 1);
        }
        if (pid < 0)
            return 3;
        named.append(pid);
    }
    ::close(ends[0]);
    channel.Send('S');
    while (channel.Receive(120000) == 'F')
    {
        bool made = true;
        for (QString const& folder : folders)
        {
            for (int i = 0; made && i < names; ++i)
            {
                QString const pid = QString::number(named.at(i % named.size()));
                made = Testing::WriteTestFile(folder + "/Agent_" + pid + ContentDirectory::RandomSuffix(), "");
            }
        }
        channel.Send(made ? 'D' : 'X');
    }
    ::close(ends[1]);
    while (::wait(nullptr) > 0)
    {
    }
    return 0;
}

// The sum of the entries listed and the look-ups in /proc that the start's
// clean-up logs it made to judge the marks, and of the entries of folders it
// listed in all; -1 before it has logged them.
int WorkOfTheCleanUp(QString const& log)
{
    QRegularExpressionMatch const match =
        QRegularExpression("The clean-up listed (\\d+) entries and made (\\d+) look-ups in /proc.* it listed (\\d+) "
                           "entries of folders")
            .match(log);
    return match.hasMatch() ? match.captured(1).toInt() + match.captured(2).toInt() + match.captured(3).toInt() : -1;
}

// The entries the starts' logs say went from the usage folder, in all.
int EntriesThatWent(QString const& logs, QString const& usage)
{
    QRegularExpression const line("UpdatesManager: (\\d+) entries that are no usage mark went from " +
                                  QRegularExpression::escape(usage) + "\n");
    int entries = 0;
    for (QRegularExpressionMatchIterator match = line.globalMatch(logs); match.hasNext();)
        entries += match.next().captured(1).toInt();
    return entries;
}

bool UserNamespacesAllowed()
{
    ForkedChild nobody([](ChildChannel&) {
        return Testing::DropToNobody() && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 0 : 1;
    });
    return nobody.Wait(60000) == 0;
}

class ServiceProgramUsageTest : public ServiceProgramTest
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to plant as another user and to hold an installation of root's";
        ServiceProgramTest::SetUp();
        ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
    }

    static void Make(QStringList const& contentNames)
    {
        for (QString const& name : contentNames)
            ASSERT_TRUE(Testing::MakeTestFolder(Install(name))) << qPrintable(name);
    }

    // The program's mark of the process, made as root or as uid 65534 in a child.
    static void Mark(QString const& contentName, pid_t pid, bool asNobody = false, QString const& program = "Agent")
    {
        ContentDirectory::CreateUsageDirectory(Usage(contentName));
        QString const mark = Usage(contentName) + "/" + program + "_" + QString::number(pid);
        ForkedChild marker([&](ChildChannel&) {
            return (!asNobody || Testing::DropToNobody()) && ContentDirectory::CreateUsageMark(mark) ? 0 : 1;
        });
        ASSERT_EQ(marker.Wait(60000), 0) << qPrintable(mark);
    }

    // The build's service, agent and troubleshooter installed in a folder of
    // root's alone; empty when it could not be made.
    QString MakeInstallation() const
    {
        QString const installation = root_.GetPath() + "/installation";
        if (!Testing::MakeTestFolder(installation))
            return QString();
        QString const problem =
            Testing::InstallBuildPrograms({"VelantaInternetService", "Velanta Internet", "FixAssist"}, installation);
        EXPECT_TRUE(problem.isEmpty()) << qPrintable(problem);
        return problem.isEmpty() ? installation : QString();
    }

    // Starts the program from the folder, waits for its pipes and until the
    // clean-up has done what is asked for, and stops it.
    void RunOnceFrom(QString const& folder, std::function<bool()> const& done,
                     QProcessEnvironment const& environment = QProcessEnvironment::systemEnvironment())
    {
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList const command = launcher_ + QStringList{folder + "/VelantaInternetService"};
        program_.start(command.first(), command.mid(1));
        ASSERT_TRUE(program_.waitForStarted(60000));
        ASSERT_TRUE(AwaitPipes());
        ASSERT_TRUE(WaitUntil(done)) << qPrintable(ReadLog());
        Terminate();
        EXPECT_EQ(Finish(), 0);
    }

    // Starts until the condition holds, each until its clean-up has ended: a
    // start takes what its time allows, which on a loaded machine may leave
    // the rest to the next. A bound keeps a fault from running on. Returns
    // the logs of the starts.
    QString RunStartsUntil(std::function<bool()> const& done, int most = 50,
                           QString const& folder = Testing::GetBuildBinaryDirectory(),
                           QProcessEnvironment const& environment = QProcessEnvironment::systemEnvironment())
    {
        QString logs;
        for (int start = 0; start < most && !done(); ++start)
        {
            QFile::remove(LogPath());
            RunOnceFrom(
                folder, [this] { return ReadLog().contains("UpdatesManager: The clean-up listed"); }, environment);
            logs += ReadLog();
            if (HasFatalFailure())
                break;
        }
        return logs;
    }

    // The same until the outdated directories have been dealt with: a usage
    // folder of no content directory goes only after them.
    void RunPastOutdatedFrom(QString const& folder)
    {
        QString const stale = Usage("Content.00000099");
        ContentDirectory::CreateUsageDirectory(stale);
        RunOnceFrom(folder, [&stale] { return !QFileInfo::exists(stale); });
    }

    // A user binds a file of root's over the installed agent's path in
    // namespaces of its own, runs it there and has the file unlinked: /proc
    // then shows the installed name as replaced, with a running file of
    // root's. Its mark keeps nothing.
    void ExpectNoReplacedMarkCountsFromNamespacesOfItsOwn(bool asNobody)
    {
        QString const installation = MakeInstallation();
        ASSERT_FALSE(installation.isEmpty());
        QString const agent = installation + "/Velanta Internet";
        QString const decoy = root_.GetPath() + "/decoy";
        ASSERT_TRUE(QFile::copy(agent, decoy));
        ASSERT_EQ(::chmod(QFile::encodeName(decoy).constData(), 0755), 0);
        QByteArray const file = QFile::encodeName(decoy);
        QByteArray const over = QFile::encodeName(agent);
        HeldProgram const held(agent, [&] { return BindInNamespacesOfItsOwn(asNobody, file, over); });
        ASSERT_TRUE(held.IsHeld());
        ASSERT_TRUE(QFile::remove(decoy));
        ASSERT_EQ(QFileInfo("/proc/" + QString::number(held.GetPid()) + "/exe").symLinkTarget(), agent + " (deleted)");
        Make({"Content.00000001", "Content.00000002"});
        Mark("Content.00000001", held.GetPid(), asNobody);

        RunPastOutdatedFrom(installation);
        EXPECT_FALSE(QDir(Install("Content.00000001")).exists());
    }
};

using ServiceProgramUsageLimitsTest = UnderServiceLimits<ServiceProgramUsageTest>;

INSTANTIATE_TEST_SUITE_P(, ServiceProgramUsageLimitsTest, Testing::EveryServiceLimits(), Testing::ServiceLimitsName);

// A stranger nests folders far beyond what a walk holding one descriptor a
// level could reach, with 200 MiB at the bottom, and fills the folder with
// marks of ended processes: the starts take all of it, each within its time,
// and keep the mark of a process that runs.
TEST_F(ServiceProgramUsageTest, ADeepChainAndMarksOfEndedProcessesGoOverTheStarts)
{
    QString const usage = Usage("Content");
    ContentDirectory::CreateUsageDirectory(usage);
    ASSERT_TRUE(MakeChainAsNobody(usage, 2000, off_t(200) << 20));
    int const deadMarks = 20000;
    ASSERT_TRUE(MakeDeadMarksAsNobody(usage, deadMarks));
    ASSERT_TRUE(Testing::WriteTestFile(usage + "/Service_1", ""));
    ASSERT_EQ(ChainBytes(usage), qint64(200) << 20);
    auto const left = [&usage] {
        return QDir(usage).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    // Each start removes some.
    QString const logs =
        RunStartsUntil([&] { return left() == QStringList{"Service_1"} && ChainBytes(usage) == 0; }, 200);

    EXPECT_FALSE(logs.contains("Cannot delete") || logs.contains("Failed to delete")) << qPrintable(logs);
    EXPECT_EQ(left(), QStringList{"Service_1"}) << logs.count("The clean-up listed") << " starts";
    EXPECT_EQ(ChainBytes(usage), 0);
}

// A stranger's files and folder named by bytes that are no text go by those
// bytes whatever the locale the program runs in, and the log counts what went.
TEST_F(ServiceProgramUsageTest, NamesThatAreNoTextGoByTheirBytesInEveryLocale)
{
    struct Row
    {
        char const* what;
        char const* language;
    } const rows[] = {{"LANG=C.UTF-8", "C.UTF-8"}, {"LANG unset", nullptr}};
    QString const usage = Usage("Content");
    for (Row const& row : rows)
    {
        ContentDirectory::CreateUsageDirectory(usage);
        ASSERT_TRUE(MakeNamesOfNoTextAsNobody(usage)) << row.what;
        ASSERT_EQ(BytesBelow(usage), qint64(400) << 20) << row.what;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (char const* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE"})
            environment.remove(name);
        if (row.language != nullptr)
            environment.insert("LANG", row.language);
        QByteArray const folder = QFile::encodeName(usage);
        auto const isSwept = [&folder] {
            return ::access((folder + "/\xfe").constData(), F_OK) != 0 &&
                   ::access((folder + "/\xff.bin").constData(), F_OK) != 0;
        };

        QString const logs = RunStartsUntil(isSwept, 50, Testing::GetBuildBinaryDirectory(), environment);

        ASSERT_TRUE(isSwept()) << row.what << qPrintable(logs);
        EXPECT_EQ(BytesBelow(usage), 0) << row.what;
        EXPECT_EQ(EntriesThatWent(logs, usage), 2) << row.what << qPrintable(logs);
        EXPECT_FALSE(logs.contains("Cannot delete")) << row.what << qPrintable(logs);
    }
}

// The start's look for temporary files its killed writes left stays in the
// service's own folders: it never walks a usage folder, however full.
TEST_F(ServiceProgramUsageTest, TheStartsLookForTemporaryFilesStaysOutOfTheUsageFolders)
{
    QString const usage = Usage("Content");
    ContentDirectory::CreateUsageDirectory(usage);
    QString const planted = usage + "/notes.1x9zq0.tmp";
    QString const own = MainService::GetStoreFile("Messages.bin.1x9zq0.tmp");
    ASSERT_TRUE(Testing::WriteTestFile(planted, "") && Testing::WriteTestFile(own, ""));

    QString const swept = "UpdatesManager: 1 entries that are no usage mark went from " + usage;
    RunOnceFrom(Testing::GetBuildBinaryDirectory(), [&] { return ReadLog().contains(swept); });

    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("Removed the stale temporary file " + own)) << qPrintable(log);
    EXPECT_FALSE(log.contains("Removed the stale temporary file " + planted)) << qPrintable(log);
}

// A program reads one content directory. An installed agent held at its first
// instruction has its pid's mark in every usage folder: only the newest it
// marks counts, and the older directories go; another agent's only mark keeps
// its directory.
TEST_P(ServiceProgramUsageLimitsTest, AHeldAgentsMarksInEveryFolderKeepOnlyTheNewestItMarks)
{
    QStringList const names = {"Content.00000001", "Content.00000002", "Content.00000003", "Content.00000004",
                               "Content.00000005"};
    Make(names);
    HeldProgram const held(Testing::GetBuildBinaryDirectory() + "/Velanta Internet");
    HeldProgram const other(Testing::GetBuildBinaryDirectory() + "/Velanta Internet");
    ASSERT_TRUE(held.IsHeld() && other.IsHeld());
    for (QString const& name : names.mid(0, 4))
        Mark(name, held.GetPid());
    Mark("Content.00000002", other.GetPid());

    RunPastOutdatedFrom(Testing::GetBuildBinaryDirectory());

    for (QString const& name : names)
    {
        bool const kept = name == "Content.00000002" || name == "Content.00000004" || name == "Content.00000005";
        EXPECT_EQ(QDir(Install(name)).exists(), kept) << qPrintable(name);
    }
}

// A package upgrade replaces the installed agent's file while the agent runs:
// its mark still keeps its directory while the installation folder is root's
// alone, and stops counting once others may write there.
TEST_P(ServiceProgramUsageLimitsTest, AMarkOfAnAgentWhoseInstalledFileWasReplacedCountsInAnInstallationOfRootsAlone)
{
    QString const installation = MakeInstallation();
    ASSERT_FALSE(installation.isEmpty());
    QString const agent = installation + "/Velanta Internet";
    HeldProgram const held(agent);
    ASSERT_TRUE(held.IsHeld());
    // The upgrade writes the new file beside the old and renames it over.
    ASSERT_TRUE(QFile::copy(agent, agent + ".new"));
    ASSERT_EQ(::rename(QFile::encodeName(agent + ".new").constData(), QFile::encodeName(agent).constData()), 0);
    ASSERT_EQ(QFileInfo("/proc/" + QString::number(held.GetPid()) + "/exe").symLinkTarget(), agent + " (deleted)");
    Make({"Content.00000001", "Content.00000002"});
    Mark("Content.00000001", held.GetPid());

    RunPastOutdatedFrom(installation);
    EXPECT_TRUE(QDir(Install("Content.00000001")).exists());

    ASSERT_EQ(::chmod(QFile::encodeName(installation).constData(), 0775), 0);
    QFile::remove(LogPath());
    RunPastOutdatedFrom(installation);
    EXPECT_FALSE(QDir(Install("Content.00000001")).exists()) << "the folder's group may have put it there";
}

// Only in the service's own mount and user namespaces does the name /proc
// shows for a replaced program say it is the installation's file: root in a
// mount namespace of its own, and another user in user and mount namespaces
// of its own, may bind a file of root's over it.
TEST_P(ServiceProgramUsageLimitsTest, AReplacedProgramsMarkCountsOnlyInTheServicesMountNamespace)
{
    ExpectNoReplacedMarkCountsFromNamespacesOfItsOwn(false);
}

TEST_P(ServiceProgramUsageLimitsTest, AReplacedProgramsMarkCountsOnlyInTheServicesUserNamespace)
{
    if (!UserNamespacesAllowed())
        GTEST_SKIP() << "user namespaces are not allowed here";
    ExpectNoReplacedMarkCountsFromNamespacesOfItsOwn(true);
}

// A stranger's FUSE mount, made for him by root with allow_other, is bound
// over the installation folder in user and mount namespaces of his own, and a
// process of his runs the agent's name from it; the file is unlinked there,
// so that /proc names it as an installed agent a package upgrade replaced,
// and the mount's server answers nothing more. The start's clean-up asks
// that mount nothing and ends, the stranger's mark keeps nothing, and
// SIGTERM ends the service.
TEST_P(ServiceProgramUsageLimitsTest, AStrangersSilentMountOverTheInstallationHoldsNeitherTheCleanUpNorTheStop)
{
    if (!UserNamespacesAllowed())
        GTEST_SKIP() << "user namespaces are not allowed here";
    QString const installation = MakeInstallation();
    ASSERT_FALSE(installation.isEmpty());
    QString const agent = installation + "/Velanta Internet";
    QString const mountPoint = root_.GetPath() + "/silent";
    ASSERT_TRUE(Testing::MakeTestFolder(mountPoint));
    Testing::SilentFuseServerProcess server(mountPoint, "Velanta Internet", agent);
    ASSERT_TRUE(server.IsMounted()) << qPrintable(server.GetStandardError());
    int const serversNamespace = ::open(QFile::encodeName(server.GetMountNamespacePath()).constData(),
                                        O_RDONLY | O_CLOEXEC);
    ASSERT_GE(serversNamespace, 0);
    QByteArray const mount = QFile::encodeName(mountPoint);
    QByteArray const over = QFile::encodeName(installation);
    HeldProgram const stranger(agent, [&] {
        return ::setns(serversNamespace, CLONE_NEWNS) == 0 && BindInNamespacesOfItsOwn(true, mount, over);
    });
    ::close(serversNamespace);
    ASSERT_TRUE(stranger.IsHeld());
    ASSERT_TRUE(server.Silence());
    // Read as the link it is: a look at the file it names would wait for the server.
    char running[PATH_MAX];
    QByteArray const exe = "/proc/" + QByteArray::number(stranger.GetPid()) + "/exe";
    ssize_t const length = ::readlink(exe.constData(), running, sizeof running);
    ASSERT_EQ(QByteArray(running, int(std::max<ssize_t>(length, 0))), QFile::encodeName(agent) + " (deleted)");
    Make({"Content.00000001", "Content.00000002"});
    Mark("Content.00000001", stranger.GetPid(), true);

    qint64 service = 0;
    RunOnceFrom(installation, [&] {
        service = program_.processId();
        return WorkOfTheCleanUp(ReadLog()) >= 0;
    });

    EXPECT_FALSE(QDir(Install("Content.00000001")).exists());
    EXPECT_EQ(server.CountUnansweredFrom(pid_t(service)), 0);
}

// Another user's agent and troubleshooter, the installed programs, each read
// a content directory and mark it; an install puts a newer one in place and
// the service starts: what they read stays, with its usage folder.
TEST_P(ServiceProgramUsageLimitsTest, AnotherUsersAgentAndTroubleshooterKeepTheirContentThroughAnInstallAndAStart)
{
    QString const installation = MakeInstallation();
    ASSERT_FALSE(installation.isEmpty());
    HeldProgram const agent(installation + "/Velanta Internet", true);
    HeldProgram const troubleshooter(installation + "/FixAssist", true);
    ASSERT_TRUE(agent.IsHeld() && troubleshooter.IsHeld());
    struct Reader
    {
        char const* content;
        char const* program;
        pid_t pid;
    } const readers[] = {{"Content.00000001", "Agent", agent.GetPid()},
                         {"Content.00000002", "FixAssist", troubleshooter.GetPid()}};
    for (Reader const& reader : readers)
    {
        Make({reader.content});
        Mark(reader.content, reader.pid, true, reader.program);
    }
    Make({"Content.00000003"});

    RunPastOutdatedFrom(installation);

    for (Reader const& reader : readers)
    {
        EXPECT_TRUE(QDir(Install(reader.content)).exists()) << reader.content << ": " << qPrintable(ReadLog());
        EXPECT_TRUE(QFile::exists(Usage(reader.content) + "/" + reader.program + "_" + QString::number(reader.pid)))
            << reader.content;
    }
}

// A stranger fills two old directories' usage folders past what a start goes
// through: the directory with no mark among the names goes at the first
// start, and the one a running agent marks among them stays.
TEST_P(ServiceProgramUsageLimitsTest, AFolderFilledPastAStartsShareKeepsItsDirectoryOnlyByALiveMark)
{
    Make({"Content.00000001", "Content.00000002", "Content.00000003"});
    HeldProgram const held(Testing::GetBuildBinaryDirectory() + "/Velanta Internet");
    ASSERT_TRUE(held.IsHeld());
    Mark("Content.00000002", held.GetPid());
    for (QString const& name : {QString("Content.00000001"), QString("Content.00000002")})
    {
        ContentDirectory::CreateUsageDirectory(Usage(name));
        ASSERT_TRUE(
            MakeDeadMarksAsNobody(Usage(name), Update::Private::ContentCleanUp::MAXIMUM_ENTRIES_PER_START + 500));
    }

    RunOnceFrom(Testing::GetBuildBinaryDirectory(), [] { return !QDir(Install("Content.00000001")).exists(); });

    EXPECT_TRUE(QDir(Install("Content.00000002")).exists());
}

// A stranger takes the mark name of another user's running agent, which then
// marks under a random name and holds that mark open, and fills the folder
// so that the mark is listed beyond what a start goes through: the agent's
// directory stays through an install and a start.
TEST_P(ServiceProgramUsageLimitsTest, AHeldMarkOfARandomNameBeyondAStartsShareKeepsItsDirectory)
{
    QString const installation = MakeInstallation();
    ASSERT_FALSE(installation.isEmpty());
    Make({"Content.00000001"});
    QString const usage = Usage("Content.00000001");
    ContentDirectory::CreateUsageDirectory(usage);
    QByteArray const opened = QFile::encodeName(usage + "/opened");
    // Its user's file, open across the exec as the agent holds its mark.
    HeldProgram const agent(installation + "/Velanta Internet", [&opened] {
        return Testing::DropToUser(AGENTS_UID) && ::open(opened.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644) >= 0;
    });
    ASSERT_TRUE(agent.IsHeld());
    QString const taken = "Agent_" + QString::number(agent.GetPid());
    ASSERT_TRUE(Testing::WriteTestFile(usage + "/" + taken, "")) << "root stands in for the stranger";
    int const share = Update::Private::ContentCleanUp::MAXIMUM_ENTRIES_PER_START;
    ASSERT_TRUE(MakeDeadMarksAsNobody(usage, 2 * share));
    // Random names until the listing meets one beyond a start's share.
    QString mark = QFile::decodeName(opened);
    for (int i = 0; i == 0 || (i < 64 && Testing::EntriesListedBefore(usage, QFileInfo(mark).fileName()) <= share);
         ++i)
    {
        QString const renamed = usage + "/" + taken + ContentDirectory::RandomSuffix();
        ASSERT_TRUE(QFile::rename(mark, renamed));
        mark = renamed;
    }
    ASSERT_GT(Testing::EntriesListedBefore(usage, QFileInfo(mark).fileName()), share);
    Make({"Content.00000002"});

    RunPastOutdatedFrom(installation);

    EXPECT_TRUE(QDir(Install("Content.00000001")).exists()) << qPrintable(ReadLog());
    EXPECT_TRUE(QFileInfo(mark).isFile());
}

// Where the kernel lets a user link another user's file, a stranger links a
// running agent's mark into a newer directory's usage folder (root stands in
// for the stranger): what the agent marked stays through a restart.
TEST_P(ServiceProgramUsageLimitsTest, ALinkOfARunningAgentsMarkIntoANewerFolderLeavesWhatItMarkedThroughARestart)
{
    ASSERT_TRUE(Testing::GiveHardLinkSetting("0"));
    Make({"Content.00000001", "Content.00000002", "Content.00000003"});
    HeldProgram const held(Testing::GetBuildBinaryDirectory() + "/Velanta Internet");
    ASSERT_TRUE(held.IsHeld());
    Mark("Content.00000001", held.GetPid());
    ContentDirectory::CreateUsageDirectory(Usage("Content.00000002"));
    QString const name = "/Agent_" + QString::number(held.GetPid());
    ASSERT_EQ(::link(QFile::encodeName(Usage("Content.00000001") + name).constData(),
                     QFile::encodeName(Usage("Content.00000002") + name).constData()),
              0);

    for (int start = 1; start <= 2; ++start)
    {
        QFile::remove(LogPath());
        RunPastOutdatedFrom(Testing::GetBuildBinaryDirectory());
        EXPECT_TRUE(QDir(Install("Content.00000001")).exists()) << "start " << start;
    }
}

// One process of a stranger's with many threads writes marks named after
// each thread's id into two usage folders: one mark of it stays in each.
TEST_P(ServiceProgramUsageLimitsTest, MarksNamedAfterThreadsOfAStrangersProcessGoAtTheStart)
{
    Make({"Content.00000001"});
    QStringList const folders = {Usage("Content"), Usage("Content.00000001")};
    for (QString const& folder : folders)
        ContentDirectory::CreateUsageDirectory(folder);
    int const threads = 64;
    ForkedChild stranger([&](ChildChannel& channel) {
        return Testing::MarkEachThreadAsNobody(channel, folders, threads);
    });
    ASSERT_EQ(stranger.GetChannel().Receive(60000), 'S');

    QString const logs = RunStartsUntil([&folders] {
        return std::all_of(folders.begin(), folders.end(),
                           [](QString const& folder) { return QDir(folder).entryList(QDir::Files).size() <= 1; });
    });

    for (QString const& folder : folders)
    {
        EXPECT_EQ(EntriesThatWent(logs, folder), 2 * (threads + 1) - 1) << qPrintable(folder);
        QStringList const left = QDir(folder).entryList(QDir::Files);
        ASSERT_EQ(left.size(), 1) << qPrintable(folder);
        EXPECT_TRUE(left.first().endsWith("_" + QString::number(stranger.GetPid()))) << qPrintable(left.first());
    }
    EXPECT_EQ(stranger.Wait(), 0);
}

// A crashed agent of another user's left its marks under a pid that the
// same user's troubleshooter, the installed one, has taken since: the start
// keeps the troubleshooter's mark, wherever the listing puts the stale ones.
TEST_P(ServiceProgramUsageLimitsTest, AnotherUsersTroubleshooterKeepsItsMarkBesideAStaleAgentsMarksOfItsPid)
{
    QString const installation = MakeInstallation();
    ASSERT_FALSE(installation.isEmpty());
    HeldProgram const fixAssist(installation + "/FixAssist", true);
    ASSERT_TRUE(fixAssist.IsHeld());
    QString const usage = Usage("Content");
    QString const live = "FixAssist_" + QString::number(fixAssist.GetPid());
    QString const stale = "Agent_" + QString::number(fixAssist.GetPid());
    Mark("Content", fixAssist.GetPid(), true, "FixAssist");
    Mark("Content", fixAssist.GetPid(), true, "Agent");
    // A stale mark of a random name that is listed before the live one.
    ForkedChild stranger([&](ChildChannel&) {
        if (!Testing::DropToNobody())
            return 2;
        return Testing::MakeOneListedBefore(usage, stale, live, &ContentDirectory::CreateUsageMark) ? 0 : 3;
    });
    ASSERT_EQ(stranger.Wait(60000), 0);

    RunStartsUntil([&] { return QDir(usage).entryList(QDir::Files).filter(stale).isEmpty(); }, 50, installation);

    EXPECT_EQ(QDir(usage).entryList(QDir::Files), QStringList{live});
}

// Where the kernel lets a user link another user's file, a stranger links the
// service's mark into an old directory's usage folder the moment it appears
// (made here before the program runs, under the pid it keeps through the
// exec): the service marks one directory, and the old one goes all the same.
TEST_P(ServiceProgramUsageLimitsTest, ALinkOfTheServicesOwnMarkKeepsNoOtherDirectory)
{
    ASSERT_TRUE(Testing::GiveHardLinkSetting("0"));
    Make({"Content.00000001", "Content.00000002"});
    for (QString const& name : {QString("Content.00000001"), QString("Content.00000002")})
        ContentDirectory::CreateUsageDirectory(Usage(name));
    QString const link = "touch \"$1/Service_$$\" && ln \"$1/Service_$$\" \"$2/Service_$$\" && shift 2 && exec \"$@\"";
    launcher_ = QStringList{"/bin/sh", "-c", link, "sh", Usage("Content.00000002"), Usage("Content.00000001")} +
                launcher_;

    RunOnceFrom(Testing::GetBuildBinaryDirectory(), [] { return !QDir(Install("Content.00000001")).exists(); });

    EXPECT_TRUE(QDir(Install("Content.00000002")).exists());
}


// A stranger writes names "Agent_<pid>.<random>" of sleeping processes of its
// own and of pid 1 into every usage folder, the newest's too, and a running
// agent's mark is among them: what the start's clean-up reads to judge the
// marks does not grow with the names, nor does what it lists beyond one
// listing of each, the agent's directory stays, the other
// old ones go, and so do the names but one of each live process.
TEST_P(ServiceProgramUsageLimitsTest, AStrangersNamesInEveryUsageFolderMakeTheCleanUpReadNoMore)
{
    // Far more names than the machine's own processes come and go between two
    // starts, which the judgement reads; fewer than a start goes through.
    int const namesPerFolder = 2500;
    int const processes = 100;
    QStringList const names = {"Content.00000001", "Content.00000002", "Content.00000003", "Content.00000004"};
    QStringList folders;
    for (QString const& name : names)
        folders << Usage(name);
    HeldProgram const agent(Testing::GetBuildBinaryDirectory() + "/Velanta Internet");
    ASSERT_TRUE(agent.IsHeld());
    ForkedChild stranger([&](ChildChannel& channel) {
        return SleepAndFloodAsNobody(channel, folders, processes, namesPerFolder);
    });
    ASSERT_EQ(stranger.GetChannel().Receive(60000), 'S');

    int work[2] = {};
    for (bool const isFlooded : {false, true})
    {
        Make(names);
        for (QString const& folder : folders)
            ContentDirectory::CreateUsageDirectory(folder);
        Mark("Content.00000002", agent.GetPid());
        if (isFlooded)
        {
            stranger.GetChannel().Send('F');
            ASSERT_EQ(stranger.GetChannel().Receive(120000), 'D');
        }
        QFile::remove(LogPath());

        RunOnceFrom(Testing::GetBuildBinaryDirectory(), [this] { return WorkOfTheCleanUp(ReadLog()) >= 0; });

        work[isFlooded] = WorkOfTheCleanUp(ReadLog());
        // Later starts take what one start's time left; a bound keeps a
        // fault from running on.
        auto const isSwept = [processes] {
            return QDir(Usage("Content.00000002")).entryList(QDir::Files).size() <= processes + 1 &&
                   QDir(Usage("Content.00000004")).entryList(QDir::Files).size() <= processes + 1;
        };
        for (int start = 0; start < 50 && !isSwept(); ++start)
        {
            QFile::remove(LogPath());
            RunOnceFrom(Testing::GetBuildBinaryDirectory(), [this] { return WorkOfTheCleanUp(ReadLog()) >= 0; });
        }
        for (QString const& name : names)
        {
            bool const kept = name == "Content.00000002" || name == "Content.00000004";
            EXPECT_EQ(QDir(Install(name)).exists(), kept) << qPrintable(name) << (isFlooded ? ", flooded" : "");
        }
        for (QString const& name : {QString("Content.00000002"), QString("Content.00000004")})
            EXPECT_LE(QDir(Usage(name)).entryList(QDir::Files).size(), processes + 1) << qPrintable(name);
    }
    // Each name is listed once, by its folder's sweep or removal; nothing
    // else grows with them.
    int const flood = names.size() * namesPerFolder;
    EXPECT_LT(work[1] - work[0], flood + flood / 4) << work[0] << " entries and look-ups without the " << flood
                                                    << " names, " << work[1] << " with them";
    EXPECT_EQ(stranger.Wait(), 0);
}

// A stranger holds the installed agent stopped at its exec, so that it runs
// nothing, and links one empty file of its own under the agent's mark name
// into the usage folder of each directory installs bring: where only a file's
// owner may link it, one process keeps one directory however its marks are
// linked, and after one more install the others go at the start.
TEST_P(ServiceProgramUsageLimitsTest, OneStoppedProcessWithAMarkLinkedIntoEveryFolderKeepsOneDirectory)
{
    ASSERT_TRUE(Testing::GiveHardLinkSetting("1"));
    QString const installation = MakeInstallation();
    ASSERT_FALSE(installation.isEmpty());
    HeldProgram const agent(installation + "/Velanta Internet", true);
    ASSERT_TRUE(agent.IsHeld());
    int const linkedInstalls = 5;
    QStringList names;
    for (int number = 1; number <= linkedInstalls + 1; ++number)
        names << QString("Content.%1").arg(number, 8, 10, QChar('0'));
    QString const mark = "/Agent_" + QString::number(agent.GetPid());
    for (QString const& name : names.mid(0, linkedInstalls))
    {
        Make({name});
        ContentDirectory::CreateUsageDirectory(Usage(name));
        QByteArray const first = QFile::encodeName(Usage(names.first()) + mark);
        QByteArray const linked = QFile::encodeName(Usage(name) + mark);
        ForkedChild stranger([&](ChildChannel&) {
            if (!Testing::DropToNobody())
                return 2;
            if (name == names.first())
                return ContentDirectory::CreateUsageMark(QFile::decodeName(first)) ? 0 : 3;
            return ::link(first.constData(), linked.constData()) == 0 ? 0 : 4;
        });
        ASSERT_EQ(stranger.Wait(60000), 0) << qPrintable(name);
    }
    Make({names.last()});

    RunPastOutdatedFrom(installation);

    for (QString const& name : names)
    {
        bool const kept = name == names.at(linkedInstalls - 1) || name == names.last();
        EXPECT_EQ(QDir(Install(name)).exists(), kept) << qPrintable(name);
    }
}

} // namespace

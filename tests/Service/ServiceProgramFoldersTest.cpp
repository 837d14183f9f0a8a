// The service's own folders are listable by nobody else whatever the umask:
// a stranger's listing into a buffer of his silent FUSE file would hold every
// write of the service there.
#include "Basis/System/RuntimePaths.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "VelantaInternetService/ServiceRunLock.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/RunUntil.h"
#include "tests/support/SilentFuseServerProcess.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <memory>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {
namespace {

using System::RuntimePaths;

struct OwnFolder
{
    QString path;
    mode_t mode;
    // Made by the start itself; the others by the first write into them.
    bool madeAtStart;
};

QList<OwnFolder> OwnFolders()
{
    return {
        {RuntimePaths::GetPipeDirectory(), 0711, true},
        {RuntimePaths::GetLockDirectory(), 0711, true},
        {RuntimePaths::GetGlobalLogsDirectory(), 0700, true},
        {RuntimePaths::GetGlobalPreferencesDirectory(), 0711, true},
        {RuntimePaths::GetServiceStoresDirectory(), 0700, true},
        {QDir::cleanPath(Update::Private::UpdateHelper::GetDownloadUpdatePath()), 0711, false},
        {Statistics::ServiceStatisticsManager::GetStatDir(), 0700, true},
        {Statistics::ServiceStatisticsManager::GetUpdateStatDir(), 0700, false},
    };
}

mode_t ModeOf(QString const& path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The umask the service starts under, with every capability or under the
// unit's limits (whose own umask is 077).
struct FoldersCase
{
    ServiceLimits limits;
    mode_t umask;
};

class ServiceProgramFoldersTest : public ServiceProgramTest, public testing::WithParamInterface<FoldersCase>
{
protected:
    void SetUp() override
    {
        if (::getuid() != 0)
            GTEST_SKIP() << "needs root to list the folders as another user";
        ServiceProgramTest::SetUp();
        ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
        if (GetParam().limits == ServiceLimits::EveryCapability)
            return;
        QString problem;
        launcher_ = ServiceUnitLimitsLauncher(&problem);
        if (!problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
    }

    // Starts the service under the case's umask and waits until it serves.
    void StartServing()
    {
        mode_t const saved = ::umask(GetParam().umask);
        Start({});
        ::umask(saved);
        ASSERT_TRUE(AwaitPipes());
        // Posted once the statistics folder is made ("Statdir: " comes before it).
        ASSERT_TRUE(WaitUntil([this] { return ReadLog().contains("ServiceStatisticsManager::Invoker_Start()"); }))
            << qPrintable(ReadLog());
    }

    void Stop()
    {
        Terminate();
        EXPECT_EQ(Finish(), 0);
    }
};

std::string FoldersCaseName(testing::TestParamInfo<FoldersCase> const& info)
{
    return ServiceLimitsName(testing::TestParamInfo<ServiceLimits>(info.param.limits, 0)) + "Umask0" +
           QString::number(info.param.umask, 8).toStdString();
}

void PrintTo(FoldersCase const& value, std::ostream* stream)
{
    *stream << FoldersCaseName(testing::TestParamInfo<FoldersCase>(value, 0));
}

// After a start under the umask each folder the start makes has its mode;
// an old install's folders open wider (and the ones the start does not make)
// get theirs at the next start. A stranger lists none of them, while his
// agent still reaches its pipe by name.
TEST_P(ServiceProgramFoldersTest, EachOwnFolderHasItsModeAndAStrangerListsNoneButReachesHisPipe)
{
    ProgramsForNobody const programs({"FakeAgent"});
    if (!programs.IsReady())
        GTEST_SKIP() << programs.GetProblem().toStdString();
    StartServing();
    for (OwnFolder const& folder : OwnFolders())
    {
        if (folder.madeAtStart)
        {
            EXPECT_EQ(ModeOf(folder.path), folder.mode) << qPrintable(folder.path);
        }
    }
    Stop();

    for (OwnFolder const& folder : OwnFolders())
    {
        ASSERT_TRUE(QDir().mkpath(folder.path)) << qPrintable(folder.path);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path).constData(), 0755), 0) << qPrintable(folder.path);
    }
    StartServing();
    for (OwnFolder const& folder : OwnFolders())
        EXPECT_EQ(ModeOf(folder.path), folder.mode) << qPrintable(folder.path);

    QList<OwnFolder> const folders = OwnFolders();
    ForkedChild stranger([&folders](ChildChannel& channel) {
        if (!DropToNobody())
            return 2;
        for (OwnFolder const& folder : folders)
        {
            DIR* const listing = ::opendir(QFile::encodeName(folder.path).constData());
            channel.Send(listing == nullptr && errno == EACCES ? 'R' : 'L');
            if (listing != nullptr)
                ::closedir(listing);
        }
        return 0;
    });
    for (OwnFolder const& folder : folders)
        EXPECT_EQ(stranger.GetChannel().Receive(60000), 'R') << "a stranger lists " << qPrintable(folder.path);
    EXPECT_EQ(stranger.Wait(60000), 0);

    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent({}, "expect SetState\n", &exitCode, &programs);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    Stop();
}

// A one-job run writes its log too (an administrator's /stop that systemctl
// refuses, with the log on): where no service has made the logs' folder yet,
// the log makes it its owner's alone, whatever the umask.
TEST_P(ServiceProgramFoldersTest, AOneJobRunMakesTheLogsFolderTheServicesAlone)
{
    QString const logs = RuntimePaths::GetGlobalLogsDirectory();
    ASSERT_FALSE(QFileInfo::exists(logs));
    qputenv("FAKE_SYSTEMCTL_STOP_EXIT", "5");
    mode_t const saved = ::umask(GetParam().umask);
    ServiceProgramRun const run = RunServiceProgramToItsEnd(launcher_, {"/stop"});
    ::umask(saved);
    qunsetenv("FAKE_SYSTEMCTL_STOP_EXIT");
    EXPECT_NE(run.exitCode, 0) << qPrintable(run.errors);
    EXPECT_TRUE(ReadLog().contains("Cannot stop service")) << qPrintable(run.output + run.errors);
    EXPECT_EQ(ModeOf(logs), 0700u);
}

INSTANTIATE_TEST_SUITE_P(Umasks, ServiceProgramFoldersTest,
                         testing::Values(FoldersCase{ServiceLimits::EveryCapability, 022},
                                         FoldersCase{ServiceLimits::EveryCapability, 077},
                                         FoldersCase{ServiceLimits::EveryCapability, 0},
                                         FoldersCase{ServiceLimits::UnitsLimits, 022}),
                         FoldersCaseName);

// What stands at the pipes' folder before the first start, planted there (a
// link to a folder of root's, a folder of the stranger's), is neither used nor
// given other bits: the service says why and does not run.
TEST_F(ServiceProgramTest, APipesFolderPlantedBeforeTheFirstStartIsNeitherUsedNorReModed)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to plant a stranger's folder";
    QString const pipes = RuntimePaths::GetPipeDirectory();
    QString const elsewhere = root_.GetPath() + "/elsewhere";
    struct Plant
    {
        char const* name;
        std::function<bool()> make;
        QString looked;
    } const plants[] = {
        {"a link", [&] { return QDir().mkpath(elsewhere) && QFile::link(elsewhere, pipes); }, elsewhere},
        {"a stranger's folder", [&] { return QDir().mkpath(pipes) && ::chown(QFile::encodeName(pipes).constData(), 65534, 65534) == 0; },
         pipes},
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pipes).path()));
    for (Plant const& plant : plants)
    {
        SCOPED_TRACE(plant.name);
        ASSERT_TRUE(plant.make());
        ASSERT_EQ(::chmod(QFile::encodeName(plant.looked).constData(), 0777), 0);
        ServiceProgramRun const run = RunServiceProgramToItsEnd({}, {});
        EXPECT_EQ(run.exitCode, ServiceRunLock::CannotLockExitCode) << qPrintable(run.errors);
        EXPECT_TRUE(run.errors.contains("cannot open the service's lock")) << qPrintable(run.errors);
        EXPECT_EQ(ModeOf(plant.looked), 0777u);
        EXPECT_FALSE(QFileInfo::exists(plant.looked + "/lock"));
        ASSERT_TRUE(QFile::remove(pipes) || QDir(pipes).removeRecursively());
    }
}

// A stranger lists a folder above the service's own (the pipes' parent, the
// logs' parent, the data folder's: /run, /var/log and /var/lib, which every
// user may list) into a buffer mapped from his silent FUSE file, which holds
// the folder's lock. A start
// that finds its folders standing only looks them up, so it serves, saves an
// agent's message and its stop ends.
TEST_F(ServiceProgramTest, AStrangersHeldListingAboveTheServicesFoldersHoldsNeitherTheStartNorTheStop)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to mount the stranger's file";
    ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
    Start({});
    ASSERT_TRUE(AwaitPipes());
    Terminate();
    ASSERT_EQ(Finish(), 0);

    QString const mountPoint = root_.GetPath() + "/silent";
    QString const source = root_.GetPath() + "/source";
    ASSERT_TRUE(MakeTestFolder(mountPoint));
    ASSERT_TRUE(WriteTestFile(source, QByteArray(1 << 16, 'x')));
    // Before the server: its end lets the listings return, so that the listers can end.
    std::vector<std::unique_ptr<ForkedChild>> listers;
    SilentFuseServerProcess server(mountPoint, "held", source);
    ASSERT_TRUE(server.IsMounted()) << qPrintable(server.GetStandardError());
    QByteArray const file = QFile::encodeName(server.PathOf("held"));
    QList<QByteArray> const folders = {QFile::encodeName(QFileInfo(RuntimePaths::GetPipeDirectory()).path()),
                                       QFile::encodeName(QFileInfo(RuntimePaths::GetGlobalLogsDirectory()).path()),
                                       QFile::encodeName(QFileInfo(RuntimePaths::GetGlobalDataDirectory()).path())};
    for (QByteArray const& folder : folders)
    {
        listers.emplace_back(new ForkedChild([&file, &folder](ChildChannel& channel) {
            int const fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || !DropToNobody())
                return 2;
            void* const buffer = ::mmap(nullptr, 1 << 16, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
            int const listed = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (buffer == MAP_FAILED || listed < 0)
                return 3;
            channel.Send('M');
            if (channel.Receive(60000) != 'G')
                return 4;
            // Waits until the server ends.
            ::syscall(SYS_getdents64, listed, buffer, 1 << 16);
            return 0;
        }));
        ASSERT_EQ(listers.back()->GetChannel().Receive(60000), 'M') << folder.constData();
    }
    ASSERT_TRUE(server.Silence());
    for (std::size_t i = 0; i < listers.size(); ++i)
    {
        listers[i]->GetChannel().Send('G');
        // The later listings wait on the page the first one asked the server for.
        QString const call = "/proc/" + QString::number(listers[i]->GetPid()) + "/syscall";
        ASSERT_TRUE(RunUntil([&] { return ReadTestFile(call).startsWith(QByteArray::number(SYS_getdents64) + " "); }))
            << folders[int(i)].constData();
    }

    Start({});
    ASSERT_TRUE(AwaitPipes()) << qPrintable(ReadLog());
    int exitCode = 0;
    QString const agent = ServiceProgramFakeAgent(
        {}, "expect SetState\nrequest AddNetworkMessage U:*100#\nexpect ProcessNetworkMessageAdded\n", &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(agent);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    Network::MessageManager messages;
    messages.Load(MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME));
    ASSERT_EQ(messages.GetMessages().size(), 1);
    EXPECT_EQ(messages.GetMessages()[0]->GetContent(), "*100#");
}

} // namespace
} // namespace Testing
} // namespace Zorv

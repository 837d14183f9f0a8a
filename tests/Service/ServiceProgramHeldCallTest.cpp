// A stranger keeps a call of his waiting in the kernel, as anyone who may
// mount a FUSE file system can: a write into his own file in a usage folder
// from a page of his silent file (which holds the file's lock), or a listing
// of the usage folder or of the usage root into such a page (which holds the
// folder's lock). The service's content work waits behind it, but nothing
// the user needs does: the start serves agents, the stop removes the pipes
// and releases the run lock, and a next service starts and serves; once his
// server ends, the held process ends too and a start takes his entries.
// The stores lie where he can hold nothing: a held listing above them keeps
// no save, no agent and no stop waiting, and loses nothing.
// With every capability and under the unit's limits.
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/MainService.h"
#include "Service/ServiceSettings.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/SilentFuseServerProcess.h"
#include "tests/support/StoresFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/FakeAgent/FakeAgentClient.h"
#include "VelantaInternetService/ServiceRunLock.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <tuple>

using namespace Zorv;
using System::ContentDirectory;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::ServiceLimits;

namespace {

struct HeldCase
{
    char const* name;
    // HeldCall's mode and its target below the usage root.
    char const* mode;
    char const* target;
    // Whether the step held is one under the content lock (the clean-up's
    // move of his file, the holding folder's making), or the service's mark,
    // which takes none.
    bool heldUnderTheContentLock;
};

HeldCase const HELD_CASES[] = {
    {"AWriteIntoHisFileInTheUsageFolder", "write", "/Content/notes", true},
    {"AListingOfTheUsageFolder", "list", "/Content", false},
    {"AListingOfTheUsageRoot", "list", "", true},
};

using HeldParameter = std::tuple<HeldCase, ServiceLimits>;

QString Pipe(char const* name)
{
    return System::RuntimePaths::GetPipePath(name);
}

bool PipesGone()
{
    return !QFile::exists(Pipe(Communication::AgentProxy::PIPE_NAME)) &&
           !QFile::exists(Pipe(Communication::TroubleshooterProxy::PIPE_NAME));
}

// Taken and let go at once: free when no process holds it.
bool RunLockFree()
{
    QByteArray const path = QFile::encodeName(System::RuntimePaths::GetLockPath(ServiceRunLock::LOCK_NAME));
    int const fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool const free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return free;
}

// The holding folders left under the usage root.
QStringList HoldingFolders()
{
    return QDir(ContentDirectory::GetUsageRoot()).entryList({".taking.*"}, QDir::Dirs | QDir::Hidden);
}

// The service's data on a file system of their own, a stranger's call held
// in the kernel, and the events the tests wait for.
class HeldCallFixture : public Testing::ServiceProgramTest
{
protected:
    void SetUpWithLimits(ServiceLimits limits)
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to mount the stranger's file system and to be the stranger";
        // The held move into the holding folder keeps every cross-directory
        // rename of its file system waiting: the service's data get a file
        // system of their own, so that no other test's renames wait with it.
        ASSERT_TRUE(Testing::MakeTestFolder(DataFolder()));
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(DataFolder()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                          "size=64m,mode=0755"),
                  0)
            << std::strerror(errno);
        mounted_ = true;
        ServiceProgramTest::SetUp();
        ASSERT_EQ(::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755), 0);
        if (limits == ServiceLimits::EveryCapability)
            return;
        QString problem;
        launcher_ = Testing::ServiceUnitLimitsLauncher(&problem);
        if (!problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
    }

    void TearDown() override
    {
        // Its end ends every call it holds.
        server_.reset();
        if (mounted_)
        {
            EXPECT_EQ(::umount2(QFile::encodeName(DataFolder()).constData(), MNT_DETACH), 0) << std::strerror(errno);
        }
        ServiceProgramTest::TearDown();
    }

    static QString DataFolder() { return System::RuntimePaths::GetGlobalDataDirectory(); }

    // The stranger's call in the given mode on the target, once it waits for
    // the silent server's answer; the server stays silent until it is reset.
    void HoldCall(char const* mode, QString const& target)
    {
        QString const page = root_.GetPath() + "/page";
        ASSERT_TRUE(Testing::WriteTestFile(page, QByteArray(65536, 'p')));
        QString const mountPoint = root_.GetPath() + "/silent";
        ASSERT_TRUE(Testing::MakeTestFolder(mountPoint));
        server_ = std::make_unique<Testing::SilentFuseServerProcess>(mountPoint, "page", page);
        ASSERT_TRUE(server_->IsMounted()) << qPrintable(server_->GetStandardError());
        stranger_.setProcessChannelMode(QProcess::SeparateChannels);
        stranger_.start(Testing::GetBuildBinaryDirectory() + "/HeldCall",
                        {"--mount-namespace", server_->GetMountNamespacePath(), mode, mountPoint + "/page", target});
        ASSERT_TRUE(stranger_.waitForStarted(60000));
        ASSERT_EQ(ReadLineOf(stranger_), "mapped\n") << qPrintable(stranger_.readAllStandardError());
        ASSERT_TRUE(server_->Silence());
        stranger_.write("go\n");
        ASSERT_TRUE(stranger_.waitForBytesWritten(60000));
        QString const waitChannel = "/proc/" + QString::number(stranger_.processId()) + "/wchan";
        ASSERT_TRUE(AwaitEvent([&] { return Testing::ReadTestFile(waitChannel) == "request_wait_answer"; }))
            << Testing::ReadTestFile(waitChannel).constData();
    }

    // A service beside the fixture's, started the same way.
    void StartAnother(QProcess& service)
    {
        service.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList const command =
            launcher_ + QStringList{Testing::GetBuildBinaryDirectory() + "/VelantaInternetService"};
        service.start(command.first(), command.mid(1));
        ASSERT_TRUE(service.waitForStarted(60000));
    }

    // Waits until the condition holds, whatever runs; false past a bound that only a fault reaches.
    static bool AwaitEvent(std::function<bool()> const& done)
    {
        for (int i = 0; i < 6000; ++i)
        {
            if (done())
                return true;
            QThread::msleep(20);
        }
        return done();
    }

    static QByteArray ReadLineOf(QProcess& process)
    {
        while (!process.canReadLine() && process.waitForReadyRead(60000))
        {
        }
        return process.readLine();
    }

    static bool Handshake(QByteArray const& script = {})
    {
        int exitCode = 0;
        QString const agent = Testing::ServiceProgramFakeAgent({}, script, &exitCode);
        EXPECT_EQ(exitCode, 0) << qPrintable(agent);
        return exitCode == 0;
    }

    static void Figure(char const* what, QElapsedTimer const& clock)
    {
        std::printf("[ figure ] %s: %.3f s\n", what, double(clock.nsecsElapsed()) / 1e9);
    }

    bool mounted_ = false;
    std::unique_ptr<Testing::SilentFuseServerProcess> server_;
    QProcess stranger_;
};

class ServiceProgramHeldCallTest : public HeldCallFixture, public testing::WithParamInterface<HeldParameter>
{
protected:
    void SetUp() override { SetUpWithLimits(std::get<1>(GetParam())); }
};

std::string HeldName(testing::TestParamInfo<HeldParameter> const& info)
{
    return std::string(std::get<0>(info.param).name) + "_" +
           Testing::ServiceLimitsName(testing::TestParamInfo<ServiceLimits>(std::get<1>(info.param), 0));
}

INSTANTIATE_TEST_SUITE_P(, ServiceProgramHeldCallTest,
                         testing::Combine(testing::ValuesIn(HELD_CASES), Testing::EveryServiceLimits()), HeldName);

TEST_P(ServiceProgramHeldCallTest, HoldsNeitherTheStartNorTheAgentsNorTheStopNorTheNextStart)
{
    HeldCase const& held = std::get<0>(GetParam());
    QString const usage = ContentDirectory::GetUsageDirectory("Content");
    ContentDirectory::CreateUsageDirectory(usage);
    QString const his = usage + "/notes";
    if (QByteArray(held.mode) == "list")
    {
        ForkedChild planter([&](ChildChannel&) {
            return Testing::DropToNobody() && Testing::WriteTestFile(his, QByteArray(4096, 'n')) ? 0 : 1;
        });
        ASSERT_EQ(planter.Wait(60000), 0);
    }
    ASSERT_NO_FATAL_FAILURE(HoldCall(held.mode, ContentDirectory::GetUsageRoot() + held.target));

    QElapsedTimer clock;
    clock.start();
    Start({});
    ASSERT_TRUE(AwaitPipes());
    Figure("the start's pipes", clock);
    QString const waits = " s, as a call another user's file system keeps can";
    ASSERT_TRUE(WaitUntil([&] { return ReadLog().contains(waits); })) << qPrintable(ReadLog());
    clock.restart();
    ASSERT_TRUE(Handshake());
    Figure("the handshake with the content step held", clock);

    clock.restart();
    Terminate();
    ASSERT_TRUE(AwaitEvent(&PipesGone)) << qPrintable(ReadLog());
    Figure("the pipes' removal after SIGTERM", clock);
    ASSERT_TRUE(AwaitEvent(&RunLockFree)) << qPrintable(ReadLog());
    Figure("the run lock's release after SIGTERM", clock);
    EXPECT_EQ(program_.state(), QProcess::Running) << "the held call ended";
    EXPECT_EQ(ReadLog().count("is still held in a call of the kernel"), 1) << qPrintable(ReadLog());

    QProcess next;
    clock.restart();
    StartAnother(next);
    ASSERT_TRUE(AwaitPipes());
    ASSERT_TRUE(Handshake());
    Figure("the next service's start and handshake", clock);
    // Its content steps find the lock the held one keeps, and say so once; a
    // held mark keeps none, and they go on until his listing holds them too.
    QString const earlier = "an earlier process still holds it";
    QString const nextsHeld = held.heldUnderTheContentLock ? earlier : waits;
    EXPECT_TRUE(AwaitEvent([&] { return ReadLog().count(nextsHeld) == (held.heldUnderTheContentLock ? 1 : 2); }))
        << qPrintable(ReadLog());
    ::kill(pid_t(next.processId()), SIGTERM);

    server_.reset();
    EXPECT_EQ(Finish(), 0);
    EXPECT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_TRUE(stranger_.waitForFinished(60000));
    EXPECT_EQ(ReadLog().count(earlier), held.heldUnderTheContentLock ? 1 : 0) << qPrintable(ReadLog());

    QFile::remove(LogPath());
    Start({});
    ASSERT_TRUE(AwaitPipes());
    ASSERT_TRUE(WaitUntil([&] { return ReadLog().contains("UpdatesManager: The clean-up listed"); }))
        << qPrintable(ReadLog());
    Terminate();
    EXPECT_EQ(Finish(), 0);
    EXPECT_FALSE(QFileInfo::exists(his));
    EXPECT_EQ(HoldingFolders(), QStringList());
    EXPECT_FALSE(ReadLog().contains("The content lock")) << qPrintable(ReadLog());
}

// The stores lie in a folder of their own, which no other user may list: a
// stranger's held listing of a folder above it (the data folder, which agents
// list for their content, or /var/lib), with his own refused create there
// queued behind it, holds no agent, no save and no stop. Look-ups through
// the folders the service keeps open pass his lock.
struct HeldAboveCase
{
    char const* name;
    QString (*folder)();
};

QString TheDataFolder()
{
    return System::RuntimePaths::GetGlobalDataDirectory();
}

QString TheFolderAboveIt()
{
    return QFileInfo(System::RuntimePaths::GetGlobalDataDirectory()).path();
}

char const* const ChatText = "*100#";
char const* const AddTheChat = "request AddNetworkMessage U:*100#\nexpect ProcessNetworkMessageAdded\n";

QString StoreFile()
{
    return MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME);
}

// Whether the store on disk holds the chat the agent's USSD request began.
bool StoreHoldsTheChat()
{
    Network::MessageManager messages;
    messages.Load(StoreFile());
    for (QSharedPointer<Network::Message> const& message : messages.GetMessages())
    {
        if (message->GetContent().contains(ChatText))
            return true;
    }
    return false;
}

HeldAboveCase const HELD_ABOVE_CASES[] = {
    {"TheDataFolder", &TheDataFolder},
    {"VarLib", &TheFolderAboveIt},
};

using HeldAboveParameter = std::tuple<HeldAboveCase, ServiceLimits>;

class ServiceProgramHeldStoresTest : public HeldCallFixture, public testing::WithParamInterface<HeldAboveParameter>
{
protected:
    void SetUp() override { SetUpWithLimits(std::get<1>(GetParam())); }

    void TearDown() override
    {
        if (manager_.state() != QProcess::NotRunning)
        {
            ::kill(pid_t(manager_.processId()), SIGTERM);
            EXPECT_TRUE(manager_.waitForFinished(120000));
        }
        HeldCallFixture::TearDown();
    }

    static QString ProfileFile()
    {
        return MainService::GetStoreFile(MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME);
    }

    // Two profiles of the user's, the first one active.
    static bool StoreTwoProfiles()
    {
        Testing::MakeStoresFolder();
        Network::NetworkProfileManager profiles;
        for (char const* id : {SecondProfile, "{first}"})
        {
            Network::NetworkProfile profile(id);
            profile.name = id;
            profile.apn = "internet.test";
            profiles.AddChangeNetworkProfile(profile);
        }
        return profiles.Save(ProfileFile());
    }

    static bool SecondProfileIsActiveOnDisk()
    {
        Network::NetworkProfileManager profiles;
        profiles.Load(QString(), ProfileFile());
        return profiles.GetActiveProfileId() == SecondProfile && profiles.GetSortedProfileList().size() == 2;
    }

    // The unit run by the stand-in manager, as systemd runs it, with a short stop time-out.
    void StartUnit()
    {
        manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager_.start(Testing::GetBuildBinaryDirectory() + "/FakeServiceManager",
                       QStringList{"--stop-time-out", QString::number(StopTimeOutMilliseconds), root_.GetPath(),
                                   "com.zorv.VelantaInternet.Service.service", "--"} +
                           launcher_ + QStringList{Testing::GetBuildBinaryDirectory() + "/VelantaInternetService"});
        ASSERT_TRUE(manager_.waitForStarted(60000));
        ASSERT_TRUE(AwaitEvent([] { return QFile::exists(Pipe(Communication::TroubleshooterProxy::PIPE_NAME)); }))
            << qPrintable(ReadLog());
    }

    // The administrator's stop; the manager's lines until the unit has ended, one way or the other.
    QStringList StopUnit()
    {
        QProcess systemctl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FAKE_SYSTEMCTL_MANAGER", root_.GetPath());
        systemctl.setProcessEnvironment(environment);
        systemctl.start(Testing::GetBuildBinaryDirectory() + "/FakeSystemctl",
                        {"stop", "com.zorv.VelantaInternet.Service.service"});
        QStringList lines;
        auto const ended = [&lines] {
            return !lines.filter("unit inactive").isEmpty() || !lines.filter("unit failed").isEmpty();
        };
        while (!ended() && (manager_.canReadLine() || manager_.waitForReadyRead(120000)))
        {
            while (manager_.canReadLine())
                lines << QString::fromUtf8(manager_.readLine()).trimmed();
        }
        EXPECT_TRUE(systemctl.waitForFinished(120000));
        return lines;
    }

    // His own create in the folder he holds, which he may not make: it waits
    // behind his listing, and everything that comes after it in that folder's
    // lock with it; EACCES once his listing returns.
    void QueueHisCreate(QString const& folder)
    {
        QByteArray const name = QFile::encodeName(folder + "/his");
        creator_ = std::make_unique<ForkedChild>([name](ChildChannel&) {
            if (!Testing::DropToNobody())
                return 2;
            return ::mkdir(name.constData(), 0755) != 0 && errno == EACCES ? 0 : 1;
        });
        QString const state = "/proc/" + QString::number(creator_->GetPid()) + "/stat";
        ASSERT_TRUE(AwaitEvent([&] { return Testing::ReadTestFile(state).contains(") D "); }))
            << Testing::ReadTestFile(state).constData();
    }

    static QString HandshakeOutput()
    {
        int exitCode = 0;
        QString const agent = Testing::ServiceProgramFakeAgent({}, "expect NotifyNetworkProfileListUpdated\n", &exitCode);
        EXPECT_EQ(exitCode, 0) << qPrintable(agent);
        return agent;
    }

    static constexpr int StopTimeOutMilliseconds = 8000;
    static constexpr char const* SecondProfile = "{second}";

    QProcess manager_;
    std::unique_ptr<ForkedChild> creator_;
};

std::string HeldAboveName(testing::TestParamInfo<HeldAboveParameter> const& info)
{
    return std::string(std::get<0>(info.param).name) + "_" +
           Testing::ServiceLimitsName(testing::TestParamInfo<ServiceLimits>(std::get<1>(info.param), 0));
}

INSTANTIATE_TEST_SUITE_P(, ServiceProgramHeldStoresTest,
                         testing::Combine(testing::ValuesIn(HELD_ABOVE_CASES), Testing::EveryServiceLimits()),
                         HeldAboveName);

TEST_P(ServiceProgramHeldStoresTest, AStrangersHeldListingAboveTheStoresLosesNothingAnAgentWasToldIsSaved)
{
    QString const held = std::get<0>(GetParam()).folder();
    ASSERT_TRUE(StoreTwoProfiles());
    ASSERT_NO_FATAL_FAILURE(StartUnit());
    ASSERT_TRUE(Handshake());
    ASSERT_NO_FATAL_FAILURE(HoldCall("list", held));
    ASSERT_NO_FATAL_FAILURE(QueueHisCreate(held));

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Handshake(AddTheChat));
    ASSERT_TRUE(Handshake(QByteArray("request ActivateNetworkProfile s:") + SecondProfile +
                          "\nexpect NotifyNetworkProfileActivated\n"));
    Figure("the message and the profile answered", clock);

    clock.restart();
    QStringList const stop = StopUnit();
    Figure("the unit's stop", clock);
    EXPECT_TRUE(stop.contains("unit inactive")) << qPrintable(stop.join('\n'));
    EXPECT_TRUE(stop.filter("time-out").isEmpty()) << "past its first stage: " << qPrintable(stop.join('\n'));
    EXPECT_FALSE(ReadLog().contains("is still held")) << qPrintable(ReadLog());
    EXPECT_TRUE(StoreHoldsTheChat());
    EXPECT_TRUE(SecondProfileIsActiveOnDisk());

    server_.reset();
    EXPECT_TRUE(stranger_.waitForFinished(60000));
    EXPECT_EQ(creator_->Wait(60000), 0) << "his create was refused";

    clock.restart();
    Start({});
    ASSERT_TRUE(AwaitPipes());
    Figure("the next start's pipes", clock);
    QString const agent = HandshakeOutput();
    EXPECT_TRUE(agent.contains(ChatText)) << qPrintable(agent);
    EXPECT_TRUE(agent.contains(QString("NotifyNetworkProfileActivated(\"") + SecondProfile)) << qPrintable(agent);
    Terminate();
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(QDir(QFileInfo(StoreFile()).path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
}

// The held end comes while the update manager's stop waits for the content
// step the stranger holds, after the stop's saves were queued: every change
// an agent was answered for is on disk already, as the stores' own thread
// saves each one at once.
class ServiceProgramHeldEndTest : public HeldCallFixture, public testing::WithParamInterface<ServiceLimits>
{
protected:
    void SetUp() override { SetUpWithLimits(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(, ServiceProgramHeldEndTest, Testing::EveryServiceLimits(), Testing::ServiceLimitsName);

TEST_P(ServiceProgramHeldEndTest, AnAnsweredMessageIsOnDiskThoughTheStopEndsAroundAHeldContentStep)
{
    // Held from the start's clean-up on, which the update manager's stop waits for.
    ContentDirectory::CreateUsageDirectory(ContentDirectory::GetUsageDirectory("Content"));
    ASSERT_NO_FATAL_FAILURE(HoldCall("list", ContentDirectory::GetUsageRoot()));
    Start({});
    ASSERT_TRUE(AwaitPipes());
    ASSERT_TRUE(Handshake(AddTheChat));
    Terminate();
    ASSERT_TRUE(AwaitEvent(&RunLockFree)) << qPrintable(ReadLog());
    EXPECT_EQ(ReadLog().count("is still held in a call of the kernel"), 1) << qPrintable(ReadLog());
    EXPECT_TRUE(StoreHoldsTheChat());
    server_.reset();
    EXPECT_EQ(Finish(), 0);
    EXPECT_TRUE(stranger_.waitForFinished(60000));
}

// The traffic an emulated connection counted is in the settings though the
// stop ends around the clean-up's held move of his file, and though no
// periodic write comes within the test: the stop writes the totals before the
// update manager's stop waits for that step.
class ServiceProgramHeldTrafficTest : public HeldCallFixture, public testing::WithParamInterface<ServiceLimits>
{
protected:
    void SetUp() override { SetUpWithLimits(GetParam()); }

    static Testing::FakeAgentClient::Options AgentOptions()
    {
        Testing::FakeAgentClient::Options options;
        options.pipeName = Communication::AgentProxy::PIPE_NAME;
        options.timeLimitMilliseconds = 120000;
        return options;
    }

    // Bytes received today as the agent last saw them, 0 before any.
    static qint64 ReceivedToday(QStringList const& seen)
    {
        static QRegularExpression const today("^SetNetworkStatisticsMain\\(.* today=(\\d+),\\d+");
        qint64 received = 0;
        for (QString const& line : seen)
        {
            QRegularExpressionMatch const match = today.match(line);
            if (match.hasMatch())
                received = match.captured(1).toLongLong();
        }
        return received;
    }
};

INSTANTIATE_TEST_SUITE_P(, ServiceProgramHeldTrafficTest, Testing::EveryServiceLimits(), Testing::ServiceLimitsName);

TEST_P(ServiceProgramHeldTrafficTest, TheCountedTrafficIsInTheSettingsThoughTheStopEndsAroundAHeldContentStep)
{
    System::Settings::SetGlobalDword("RawStatisticsFlushInterval", 24 * 3600 * 1000);
    System::Settings::SetGlobalBoolean("EmulationEnabled", true);
    Testing::DeviceEmulatorProcess emulator({}, true);
    ASSERT_TRUE(emulator.IsListening()) << qPrintable(emulator.GetStandardError());
    QString const usage = ContentDirectory::GetUsageDirectory("Content");
    ContentDirectory::CreateUsageDirectory(usage);
    ASSERT_NO_FATAL_FAILURE(HoldCall("write", usage + "/notes"));
    Start({});
    ASSERT_TRUE(AwaitPipes());

    QString received;
    QTextStream output(&received);
    Testing::FakeAgentClient agent(AgentOptions(), output);
    ASSERT_TRUE(agent.Connect());
    for (char const* line : {"expect SetState(15)", "send EnterDevicePassword s:7359", "expect SetState(2)",
                             "send StartConnecting", "expect SetState(8)"})
        ASSERT_TRUE(agent.RunLine(line)) << line << "\n" << qPrintable(received);
    // A stop at the link's rise finds only its first counts, of a few
    // milliseconds and often none: it waits until the agent is told of some.
    ASSERT_TRUE(AwaitEvent([&] { return ReceivedToday(agent.GetSeen()) > 0; })) << qPrintable(received);
    qint64 const seen = ReceivedToday(agent.GetSeen());

    Terminate();
    ASSERT_TRUE(AwaitEvent(&RunLockFree)) << qPrintable(ReadLog());
    EXPECT_EQ(ReadLog().count("is still held in a call of the kernel"), 1) << qPrintable(ReadLog());
    EXPECT_GE(ServiceSettings::GetTotalBytesReceivedToday(), seen);
    EXPECT_GE(ServiceSettings::GetTotalBytesReceivedThisYear(), seen);
    server_.reset();
    EXPECT_EQ(Finish(), 0);
    EXPECT_TRUE(stranger_.waitForFinished(60000));
}

} // namespace

// The PPP dialer over the stand-in pppd, real chat and the fake modem's data port.
#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "ModemLink/Network/Private/Facilities/ModemDialer.h"
#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <unistd.h>

using namespace Zorv;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

QString DialerFakeFolder()
{
    return System::RuntimePaths::GetRoot() + "/fakepppd";
}

QStringList DialerPppdJournal()
{
    QFile file(DialerFakeFolder() + "/journal");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Waits until the stand-in pppd has journaled a line that ends with the text;
// a generous limit only guards against a hang.
bool DialerAwaitPppd(QString const& text)
{
    for (int i = 0; i < 3000; ++i)
    {
        for (QString const& line : DialerPppdJournal())
        {
            if (line.endsWith(text))
                return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// The pid of the stand-in pppd, from its first journal line.
pid_t DialerPppdPid()
{
    QStringList const journal = DialerPppdJournal();
    return journal.isEmpty() ? 0 : static_cast<pid_t>(journal.first().section(' ', 0, 0).toInt());
}

QByteArray DialerReadProcFile(pid_t pid, char const* name)
{
    QFile file(QString("/proc/%1/%2").arg(pid).arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ModemDialerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        System::Settings::InitializeSettings("ModemDialerTest");
        System::Settings::SetGlobalString("PppdProgram", GetBuildBinaryDirectory() + "/FakePppd");
        ASSERT_TRUE(modem_.IsReady());
        ASSERT_TRUE(QDir().mkpath(DialerFakeFolder()));
    }

    void TearDown() override
    {
        dialer_.reset();
        Network::NetworkInterfaceFiles::SetSysfsRoot(QString());
        ModemDialer::SetStopGracePeriod(std::chrono::seconds(10));
    }

    void SetScenario(QString const& scenario)
    {
        ASSERT_TRUE(WriteTestFile(DialerFakeFolder() + "/scenario", scenario.toUtf8()));
    }

    void MakeDialer()
    {
        dialer_.reset(new ModemDialer(modem_.GetPortPath("modem")));
        ControllerEvents* events = &events_;
        dialer_->Connected.Add([events]() { events->Record("Connected"); });
        dialer_->Disconnected.Add([events]() { events->Record("Disconnected"); });
    }

    static QStringList RunFolders()
    {
        return QDir(System::RuntimePaths::GetPipeDirectory()).entryList({"ppp.*"}, QDir::Dirs);
    }

    LogCapture log_;
    FakeModemProcess modem_;
    ControllerEvents events_;
    std::unique_ptr<ModemDialer> dialer_;
};

struct DialerCase
{
    enum Action
    {
        None,
        DisconnectWhenUp,
        DisconnectWhenDialled
    };
    std::string name;
    QString scenario;
    QString modemSetup;
    Action action;
    QStringList events;
    QString logLine;
};

void PrintTo(DialerCase const& value, std::ostream* out)
{
    *out << value.name;
}

class ModemDialerScenarioTest : public ModemDialerTest, public testing::WithParamInterface<DialerCase>
{
};

TEST_P(ModemDialerScenarioTest, EveryEndOfARunIsReported)
{
    DialerCase const& c = GetParam();
    SetScenario(c.scenario);
    if (!c.modemSetup.isEmpty())
    {
        ASSERT_TRUE(modem_.Do(c.modemSetup));
    }
    // Counters above 32 bits: their low part is reported.
    QString const sysfs = System::RuntimePaths::GetRoot() + "/sys";
    ASSERT_TRUE(WriteTestFile(sysfs + "/class/net/velanta-ppp/statistics/rx_bytes", "4294967298\n"));
    ASSERT_TRUE(WriteTestFile(sysfs + "/class/net/velanta-ppp/statistics/tx_bytes", "1500\n"));
    Network::NetworkInterfaceFiles::SetSysfsRoot(sysfs);
    MakeDialer();
    ASSERT_TRUE(dialer_->IsInitialized());
    ASSERT_TRUE(dialer_->Connect());
    if (c.action == DialerCase::DisconnectWhenUp)
    {
        ASSERT_TRUE(events_.Await("Connected"));
        EXPECT_TRUE(dialer_->IsConnected());
        EXPECT_EQ(dialer_->GetAdapterId(), "velanta-ppp");
        unsigned int received = 0;
        unsigned int sent = 0;
        EXPECT_TRUE(dialer_->TryGetConnectionStatistics(received, sent));
        EXPECT_EQ(received, 2u);
        EXPECT_EQ(sent, 1500u);
        EXPECT_TRUE(dialer_->Disconnect());
    }
    if (c.action == DialerCase::DisconnectWhenDialled)
    {
        ASSERT_TRUE(modem_.Await("^ATD"));
        EXPECT_TRUE(dialer_->Disconnect());
    }
    ASSERT_TRUE(events_.Await("Disconnected"));
    EXPECT_EQ(events_.Get(), c.events);
    EXPECT_TRUE(log_.ReadAll().contains(c.logLine)) << log_.ReadAll().toStdString();
    EXPECT_TRUE(modem_.Await("^ATD\\*99#$"));
    EXPECT_FALSE(dialer_->IsConnected());
    EXPECT_TRUE(dialer_->GetAdapterId().isEmpty());
    unsigned int received = 7;
    unsigned int sent = 7;
    EXPECT_FALSE(dialer_->TryGetConnectionStatistics(received, sent));
    EXPECT_EQ(received, 0u);
    EXPECT_TRUE(RunFolders().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ModemDialerScenarioTest,
    testing::Values(
        DialerCase{"UpThenDisconnected", "up", "", DialerCase::DisconnectWhenUp, {"Connected", "Disconnected"},
                   "ended: exit code 5 (ended by a signal"},
        DialerCase{"NoCarrier", "up", "set dial.result NO CARRIER", DialerCase::None, {"Disconnected"},
                   "ended: exit code 8 (the connect script failed)"},
        DialerCase{"AuthenticationRefused", "auth-refused", "", DialerCase::None, {"Disconnected"},
                   "ended: exit code 19 (authentication to the peer was refused)"},
        DialerCase{"HangUpAfterUp", "hangup-after-up", "", DialerCase::None, {"Connected", "Disconnected"},
                   "ended: exit code 16 (the modem hung up)"},
        DialerCase{"DisconnectWhileDialling", "up", "fault ATD* silence", DialerCase::DisconnectWhenDialled,
                   {"Disconnected"}, "ended: exit code 5 (ended by a signal"}),
    CaseName());

TEST_F(ModemDialerTest, ConnectStartsOneRunAndIsRefusedWhileItStops)
{
    SetScenario("deaf");
    MakeDialer();
    ASSERT_TRUE(dialer_->Connect());
    ASSERT_TRUE(DialerAwaitPppd("scenario deaf"));
    EXPECT_TRUE(dialer_->Connect());
    EXPECT_TRUE(dialer_->Disconnect());
    ASSERT_TRUE(DialerAwaitPppd("SIGTERM ignored"));
    EXPECT_FALSE(dialer_->Connect());
    EXPECT_TRUE(dialer_->Disconnect());
    ASSERT_EQ(::kill(DialerPppdPid(), SIGKILL), 0);
    ASSERT_TRUE(events_.Await("Disconnected"));
    EXPECT_TRUE(log_.ReadAll().contains("ended: killed by signal 9"));
    EXPECT_EQ(DialerPppdJournal().filter(" argv ").size(), 1);
    EXPECT_FALSE(dialer_->Disconnect());
}

TEST_F(ModemDialerTest, APppdThatIgnoresTheStopIsKilledAfterTheGracePeriod)
{
    ModemDialer::SetStopGracePeriod(std::chrono::milliseconds(100));
    SetScenario("deaf");
    MakeDialer();
    ASSERT_TRUE(dialer_->Connect());
    ASSERT_TRUE(DialerAwaitPppd("scenario deaf"));
    EXPECT_TRUE(dialer_->Disconnect());
    ASSERT_TRUE(events_.Await("Disconnected"));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("outlived its grace period")) << log.toStdString();
    EXPECT_TRUE(log.contains("ended: killed by signal 9"));
    EXPECT_TRUE(RunFolders().isEmpty());
}

TEST_F(ModemDialerTest, ItsLastOwnerMayDropItFromTheConnectedEvent)
{
    SetScenario("up");
    MakeDialer();
    // The watcher thread then sees pppd end after the dialer is gone.
    dialer_->Connected.Add([this]() {
        dialer_.reset();
        events_.Record("Dropped");
    });
    ASSERT_TRUE(dialer_->Connect());
    ASSERT_TRUE(events_.Await("Dropped"));
    bool runEnded = false;
    for (int i = 0; i < 3000 && !runEnded; ++i)
    {
        runEnded = RunFolders().isEmpty();
        if (!runEnded)
            QThread::msleep(10);
    }
    EXPECT_TRUE(runEnded);
    EXPECT_EQ(events_.Get(), (QStringList{"Connected", "Dropped"}));
}

TEST_F(ModemDialerTest, ReadyFromAnotherProcessIsIgnored)
{
    SetScenario("ready-from-child");
    MakeDialer();
    ASSERT_TRUE(dialer_->Connect());
    ASSERT_TRUE(DialerAwaitPppd(" ready"));
    pid_t const pppd = DialerPppdPid();
    EXPECT_TRUE(dialer_->Disconnect());
    ASSERT_TRUE(events_.Await("Disconnected"));
    EXPECT_EQ(events_.Get(), QStringList{"Disconnected"});
    EXPECT_TRUE(log_.ReadAll().contains(QString("ignored; pppd is %1").arg(pppd))) << log_.ReadAll().toStdString();
}

TEST_F(ModemDialerTest, SecretsStayInThePrivateFilesAndGoWithTheRun)
{
    SetScenario("hang");
    MakeDialer();
    // Chat would take "^M" for a carriage return and "\\" for an escape.
    dialer_->SetDialParams("*99^M***1#\\r", "alice", "pa\\ss'w$rd^M");
    ASSERT_TRUE(dialer_->Connect());
    ASSERT_TRUE(DialerAwaitPppd("scenario hang"));
    EXPECT_TRUE(modem_.Await("^ATD\\*99\\^M\\*\\*\\*1#\\\\r$"));
    pid_t const pppd = DialerPppdPid();
    for (char const* file : {"cmdline", "environ"})
    {
        QByteArray const text = DialerReadProcFile(pppd, file);
        ASSERT_FALSE(text.isEmpty()) << file;
        for (char const* secret : {"alice", "pa\\ss", "***1#"})
            EXPECT_FALSE(text.contains(secret)) << file << " " << secret;
    }
    QStringList variables;
    for (QByteArray const& entry : DialerReadProcFile(pppd, "environ").split('\0'))
    {
        if (!entry.isEmpty())
            variables << QString::fromUtf8(entry.left(entry.indexOf('=')));
    }
    variables.sort();
    EXPECT_EQ(variables, (QStringList{"NOTIFY_SOCKET", "PATH", "VELANTA_ROOT"}));
    QStringList const runs = RunFolders();
    ASSERT_EQ(runs.size(), 1);
    QString const run = System::RuntimePaths::GetPipeDirectory() + "/" + runs.first();
    EXPECT_EQ(ModeOf(run), mode_t(0700));
    EXPECT_EQ(ModeOf(run + "/options"), mode_t(0600));
    EXPECT_EQ(ModeOf(run + "/chat"), mode_t(0600));
    QFile options(run + "/options");
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    EXPECT_TRUE(options.readAll().contains("password \"pa\\\\ss'w$rd^M\""));
    QStringList const journal = DialerPppdJournal();
    EXPECT_TRUE(journal.first().endsWith(" argv file " + run + "/options"));
    EXPECT_TRUE(journal.contains(QString("%1 option user alice").arg(pppd)));
    EXPECT_TRUE(journal.contains(QString("%1 option password present").arg(pppd)));
    // Closing stops the run and waits for it.
    dialer_.reset();
    EXPECT_EQ(events_.Get(), QStringList{"Disconnected"});
    EXPECT_TRUE(DialerPppdJournal().last().endsWith("exit 5 signal 15"));
    EXPECT_TRUE(RunFolders().isEmpty());
    EXPECT_FALSE(log_.ReadAll().contains("alice"));
}

TEST_F(ModemDialerTest, FramingCharactersInADialParameterStartNothing)
{
    MakeDialer();
    QList<QStringList> const refused{{"*99#\rATH", "", ""}, {"*99#", "al\"ice", ""}, {"*99#", "", "se\ncret"},
                                     {"*99#", "", QString("x") + QChar(0x1a)}};
    for (QStringList const& values : refused)
    {
        dialer_->SetDialParams(values.at(0), values.at(1), values.at(2));
        EXPECT_FALSE(dialer_->Connect());
    }
    EXPECT_EQ(log_.ReadAll().count("holds a framing character; not dialling"), refused.size());
    EXPECT_TRUE(DialerPppdJournal().isEmpty());
    EXPECT_TRUE(RunFolders().isEmpty());
}

TEST_F(ModemDialerTest, WithoutTheDataPortOrThePppdProgramNothingStarts)
{
    ModemDialer missingPort(System::RuntimePaths::GetRoot() + "/no-such-tty");
    EXPECT_FALSE(missingPort.IsInitialized());
    EXPECT_FALSE(missingPort.Connect());
    EXPECT_FALSE(missingPort.Disconnect());
    System::Settings::SetGlobalString("PppdProgram", System::RuntimePaths::GetRoot() + "/no-such-pppd");
    ModemDialer missingProgram(modem_.GetPortPath("modem"));
    EXPECT_FALSE(missingProgram.IsInitialized());
    EXPECT_FALSE(missingProgram.Connect());
    EXPECT_TRUE(log_.ReadAll().contains("The PPP program cannot be run"));
    ModemDialer never;
    EXPECT_FALSE(never.IsInitialized());
    EXPECT_FALSE(never.Connect());
    EXPECT_TRUE(DialerPppdJournal().isEmpty());
}

struct DialerNamespaceCase
{
    std::string name;
    // The shell in the namespace writes its name where the stand-in looks for it.
    QByteArray naming;
};

class ModemDialerNamespaceTest : public ModemDialerTest, public testing::WithParamInterface<DialerNamespaceCase>
{
};

// As root, the stand-in runs in a network namespace of its own; the link gets
// its interface with the addresses of both ends only where the namespace was
// named to it for the run, since a container's namespace looks as fresh.
TEST_P(ModemDialerNamespaceTest, TheLinkHasItsInterfaceOnlyInTheNamespaceNamedForTheRun)
{
    if (::geteuid() != 0 || QProcess::execute("/usr/bin/unshare", {"--net", "true"}) != 0)
        GTEST_SKIP() << "no private network namespace here";
    bool const named = !GetParam().naming.isEmpty();
    QString const wrapper = System::RuntimePaths::GetRoot() + "/pppd-in-namespace";
    ASSERT_TRUE(WriteTestFile(wrapper, "#!/bin/sh\nexec /usr/bin/unshare --net " + GetParam().naming + "\"" +
                                           QFile::encodeName(GetBuildBinaryDirectory()) + "/FakePppd\" \"$@\"\n"));
    ASSERT_TRUE(QFile::setPermissions(wrapper, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    System::Settings::SetGlobalString("PppdProgram", wrapper);
    SetScenario("up");
    MakeDialer();
    ASSERT_TRUE(dialer_->Connect());
    ASSERT_TRUE(events_.Await("Connected"));
    pid_t const pppd = DialerPppdPid();
    EXPECT_EQ(DialerPppdJournal().contains(QString("%1 tun velanta-ppp").arg(pppd)), named)
        << DialerPppdJournal().join("\n").toStdString();
    EXPECT_EQ(DialerReadProcFile(pppd, "net/dev").contains("velanta-ppp:"), named);
    QByteArray const addresses = DialerReadProcFile(pppd, "net/fib_trie");
    EXPECT_EQ(addresses.contains("10.64.64.64"), named) << addresses.toStdString();
    EXPECT_TRUE(dialer_->Disconnect());
    ASSERT_TRUE(events_.Await("Disconnected"));
    EXPECT_TRUE(DialerPppdJournal().last().endsWith("exit 5 signal 15"));
}

INSTANTIATE_TEST_SUITE_P(
    Namespaces, ModemDialerNamespaceTest,
    testing::Values(
        DialerNamespaceCase{"Named", R"(/bin/sh -c 'readlink /proc/self/ns/net )"
                                     R"(>"$VELANTA_ROOT/fakepppd/private-network" && exec "$0" "$@"' )"},
        DialerNamespaceCase{"Unnamed", ""}),
    CaseName());

// The real pppd reads our options file without an options error; without
// kernel PPP here it ends with 4. A time limit guards a machine that has it.
TEST_F(ModemDialerTest, TheRealPppdAcceptsTheOptions)
{
    if (::access("/usr/sbin/pppd", X_OK) != 0)
        GTEST_SKIP() << "pppd is not installed";
    System::Settings::SetGlobalString("PppdProgram", "/usr/sbin/pppd");
    MakeDialer();
    dialer_->SetDialParams("", "alice", "secret");
    ASSERT_TRUE(dialer_->Connect());
    if (!events_.Await("Disconnected"))
    {
        dialer_->Disconnect();
        ASSERT_TRUE(events_.Await("Disconnected"));
    }
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("ended: exit code")) << log.toStdString();
    EXPECT_FALSE(log.contains("ended: exit code 2 ")) << log.toStdString();
    EXPECT_TRUE(RunFolders().isEmpty());
}

} // namespace

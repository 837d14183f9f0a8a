// The service's jobs on its own unit as systemd carries them out: a stand-in
// manager outside the service's tree runs the unit, takes each systemctl call
// and, at a stop, ends every process of the unit, the asking one among them.
#include "Basis/System/Settings.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunUntil.h"
#include "tests/support/EnvironmentSetting.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Zorv;
using Zorv::Testing::GetBuildBinaryDirectory;
using Zorv::Testing::ServiceProgramFakeAgent;

namespace {

QString const ManagedUnit = "com.zorv.VelantaInternet.Service.service";
int const ManagedTimeLimitMilliseconds = 120000;
QString const ServiceStartedLine = "---------------------- Service started ----------------------";
// The jobs on the units of the products the service replaces, sorted, each
// answered to a caller that lived.
QStringList const ConflictingUnitsDisabled{"job disable --now com.zorv.PexaAccess.Service.service -> 0",
                                           "job disable --now com.zorv.QVDConnect.Service.service -> 0"};

class ServiceProgramUnitJobsTest : public Testing::ServiceProgramLimitsTest
{
protected:
    void SetUp() override
    {
        Testing::ServiceProgramLimitsTest::SetUp();
        // Asks run at once after the start unless a case holds them.
        SetHold(0);
    }

    static void SetHold(uint32_t milliseconds) { System::Settings::SetGlobalDword("ControlHoldInterval", milliseconds); }

    void TearDown() override
    {
        if (manager_.state() != QProcess::NotRunning)
        {
            ::kill(static_cast<pid_t>(manager_.processId()), SIGTERM);
            EXPECT_TRUE(manager_.waitForFinished(ManagedTimeLimitMilliseconds));
            EXPECT_EQ(manager_.exitCode(), 0);
        }
        Testing::ServiceProgramLimitsTest::TearDown();
    }

    // The manager runs the service under the launcher, as systemd runs the
    // unit, and the service serves an agent.
    void StartManager(QStringList const& options = {},
                      QString const& program = GetBuildBinaryDirectory() + "/VelantaInternetService")
    {
        manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager_.start(GetBuildBinaryDirectory() + "/FakeServiceManager",
                       options + QStringList{root_.GetPath(), ManagedUnit, "--"} + launcher_ + QStringList{program});
        ASSERT_TRUE(manager_.waitForStarted(ManagedTimeLimitMilliseconds));
        ASSERT_TRUE(AwaitLines([](QStringList const& lines) { return !lines.isEmpty(); }));
        ASSERT_NE(MainPid(), 0) << qPrintable(events_.join('\n'));
        ASSERT_EQ(Agent("expect SetState"), 0);
    }

    // A new manager in place of the one that ran, with these options.
    void StartManagerAgain(QStringList const& options)
    {
        ::kill(static_cast<pid_t>(manager_.processId()), SIGTERM);
        ASSERT_TRUE(manager_.waitForFinished(ManagedTimeLimitMilliseconds));
        events_.clear();
        ASSERT_NO_FATAL_FAILURE(StartManager(options));
    }

    // Waits until the process has printed the text, or it ends.
    static bool AwaitOutput(QProcess& process, QString const& text)
    {
        QByteArray output;
        for (;;)
        {
            output += process.readAllStandardOutput();
            if (output.contains(text.toUtf8()) || !process.waitForReadyRead(ManagedTimeLimitMilliseconds))
                return output.contains(text.toUtf8());
        }
    }

    // The administrator's systemctl call on the unit, outside it; its exit code.
    int AdministratorsSystemctl(QStringList const& arguments) const
    {
        QProcess systemctl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FAKE_SYSTEMCTL_MANAGER", root_.GetPath());
        systemctl.setProcessEnvironment(environment);
        systemctl.start(GetBuildBinaryDirectory() + "/FakeSystemctl", arguments);
        return systemctl.waitForFinished(ManagedTimeLimitMilliseconds) ? systemctl.exitCode() : -1000;
    }

    // Waits until systemctl has been called so, by the service's runs or anyone.
    bool AwaitCall(QString const& call)
    {
        return Testing::RunUntil([this, &call] {
            QFile file(root_.GetPath() + "/systemctl.calls");
            return file.open(QIODevice::ReadOnly) &&
                   QString::fromUtf8(file.readAll()).split('\n').contains(call);
        });
    }

    // Waits until the manager's lines since the last take hold what is asked, or it ends.
    bool AwaitLines(std::function<bool(QStringList const&)> const& done)
    {
        for (;;)
        {
            while (manager_.canReadLine())
                events_ << QString::fromUtf8(manager_.readLine()).trimmed();
            if (done(events_) || !manager_.waitForReadyRead(ManagedTimeLimitMilliseconds))
                return done(events_);
        }
    }

    // The jobs of one ask: every job until the asking run has ended, or the number expected.
    QStringList AwaitJobs(int expected)
    {
        AwaitLines([expected](QStringList const& lines) {
            QStringList const jobs = lines.filter(QRegularExpression("^job "));
            return jobs.size() >= expected || !jobs.filter("caller ended").isEmpty();
        });
        return events_.filter(QRegularExpression("^job "));
    }

    // The main process last started among the lines, 0 when none.
    static qint64 LastMainPid(QStringList const& lines)
    {
        QRegularExpression const started("^main (\\d+) started$");
        for (int i = lines.size() - 1; i >= 0; --i)
        {
            QRegularExpressionMatch const match = started.match(lines[i]);
            if (match.hasMatch())
                return match.captured(1).toLongLong();
        }
        return 0;
    }

    qint64 MainPid() const { return LastMainPid(events_); }

    // Waits until the unit has settled after asks made of the main process
    // before: a new one started (the stop before it has ended every process
    // of the unit, so no ask is left) or the unit inactive. True when it runs.
    bool AwaitSettled(qint64 before)
    {
        auto const settled = [before](QStringList const& lines) {
            qint64 const last = LastMainPid(lines);
            return (last != 0 && last != before) || lines.contains("unit inactive");
        };
        EXPECT_TRUE(AwaitLines(settled)) << qPrintable(events_.join('\n'));
        return LastMainPid(events_) != before && LastMainPid(events_) != 0;
    }

    // Starts the unit again, as an administrator would.
    void StartUnit()
    {
        TakeEvents();
        EXPECT_EQ(AdministratorRuns("/start").exitCode, 0);
        ASSERT_TRUE(AwaitSettled(0)) << qPrintable(events_.join('\n'));
        ASSERT_EQ(Agent("expect SetState"), 0);
    }

    bool MainEnded(qint64 pid) const
    {
        return !events_.filter(QRegularExpression(QString("^main %1 ended").arg(pid))).isEmpty();
    }

    void TakeEvents() { events_.clear(); }

    // The units of the products the service replaces, installed.
    void WriteConflictingUnits()
    {
        for (QString const service : {"com.zorv.QVDConnect.Service", "com.zorv.PexaAccess.Service"})
            ASSERT_TRUE(Testing::WriteTestFile(root_.GetPath() + "/lib/systemd/system/" + service + ".service", ""));
    }

    static QStringList Sorted(QStringList lines)
    {
        lines.sort();
        return lines;
    }

    // An agent of root's with one line of script; its exit code, 0 when the line was met.
    static int Agent(QString const& line)
    {
        int exitCode = 0;
        QString const agent = ServiceProgramFakeAgent(
            {"--time-limit", QString::number(ManagedTimeLimitMilliseconds)}, (line + "\n").toUtf8(), &exitCode);
        EXPECT_EQ(exitCode, 0) << qPrintable(agent);
        return exitCode;
    }

    // Agents of root's, each with its script, started at once; true when each ran its script whole.
    static bool AgentsAtOnce(QStringList const& scripts)
    {
        std::vector<std::unique_ptr<QProcess>> agents;
        for (QString const& script : scripts)
        {
            agents.push_back(std::make_unique<QProcess>());
            agents.back()->start(GetBuildBinaryDirectory() + "/FakeAgent",
                                 {"--time-limit", QString::number(ManagedTimeLimitMilliseconds)});
            agents.back()->write((script + "\n").toUtf8());
            agents.back()->closeWriteChannel();
        }
        bool ran = true;
        for (auto const& agent : agents)
        {
            ran = agent->waitForFinished(ManagedTimeLimitMilliseconds) && agent->exitCode() == 0 && ran;
            EXPECT_TRUE(ran) << agent->readAllStandardOutput().toStdString();
        }
        return ran;
    }

    // The administrator's shell run, outside the unit, with the same systemctl.
    Testing::ServiceProgramRun AdministratorRuns(QString const& controlSwitch)
    {
        qputenv("FAKE_SYSTEMCTL_MANAGER", QFile::encodeName(root_.GetPath()));
        Testing::ServiceProgramRun const run = Testing::RunServiceProgramToItsEnd({}, {controlSwitch});
        qunsetenv("FAKE_SYSTEMCTL_MANAGER");
        return run;
    }

    // Each sequence of asks from agents at once ends as its last ask has it.
    void ExpectTheLastAskWins()
    {
        QString restarts = "send DisableConflictingServices";
        for (int i = 0; i < 40; ++i)
            restarts += "\nsend RestartService";
        struct Sequence
        {
            QString name;
            QStringList scripts;
            bool running;
        } const sequences[] = {
            {"StopService, then RestartService", {"send StopService\nsend RestartService"}, true},
            {"RestartService, then StopService", {"send RestartService\nsend StopService"}, false},
            {"A's 40 restarts, B's stop and restart",
             {restarts, "send DisableConflictingServices\nsend StopService\nsend RestartService"},
             true},
        };
        ASSERT_NO_FATAL_FAILURE(WriteConflictingUnits());
        StartManager();
        for (Sequence const& sequence : sequences)
        {
            qint64 const before = MainPid();
            TakeEvents();
            EXPECT_TRUE(AgentsAtOnce(sequence.scripts)) << qPrintable(sequence.name);
            bool const running = AwaitSettled(before);
            EXPECT_EQ(running, sequence.running) << qPrintable(sequence.name + "\n" + events_.join('\n'));
            if (running)
                EXPECT_EQ(Agent("expect SetState"), 0) << qPrintable(sequence.name);
            else
                ASSERT_NO_FATAL_FAILURE(StartUnit()) << qPrintable(sequence.name);
        }
    }

    QProcess manager_;
    QStringList events_;
};

INSTANTIATE_TEST_SUITE_P(, ServiceProgramUnitJobsTest, Testing::EveryServiceLimits(), Testing::ServiceLimitsName);

// A restart is one job that systemd finishes when the stop has ended the run
// that asked for it: an agent's leaves the service running again, as does an
// administrator's from a shell, whose run gets the start's result.
TEST_P(ServiceProgramUnitJobsTest, ARestartFromInsideTheUnitOrFromAShellLeavesANewServiceRunning)
{
    StartManager();
    QString const enable = "job enable " + ManagedUnit + " -> 0";
    QString const restart = "job restart " + ManagedUnit + " -> 0";
    struct Case
    {
        QString name;
        std::function<int()> ask;
        QStringList jobs;
    } const cases[] = {
        {"an agent's RestartService",
         [] { return Agent("request RestartService"); },
         {enable, "job restart --no-block " + ManagedUnit + " -> 0"}},
        {"/restart from a shell", [this] { return AdministratorRuns("/restart").exitCode; }, {enable, restart}},
        {"/start from a shell", [this] { return AdministratorRuns("/start").exitCode; }, {enable, restart}},
    };
    for (Case const& c : cases)
    {
        qint64 const before = MainPid();
        int const starts = ReadLog().count(ServiceStartedLine);
        TakeEvents();
        EXPECT_EQ(c.ask(), 0) << qPrintable(c.name);
        EXPECT_EQ(AwaitJobs(c.jobs.size()), c.jobs) << qPrintable(c.name + "\n" + events_.join('\n'));
        EXPECT_TRUE(AwaitSettled(before)) << qPrintable(c.name);
        qint64 const after = MainPid();
        EXPECT_TRUE(MainEnded(before)) << qPrintable(c.name + "\n" + events_.join('\n'));
        ASSERT_NE(after, 0) << qPrintable(c.name + ": no start after the stop\n" + events_.join('\n'));
        EXPECT_NE(after, before) << qPrintable(c.name);
        EXPECT_EQ(Agent("expect SetState"), 0) << qPrintable(c.name);
        QString const log = ReadLog();
        EXPECT_FALSE(log.contains("ERROR Cannot")) << qPrintable(c.name + "\n" + log);
        EXPECT_EQ(log.count(ServiceStartedLine), starts + 1) << qPrintable(c.name);
    }
}

// The other jobs an agent asks for from inside the unit end as wanted: the
// conflicting units are disabled and stopped while the service runs on; the
// service's own stop leaves it stopped.
TEST_P(ServiceProgramUnitJobsTest, AStopAndTheDisablingOfConflictingServicesFromInsideTheUnitEndAsWanted)
{
    ASSERT_NO_FATAL_FAILURE(WriteConflictingUnits());
    StartManager();
    qint64 const pid = MainPid();
    TakeEvents();
    EXPECT_EQ(Agent("request DisableConflictingServices"), 0);
    EXPECT_EQ(Sorted(AwaitJobs(2)), ConflictingUnitsDisabled) << qPrintable(events_.join('\n'));
    EXPECT_FALSE(MainEnded(pid)) << qPrintable(events_.join('\n'));
    EXPECT_EQ(Agent("expect SetState"), 0);

    TakeEvents();
    EXPECT_EQ(Agent("request StopService"), 0);
    EXPECT_EQ(AwaitJobs(1), QStringList{"job stop --no-block " + ManagedUnit + " -> 0"})
        << qPrintable(events_.join('\n'));
    ASSERT_FALSE(AwaitSettled(pid));
    EXPECT_EQ(events_.filter(QRegularExpression("^main ")), QStringList{QString("main %1 ended, exit 0").arg(pid)})
        << qPrintable(events_.join('\n'));
}

// What an agent asks in a burst runs one job at a time, in its order: the
// conflicting units are disabled before the restart stops the service (the
// permission-denied view asks for both at once), and a held key's flood of
// restarts asks systemd for one.
TEST_P(ServiceProgramUnitJobsTest, AnAgentsBurstOfJobsRunsOneAtATimeInItsOrder)
{
    ASSERT_NO_FATAL_FAILURE(WriteConflictingUnits());
    StartManager();
    qint64 const before = MainPid();
    TakeCalls();
    TakeEvents();
    QString script = "send DisableConflictingServices";
    for (int i = 0; i < 40; ++i)
        script += "\nsend RestartService";
    EXPECT_EQ(Agent(script), 0);
    QStringList const jobs = AwaitJobs(4);
    ASSERT_EQ(jobs.size(), 4) << qPrintable(events_.join('\n'));
    EXPECT_EQ(Sorted(jobs.mid(0, 2)), ConflictingUnitsDisabled) << qPrintable(events_.join('\n'));
    EXPECT_EQ(jobs.mid(2), (QStringList{"job enable " + ManagedUnit + " -> 0",
                                        "job restart --no-block " + ManagedUnit + " -> 0"}))
        << qPrintable(events_.join('\n'));
    ASSERT_TRUE(AwaitLines([](QStringList const& lines) {
        return !lines.filter(QRegularExpression("^main \\d+ started$")).isEmpty();
    })) << qPrintable(events_.join('\n'));
    EXPECT_NE(MainPid(), before);
    EXPECT_EQ(Agent("expect SetState"), 0);
    // Nothing the old service had waiting ran into the stop or after it.
    EXPECT_EQ(TakeCalls().size(), 4);
    EXPECT_EQ(events_.filter(QRegularExpression("^job ")), jobs) << qPrintable(events_.join('\n'));
}

// Of the unit's stop and restart the last ask wins, as systemd's job mode
// "replace" has it: a restart asked after a stop that has begun still reaches
// systemd and replaces it, and a stop asked after a restart replaces that.
TEST_P(ServiceProgramUnitJobsTest, TheLastAskOfTheUnitWins)
{
    ExpectTheLastAskWins();
}

// Of the unit's stop and restart the last ask is what the unit ends in under
// systemd's stop as it is, which signals every process left once the main
// process has ended: a run asked after the service's own stop or restart was
// taken by systemd is kept through that stop, the reload of a real enable
// taking long or not.
TEST_P(ServiceProgramUnitJobsTest, TheLastAskOfTheUnitIsWhatItEndsInThroughItsOwnStop)
{
    QString const slowEnable = "1500";
    struct Sequence
    {
        QString name;
        QString reloadTime;
        QString first;
        // Another agent's script, 20 ms after the first has sent its own.
        QString second;
        bool running;
    } const sequences[] = {
        {"StopService, then RestartService", "0", "send StopService\nsend RestartService", "", true},
        {"StopService, then RestartService, a slow enable", slowEnable, "send StopService\nsend RestartService", "",
         true},
        {"RestartService, then StopService", "0", "send RestartService\nsend StopService", "", false},
        {"RestartService, then StopService, a slow enable", slowEnable, "send RestartService\nsend StopService", "",
         false},
        {"A's StopService, B's RestartService 20 ms later", "0", "send StopService", "send RestartService", true},
    };
    ASSERT_NO_FATAL_FAILURE(StartManager());
    for (Sequence const& sequence : sequences)
    {
        ASSERT_NO_FATAL_FAILURE(StartManagerAgain({"--reload-time", sequence.reloadTime}));
        qint64 const before = MainPid();
        // The other agent is connected before the first one asks.
        QProcess other;
        if (!sequence.second.isEmpty())
        {
            other.start(GetBuildBinaryDirectory() + "/FakeAgent",
                        {"--time-limit", QString::number(ManagedTimeLimitMilliseconds)});
            other.write("expect SetState\n");
            ASSERT_TRUE(AwaitOutput(other, "SetState(")) << qPrintable(sequence.name);
        }
        EXPECT_EQ(Agent(sequence.first), 0) << qPrintable(sequence.name);
        bool lastAskReached = true;
        if (!sequence.second.isEmpty())
        {
            QThread::msleep(20);
            other.write((sequence.second + "\n").toUtf8());
            other.closeWriteChannel();
            ASSERT_TRUE(other.waitForFinished(ManagedTimeLimitMilliseconds)) << qPrintable(sequence.name);
            // On loaded cores the stop may have closed the pipe within the
            // 20 ms: then the first ask is the last the service was given.
            QByteArray const said = other.readAllStandardOutput() + other.readAllStandardError();
            lastAskReached = other.exitCode() == 0;
            EXPECT_TRUE(lastAskReached || said.contains("was not sent")) << qPrintable(sequence.name + "\n" + said);
        }
        bool const running = AwaitSettled(before);
        EXPECT_EQ(running, lastAskReached ? sequence.running : !sequence.running)
            << qPrintable(sequence.name + "\n" + events_.join('\n'));
        if (running)
        {
            EXPECT_EQ(Agent("expect SetState"), 0) << qPrintable(sequence.name);
        }
    }
}

// An administrator's stop is the last ask when it comes after an agent's: a
// restart whose run is still in its enable, or that waits behind a slow
// disabling of the conflicting units, is not sent, the unit ends stopped and
// the administrator's stop gets 0 (no later job replaced it).
TEST_P(ServiceProgramUnitJobsTest, AnOutsideStopAfterAnAgentsRestartLeavesTheUnitStopped)
{
    ASSERT_NO_FATAL_FAILURE(WriteConflictingUnits());
    struct Case
    {
        QString name;
        QStringList managerOptions;
        QString script;
        // The call of the service's run that is under way as the stop comes.
        QString underWay;
    } const cases[] = {
        {"RestartService, a slow enable", {"--reload-time", "3000"}, "send RestartService", "enable " + ManagedUnit},
        {"a slow DisableConflictingServices, RestartService behind it",
         {"--other-stop-time", "3000"},
         "send DisableConflictingServices\nsend RestartService",
         "disable --now com.zorv.QVDConnect.Service.service"},
    };
    ASSERT_NO_FATAL_FAILURE(StartManager());
    for (Case const& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(StartManagerAgain(c.managerOptions));
        TakeCalls();
        qint64 const before = MainPid();
        EXPECT_EQ(Agent(c.script), 0) << qPrintable(c.name);
        ASSERT_TRUE(AwaitCall(c.underWay)) << qPrintable(c.name + "\n" + TakeCalls().join('\n'));
        EXPECT_EQ(AdministratorsSystemctl({"stop", ManagedUnit}), 0) << qPrintable(c.name + "\n" + events_.join('\n'));
        EXPECT_FALSE(AwaitSettled(before)) << qPrintable(c.name + "\n" + events_.join('\n'));
        EXPECT_EQ(events_.filter(QRegularExpression("^job restart")), QStringList()) << qPrintable(c.name);
    }
}

// An agent's stop, then its restart, whose kept run's enable or restart
// takes 30 s: the run ends its calls at its 10 s, the unit ends stopped, and
// the log names the call that ran out with what it left.
TEST_P(ServiceProgramUnitJobsTest, AKeptRunsCallThatRunsOutItsTimeIsNamedAndTheUnitEndsStopped)
{
    QString const ranOut = " did not end within the run's 10 s and was ended: ";
    struct Case
    {
        QString name;
        QStringList managerOptions;
        // The verb whose systemctl call takes 30 s before the manager has it.
        QByteArray slowVerb;
        QString logged;
    } const cases[] = {
        {"a 30 s enable", {"--reload-time", "30000"}, "",
         "ERROR systemctl enable " + ManagedUnit + ranOut + "the restart was not sent"},
        {"a 30 s restart", {}, "restart",
         "ERROR systemctl restart --no-block " + ManagedUnit + ranOut + "the job may have reached systemd"},
    };
    ASSERT_NO_FATAL_FAILURE(StartManager());
    for (Case const& c : cases)
    {
        Testing::EnvironmentSetting const slow("FAKE_SYSTEMCTL_SLOW_VERB", c.slowVerb);
        ASSERT_NO_FATAL_FAILURE(StartManagerAgain(c.managerOptions));
        qint64 const before = MainPid();
        EXPECT_EQ(Agent("send StopService\nsend RestartService"), 0) << qPrintable(c.name);
        // The stop ends once no process of the unit is left: the kept run has ended.
        EXPECT_FALSE(AwaitSettled(before)) << qPrintable(c.name + "\n" + events_.join('\n'));
        EXPECT_EQ(events_.filter(QRegularExpression("^job restart")), QStringList()) << qPrintable(c.name);
        QStringList const errors = ReadLog().split('\n').filter(" ERROR ");
        EXPECT_EQ(errors.filter(c.logged).size(), 1) << qPrintable(c.name + "\n" + errors.join('\n'));
    }
}

// Asks made soon after the service's start wait for the hold, and then the
// last one runs.
TEST_P(ServiceProgramUnitJobsTest, AsksHeldAfterTheStartEndAsTheLastOneHasIt)
{
    // Long enough for the asks made once an agent has connected, on a loaded machine.
    SetHold(4000);
    ExpectTheLastAskWins();
    EXPECT_TRUE(ReadLog().contains("hold after the start has ended")) << qPrintable(ReadLog());
}

// An agent that asks each new service for restarts as fast as the pipe takes
// them, as soon as it listens, never takes the unit past systemd's start
// limit (here 4 starts in 4 s, the boot's among them, and a hold of 1 s): the
// last restart leaves it running.
TEST_P(ServiceProgramUnitJobsTest, RestartsAskedAsFastAsThePipeTakesThemKeepTheUnitWithinItsStartLimit)
{
    QString const unit = root_.GetPath() + "/limited.service";
    ASSERT_TRUE(Testing::WriteTestFile(unit, "[Unit]\nStartLimitIntervalSec=4s\nStartLimitBurst=4\n"));
    SetHold(1000);
    StartManager({"--unit-file", unit});
    QString restarts = "send RestartService";
    for (int i = 1; i < 40; ++i)
        restarts += "\nsend RestartService";
    QStringList seen;
    for (int round = 0; round < 6; ++round)
    {
        qint64 const before = MainPid();
        TakeEvents();
        EXPECT_EQ(Agent(restarts), 0);
        bool const running = AwaitSettled(before);
        seen << events_;
        ASSERT_TRUE(running) << "round " << round << "\n" << qPrintable(seen.join('\n'));
    }
    EXPECT_EQ(Agent("expect SetState"), 0);
    EXPECT_EQ(seen.filter("start refused").size(), 0) << qPrintable(seen.join('\n'));
}

// An upgrade has replaced the service's program on disk and left its restart
// for later: an agent's restart starts the new program from the path the
// service was started from.
TEST_P(ServiceProgramUnitJobsTest, ARestartAfterTheProgramWasReplacedOnDiskStartsTheNewOne)
{
    QString const folder = root_.GetPath() + "/installed";
    ASSERT_TRUE(Testing::MakeTestFolder(folder));
    ASSERT_EQ(Testing::InstallBuildPrograms({"VelantaInternetService"}, folder), QString());
    QString const program = folder + "/VelantaInternetService";
    StartManager({}, program);
    qint64 const before = MainPid();
    // A new copy renamed over the program, as a package manager puts it in place.
    ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/VelantaInternetService", program + ".new"));
    ASSERT_EQ(::rename(QFile::encodeName(program + ".new").constData(), QFile::encodeName(program).constData()), 0);
    TakeEvents();
    EXPECT_EQ(Agent("request RestartService"), 0);
    EXPECT_TRUE(AwaitSettled(before)) << qPrintable(events_.join('\n'));
    EXPECT_EQ(Agent("expect SetState"), 0);
    EXPECT_FALSE(ReadLog().contains("Cannot start")) << qPrintable(ReadLog());
}

// Its own job brings the unit's stop to a run that does not wait for it, and
// systemd sends SIGCONT beside each SIGTERM of the stop: the run, which no
// longer ends at SIGTERM once it calls for its job, still ends by itself
// (the sanitizers' check at exit could not, its tracer's stop flushed).
TEST_P(ServiceProgramUnitJobsTest, ARunThatDoesNotWaitForItsJobEndsThroughTheStopsSignals)
{
    for (int run = 0; run < 10; ++run)
    {
        Start({"/stop", "--no-block"});
        auto const pid = static_cast<pid_t>(program_.processId());
        QElapsedTimer waited;
        waited.start();
        // As often as the signals can come: the tracer's stop is flushed only
        // by a SIGCONT between its attach and the stop.
        while (!program_.waitForFinished(0) && waited.elapsed() < ManagedTimeLimitMilliseconds)
        {
            for (int signal = 0; signal < 100; ++signal)
                ::kill(pid, SIGCONT);
        }
        ASSERT_EQ(program_.state(), QProcess::NotRunning) << "run " << run;
        ASSERT_EQ(program_.exitStatus(), QProcess::NormalExit) << "run " << run;
        EXPECT_EQ(program_.exitCode(), 0) << "run " << run;
    }
}

} // namespace

/*
 * Runs real update installers and firmware updaters, written as small shell scripts, and checks
 * both what the user interface is told and what the service is told. The tree's recorders show the
 * first, and the output of a fake service process shows the second. Results come from other
 * processes, so the tests wait for a text or a number of calls before comparing. The firmware
 * tests build on the same fixture and add recording versions of pkexec and systemctl around the
 * real runner.
 */
#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/Communication/ServiceProxy.h"
#include "AgentCore/PrivilegedCommand.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/support/LogCapture.h"

#include <chrono>
#include <csignal>
#include <thread>

using namespace Zorv;
using namespace Zorv::Testing;
using GuiUnits::Executable;

namespace {

// The real agent running installers for the fake service, which prints what it is told.
class AgentApplicationUpdateInstallTest : public AgentApplicationFixture
{
protected:
    // The agent must be initialized and the handshake seen at the fake service before a test
    // begins, or a result could be sent with no link to carry it.
    AgentApplicationUpdateInstallTest()
    {
        MakeApplication();
        EXPECT_TRUE(application_->initialize(false, true));
        fake_.Start(QStringList());
        Communication::ServiceProxy::TryConnect(true);
        EXPECT_TRUE(Received("received InitializeConnection")) << qPrintable(fake_.Output());
        Record<int>("App.Update.Events.UpdateResultChanged", "Subscriber");
        Record<>("App.UpdateForm.Actions.Hide");
    }
    ~AgentApplicationUpdateInstallTest() override
    {
        Communication::ServiceProxy::TryDisconnect();
        // The time limit is a global setting that one test shortens, so it goes back to 30 * 60 =
        // 1800 seconds.
        System::Settings::SetGlobalDword("InstallerTimeLimitSeconds", 30 * 60);
    }

    // Waits until the fake received text since the last mark.
    bool Received(QString const& text)
    {
        // The text has to lie after the mark too, so an equal line from an earlier step does not
        // end the wait.
        return RunUntil([this, &text] { return fake_.Holds(text) && Calls().contains(text); });
    }
    // The fake's output only grows. The mark is the length it had at the start of a step, and what
    // follows it belongs to that step.
    QString Calls() const { return fake_.Output().mid(mark_); }
    void Mark() { mark_ = fake_.Output().size(); }

    // Writes the body as a shell script that its owner alone may read, write and run, and returns
    // its path. Without a path of its own, each call overwrites the same installer.sh.
    static QString Installer(QString const& body, QString const& path = System::RuntimePaths::GetRoot() + "/installer.sh")
    {
        WriteTestFile(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    FakeServiceProcess fake_;
    int mark_ = 0;
};

// Only exit code 0 counts as success. Another code, death by a signal and running past the time
// limit all end alike, with result 10 for the interface and a failure call to the service.
TEST_F(AgentApplicationUpdateInstallTest, TheInstallersEndDecidesWhatTheServiceIsTold)
{
    struct Case
    {
        QString body;
        int timeLimitSeconds;
        QStringList calls;
        QString told;
    };
    QString const failed = "received ProcessUpdateInstallationFailed(true)";
    QStringList const setupFileError{"App.UpdateForm.Actions.Hide()", "App.Update.Events.UpdateResultChanged(10)"};
    // The last row sleeps for 600 seconds under a limit of 1 second, so its failure can only come
    // from the limit. The other rows have 1800 seconds and end by themselves.
    for (Case const& row : {Case{"exit 0", 1800, {"App.UpdateForm.Actions.Hide()"}, "received CancelUpdateOperation()"},
                            Case{"exit 3", 1800, setupFileError, failed},
                            Case{"kill -SEGV $$", 1800, setupFileError, failed},
                            Case{"exec sleep 600", 1, setupFileError, failed}})
    {
        System::Settings::SetGlobalDword("InstallerTimeLimitSeconds", static_cast<uint32_t>(row.timeLimitSeconds));
        Mark();
        Executable::Execute("App.Update.Actions.InstallUpdate", System::RuntimePaths::GetRoot(), Installer(row.body),
                            true);
        ASSERT_TRUE(Received(row.told)) << qPrintable(row.body + "\n" + fake_.Output());
        // Compares everything since the mark, so a second message to the service would fail the
        // row as well.
        EXPECT_EQ(Calls(), row.told + "\n") << qPrintable(row.body);
        EXPECT_EQ(TakeCalls(), row.calls) << qPrintable(row.body);
    }
}

// The script writes down its working directory and then one line for each argument, so the record
// shows both the folder and the splitting.
TEST_F(AgentApplicationUpdateInstallTest, TheCommandLineIsSplitWithoutAShellAndRunsInItsFolder)
{
    QString const record = System::RuntimePaths::GetRoot() + "/seen";
    QString const folder = System::RuntimePaths::GetRoot() + "/work";
    ASSERT_TRUE(QDir().mkpath(folder));
    QString const installer = Installer("{ pwd; printf '%s\\n' \"$@\"; } > '" + record + "'");
    // The quotes join "a b" into one argument and are removed. The semicolon, $(id) and the
    // backquotes arrive as plain text, since no shell reads the command line.
    AgentApplicationActions::InstallUpdate(folder, installer + " \"a b\" c;d $(id) `id`", true);
    ASSERT_TRUE(Received("received CancelUpdateOperation()")) << qPrintable(fake_.Output());
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), folder + "\na b\nc;d\n$(id)\n`id`\n");
}

// The first installer waits for a file that only the test creates, so it is sure to be running
// when the second request comes.
TEST_F(AgentApplicationUpdateInstallTest, ASecondRequestWhileOneRunsIsIgnored)
{
    QString const go = System::RuntimePaths::GetRoot() + "/go";
    QString const started = System::RuntimePaths::GetRoot() + "/started";
    QString const installer = Installer("touch '" + started + "'; while [ ! -e '" + go + "' ]; do sleep 0.05; done");
    LogCapture log;
    AgentApplicationActions::InstallUpdate(QString(), installer, true);
    // The script makes this file as its first act. Seeing it proves that the installer itself
    // runs, not merely that it was asked for.
    ASSERT_TRUE(RunUntil([&started] { return QFile::exists(started); }));
    AgentApplicationActions::InstallUpdate(QString(), installer, true);
    EXPECT_TRUE(log.ReadAll().contains("WARN")) << qPrintable(log.ReadAll());
    ASSERT_TRUE(WriteTestFile(go, QByteArray()));
    ASSERT_TRUE(Received("received CancelUpdateOperation()"));
    // A single Hide call shows that the ignored request did not touch the interface either.
    EXPECT_EQ(TakeCalls(), QStringList("App.UpdateForm.Actions.Hide()"));

    Mark();
    AgentApplicationActions::InstallUpdate(QString(), Installer("exit 1"), true);
    ASSERT_TRUE(Received("received ProcessUpdateInstallationFailed(true)")) << "a later request runs";
}

// The installer outlives the agent. Its result, which comes after the agent has gone, is logged
// and goes no further.
TEST_F(AgentApplicationUpdateInstallTest, QuittingWhileTheInstallerRunsLeavesItRunningAndDropsItsResult)
{
    QString const pidFile = System::RuntimePaths::GetRoot() + "/installer.pid";
    // The process id is written under another name and then moved into place, so the test cannot
    // read a half-written file. As exec keeps the process id, the signals below reach the sleep
    // itself.
    QString const installer = Installer("echo $$ > '" + pidFile + "'.new; mv '" + pidFile + "'.new '" + pidFile +
                                        "'; exec sleep 600");
    LogCapture log;
    AgentApplicationActions::InstallUpdate(QString(), installer, true);
    ASSERT_TRUE(RunUntil([&pidFile] { return QFile::exists(pidFile); }));
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    pid_t const pid = file.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);

    // The quit: the clean-up and the application's end, neither of which waits for the installer.
    application_.reset();
    // Signal 0 delivers nothing and only tells whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << "the installer runs on";
    EXPECT_TRUE(log.ReadAll().contains("the agent quits while an installation runs; the installer runs on"))
        << qPrintable(log.ReadAll());
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // No event loop is left: the log is polled for the worker's last line.
    QString const dropped = "the result of the installer is dropped";
    // At most 6000 rounds of 10 ms, about one minute, for the worker to notice the installer's
    // end.
    for (int i = 0; i < 6000 && !log.ReadAll().contains(dropped); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(log.ReadAll().contains(dropped)) << qPrintable(log.ReadAll());
    EXPECT_FALSE(fake_.Output().contains("ProcessUpdateInstallationFailed")) << qPrintable(fake_.Output());
}

// The real firmware-update runner behind a recording pkexec that runs its
// arguments as the same user, with a fake systemctl under the test's root.
class AgentFirmwareUpdateTest : public AgentApplicationUpdateInstallTest
{
protected:
    // The updaters go into a folder inside the install directory, which the accepted ones need.
    // The process id in its name keeps test programs running at the same time apart.
    AgentFirmwareUpdateTest()
        : updaters_(System::RuntimePaths::GetInstallDirectory() + "/fw-" + QString::number(QCoreApplication::applicationPid()))
    {
        QDir().mkpath(updaters_);
        QString const root = System::RuntimePaths::GetRoot();
        // The script first records its arguments and then becomes the program they name, so the
        // runner really runs, under the same user. The fake systemctl below only records.
        PrivilegedCommand::SetProgram(Installer(StandIn("pkexec") + "exec \"$@\"", root + "/pkexec"));
        QDir().mkpath(root + "/bin");
        Installer(StandIn("systemctl"), root + "/bin/systemctl");
    }
    ~AgentFirmwareUpdateTest() override
    {
        PrivilegedCommand::SetProgram(QString());
        // The folder lies in the install directory, outside the test's root, so it is removed by
        // hand.
        QDir(updaters_).removeRecursively();
    }
    static QString StandIn(QString const& name)
    {
        // Each program appends one line to the same file, which therefore also keeps the order in
        // which they ran. Since echo joins arguments with spaces, "a b" shows without its borders.
        return "echo " + name + " \"$@\" >> '" + System::RuntimePaths::GetRoot() + "/programs'\n";
    }
    static QString Programs()
    {
        QFile file(System::RuntimePaths::GetRoot() + "/programs");
        // A file that does not exist gives an empty text, meaning that none of the programs was
        // run.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Runs the update and waits for its last result.
    QStringList Update(QString const& updater, QString const& arguments)
    {
        Mark();
        Executable::Execute("App.Update.Actions.StartExternalFirmwareUpdate", updater, arguments);
        // An update brings three calls: the form is hidden, result 22 is shown, and then the final
        // result comes. If the wait runs out, the shorter list fails the caller's comparison.
        RunUntil([this] { return calls_.size() == 3; });
        return TakeCalls();
    }

    QString const updaters_;
};

// The updater exits with its first argument as the code, so the test picks the outcome: 0 ends in
// result 19 and 7 in result 24.
TEST_F(AgentFirmwareUpdateTest, TheUpdatersExitCodeDecidesWithTheServiceStoppedAroundIt)
{
    QString const runner = System::RuntimePaths::GetInstallDirectory() + "/VelantaFirmwareUpdateRunner";
    QString const updater = Installer("exit \"$1\"", updaters_ + "/updater.sh");
    QString const relative = QFileInfo(updaters_).fileName() + "/updater.sh";
    QStringList const shown{"App.UpdateForm.Actions.Hide()", "App.Update.Events.UpdateResultChanged(22)"};
    QString const failed = "received ProcessExternalFirmwareUpdateInstallationFailed()";

    EXPECT_EQ(Update(relative, "0 \"a b\" $(reboot)"), shown + QStringList("App.Update.Events.UpdateResultChanged(19)"));
    QString const unit = "com.zorv.VelantaInternet.Service.service";
    // One pkexec call covers the whole update, and the service is stopped before it is started
    // again. $(reboot) is recorded as it was written, so no shell has expanded it.
    EXPECT_EQ(Programs(), "pkexec " + runner + " " + relative + " 0 a b $(reboot)\n"
                          "systemctl stop " + unit + "\nsystemctl start " + unit + "\n");
    // After a success the service gets no message. Only the failure in the next step is reported
    // to it.
    EXPECT_FALSE(Calls().contains("received")) << qPrintable(Calls());

    // The updater is given by its full path here and relative to the install directory above; both
    // are accepted.
    EXPECT_EQ(Update(updater, "7"), shown + QStringList("App.Update.Events.UpdateResultChanged(24)"));
    ASSERT_TRUE(Received(failed)) << qPrintable(Calls());

    // The updater's own options follow it and are its alone.
    EXPECT_EQ(Update(relative, "0 --force -h --"), shown + QStringList("App.Update.Events.UpdateResultChanged(19)"));
}

// Tries five names: a file outside the install directory, one that its group may write, a link
// inside leading outside, a path that climbs out through "..", and a word that looks like an
// option.
TEST_F(AgentFirmwareUpdateTest, TheRunnerRefusesUpdatersItCannotTrust)
{
    QString const outside = Installer("exit 0", System::RuntimePaths::GetRoot() + "/outside.sh");
    QString const open = Installer("exit 0", updaters_ + "/open.sh");
    // Adds group rights to a script that would otherwise be accepted, so these rights alone make
    // the difference.
    ASSERT_TRUE(QFile::setPermissions(open, QFile::permissions(open) | QFile::WriteGroup | QFile::ExeGroup));
    QString const linked = updaters_ + "/linked.sh";
    ASSERT_TRUE(QFile::link(outside, linked));
    QStringList const failedShown{"App.UpdateForm.Actions.Hide()", "App.Update.Events.UpdateResultChanged(22)",
                                  "App.Update.Events.UpdateResultChanged(24)"};
    for (QString const& updater :
         {outside, open, linked, updaters_ + "/../../" + QFileInfo(outside).fileName(), QString("--no-such-option")})
    {
        EXPECT_EQ(Update(updater, ""), failedShown) << qPrintable(updater);
        EXPECT_TRUE(Received("received ProcessExternalFirmwareUpdateInstallationFailed()")) << qPrintable(updater);
    }
    // The runner refuses before it touches the service, so a rejected updater causes no stop and
    // no restart.
    EXPECT_FALSE(Programs().contains("systemctl")) << qPrintable(Programs());
}

TEST_F(AgentFirmwareUpdateTest, PkexecsRefusalIsAFailureNotProgress)
{
    // No program exists at this path, so the runner is never reached, though the updater itself is
    // an acceptable one. The interface still gets 22 and then 24, and the service is told of the
    // failure.
    PrivilegedCommand::SetProgram(System::RuntimePaths::GetRoot() + "/no-such-pkexec");
    QString const updater = Installer("exit 0", updaters_ + "/updater.sh");
    EXPECT_EQ(Update(updater, ""), QStringList({"App.UpdateForm.Actions.Hide()", "App.Update.Events.UpdateResultChanged(22)",
                                                "App.Update.Events.UpdateResultChanged(24)"}));
    EXPECT_TRUE(Received("received ProcessExternalFirmwareUpdateInstallationFailed()"));
}

} // namespace

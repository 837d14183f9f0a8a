// The update road of scripts/run as a user meets it: the launch script starts
// the device emulator, the operator's fake servers with the build's demo
// catalogue, the service and the agent (offscreen); the test executor answers
// "Да" to the offer, the demo setup installs the new version, and the next
// check finds nothing new.
#include "tests/Agent/ExecutorSteps.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

using Zorv::Testing::ExecutorSteps;
using Zorv::Testing::GetBuildBinaryDirectory;
using Zorv::Testing::RunUntil;
using Zorv::Testing::TestRoot;

namespace {

QString const YesButton = "App.UpdateForm.Views.QuestionView.YesButton";
QString const HelpTabButton =
    "App.DetailedForm.Header.TabsHeaderPlaceholder.AboutTabButtonPlaceholder.AboutTabButton";
QString const UpdateButton = "App.DetailedForm.Tabs.AboutTab.UpdateButton";
QString const NothingNew = "UpdatesManager::Invoker_CheckForUpdate(checkResult = UPDATE_CHECK_RESULT_NoUpdate";

class DemoUpdateRoadTest : public testing::Test
{
protected:
    ~DemoUpdateRoadTest() override
    {
        if (launcher_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(launcher_.processId()), SIGTERM);
        launcher_.waitForFinished(120000);
    }

    QString Read(QString const& relativePath) const
    {
        QFile file(root_.GetPath() + relativePath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString ServiceLog() const { return Read("/var/log/velanta/VelantaInternetService.log"); }
    QString AgentLog() const { return Read("/user/state/velanta/VelantaInternet.log"); }

    TestRoot root_;
    QProcess launcher_;
};

TEST_F(DemoUpdateRoadTest, TheOfferAcceptedInstallsTheNewVersionAndTheNextCheckFindsNothingNew)
{
    ExecutorSteps executor;
    executor.StartInExecutionMode(root_.GetPath());
    launcher_.setProcessChannelMode(QProcess::MergedChannels);
    launcher_.start(VELANTA_SOURCE_DIR "/scripts/launch",
                    {GetBuildBinaryDirectory(), root_.GetPath(), "emulator", "operator", "service", "agent"});
    ASSERT_TRUE(launcher_.waitForStarted(60000));

    // The agent's start brings the check, which downloads the setup silently and offers it.
    ASSERT_TRUE(executor.WaitUntilVisible(YesButton).startsWith("waited")) << qPrintable(executor.Output());
    EXPECT_TRUE(ServiceLog().contains("checkResult = UPDATE_CHECK_RESULT_UpdateAvailable")) << qPrintable(ServiceLog());
    ASSERT_EQ(executor.Step("request Click s:" + YesButton, "reply Click"), "reply Click 01");

    // The setup reports the package, the service's "/install" records it.
    QString const registry = "/var/lib/velanta/LocalRegistry.xml";
    auto const installed = [&] {
        QString const text = Read(registry);
        int const item = text.indexOf("<Id>VelantaInternetSetup</Id>");
        return item >= 0 && text.mid(item).section("</Item>", 0, 0).contains("<Version>2.3.6.0</Version>");
    };
    ASSERT_TRUE(RunUntil(installed)) << qPrintable(Read(registry)) << qPrintable(AgentLog());
    // A setup that exits 0 is followed by the operation's cancel, and the form hides.
    EXPECT_TRUE(RunUntil([&] { return AgentLog().contains("ProcessUpdateResult(result = UPDATE_RESULT_Canceled)"); }))
        << qPrintable(AgentLog());
    EXPECT_TRUE(executor.Step("request IsControlVisible s:" + YesButton, "reply IsControlVisible")
                    .endsWith("00"));
    EXPECT_FALSE(QFile::exists(root_.GetPath() + "/var/lib/velanta/InstallResult/0")) << "taken in and removed";

    // Help's manual check then asks the server, which has nothing newer than what is installed.
    ASSERT_EQ(executor.Step("request Click s:App.CompactForm.DetailedModeButton", "reply Click"), "reply Click 01");
    for (QString const& control : {HelpTabButton, UpdateButton})
    {
        ASSERT_TRUE(executor.WaitUntilVisible(control).startsWith("waited")) << qPrintable(executor.Output());
        ASSERT_EQ(executor.Step("request Click s:" + control, "reply Click"), "reply Click 01");
    }
    EXPECT_TRUE(executor.WaitForText("GetText s:App.UpdateForm.Views.InformationalView.TextLabel",
                                     QString::fromUtf8("У Вас установлена последняя версия"))
                    .startsWith("waited"))
        << qPrintable(executor.Output()) << qPrintable(ServiceLog().right(4000));

    ::kill(static_cast<pid_t>(launcher_.processId()), SIGTERM);
    ASSERT_TRUE(launcher_.waitForFinished(120000));
    QString const report = QString::fromUtf8(launcher_.readAll());
    EXPECT_TRUE(report.contains("launch: agent exited with code 0")) << qPrintable(report);
    EXPECT_EQ(launcher_.exitCode(), 0) << qPrintable(report);

    // At the next start an agent's arrival checks again (one service starts such
    // checks minutes apart): nothing new.
    int const earlierChecks = ServiceLog().count(NothingNew);
    launcher_.start(VELANTA_SOURCE_DIR "/scripts/launch",
                    {GetBuildBinaryDirectory(), root_.GetPath(), "emulator", "operator", "service"});
    ASSERT_TRUE(launcher_.waitForStarted(60000));
    QProcess agent;
    agent.setProcessChannelMode(QProcess::MergedChannels);
    agent.start(GetBuildBinaryDirectory() + "/FakeAgent", {"--time-limit", "60000"});
    ASSERT_TRUE(agent.waitForStarted(60000));
    agent.write("expect SetState(15)\n");
    agent.closeWriteChannel();
    EXPECT_TRUE(RunUntil([&] { return ServiceLog().count(NothingNew) > earlierChecks; })) << qPrintable(ServiceLog());
    EXPECT_TRUE(agent.waitForFinished(120000));
    EXPECT_EQ(agent.exitCode(), 0) << qPrintable(agent.readAll());
    EXPECT_EQ(ServiceLog().count("checkResult = UPDATE_CHECK_RESULT_UpdateAvailable"), 1) << qPrintable(ServiceLog());

    ::kill(static_cast<pid_t>(launcher_.processId()), SIGTERM);
    ASSERT_TRUE(launcher_.waitForFinished(120000));
    EXPECT_EQ(launcher_.exitCode(), 0) << qPrintable(launcher_.readAll());
}

} // namespace

#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/Communication/ServiceProxy.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/support/LogCapture.h"

using namespace Zorv;
using namespace Zorv::Testing;
using GuiUnits::Executable;

namespace {

// The real agent running installers for the fake service, which prints what it is told.
class AgentApplicationUpdateInstallTest : public AgentApplicationFixture
{
protected:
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
        System::Settings::SetGlobalDword("InstallerTimeLimitSeconds", 30 * 60);
    }

    // Waits until the fake received text since the last mark.
    bool Received(QString const& text)
    {
        return RunUntil([this, &text] { return fake_.Holds(text) && Calls().contains(text); });
    }
    QString Calls() const { return fake_.Output().mid(mark_); }
    void Mark() { mark_ = fake_.Output().size(); }

    static QString Installer(QString const& body)
    {
        QString const path = System::RuntimePaths::GetRoot() + "/installer.sh";
        WriteTestFile(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    FakeServiceProcess fake_;
    int mark_ = 0;
};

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
        EXPECT_EQ(Calls(), row.told + "\n") << qPrintable(row.body);
        EXPECT_EQ(TakeCalls(), row.calls) << qPrintable(row.body);
    }
}

TEST_F(AgentApplicationUpdateInstallTest, TheCommandLineIsSplitWithoutAShellAndRunsInItsFolder)
{
    QString const record = System::RuntimePaths::GetRoot() + "/seen";
    QString const folder = System::RuntimePaths::GetRoot() + "/work";
    ASSERT_TRUE(QDir().mkpath(folder));
    QString const installer = Installer("{ pwd; printf '%s\\n' \"$@\"; } > '" + record + "'");
    AgentApplicationActions::InstallUpdate(folder, installer + " \"a b\" c;d $(id) `id`", true);
    ASSERT_TRUE(Received("received CancelUpdateOperation()")) << qPrintable(fake_.Output());
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), folder + "\na b\nc;d\n$(id)\n`id`\n");
}

TEST_F(AgentApplicationUpdateInstallTest, ASecondRequestWhileOneRunsIsIgnored)
{
    QString const go = System::RuntimePaths::GetRoot() + "/go";
    QString const started = System::RuntimePaths::GetRoot() + "/started";
    QString const installer = Installer("touch '" + started + "'; while [ ! -e '" + go + "' ]; do sleep 0.05; done");
    LogCapture log;
    AgentApplicationActions::InstallUpdate(QString(), installer, true);
    ASSERT_TRUE(RunUntil([&started] { return QFile::exists(started); }));
    AgentApplicationActions::InstallUpdate(QString(), installer, true);
    EXPECT_TRUE(log.ReadAll().contains("WARN")) << qPrintable(log.ReadAll());
    ASSERT_TRUE(WriteTestFile(go, QByteArray()));
    ASSERT_TRUE(Received("received CancelUpdateOperation()"));
    EXPECT_EQ(TakeCalls(), QStringList("App.UpdateForm.Actions.Hide()"));

    Mark();
    AgentApplicationActions::InstallUpdate(QString(), Installer("exit 1"), true);
    ASSERT_TRUE(Received("received ProcessUpdateInstallationFailed(true)")) << "a later request runs";
}

} // namespace

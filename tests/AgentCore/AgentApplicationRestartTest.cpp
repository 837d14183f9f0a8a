/*
 * Checks how the agent restarts itself and how it starts the service with raised rights, without
 * doing either for real. A restart is only a request until cleanUp runs, so the tests ask for one,
 * clean up, and then look at what the replaced launcher noted. For the service, a small shell
 * script takes the place of pkexec and writes down its arguments. Both replacements are static
 * settings, which the fixture's destructor takes back.
 */
#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/PrivilegedCommand.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/MessageBoxTexts.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Zorv;
using namespace Zorv::Testing;
using GuiUnits::Executable;

namespace {

// The launcher is a plain function with no object to write to, so its notes go to this shared
// list. The fixture's constructor empties it for each test.
QStringList restartsSeen;

void NoteRestart(QString const& program, QStringList const& arguments)
{
    // The bar between arguments shows where one ends and the next begins, which a space would
    // hide.
    restartsSeen << program + " [" + arguments.join("|") + "]";
}

class AgentApplicationRestartTest : public AgentApplicationFixture
{
protected:
    AgentApplicationRestartTest()
    {
        restartsSeen.clear();
        AgentApplication::SetRestartLauncher(&NoteRestart);
        MakeApplication();
        EXPECT_TRUE(application_->initialize(false, true));
    }
    ~AgentApplicationRestartTest() override
    {
        AgentApplication::SetRestartLauncher(nullptr);
        PrivilegedCommand::SetProgram(QString());
    }
    static QString Restarted(QString const& arguments)
    {
        return QCoreApplication::applicationFilePath() + " [" + arguments + "]";
    }
};

TEST_F(AgentApplicationRestartTest, TheCleanUpStartsTheAgentAgainWithItsArguments)
{
    struct Case
    {
        QStringList arguments;
        QString expected;
    };
    // The third row has two arguments, and "a b; rm -rf" must arrive as a single one, neither
    // split at its spaces nor read by a shell.
    for (Case const& row : {Case{{}, ""}, Case{{"/minimized"}, "/minimized"},
                            Case{{"/minimized", "a b; rm -rf"}, "/minimized|a b; rm -rf"}})
    {
        restartsSeen.clear();
        Executable::Execute("App.Actions.RestartAgent", row.arguments);
        EXPECT_TRUE(restartsSeen.isEmpty()) << "only once the agent has cleaned up";
        application_->cleanUp();
        EXPECT_EQ(restartsSeen, QStringList(Restarted(row.expected)));
        // An agent that has cleaned up is not used again. The old one is destroyed before the next
        // row makes its own.
        application_.reset();
        MakeApplication();
        ASSERT_TRUE(application_->initialize(false, true));
    }
}

TEST_F(AgentApplicationRestartTest, AWebPageAsksForARestartWithoutArguments)
{
    Executable::ExecuteChildren("App.Events.RestartAgentRequired");
    application_->cleanUp();
    EXPECT_EQ(restartsSeen, QStringList(Restarted("")));
}

TEST_F(AgentApplicationRestartTest, TheConfirmationAnsweredNoRestartsNothing)
{
    MessageBoxTexts texts;
    QStringList seen;
    // RestartAgentConfirmation blocks in a modal box, so the answer is queued beforehand and runs
    // from the box's own event loop.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen << box->windowTitle() << box->text();
        for (QAbstractButton* button : box->buttons())
            seen << button->text();
        // The texts are all gathered before this second pass, since the click closes the box.
        for (QAbstractButton* button : box->buttons())
        {
            if (button->text() == "No")
                button->click();
        }
    });
    AgentApplicationActions::RestartAgentConfirmation();
    EXPECT_EQ(seen, QStringList({"Velanta Internet", "Restart now?", "Yes", "No"}));
    application_->cleanUp();
    EXPECT_TRUE(restartsSeen.isEmpty());
}

TEST_F(AgentApplicationRestartTest, StartServiceAsksPkexecForTheInstalledService)
{
    // The script prints each argument on its own line, so the record shows exactly how they were
    // split.
    QString const record = System::RuntimePaths::GetRoot() + "/pkexec-arguments";
    QString const standIn = System::RuntimePaths::GetRoot() + "/pkexec";
    ASSERT_TRUE(WriteTestFile(standIn, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n").toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    PrivilegedCommand::SetProgram(standIn);

    Executable::Execute("App.Actions.StartService");
    // The record is read with no waiting, so the action must return only after the started program
    // has ended.
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              System::RuntimePaths::GetInstallDirectory() + "/VelantaInternetService\n/start\n");
}

} // namespace

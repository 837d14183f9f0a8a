// FixAssist's form, in the test process, against the real service, which the
// device emulator connects on an LTE cell: a context action gets the modem's
// identities, a root action reaches (the recording stand-in of) pkexec.
#include "Basis/System/RuntimePaths.h"
#include "FixAssist/Communication/ServiceProxy.h"
#include "FixAssist/Support/GUI/TroubleshootForm.h"
#include "FixAssist/Support/GUI/TroubleshootFormUi.h"
#include "tests/FixAssist/FixAssistFixture.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/RunUntil.h"

#include <QProcess>
#include <QTest>
#include <csignal>

namespace Zorv {
namespace Testing {
namespace {

using Support::GUI::TroubleshootForm;

// Its arguments and QJZ_ variables, one a line, into a file outside the
// signed folder (a new file there would make the folder untrusted).
QByteArray Recorder(QString const& out)
{
    // The first redirection empties the file and the second appends, so it holds the latest run
    // alone: arguments in their order, then the variables sorted.
    return "#!/bin/sh\nout=\"" + out.toUtf8() +
           "\"\nfor a in \"$@\"; do echo \"arg:$a\"; done > \"$out\"\nenv | grep '^QJZ_' | sort >> \"$out\"\n";
}

QStringList ReadLines(QString const& path)
{
    // A file that was not written reads like an empty one: no lines. Callers check the size before
    // they look at a line.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

class FixAssistEndToEndTest : public FixAssistFixture
{
protected:
    ~FixAssistEndToEndTest() override
    {
        // The form goes first, then the manager behind it, both before the base class destroys the
        // application object that widgets need.
        TroubleshootForm::deleteInstance();
        Support::TroubleshootManager::DeleteInstance();
        // A test that failed early has no service running. Its process id would then be 0, and
        // kill with 0 signals the whole process group, the test program included.
        if (service_.state() != QProcess::NotRunning)
        {
            ::kill(static_cast<pid_t>(service_.processId()), SIGTERM);
            service_.waitForFinished(120000);
        }
    }

    // The PIN, then a connection, as an agent asks for them.
    static QString ConnectByAgent(int* exitCode)
    {
        QProcess agent;
        // FakeAgent takes its script from standard input and has a limit of 60 seconds, well
        // inside the 120 allowed below, so a stuck step ends in its own exit code. The -1000
        // stands for an agent that did not end in time, as no real exit code is negative.
        agent.start(GetBuildBinaryDirectory() + "/FakeAgent", {"--time-limit", "60000"});
        agent.write("expect SetState(15)\nsend EnterDevicePassword s:7359\nexpect ProcessEnterDevicePasswordSucceeded\n"
                    "expect SetState(2)\nsend StartConnecting\nexpect SetState(8)\n");
        agent.closeWriteChannel();
        *exitCode = agent.waitForFinished(120000) ? agent.exitCode() : -1000;
        return QString::fromUtf8(agent.readAllStandardOutput());
    }

    void Launch(int item)
    {
        QComboBox* list = TroubleshootForm::getInstance()->ui().ActionComboBox;
        list->setCurrentIndex(item);
        // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit list->activated(item);
        QTest::mouseClick(TroubleshootForm::getInstance()->ui().LaunchButton, Qt::LeftButton);
    }

    QProcess service_;
};

TEST_F(FixAssistEndToEndTest, AContextActionGetsTheModemsIdentitiesAndARootActionReachesPkexec)
{
    System::Settings::SetGlobalBoolean("EmulationEnabled", true);
    QString const bin = GetRoot() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/FakeSystemctl", bin + "/systemctl"));
    QFile pkexec(System::RuntimePaths::GetPkexecPath());
    ASSERT_TRUE(pkexec.open(QIODevice::WriteOnly));
    pkexec.write(Recorder(GetRoot() + "/pkexec.out"));
    pkexec.close();
    // FixAssist starts this file as a program, so it needs the execute bit; it is closed first
    // because Linux refuses to run a file still open for writing.
    pkexec.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    // The order fixes the items launched below: Report is 0, Root is 1. record.sh is signed along
    // with the actions, while what it writes goes outside the folder.
    WriteContent("Content",
                 "[Report]\ntype=cmd\nid=1\nname_en_US=Report\ncommand=/bin/sh record.sh one\nuse_context=1\n"
                 "[Root]\ntype=cmd\nid=2\nname_en_US=Root\ncommand=/bin/cat /etc/hostname\nrun_as_admin=1\n",
                 true, {{"record.sh", Recorder(GetRoot() + "/record.out")}});

    DeviceEmulatorProcess emulator(
        DeviceEmulatorProcess::DefaultScenarioWith({{"SupportedNetworkTechnologies", "2"}, {"ConnectionMode", "11"}}));
    ASSERT_TRUE(emulator.IsListening()) << qPrintable(emulator.GetStandardError());
    service_.setProcessChannelMode(QProcess::ForwardedChannels);
    service_.start(GetBuildBinaryDirectory() + "/VelantaInternetService", QStringList());
    ASSERT_TRUE(service_.waitForStarted(60000));
    QString const pipe = System::RuntimePaths::GetPipePath(Communication::ServiceProxy::PIPE_NAME);
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(pipe); }));
    int exitCode = 0;
    // The modem must be connected before the context is asked for, or there would be no IP address
    // to hand over.
    QString const agent = ConnectByAgent(&exitCode);
    ASSERT_EQ(exitCode, 0) << qPrintable(agent);

    Support::TroubleshootManager* manager = LoadManager();
    int runs = 0;
    QObject::connect(&manager->GetHelper(), &Support::TroubleshootHelper::RunEnded, [&] { ++runs; });
    manager->Start();
    ASSERT_TRUE(RunUntil([] { return Communication::ServiceProxy::GetInstance() != nullptr; }));
    TroubleshootForm::createInstance();
    TroubleshootForm::getInstance()->show();

    Launch(0);
    ASSERT_TRUE(RunUntil([&] { return runs == 1; })) << qPrintable(log_.ReadAll());
    QStringList const recorded = ReadLines(GetRoot() + "/record.out");
    ASSERT_FALSE(recorded.isEmpty());
    EXPECT_EQ(recorded.first(), "arg:one");
    for (QString const& name : QStringList{"QJZ_IMEI=", "QJZ_ICCID=", "QJZ_IMSI=", "QJZ_IP_ADDRESS="})
    {
        // The dot after the name asks for at least one character, so a variable present but empty
        // fails.
        QStringList const line = recorded.filter(QRegularExpression("^" + name + "."));
        EXPECT_EQ(line.size(), 1) << qPrintable(name) << "\n" << qPrintable(recorded.join('\n'));
    }
    EXPECT_TRUE(recorded.contains("QJZ_IMEI=356938035643809")) << qPrintable(recorded.join('\n'));

    Launch(1);
    ASSERT_TRUE(RunUntil([&] { return runs == 2; })) << qPrintable(log_.ReadAll());
    QStringList const root = ReadLines(GetRoot() + "/pkexec.out");
    ASSERT_GE(root.size(), 4);
    EXPECT_EQ(root.mid(0, 4), QStringList({"arg:" + System::RuntimePaths::GetInstallDirectory() + "/FixAssistRootRunner",
                                           "arg:--directory", "arg:" + installLocation_ + "Content/FixAssistData",
                                           "arg:--"}));
    EXPECT_EQ(root.filter("arg:QJZ_").size(), 0) << "a root action without use_context asks for no context";
    // The recorder writes variables after arguments, so the command in the last two lines also
    // shows that pkexec was given no QJZ_ variable in its environment.
    EXPECT_EQ(root.mid(root.size() - 2), QStringList({"arg:/bin/cat", "arg:/etc/hostname"}));
}

} // namespace
} // namespace Testing
} // namespace Zorv

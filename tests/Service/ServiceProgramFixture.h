#pragma once

#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "Service/MainService.h"
#include "Service/ServiceSettings.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/ServiceUnit.h"
#include "tests/support/StoresFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

// The command that starts a built program, as uid 65534 when programs for nobody are given.
inline QStringList ServiceProgramCommand(QString const& program, ProgramsForNobody const* asNobody)
{
    if (asNobody == nullptr)
        return {GetBuildBinaryDirectory() + "/" + program};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", asNobody->GetPath(program)};
}

struct ServiceProgramRun
{
    int exitCode;
    QString output;
    QString errors;
};

// The service program run to its end after the launcher; -1000 when it did not
// end by itself (it is killed then).
inline ServiceProgramRun RunServiceProgramToItsEnd(QStringList const& launcher, QStringList const& arguments,
                                            ProgramsForNobody const* asNobody = nullptr)
{
    QProcess program;
    if (asNobody != nullptr)
        program.setProcessEnvironment(asNobody->GetEnvironment(QProcessEnvironment::systemEnvironment()));
    QStringList const command = launcher + ServiceProgramCommand("VelantaInternetService", asNobody) + arguments;
    program.start(command.first(), command.mid(1));
    bool const ended = program.waitForFinished(120000) && program.exitStatus() == QProcess::NormalExit;
    return {ended ? program.exitCode() : -1000, QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

// An SMS ("+79001234567", "Your code is 4711") and a profile with credentials
// ("apn-user", "S3cret-APN-pass") in the service's stores, for the program to push.
inline bool StorePersonalData()
{
    MakeStoresFolder();
    Network::MessageManager messages;
    messages.Load(MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME));
    auto sms = QSharedPointer<Network::Messages::IncomingSimpleSmsMessage>::create();
    sms->SetAddress("+79001234567");
    sms->SetContent("Your code is 4711");
    messages.AddMessage(sms);
    messages.Save();
    Network::NetworkProfileManager profiles;
    Network::NetworkProfile profile("{7d4c}");
    profile.name = "Work";
    profile.apn = "internet.work";
    profile.userName = "apn-user";
    profile.password = "S3cret-APN-pass";
    profiles.AddChangeNetworkProfile(profile);
    return profiles.Save(MainService::GetStoreFile(MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME));
}

// The built service program under a root of its own, with logging on and a
// recording systemctl where the program looks for systemctl.
class ServiceProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ServiceSettings::InitializeSettings();
        System::Settings::SetGlobalBoolean("LogEnabled", true);
        // An installation has its Content directory: without one the start's
        // clean-up deletes the usage folder that holds the service's mark.
        ASSERT_TRUE(MakeTestFolder(ServiceSettings::GetInstallLocation() + "Content"));
        ASSERT_TRUE(MakeTestFolder(root_.GetPath() + "/bin"));
        ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/FakeSystemctl", root_.GetPath() + "/bin/systemctl"));
    }

    // With programs for nobody the program runs from there as uid 65534.
    void Start(QStringList const& arguments, QProcessEnvironment const& environment = QProcessEnvironment::systemEnvironment(),
               ProgramsForNobody const* asNobody = nullptr)
    {
        program_.setProcessEnvironment(asNobody != nullptr ? asNobody->GetEnvironment(environment) : environment);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList const command = launcher_ + ServiceProgramCommand("VelantaInternetService", asNobody) + arguments;
        program_.start(command.first(), command.mid(1));
        ASSERT_TRUE(program_.waitForStarted(60000));
    }

    // Its pipes listen once its start has run, which takes long on a loaded machine.
    bool AwaitPipes()
    {
        QString const last = System::RuntimePaths::GetPipePath(Communication::TroubleshooterProxy::PIPE_NAME);
        return WaitUntil([&last] { return QFile::exists(last); });
    }

    // The exit code, or -1000 when the program did not end by itself.
    int Finish()
    {
        if (!program_.waitForFinished(120000) || program_.exitStatus() != QProcess::NormalExit)
            return -1000;
        return program_.exitCode();
    }

    void Terminate() { ::kill(static_cast<pid_t>(program_.processId()), SIGTERM); }

    QString LogPath() const { return root_.GetPath() + "/var/log/velanta/VelantaInternetService.log"; }

    QString ReadLog() const
    {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Waits until the condition holds or the program has ended.
    bool WaitUntil(std::function<bool()> const& done)
    {
        for (int i = 0; i < 6000; ++i)
        {
            if (done())
                return true;
            if (program_.state() == QProcess::NotRunning)
                return done();
            QThread::msleep(20);
        }
        return false;
    }

    QStringList TakeCalls()
    {
        QFile file(root_.GetPath() + "/systemctl.calls");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList const calls = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        file.remove();
        return calls;
    }

    TestRoot root_;
    QProcess program_;
    // A program that runs the service's command in its place (prlimit, setpriv), none by default.
    QStringList launcher_;
};

// What the service may do: every capability root has, or only what its unit
// leaves it.
enum class ServiceLimits
{
    EveryCapability,
    UnitsLimits,
};

// Both, for INSTANTIATE_TEST_SUITE_P with ServiceLimitsName.
inline testing::internal::ParamGenerator<ServiceLimits> EveryServiceLimits()
{
    return testing::Values(ServiceLimits::EveryCapability, ServiceLimits::UnitsLimits);
}

inline std::string ServiceLimitsName(testing::TestParamInfo<ServiceLimits> const& info)
{
    return info.param == ServiceLimits::EveryCapability ? "EveryCapability" : "UnitsLimits";
}

inline void PrintTo(ServiceLimits limits, std::ostream* stream)
{
    *stream << ServiceLimitsName(testing::TestParamInfo<ServiceLimits>(limits, 0));
}

// A fixture's cases run both ways; under the unit's limits they are
// skipped, with the reason, where those cannot be had.
template <class Fixture>
class UnderServiceLimits : public Fixture, public testing::WithParamInterface<ServiceLimits>
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure() ||
            GetParam() == ServiceLimits::EveryCapability)
            return;
        QString problem;
        this->launcher_ = ServiceUnitLimitsLauncher(&problem);
        if (!problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
    }
};

using ServiceProgramLimitsTest = UnderServiceLimits<ServiceProgramTest>;

// The fake agent exits once its script has run; its output is what it received.
inline QString ServiceProgramFakeAgent(QStringList const& arguments, QByteArray const& script, int* exitCode,
                                       ProgramsForNobody const* asNobody = nullptr)
{
    QProcess agent;
    if (asNobody != nullptr)
        agent.setProcessEnvironment(asNobody->GetEnvironment(QProcessEnvironment::systemEnvironment()));
    QStringList const command = ServiceProgramCommand("FakeAgent", asNobody) + arguments;
    agent.start(command.first(), command.mid(1));
    agent.write(script);
    agent.closeWriteChannel();
    *exitCode = agent.waitForFinished(120000) ? agent.exitCode() : -1000;
    return QString::fromUtf8(agent.readAllStandardOutput());
}

// Hostile peers of another user on the real agent pipe. The child forks
// before the program starts and reaches the pipe through the test's root.
class ServiceProgramForeignPeerTest : public ServiceProgramTest
{
protected:
    void SetUp() override
    {
        if (::getuid() != 0)
            GTEST_SKIP() << "needs root to run a client as another user";
        ServiceProgramTest::SetUp();
        ::chmod(QFile::encodeName(root_.GetPath()).constData(), 0755);
    }

    // Starts the program and waits until an agent of root has made its handshake.
    void StartServing()
    {
        Start({});
        ASSERT_TRUE(AwaitPipes());
        int exitCode = 0;
        QString const agent = ServiceProgramFakeAgent({}, "", &exitCode);
        ASSERT_EQ(exitCode, 0) << qPrintable(agent);
    }
};

} // namespace Testing
} // namespace Zorv

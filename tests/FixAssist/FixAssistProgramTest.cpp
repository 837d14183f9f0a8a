// The FixAssist program itself, started as a user starts it, against the fake service.
#include "Basis/System/RuntimePaths.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/FixAssist/FixAssistFixture.h"
#include "tests/support/RunUntil.h"

#include <QProcess>
#include <QRegularExpression>
#include <csignal>

namespace Zorv {
namespace Testing {
namespace {

class FixAssistProgramTest : public testing::Test
{
protected:
    static QString Log()
    {
        QFile file(System::RuntimePaths::GetUserLogsDirectory() + "/FixAssist.log");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The text of each log line without its time and thread.
    static QStringList LogLines()
    {
        QStringList lines;
        for (QString const& line : Log().split('\n', Qt::SkipEmptyParts))
            lines << line.mid(line.indexOf("] ") + 2);
        return lines;
    }
};

// FixAssist has no arguments of its own: any word a launcher hands it changes nothing.
std::string ArgumentsName(testing::TestParamInfo<QStringList> const& info)
{
    return info.param.isEmpty() ? "None" : info.param.first().startsWith('-') ? "UnknownOption" : "StrayWord";
}

class FixAssistProgramArgumentsTest : public FixAssistProgramTest, public testing::WithParamInterface<QStringList>
{
};

TEST_P(FixAssistProgramArgumentsTest, StartsAndQuitsInOrderWithItsCertificatesInTheLog)
{
    int argc = 1;
    char name[] = "FixAssistTests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    System::Settings::InitializeSettings(TroubleshooterSettings::DOMAIN);
    System::Settings::SetGlobalBoolean("LogEnabled", true);
    FakeServiceProcess fake;
    fake.Start({"--pipe", "Velanta_VelantaInternet_Service_Troubleshooter_Pipe"});

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(GetBuildBinaryDirectory() + "/FixAssist", GetParam());
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(fake.WaitForOutput("received InitializeConnection(\"Master-173_6606_auto_VLT\""));
    ASSERT_TRUE(RunUntil([] { return Log().contains("Connected to the service"); }));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);

    QStringList lines = LogLines();
    // Lines of other parts between them are not this test's business.
    QStringList const order = {"      ---------------------- FixAssist started ----------------------",
                               "      FixAssist version: Master-173_6606_auto_VLT",
                               "      Customer certificate: ",
                               "      Reserved certificate: ",
                               "      Trusted certificates:",
                               "          ",
                               "          ",
                               "      ServiceProxy: Connected to the service",
                               "      FixAssist: SIGTERM received, closing",
                               "      ServiceProxy: Disconnected from the service",
                               "      ---------------------- FixAssist closed ----------------------"};
    int at = 0;
    for (QString const& expected : order)
    {
        while (at < lines.size() && !lines[at].startsWith(expected))
            ++at;
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << qPrintable(expected) << "\n" << qPrintable(Log());
        ++at;
    }
    // The build's development root is both the trusted root and the customer certificate.
    QString const customer = lines.filter("Customer certificate: ").first().section(": ", 1);
    EXPECT_EQ(customer.size(), 40);
    EXPECT_EQ(lines.filter(QRegularExpression("^          [0-9a-f]{40}$")).last().trimmed(), customer);
    // No content here: the missing actions file is the one fault, and the program ran on.
    EXPECT_EQ(Log().count("ERROR"), 1) << qPrintable(Log());
    EXPECT_TRUE(Log().contains("ERROR Configuration file '" + System::RuntimePaths::GetGlobalDataDirectory() +
                               "/Content/FixAssistData/actions.ini' does not exist"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, FixAssistProgramArgumentsTest,
                         testing::Values(QStringList(), QStringList("--no-such-option"), QStringList("stray")),
                         ArgumentsName);

} // namespace
} // namespace Testing
} // namespace Zorv

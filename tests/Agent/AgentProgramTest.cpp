// The built agent program as a user's session runs it, offscreen.
#include "Basis/System/Settings.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

using Zorv::Testing::GetBuildBinaryDirectory;
using Zorv::Testing::TestRoot;

namespace {

// Each test runs the built agent as a child process and judges it by exit code and log. root_ is
// declared before program_ and so outlives it: QProcess's destructor ends a child still running
// while root_ still exists.
class AgentProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must precede Start: the tests read the agent's log, so logging is switched on before the
        // agent launches.
        Zorv::System::Settings::InitializeSettings("com.zorv.VelantaInternet");
        Zorv::System::Settings::SetGlobalBoolean("LogEnabled", true);
    }

    void Start(QString const& folder, QStringList const& arguments = {})
    {
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        // The overload with a separate argument list takes the path whole; the space in the
        // program's name does not split it.
        program_.start(folder + "/Velanta Internet", arguments);
        ASSERT_TRUE(program_.waitForStarted(60000));
    }

    // The exit code, or -1000 when the program did not end by itself.
    int Finish()
    {
        // An agent killed by the signal itself counts as CrashExit and gives -1000, which no real
        // exit code (0 to 255) can equal.
        if (!program_.waitForFinished(120000) || program_.exitStatus() != QProcess::NormalExit)
            return -1000;
        return program_.exitCode();
    }

    QStringList LogLines() const
    {
        QFile file(root_.GetPath() + "/user/state/velanta/VelantaInternet.log");
        // A log not yet created reads as no lines, so WaitUntil can poll from before the agent's
        // first entry.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        // Drops the first three whitespace-separated fields: "a b c Application started" becomes
        // "Application started".
        for (QString const& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            lines << line.section(QRegExp("\\s+"), 3).trimmed();
        return lines;
    }

    // Waits until the condition holds or the program has ended.
    bool WaitUntil(std::function<bool()> const& done)
    {
        // At most 6000 sleeps of 20 ms, about two minutes plus the time the condition itself
        // takes.
        for (int i = 0; i < 6000 && !done() && program_.state() != QProcess::NotRunning; ++i)
            QThread::msleep(20);
        // Asked once more, so a condition that came true during the last sleep still counts.
        return done();
    }

    TestRoot root_;
    QProcess program_;
};

// A user's launcher may hand the agent any word: it starts on each and ends at SIGTERM.
std::string ArgumentsName(testing::TestParamInfo<QStringList> const& info)
{
    // gtest allows only letters, digits and underscores here, so "--no-such-option" cannot serve
    // as its own name. Names must also differ: a second option starting with '-' would clash.
    return info.param.isEmpty() ? "None" : info.param.first().startsWith('-') ? "UnknownOption" : "StrayWord";
}

class AgentProgramArgumentsTest : public AgentProgramTest, public testing::WithParamInterface<QStringList>
{
};

TEST_P(AgentProgramArgumentsTest, SigtermEndsTheAgentThroughItsCleanUp)
{
    Start(GetBuildBinaryDirectory(), GetParam());
    // The signal waits for this line, so it meets an agent that has finished starting.
    ASSERT_TRUE(WaitUntil([this] { return LogLines().join("\n").contains("Application started"); }));
    ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
    EXPECT_EQ(Finish(), 0);
    QStringList lines = LogLines();
    // Stops here on a short log, as the mid() below needs at least two lines to count back from
    // the end.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.contains("Agent: SIGTERM received, closing")) << lines.join("\n").toStdString();
    // Only the closing separator follows.
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"Application closed", "----------------------"}));
}

INSTANTIATE_TEST_SUITE_P(Arguments, AgentProgramArgumentsTest,
                         testing::Values(QStringList(), QStringList("--no-such-option"), QStringList("stray")),
                         ArgumentsName);

TEST_F(AgentProgramTest, WithoutItsSkinTheAgentEndsWithOne)
{
    // An installation copy of the program whose libraries lack the skin.
    QString const copy = root_.GetPath() + "/install";
    ASSERT_TRUE(QDir().mkpath(copy));
    ASSERT_TRUE(QFile::copy(GetBuildBinaryDirectory() + "/Velanta Internet", copy + "/Velanta Internet"));
    QDir const built(GetBuildBinaryDirectory());
    for (QString const& library : built.entryList({"lib*.so"}, QDir::Files))
    {
        // Everything but the skin is linked in, so the skin is the one library that differs from
        // the build folder.
        if (library != "libAgentSkin.so")
        {
            ASSERT_TRUE(QFile::link(built.filePath(library), copy + "/" + library));
        }
    }
    Start(copy);
    EXPECT_EQ(Finish(), 1);
    EXPECT_FALSE(LogLines().join("\n").contains("Application started"));
}

} // namespace

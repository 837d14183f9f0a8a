#include "Basis/System/DesktopLaunch.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/RunUntil.h"

#include <QUrl>
#include <gtest/gtest.h>

using Zorv::System::DesktopLaunch;
using Zorv::Testing::LogCapture;
using Zorv::Testing::RecordingProgram;
using Zorv::Testing::RunUntil;

namespace {

// Addresses and files go to the desktop's opener as one argument each; the
// programs keep their arguments as given, blanks and quotes included.
TEST(DesktopLaunchTest, TheOpenerAndProgramsGetTheirArgumentsAsGiven)
{
    RecordingProgram opener("xdg-open");
    RecordingProgram settings("network-settings");
    QString const file = Zorv::System::RuntimePaths::GetRoot() + "/report 1.txt";
    EXPECT_TRUE(DesktopLaunch::OpenUrl(QUrl("https://h/cabinet?a=1&b=%3B")));
    ASSERT_TRUE(opener.WaitForCalls(1));
    EXPECT_TRUE(DesktopLaunch::OpenUrl(QUrl::fromLocalFile(file)));
    ASSERT_TRUE(opener.WaitForCalls(2));
    EXPECT_EQ(opener.GetCalls(),
              QStringList({"https://h/cabinet?a=1&b=%3B", QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)}));
    EXPECT_TRUE(DesktopLaunch::Start("network-settings", {}));
    EXPECT_TRUE(DesktopLaunch::Start("network-settings", {"a b", "'$(x)'"}));
    ASSERT_TRUE(settings.WaitForCalls(2));
    EXPECT_EQ(settings.GetCalls(), QStringList({"", "a b '$(x)'"}));
}

// A missing program is said in the log by its name: the user's click did nothing.
TEST(DesktopLaunchTest, AMissingProgramIsAnErrorThatNamesIt)
{
    LogCapture log;
    RecordingProgram nothing;
    EXPECT_FALSE(DesktopLaunch::OpenUrl(QUrl("http://h/x")));
    EXPECT_FALSE(DesktopLaunch::Start("nm-connection-editor", {}));
    EXPECT_FALSE(DesktopLaunch::Start(nothing.GetFolder() + "/FixAssist", {}));
    EXPECT_FALSE(DesktopLaunch::Start("", {}));
    QString const text = log.ReadAll();
    for (QString const& program : {QString("xdg-open"), QString("nm-connection-editor"), nothing.GetFolder() + "/FixAssist"})
        EXPECT_TRUE(text.contains("ERROR DesktopLaunch: cannot start the program '" + program + "'")) << qPrintable(text);
    EXPECT_FALSE(text.contains("http://h/x")) << "addresses may carry identities";
}

// An opener that finds no handler is heard by its exit code, never with the
// address; one that succeeds leaves the log alone.
TEST(DesktopLaunchTest, AnOpenerThatFailsIsLoggedWithItsExitCode)
{
    LogCapture log;
    {
        RecordingProgram opener("xdg-open");
        EXPECT_TRUE(DesktopLaunch::OpenUrl(QUrl("https://h/fine")));
        ASSERT_TRUE(opener.WaitForCalls(1));
    }
    RecordingProgram failing("xdg-open", 3);
    EXPECT_TRUE(DesktopLaunch::OpenUrl(QUrl("https://h/cabinet?imei=1")));
    EXPECT_TRUE(RunUntil([&log] { return log.ReadAll().contains("ERROR DesktopLaunch: xdg-open exited with code 3\n"); }))
        << qPrintable(log.ReadAll());
    QString const text = log.ReadAll();
    EXPECT_EQ(text.count("DesktopLaunch"), 1) << qPrintable(text);
    EXPECT_FALSE(text.contains("h/cabinet")) << "addresses may carry identities";
}

// A file of the user's that no opener shows (none there, or none that finds a
// handler: the agent's report on a bare display) is named in the log line, so
// that the user can open it by hand.
TEST(DesktopLaunchTest, AFileNoOpenerShowsIsNamedInTheLog)
{
    QString const file = Zorv::System::RuntimePaths::GetRoot() + "/report-1/VLT_Summary_a.txt";
    struct Case
    {
        char const* name;
        int exitCode;
        char const* failure;
    };
    for (Case const test : {Case{"", 0, "cannot start the program 'xdg-open'"},
                            Case{"xdg-open", 4, "xdg-open exited with code 4"}})
    {
        LogCapture log;
        RecordingProgram opener(test.name, test.exitCode);
        QString const expected =
            QString("ERROR DesktopLaunch: %1; nothing shows the file, which is at %2\n").arg(test.failure, file);
        EXPECT_EQ(DesktopLaunch::OpenFile(file), test.exitCode != 0);
        EXPECT_TRUE(RunUntil([&log, &expected] { return log.ReadAll().contains(expected); }))
            << qPrintable(log.ReadAll());
    }
}

// An address without a scheme never reaches the opener, where it could read as an option.
TEST(DesktopLaunchTest, AnAddressWithoutASchemeIsRefused)
{
    LogCapture log;
    RecordingProgram opener("xdg-open");
    for (char const* address : {"--help", "-x", "", "relative/page.html"})
        EXPECT_FALSE(DesktopLaunch::OpenUrl(QUrl(address))) << address;
    EXPECT_TRUE(DesktopLaunch::OpenUrl(QUrl("http://h/after")));
    ASSERT_TRUE(opener.WaitForCalls(1));
    EXPECT_EQ(opener.GetCalls(), QStringList{"http://h/after"});
    EXPECT_EQ(log.ReadAll().count("ERROR DesktopLaunch: xdg-open is not started for an address without a scheme"), 4);
}

} // namespace

#include "Basis/System/NmcliCommand.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/LargestAllocation.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Zorv::System::NmcliCommand;
using Outcome = NmcliCommand::Outcome;

// A stand-in tool at the place the system runs nmcli from.
class NmcliCommandTest : public testing::Test
{
protected:
    bool Install(QByteArray const& script) const
    {
        QString const path = NmcliCommand::GetToolPath();
        return Zorv::Testing::WriteTestFile(path, "#!/bin/sh\n" + script) &&
               QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    Zorv::Testing::TestRoot root_;
};

TEST_F(NmcliCommandTest, TheToolGetsItsWordsAsTheyAreTheCLocaleAndNothingElseOfTheEnvironment)
{
    ASSERT_EQ(NmcliCommand::GetToolPath(), root_.GetPath() + "/usr/bin/nmcli");
    ASSERT_TRUE(Install("for word in \"$@\"; do echo \"[$word]\"; done\nenv | sort\necho complaint >&2\nexit 3\n"));
    qputenv("VELANTA_NMCLI_TEST_SECRET", "x");
    NmcliCommand::Result const result = NmcliCommand::Run({"a b", "$(true);", ""}, 60000);
    qunsetenv("VELANTA_NMCLI_TEST_SECRET");
    EXPECT_EQ(result.outcome, Outcome::Exited);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.Succeeded());
    QString const output = QString::fromUtf8(result.output);
    EXPECT_TRUE(output.startsWith("[a b]\n[$(true);]\n[]\n")) << qPrintable(output);
    EXPECT_TRUE(output.contains("\nLC_ALL=C.UTF-8\n")) << qPrintable(output);
    EXPECT_FALSE(output.contains("VELANTA")) << qPrintable(output);
    EXPECT_FALSE(output.contains("complaint")) << qPrintable(output);

    NmcliCommand::Result const merged = NmcliCommand::Run({}, 60000, NmcliCommand::Channels::Merged);
    EXPECT_TRUE(merged.output.contains("complaint\n")) << merged.output.constData();
}

TEST_F(NmcliCommandTest, AToolThatDoesNotEndIsKilledAndWhatItPrintedIsKept)
{
    struct Case
    {
        char const* name;
        QByteArray script;
        int limit;
        Outcome outcome;
    };
    Case const cases[] = {
        {"Hangs", "echo first\nexec sleep 86400\n", 2000, Outcome::TimedOut},
        {"Trickles", "echo first\nwhile :; do echo more; sleep 0.01; done\n", 2000, Outcome::TimedOut},
        {"Floods", "echo first\nexec yes\n", 600000, Outcome::TooMuchOutput},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Install(c.script));
        NmcliCommand::Result const result = NmcliCommand::Run({}, c.limit);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_TRUE(result.output.startsWith("first\n"));
        EXPECT_LE(result.output.size(), NmcliCommand::MAX_OUTPUT_BYTES);
    }
}

// The output is taken as it arrives: a short answer costs no block of the
// bound's size.
TEST_F(NmcliCommandTest, AShortAnswerIsReadWithinBlocksFarBelowTheBound)
{
    using Zorv::Testing::LargestAllocation;
    if (!LargestAllocation::IsAvailable())
        GTEST_SKIP() << "only a sanitizer's allocator tells each block it hands out";
    ASSERT_TRUE(Install("echo first\n"));
    NmcliCommand::Result result;
    size_t largest = 0;
    {
        LargestAllocation allocation;
        result = NmcliCommand::Run({}, 60000);
        largest = allocation.Bytes();
    }
    EXPECT_EQ(result.outcome, Outcome::Exited);
    EXPECT_EQ(result.output, "first\n");
    EXPECT_LT(largest, static_cast<size_t>(NmcliCommand::MAX_OUTPUT_BYTES));
}

TEST_F(NmcliCommandTest, TheCallersStopFlagEndsTheTool)
{
    ASSERT_TRUE(Install("exec sleep 86400\n"));
    std::atomic<bool> const stop(true);
    EXPECT_EQ(NmcliCommand::Run({}, 600000, NmcliCommand::Channels::Output, &stop).outcome, Outcome::Stopped);
}

TEST_F(NmcliCommandTest, AMissingToolDoesNotStart)
{
    NmcliCommand::Result const result = NmcliCommand::Run({"device"}, 60000);
    EXPECT_EQ(result.outcome, Outcome::NotStarted);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(NmcliTerseLineTest, FieldsSplitOnUnescapedColons)
{
    EXPECT_EQ(NmcliCommand::SplitTerseLine("a:b\\:c:d\\\\:"), QStringList({"a", "b:c", "d\\", ""}));
    EXPECT_EQ(NmcliCommand::SplitTerseLine("trailing\\"), QStringList{"trailing\\"});
    EXPECT_EQ(NmcliCommand::SplitTerseLine(""), QStringList{""});
}

// Records as nmcli writes them: "\n" ends one, anything else is a value's.
TEST(NmcliTerseLineTest, RecordsEndWithALineFeedAloneAndKeepEveryByteApart)
{
    struct Case
    {
        char const* name;
        QByteArray output;
        QStringList records;
    } const cases[] = {
        {"CR, tab, ESC and DEL inside", "yes:a\rb\tc\x1b\x7f:1\nno:d:2\n",
         {"yes:a\rb\tc\x1b\x7f:1", "no:d:2"}},
        {"two devices' lists", "no:a:1\n\nno:b:2\n", {"no:a:1", "no:b:2"}},
        {"Cyrillic and accents", "no:\xd0\x9a\xd0\xb0\xd1\x84\xd0\xb5:1\nno:Caf\xc3\xa9:2",
         {QString::fromUtf8("no:Кафе:1"), QString::fromUtf8("no:Café:2")}},
        {"bytes of no UTF-8 sequence", "Caf\xe9\nCaf\xe8\n\xc3\n\xed\xa0\x80\n\xf5\x80\x80\x80\n\xe0\x80\x80",
         {QString("Caf") + QChar(0xDCE9), QString("Caf") + QChar(0xDCE8), QString(QChar(0xDCC3)),
          QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80),
          QString(QChar(0xDCF5)) + QChar(0xDC80) + QChar(0xDC80) + QChar(0xDC80),
          QString(QChar(0xDCE0)) + QChar(0xDC80) + QChar(0xDC80)}},
        {"four-byte characters", "\xf0\x9f\x93\xb6", {QString::fromUtf8("\xf0\x9f\x93\xb6")}},
        {"nothing", "", {}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(NmcliCommand::SplitRecords(c.output), c.records) << c.name;
}

} // namespace

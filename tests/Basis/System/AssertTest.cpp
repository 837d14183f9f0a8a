#include "Basis/System/Assert.h"
#include "tests/support/LogCapture.h"

#include <QStringList>
#include <gtest/gtest.h>

using Zorv::System::Assert;
using Zorv::System::AssertNotifier;
using Zorv::Testing::LogCapture;

namespace {

class RecordingNotifier : public AssertNotifier
{
public:
    void ShowNotice(QString const& title, QString const& text, bool isAlert) override
    {
        titles << title;
        texts << text;
        alerts << isAlert;
    }
    QStringList titles;
    QStringList texts;
    QList<bool> alerts;
};

class AssertTest : public ::testing::Test
{
protected:
    void SetUp() override { Assert::SetNotifier(&notifier); }
    void TearDown() override
    {
        Assert::SetNotifier(nullptr);
        Assert::isEnabled_ = false;
    }
    RecordingNotifier notifier;
};

// The report's text without the notice's date prefix.
QString ReportOf(QString const& notice)
{
    return notice.mid(notice.indexOf(":\n\n") + 3);
}

} // namespace

TEST_F(AssertTest, DisabledChecksReturnTheirVerdictSilently)
{
    LogCapture log;
    EXPECT_TRUE(ALARM_IF(1 + 1 == 2));
    EXPECT_TRUE(ALARM_IF_UNEQUAL(1, 2));
    EXPECT_FALSE(ALARM_IF_UNEQUAL(QString("a"), QString("a")));
    EXPECT_TRUE(notifier.texts.isEmpty());
    EXPECT_TRUE(log.ReadAll().isEmpty());
}

TEST_F(AssertTest, FailedConditionReport)
{
    LogCapture log;
    Assert::isEnabled_ = true;
    int line = __LINE__ + 1;
    EXPECT_TRUE(ALARM_IF(line > 0));
    ASSERT_EQ(notifier.titles, QStringList{"ZORV ASSERT"});
    EXPECT_TRUE(notifier.alerts.first());
    QString const expected = QString("AssertTest.cpp(%1):\nUnexpected condition: line > 0").arg(line);
    EXPECT_EQ(ReportOf(notifier.texts.first()), expected);
    EXPECT_TRUE(notifier.texts.first().contains(QRegExp("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.0000000[+-]\\d\\d:\\d\\d:\n\n")));
    // The log entry carries the report, never the notice's date prefix; like
    // every entry it stays one line (its line break written as "\n").
    QString const logged = log.ReadAll();
    EXPECT_TRUE(logged.contains(" ERROR ASSERT: " + QString(expected).replace("\n", "\\n") + "\n"))
        << logged.toStdString();
    EXPECT_FALSE(logged.contains(".0000000"));
}

TEST_F(AssertTest, UnequalValuesReport)
{
    Assert::isEnabled_ = true;
    bool const actual = false;
    EXPECT_TRUE(ALARM_IF_UNEQUAL(actual, true));
    QStringList const lines = ReportOf(notifier.texts.first()).split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], QString("Unexpected value in expression."));
    EXPECT_EQ(lines[2], QString("Expression: actual"));
    EXPECT_EQ(lines[3], QString("Expected value: True"));
    EXPECT_EQ(lines[4], QString("Actual value: False"));
    EXPECT_EQ(lines[5], QString());
}

TEST_F(AssertTest, UnexpectedSwitchValueThrowsIntZeroEnabledOrNot)
{
    for (bool enabled : {false, true})
    {
        Assert::isEnabled_ = enabled;
        try
        {
            UNEXPECTED_SWITCH_VALUE(42);
            FAIL();
        }
        catch (int value)
        {
            EXPECT_EQ(value, 0);
        }
    }
    ASSERT_EQ(notifier.texts.size(), 1);
    EXPECT_TRUE(ReportOf(notifier.texts.first()).endsWith("):\nUnexpected switch value: 42"));
}

TEST_F(AssertTest, InfoMessagesAreNotLogged)
{
    LogCapture log;
    Assert::ShowInfoMessage("hello");
    ASSERT_EQ(notifier.titles, QStringList{"ZORV INFO"});
    EXPECT_FALSE(notifier.alerts.first());
    EXPECT_TRUE(notifier.texts.first().endsWith(":\n\nhello"));
    EXPECT_TRUE(log.ReadAll().isEmpty());
}

TEST(AssertFileNameTest, FormatFileName)
{
    EXPECT_EQ(Assert::FormatFileName("a/b/c.cpp"), QString("c.cpp"));
    EXPECT_EQ(Assert::FormatFileName("a/b\\c.cpp"), QString("c.cpp"));
    EXPECT_EQ(Assert::FormatFileName("a\\b/c.cpp"), QString("c.cpp"));
    EXPECT_EQ(Assert::FormatFileName("c.cpp"), QString("c.cpp"));
}

#include "Basis/System/ContentDirectory.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Zorv::System::ContentDirectory;

TEST(ContentDirectoryTest, OnlyAProgramsPrefixAndADecimalPidNameAMark)
{
    struct Case
    {
        char const* name;
        char const* program; // null: no mark
        uint32_t pid;
    } const cases[] = {
        {"Service_1", "Service", 1},
        {"Agent_4194304", "Agent", 4194304},
        {"FixAssist_4294967295", "FixAssist", 4294967295u},
        {"Agent_4294967296", nullptr, 0},
        {"Agent_12345678901", nullptr, 0},
        {"Agent_0", nullptr, 0},
        {"Agent_012", nullptr, 0},
        {"Agent_+12", nullptr, 0},
        {"Agent_-12", nullptr, 0},
        {"Agent_ 12", nullptr, 0},
        {"Agent_12 ", nullptr, 0},
        {"Agent_12x", nullptr, 0},
        {"Agent_", nullptr, 0},
        {"Agent", nullptr, 0},
        {"agent_12", nullptr, 0},
        {"Other_12", nullptr, 0},
        {"_12", nullptr, 0},
        {"Agent_\xd9\xa1", nullptr, 0}, // an Arabic-Indic digit one
    };
    for (Case const& c : cases)
    {
        QString program = "unchanged";
        uint32_t pid = 7;
        bool const parsed = ContentDirectory::ParseMarkName(QString::fromUtf8(c.name), &program, &pid);
        EXPECT_EQ(parsed, c.program != nullptr) << c.name;
        EXPECT_EQ(program, c.program != nullptr ? QString(c.program) : QString("unchanged")) << c.name;
        EXPECT_EQ(pid, c.program != nullptr ? c.pid : 7u) << c.name;
    }
}

QString InstallLocation()
{
    return Zorv::System::RuntimePaths::GetRoot() + "/install/";
}

QString MarkIn(QString const& contentName)
{
    return ContentDirectory::GetUsageDirectory(contentName) + "/Agent_" + QString::number(::getpid());
}

// Between a choice and its check, what the writer's call does stands for an
// install or the clean-up of the service.
std::function<void()> betweenChoiceAndCheck;
bool WriteThenChange(QString const& usageDirectory, QString const& mark)
{
    bool const written = ContentDirectory::WriteMark(usageDirectory, mark);
    if (betweenChoiceAndCheck)
        betweenChoiceAndCheck();
    return written;
}

class ContentChoiceAgainTest : public testing::Test
{
protected:
    void TearDown() override { betweenChoiceAndCheck = nullptr; }
};

TEST_F(ContentChoiceAgainTest, AMarkFollowsTheDirectoryThatReplacedTheChoiceMeanwhile)
{
    ASSERT_TRUE(QDir().mkpath(InstallLocation() + "Content.00000001"));
    int changes = 0;
    betweenChoiceAndCheck = [&changes] {
        if (changes++ == 0)
        {
            ASSERT_TRUE(QDir().mkpath(InstallLocation() + "Content.00000002"));
            ASSERT_TRUE(QDir(InstallLocation() + "Content.00000001").removeRecursively());
        }
    };
    QString mark;
    EXPECT_EQ(ContentDirectory::MarkUse(InstallLocation(), "Agent", &mark, &WriteThenChange),
              InstallLocation() + "Content.00000002");
    EXPECT_EQ(mark, MarkIn("Content.00000002"));
    EXPECT_TRUE(QFileInfo(mark).isFile());
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content.00000001")));
    EXPECT_EQ(changes, 2);
}

TEST_F(ContentChoiceAgainTest, ADirectoryThatKeepsChangingEndsTheChoicesAtTheBound)
{
    int changes = 0;
    betweenChoiceAndCheck = [&changes] {
        ASSERT_TRUE(QDir().mkpath(InstallLocation() + "Content." + QString::number(++changes)));
    };
    Zorv::Testing::LogCapture log;
    QString mark;
    QString const chosen = ContentDirectory::MarkUse(InstallLocation(), "Agent", &mark, &WriteThenChange);
    EXPECT_EQ(changes, ContentDirectory::MAX_CHOICES);
    EXPECT_EQ(chosen, InstallLocation() + "Content." + QString::number(ContentDirectory::MAX_CHOICES - 1));
    EXPECT_TRUE(QFileInfo(mark).isFile());
    EXPECT_EQ(QDir(ContentDirectory::GetUsageRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              ContentDirectory::MAX_CHOICES);
    int marks = 0;
    for (QString const& name : QDir(ContentDirectory::GetUsageRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        marks += QDir(ContentDirectory::GetUsageDirectory(name)).entryList(QDir::Files).size();
    EXPECT_EQ(marks, 1) << "every earlier mark went";
    EXPECT_TRUE(log.ReadAll().contains("ERROR The content directory changed " +
                                       QString::number(ContentDirectory::MAX_CHOICES) + " times while it was chosen; "))
        << log.ReadAll().toStdString();
}

} // namespace

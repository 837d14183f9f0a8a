/*
 * Checks how AgentContent picks a content folder and marks it as used by this process. Prepare
 * returns the chosen folder and creates a mark file in that content's usage directory, and Clean
 * removes the mark. The tests work on real files below the install location, including a name
 * already taken by something else and a content lock held by another owner.
 */
#include "AgentCore/AgentContent.h"

#include "AgentCore/AgentSettings.h"
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/Environment.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/support/GuiApplicationFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using AgentContentTest = Zorv::Testing::GuiApplicationFixture;

using Zorv::AgentContent;
using Zorv::AgentSettings;
using Zorv::System::ContentDirectory;
using Zorv::System::GlobalCriticalSection;

// The process id keeps agents apart: process 4321 using Content.2 has the mark Agent_4321 in the
// usage directory of Content.2.
QString AgentContentMarkPath(QString const& contentName)
{
    return ContentDirectory::GetUsageDirectory(contentName) + "/Agent_" +
           QString::number(QCoreApplication::applicationPid());
}

QByteArray AgentContentRead(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST_F(AgentContentTest, ChoosesTheGreatestContentNameAndMarksItWhileInUse)
{
    // Content.2 has to win over content.10, which is greater as a number but smaller as text when
    // case is ignored, and over Other, which sorts last but is no content name.
    for (char const* name : {"Content", "Content.2", "content.10", "Other"})
        ASSERT_TRUE(QDir().mkpath(AgentSettings::GetInstallLocation() + name));
    AgentContent content;
    EXPECT_EQ(content.Prepare(), AgentSettings::GetInstallLocation() + "Content.2");
    EXPECT_EQ(content.GetUsageMark(), AgentContentMarkPath("Content.2"));
    EXPECT_TRUE(QFile::exists(content.GetUsageMark()));
    // Mode 01777 lets every user add a mark, while the sticky bit keeps users from removing each
    // other's.
    EXPECT_EQ(Zorv::Testing::ModeOf(ContentDirectory::GetUsageDirectory("Content.2")), 01777u);
    content.Clean();
    EXPECT_FALSE(QFile::exists(content.GetUsageMark()));
}

TEST_F(AgentContentTest, WhatStandsUnderTheMarkNameIsNeitherFollowedNorTruncated)
{
    // No content folder is made in this test, yet the mark is expected under the name Content.
    QString const mark = AgentContentMarkPath("Content");
    QString const elsewhere = AgentSettings::GetInstallLocation() + "elsewhere";
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(elsewhere, "kept"));
    ASSERT_TRUE(QDir().mkpath(ContentDirectory::GetUsageDirectory("Content")));
    // An open for writing that followed this link would truncate the file behind it, and "kept"
    // would be lost.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(mark).constData()), 0);
    Zorv::Testing::LogCapture log;
    AgentContent content;
    content.Prepare();
    EXPECT_EQ(AgentContentRead(elsewhere), "kept");
    EXPECT_TRUE(log.ReadAll().contains("WARN  The content-usage file " + mark + " cannot be this process's"))
        << log.ReadAll().toStdString();
    EXPECT_TRUE(content.GetUsageMark().startsWith(mark + ".")) << "a random name beside it";

    // Removes the link itself, not its target; otherwise the write below would go through it into
    // the other file. The second round then puts a plain file under the mark's name.
    ASSERT_EQ(::unlink(QFile::encodeName(mark).constData()), 0);
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(mark, "earlier"));
    content.Prepare();
    EXPECT_EQ(AgentContentRead(mark), "earlier");
}

std::atomic<uint32_t> agentContentTicks{0};
uint32_t SecondsApartTicks()
{
    // Each reading is 10000 above the last (10000, 20000 and so on), so a counter still at 0
    // proves that nobody read the clock.
    return agentContentTicks += 10000;
}

// The service makes the content lock, which another user may hold: the agent
// marks and unmarks its use without it, so it never makes it and a holder
// never delays it (the lock's clock is never read).
TEST_F(AgentContentTest, TheAgentNeverMakesTheContentLockAndAHolderDelaysItNot)
{
    ASSERT_TRUE(QDir().mkpath(AgentSettings::GetInstallLocation() + "Content"));
    QString const lockPath = Zorv::System::RuntimePaths::GetLockPath(ContentDirectory::LOCK_NAME);
    AgentContent content;
    EXPECT_EQ(content.Prepare(), AgentSettings::GetInstallLocation() + "Content");
    EXPECT_TRUE(QFile::exists(content.GetUsageMark()));
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    content.Clean();

    // The service made it, another holder keeps it (a second open file is as
    // good as another process).
    GlobalCriticalSection holder(ContentDirectory::LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    // The rest means nothing unless the lock is really held, hence the ASSERT.
    ASSERT_TRUE(holder.TryLock());
    Zorv::Testing::LogCapture log;
    agentContentTicks = 0;
    Zorv::System::Environment::SetTickCountSource(&SecondsApartTicks);
    AgentContent held;
    EXPECT_EQ(held.Prepare(), AgentSettings::GetInstallLocation() + "Content");
    EXPECT_TRUE(QFile::exists(held.GetUsageMark()));
    held.Clean();
    // The tick source is shared by the whole process, so it is put back before the checks.
    Zorv::System::Environment::SetTickCountSource(nullptr);
    EXPECT_FALSE(QFile::exists(held.GetUsageMark()));
    EXPECT_EQ(agentContentTicks.load(), 0u) << "the agent waited for the lock";
    EXPECT_FALSE(log.ReadAll().contains("ERROR")) << log.ReadAll().toStdString();
}

} // namespace

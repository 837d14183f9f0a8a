#include "AgentCore/AgentContent.h"

#include "AgentCore/AgentSettings.h"
#include "Basis/System/ContentDirectory.h"
#include "tests/support/GuiApplicationFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using AgentContentTest = Zorv::Testing::GuiApplicationFixture;

using Zorv::AgentContent;
using Zorv::AgentSettings;
using Zorv::System::ContentDirectory;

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
    for (char const* name : {"Content", "Content.2", "content.10", "Other"})
        ASSERT_TRUE(QDir().mkpath(AgentSettings::GetInstallLocation() + name));
    AgentContent content;
    EXPECT_EQ(content.Prepare(), AgentSettings::GetInstallLocation() + "Content.2");
    EXPECT_EQ(content.GetUsageMark(), AgentContentMarkPath("Content.2"));
    EXPECT_TRUE(QFile::exists(content.GetUsageMark()));
    EXPECT_EQ(Zorv::Testing::ModeOf(ContentDirectory::GetUsageDirectory("Content.2")), 01777u);
    content.Clean();
    EXPECT_FALSE(QFile::exists(content.GetUsageMark()));
}

TEST_F(AgentContentTest, WhatStandsUnderTheMarkNameIsNeitherFollowedNorTruncated)
{
    QString const mark = AgentContentMarkPath("Content");
    QString const elsewhere = AgentSettings::GetInstallLocation() + "elsewhere";
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(elsewhere, "kept"));
    ASSERT_TRUE(QDir().mkpath(ContentDirectory::GetUsageDirectory("Content")));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(mark).constData()), 0);
    Zorv::Testing::LogCapture log;
    AgentContent content;
    content.Prepare();
    EXPECT_EQ(AgentContentRead(elsewhere), "kept");
    EXPECT_TRUE(log.ReadAll().contains("ERROR Failed to create content-usage file: "));

    ASSERT_EQ(::unlink(QFile::encodeName(mark).constData()), 0);
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(mark, "earlier"));
    content.Prepare();
    EXPECT_EQ(AgentContentRead(mark), "earlier");
}

} // namespace

// The content directory FixAssist picks, its usage mark, and the trust check.
#include "Basis/System/ContentDirectory.h"
#include "tests/FixAssist/FixAssistFixture.h"
#include "tests/support/ContentLockHolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Zorv {
namespace Testing {
namespace {

using System::ContentDirectory;

// The mark's path is rebuilt here from the folder name and this process's id, so the tests look
// for it without asking the manager. For process 4321 and folder Content it is FixAssist_4321 in
// that folder's usage directory.
class TroubleshootManagerContentTest : public FixAssistFixture
{
protected:
    QString MarkIn(QString const& contentName) const
    {
        return ContentDirectory::GetUsageDirectory(contentName) + "/FixAssist_" +
               QString::number(QCoreApplication::applicationPid());
    }
};

TEST_F(TroubleshootManagerContentTest, TheCurrentContentFolderOfATableOfFolders)
{
    struct FolderCase
    {
        QStringList folders;
        QStringList others; // files and links of such names
        QString chosen;
    };
    // Suffixes are compared as text: Content.9 beats Content.10 since '9' sorts after '1'. Case is
    // ignored between suffixes, so B beats a, but not in the name itself: content.7 does not count
    // and the default Content is taken. A file and a link with higher names lose to the real
    // folder Content.1.
    QList<FolderCase> const cases = {{{"Content", "Content.9", "Content.10"}, {}, "Content.9"},
                                     {{"Content.a", "Content.B"}, {}, "Content.B"},
                                     {{"content.7"}, {}, "Content"},
                                     {{"Content."}, {}, "Content."},
                                     {{"Content.", "Content.1"}, {}, "Content.1"},
                                     {{"Content.1"}, {"Content.99", "Content.98"}, "Content.1"},
                                     {{}, {}, "Content"}};
    for (FolderCase const& test : cases)
    {
        // Without a clean start, folders of earlier rows would compete: Content.B from the second
        // row would win the third.
        QDir(installLocation_).removeRecursively();
        QDir().mkpath(installLocation_);
        for (QString const& folder : test.folders)
            ASSERT_TRUE(QDir(installLocation_).mkdir(folder));
        if (!test.others.isEmpty())
        {
            // The first extra name becomes a plain file, the second a link to the row's first
            // folder, so a row with extras needs two of them and at least one folder.
            QFile file(installLocation_ + test.others[0]);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(QFile::link(installLocation_ + test.folders[0], installLocation_ + test.others[1]));
        }
        Support::TroubleshootManager* manager = CreateManager();
        manager->PrepareContent();
        EXPECT_EQ(manager->GetContentDir(), installLocation_ + test.chosen) << qPrintable(test.folders.join(' '));
        EXPECT_TRUE(QFileInfo::exists(MarkIn(test.chosen))) << qPrintable(test.chosen);
        // No CleanContent call comes first: deleting the instance must remove the mark by itself.
        Support::TroubleshootManager::DeleteInstance();
        EXPECT_FALSE(QFileInfo::exists(MarkIn(test.chosen))) << qPrintable(test.chosen);
    }
}

TEST_F(TroubleshootManagerContentTest, OnlyItsOwnMarkIsWrittenAndRemoved)
{
    QString const usage = ContentDirectory::GetUsageDirectory("Content");
    ASSERT_TRUE(QDir().mkpath(usage));
    for (char const* other : {"Service_1", "Agent_2"})
    {
        QFile mark(usage + "/" + QString(other));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    }
    Support::TroubleshootManager* manager = CreateManager();
    manager->PrepareContent();
    EXPECT_TRUE(QFileInfo::exists(MarkIn("Content")));
    manager->CleanContent();
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content")));
    // The second call finds no mark of its own. It must leave the two other marks alone and log no
    // error.
    manager->CleanContent();
    // entryList sorts by name, hence Agent_2 first although it was created last.
    EXPECT_EQ(QDir(usage).entryList(QDir::Files), QStringList({"Agent_2", "Service_1"}));
    EXPECT_FALSE(log_.ReadAll().contains("ERROR")) << qPrintable(log_.ReadAll());
}

// A content lock held elsewhere delays neither the mark nor its deletion:
// FixAssist takes no lock for them.
TEST_F(TroubleshootManagerContentTest, AContentLockHeldElsewhereDelaysNeitherMarkNorUnmark)
{
    std::unique_ptr<ForkedChild> const holder = HoldContentLock(ContentLockHolder::OwnersOtherProcess);
    ASSERT_TRUE(holder);
    Support::TroubleshootManager* manager = CreateManager();
    manager->PrepareContent();
    EXPECT_TRUE(QFileInfo::exists(MarkIn("Content")));
    manager->CleanContent();
    EXPECT_FALSE(QFileInfo::exists(MarkIn("Content")));
    // The file checks would also pass after a wait, so the log must not mention the lock either.
    EXPECT_FALSE(log_.ReadAll().contains("content lock")) << qPrintable(log_.ReadAll());
    EXPECT_EQ(holder->Wait(), 0);
}

TEST_F(TroubleshootManagerContentTest, OnlyASignedOrEmptyFolderIsTrusted)
{
    Support::TroubleshootManager* manager = CreateManager();
    manager->PrepareContent();
    // Nothing there: nothing to distrust.
    EXPECT_TRUE(manager->VerifyContentDir());
    Support::TroubleshootManager::DeleteInstance();

    WriteContent("Content.1", "[A]\ntype=cmd\nid=1\nname_en_US=A\ncommand=true\n", false);
    manager = CreateManager();
    manager->PrepareContent();
    EXPECT_FALSE(manager->VerifyContentDir());
    // Refused content gives a null pointer, while accepted content gives a list that may be empty;
    // callers have to tell the two apart.
    EXPECT_EQ(manager->TryGetActions(), nullptr);
    Support::TroubleshootManager::DeleteInstance();

    // Content.1 can stay on disk, because Content.2 has the higher suffix and is chosen over it.
    WriteContent("Content.2", "[A]\ntype=cmd\nid=1\nname_en_US=A\ncommand=true\n");
    manager = CreateManager();
    manager->PrepareContent();
    EXPECT_TRUE(manager->VerifyContentDir());
    ASSERT_NE(manager->TryGetActions(), nullptr);
    EXPECT_TRUE(manager->TryGetActions()->isEmpty());
}

} // namespace
} // namespace Testing
} // namespace Zorv

/*
 * Pins down the path and naming rules of UpdateHelper and the way it reads the local registry
 * text. The two path tests work on strings alone, while the numbering and registry tests work on
 * real directories and files. Those directories are shared between tests, so the fixture clears
 * them before and after each one. Within a numbering or registry test the steps build on what is
 * on disk at that moment, so their order matters.
 */
#include "Service/Update/Private/UpdateHelper.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/RuntimePaths.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace UpdateHelperTesting {

using namespace Zorv;
using Zorv::Update::Private::ItemPathRules;
using Zorv::Update::Private::UpdateHelper;

class UpdateHelperTest : public testing::Test
{
protected:
    UpdateHelperTest() : folder_(System::RuntimePaths::GetRoot() + "/numbered") {}
    // A run that was killed never reached TearDown, and its leftover Content directories would
    // raise the number the next run expects.
    void SetUp() override { TearDown(); }
    // The pattern also matches names without a number, such as "Content" and "Content.tmp". The
    // local registry is outside it, so the test that writes that file has to remove it itself.
    void TearDown() override
    {
        System::IO::Directory::Delete(folder_, false);
        for (QString const& name :
             System::IO::Directory::GetDirectories(ServiceSettings::GetInstallLocation(), "Content*"))
            System::IO::Directory::Delete(ServiceSettings::GetInstallLocation() + name, false);
    }

    // A failed ASSERT here leaves only this helper; the calling test records the failure and runs
    // on. With an empty list nothing is created, not even the folder.
    void MakeSubDirectories(QString const& folder, QStringList const& names)
    {
        for (QString const& name : names)
            ASSERT_TRUE(QDir().mkpath(folder + "/" + name));
    }

    QString folder_;
};

TEST_F(UpdateHelperTest, TheEnginesFilesLieUnderTheInstallLocationAndTheDataFolder)
{
    QString const i = ServiceSettings::GetInstallLocation();
    // The expectations below append names directly to this prefix, so without the trailing slash
    // they would all be wrong.
    ASSERT_TRUE(i.endsWith('/'));
    EXPECT_EQ(UpdateHelper::GetDownloadUpdatePath(), i + "Download");
    EXPECT_EQ(UpdateHelper::GetContentPath(), i + "Content");
    EXPECT_EQ(UpdateHelper::GetPendingInstallOnServiceStartPath(), i + "PendingInstall/ServiceStartup");
    EXPECT_EQ(UpdateHelper::GetPendingInstallOnSetupPath(), i + "PendingInstall/Setup");
    EXPECT_EQ(UpdateHelper::GetInstallResultPath(), i + "InstallResult");
    EXPECT_EQ(UpdateHelper::GetLocalRegistryFilePath(), i + "LocalRegistry.xml");
    EXPECT_EQ(UpdateHelper::GetContentUsagePath() + "/Content.00000002",
              System::ContentDirectory::GetUsageDirectory("Content.00000002"));
    EXPECT_TRUE(UpdateHelper::GetContentUsagePath().endsWith("/Velanta/Velanta Internet/ContentUsage"));
}

TEST(UpdateHelperPathsTest, ItemPathsGiveTheUrlAndTheLocalFile)
{
    struct Case
    {
        QString path;
        QString url;
        QString local;
    };
    QString const base = "https://update.example/files/";
    // The first '<' splits an item path into the local name and the remote name; without one, the
    // same text serves as both. A later '<' stays in the remote name, so "a.zip<x<y" is fetched as
    // "x<y". A remote name that is a full URL replaces the base, and an empty local name yields
    // the folder itself.
    Case const cases[] = {
        {"pkg/a.zip", base + "pkg/a.zip", "/dl/pkg/a.zip"},
        {"a.zip<remote/b.zip", base + "remote/b.zip", "/dl/a.zip"},
        {"a.zip<https://cdn.example/b.zip", "https://cdn.example/b.zip", "/dl/a.zip"},
        {"a.zip<x<y", base + "x<y", "/dl/a.zip"},
        {"<https://cdn.example/b.zip", "https://cdn.example/b.zip", "/dl"},
        {"", base, "/dl"},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(UpdateHelper::ConstructUrl(base, c.path), c.url) << c.path.toStdString();
        EXPECT_EQ(UpdateHelper::ConstructLocalPath("/dl", c.path), c.local) << c.path.toStdString();
    }
    EXPECT_EQ(UpdateHelper::ConstructUrl("https://update.example/files", "a.zip"), "https://update.example/filesa.zip")
        << "no separator is added";
    // Unlike the URL, the local path gets a slash where the folder lacks one, and a slash already
    // there is not doubled.
    EXPECT_EQ(UpdateHelper::ConstructLocalPath("/dl/", "a.zip"), "/dl/a.zip");
}

// The loader's gate, by itself: whatever it lets through lands below the
// folder and on an update host.
TEST(UpdateHelperPathsTest, HostilePathsAreRefusedBeforeTheyAreJoined)
{
    QStringList const hosts{"update.example"};
    struct Case
    {
        QString path;
        bool allowed;
    };
    // The host must match as a whole but in any letter case: "UPDATE.example" passes, while
    // "update.example.evil" does not. An empty local name is refused even with a listed host,
    // because it would name the download folder itself.
    Case const cases[] = {
        {"pkg/a.zip", true},
        {"pkg/a.zip<../../x", true}, // below the base URL's host whatever the path
        {"pkg/a.zip<https://UPDATE.example/a", true},
        {"../a.zip", false},
        {"pkg/../../a.zip", false},
        {"/root/.ssh/authorized_keys", false},
        {"pkg/./a.zip", false},
        {"..", false},
        {"<https://update.example/a", false},
        {"a<https://update.example.evil/a", false},
        {"a<https://user@evil.example/a", false},
        {"a<ftp://update.example/a", false},
        {"a<https:/update.example/a", true}, // no "://": a path below the base URL
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(ItemPathRules::FindFault("id", c.path, hosts).isEmpty(), c.allowed) << c.path.toStdString();
        if (c.allowed)
        {
            // A path that cleanPath leaves unchanged holds no "." or ".." steps. The slash in
            // "/dl/" also rules out the folder itself and a sibling such as "/dlx".
            QString const local = UpdateHelper::ConstructLocalPath("/dl", c.path);
            EXPECT_EQ(QDir::cleanPath(local), local) << c.path.toStdString();
            EXPECT_TRUE(local.startsWith("/dl/")) << c.path.toStdString();
        }
    }
}

TEST_F(UpdateHelperTest, NumberedSubDirectoriesSortInTheOrderOfCreation)
{
    struct Case
    {
        QStringList directories;
        QStringList files;
        QString next;
        QStringList ordered;
    };
    // The next name is the last one in text order with "0" appended, so it sorts behind all the
    // others. "10" sorts before "9", hence "90" follows; counting up to "10" would break the
    // order. Files are ignored: "5" beside a file "6" gives "50". Upper case sorts before lower
    // case, and hidden directories count.
    Case const cases[] = {
        {{}, {}, "0", {}},
        {{"0", "00"}, {"000"}, "000", {"0", "00"}},
        {{"5"}, {"6"}, "50", {"5"}},
        {{"9", "10", "000", "0", "00"}, {}, "90", {"0", "00", "000", "10", "9"}},
        {{"b", "B", ".hidden"}, {}, "b0", {".hidden", "B", "b"}},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(folder_, false);
        MakeSubDirectories(folder_, c.directories);
        for (QString const& file : c.files)
            ASSERT_TRUE(Testing::WriteTestFile(folder_ + "/" + file, ""));
        EXPECT_EQ(UpdateHelper::GenerateSubPath(folder_), c.next) << c.directories.join(",").toStdString();
        EXPECT_EQ(UpdateHelper::GetOrderedSubPathsList(folder_), c.ordered) << c.directories.join(",").toStdString();
    }
    EXPECT_EQ(UpdateHelper::GenerateSubPath(folder_ + "/absent"), "0");
}

TEST_F(UpdateHelperTest, TheNewContentDirectoryIsOneAboveTheHighestNumber)
{
    QString const i = ServiceSettings::GetInstallLocation();
    EXPECT_EQ(UpdateHelper::GetNewContentPath(), i + "Content.00000001");
    // Only 7 counts here: the other directories carry no positive number, and 9 is a file. The
    // result is therefore 8, padded to eight digits.
    MakeSubDirectories(i, {"Content", "Content.00000007", "Content.tmp", "Content.0", "Content.-5"});
    ASSERT_TRUE(Testing::WriteTestFile(i + "Content.00000009", "a file, not a directory"));
    EXPECT_EQ(UpdateHelper::GetNewContentPath(), i + "Content.00000008");
    // Eight digits are a minimum width, so a nine-digit number is neither cut nor refused.
    MakeSubDirectories(i, {"Content.123456789"});
    EXPECT_EQ(UpdateHelper::GetNewContentPath(), i + "Content.123456790");
    // This is the largest signed 64-bit value. It has no successor, so it is passed over and
    // 123456789 remains the highest.
    MakeSubDirectories(i, {"Content.9223372036854775807"});
    EXPECT_EQ(UpdateHelper::GetNewContentPath(), i + "Content.123456790") << "one above cannot be named";
    EXPECT_FALSE(QDir(i + "Content.123456790").exists()) << "the name only";
}

// A first start has no local registry yet: that is no warning. One that is
// there and cannot be read is.
TEST_F(UpdateHelperTest, AMissingLocalRegistryIsInformationAndAnUnreadableOneAWarning)
{
    Testing::LogCapture log;
    QString const path = UpdateHelper::GetLocalRegistryFilePath();
    EXPECT_TRUE(UpdateHelper::ReadLocalRegistryText("UpdateInstaller").isNull());
    EXPECT_TRUE(log.ReadAll().contains("]       UpdateInstaller: no registry yet at " + path)) << qPrintable(log.ReadAll());

    // A directory in the file's place exists but cannot be read as a file, whatever rights the
    // test runs with.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(UpdateHelper::ReadLocalRegistryText("UpdateDownloader").isNull());
    EXPECT_TRUE(log.ReadAll().contains("WARN  UpdateDownloader: Cannot read the file \"" + path + "\""))
        << qPrintable(log.ReadAll());
    ASSERT_TRUE(QDir().rmdir(path));

    ASSERT_TRUE(Testing::WriteTestFile(path, "<UpdateRegistry/>"));
    EXPECT_EQ(UpdateHelper::ReadLocalRegistryText("UpdateInstaller"), "<UpdateRegistry/>");
    // The log still holds the earlier steps, so a count of one shows that neither the missing file
    // nor the successful read added a warning.
    EXPECT_EQ(log.ReadAll().count("WARN "), 1) << qPrintable(log.ReadAll());
    // Left behind, the file would make the missing-registry step fail on the next run.
    QFile::remove(path);
}

} // namespace UpdateHelperTesting

#include "Basis/System/GlobalCriticalSection.h"
#include "tests/Service/Update/InstallFixture.h"
#include "tests/support/ContentLockHolder.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunUntil.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace PendingInstallTesting {

using namespace UpdateInstallTesting;

class PendingInstallTest : public InstallFixture
{
protected:
    void Pend(QString const& name, QMap<QString, QString> const& archivesById) const
    {
        InstallFixture::Pend(UpdateHelper::GetPendingInstallOnServiceStartPath(), name, archivesById);
    }
};

TEST_F(PendingInstallTest, InstallResultLinesReportAnItemOnlyWithAnIdAndTheCodeZero)
{
    struct Case
    {
        char const* text;
        QStringList installed;
    } const cases[] = {
        {"a,0\r\nb,1\r\n\r\n", {"a"}},
        {"a,0\rb,0\n", {"a", "b"}},
        {"a ,0\n", {"a "}},
        {"a,0,extra\n", {"a"}},
        {"a\n,0\na,\na,x\na,00x\nId,Result\n", {}},
        {"a, 0\n", {"a"}},
        {"a,0\na,0\n", {"a", "a"}},
        {"", {}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(UpdateInstaller::ParseInstallResult(c.text), c.installed) << c.text;
}

TEST_F(PendingInstallTest, InstalledPackagesAreMergedAsReportedAndTheirFoldersGo)
{
    WriteResult("0", "pkg,0\r\nother,1\r\npkg ,0\r\n",
                ItemXml("Package", "pkg", "3", "33") + ItemXml("Package", "other", "3", "44"));
    WriteResult("00", QByteArray(), ItemXml("Package", "lost", "1", "55"));
    Testing::LogCapture log;

    UpdateInstaller::ProcessInstalledPackages(changed_);

    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("WARN  UpdateInstaller: " + UpdateHelper::GetInstallResultPath() + "/00"))
        << text.toStdString();
    QString const registry = LocalRegistryText();
    EXPECT_TRUE(registry.contains("<Id>pkg</Id>"));
    EXPECT_FALSE(registry.contains("<Id>other</Id>"));
    EXPECT_FALSE(registry.contains("<Id>lost</Id>"));
    ASSERT_EQ(changed_.size(), 1);
    EXPECT_EQ(changed_.at(0).id, "pkg");
    EXPECT_EQ(changed_.at(0).type, ITEM_TYPE_Package);
    EXPECT_EQ(UpdateHelper::GetOrderedSubPathsList(UpdateHelper::GetInstallResultPath()), QStringList());
}

// A setup whose results report every line installed is offered no more;
// any failure, or no result to read, keeps it offered for another attempt,
// while what did install is recorded all the same.
TEST_F(PendingInstallTest, ASetupThatReportedItsInstallIsOfferedNoMore)
{
    struct Case
    {
        char const* name;
        QByteArray result; // null: no result file
        QByteArray laterResult; // null: no second result folder; empty: one that cannot be read
        QString offered;
    } const cases[] = {
        {"installed", "pkg,0\r\n", QByteArray(), ""},
        {"failed", "pkg,1\r\n", QByteArray(), "./pkg/setup.run"},
        {"no result", QByteArray(), QByteArray(), "./pkg/setup.run"},
        {"an empty result", "", QByteArray(), "./pkg/setup.run"},
        {"another item installed, the setup failed", "Other,0\r\nVelantaInternetSetup,1\r\n", QByteArray(),
         "./pkg/setup.run"},
        {"a line that reports nothing", "pkg,0\r\nId,Result\r\n", QByteArray(), "./pkg/setup.run"},
        {"installed, a later result failed", "pkg,0\r\n", "pkg,1\r\n", "./pkg/setup.run"},
        {"installed, a later result unreadable", "pkg,0\r\n", "", "./pkg/setup.run"},
        {"installed twice", "pkg,0\r\n", "pkg,0\n", ""},
    };
    for (Case const& c : cases)
    {
        ServiceSettings::SetUpdateFileName("./pkg/setup.run");
        WriteResult("0", c.result, ItemXml("Package", "pkg", "3", "33") + ItemXml("Package", "Other", "3", "34"));
        if (!c.laterResult.isNull())
            WriteResult("00", c.laterResult, ItemXml("Package", "pkg", "3", "33"));
        if (!c.laterResult.isNull() && c.laterResult.isEmpty())
        {
            // A result file that cannot be read: a folder in its place.
            QFile::remove(UpdateHelper::GetInstallResultPath() + "/00/InstallResult.csv");
            ASSERT_TRUE(QDir().mkpath(UpdateHelper::GetInstallResultPath() + "/00/InstallResult.csv"));
        }
        UpdateInstaller::ProcessInstalledPackages(changed_);
        EXPECT_EQ(ServiceSettings::GetUpdateFileName(), c.offered) << c.name;
        EXPECT_EQ(UpdateHelper::GetOrderedSubPathsList(UpdateHelper::GetInstallResultPath()), QStringList()) << c.name;
    }
    System::Settings::ResetGlobal("UpdateFileName");
}

TEST_F(PendingInstallTest, AnIdPendingTwiceEndsWithItsLaterArchive)
{
    Pend("0", {{"net", Archive("first", {{"v.txt", "1"}})}});
    Pend("00", {{"net", Archive("second", {{"v.txt", "2"}})}});

    UpdateInstaller::InstallItemsOnServiceStart(changed_);

    EXPECT_EQ(FilesIn(Install("Content.00000001/net")), (Files{{"v.txt", "2"}}));
    EXPECT_EQ(FilesIn(Install("Content/net")), (Files{{"v.txt", "2"}}));
    EXPECT_EQ(changed_.size(), 1);
    EXPECT_EQ(UpdateHelper::GetOrderedSubPathsList(UpdateHelper::GetPendingInstallOnServiceStartPath()),
              QStringList());
}

TEST_F(PendingInstallTest, WhenEveryInstallFailsNothingChangesButThePendingFoldersGo)
{
    WriteContent("Content", "net", {{"v.txt", "old"}});
    QString const before = WriteLocalRegistry(ItemXml("Content", "net", "1", "11"));
    Pend("0", {{"net", Archive("unsigned", {{"v.txt", "new"}}, false)}, {"gone", QString()}});
    ASSERT_TRUE(QDir().mkpath(UpdateHelper::GetPendingInstallOnServiceStartPath() + "/00"));
    Testing::LogCapture log;

    UpdateInstaller::InstallItemsOnServiceStart(changed_);

    EXPECT_TRUE(log.ReadAll().contains("WARN  UpdateInstaller: Could not install items from: " +
                                       UpdateHelper::GetPendingInstallOnServiceStartPath() + "/00"));
    EXPECT_FALSE(QFile::exists(Install("Content.00000001")));
    EXPECT_EQ(DotFolders(ServiceSettings::GetInstallLocation()), QStringList());
    EXPECT_EQ(FilesIn(Install("Content/net")), (Files{{"v.txt", "old"}}));
    EXPECT_EQ(LocalRegistryText(), before);
    EXPECT_TRUE(changed_.isEmpty());
    EXPECT_EQ(UpdateHelper::GetOrderedSubPathsList(UpdateHelper::GetPendingInstallOnServiceStartPath()),
              QStringList());
}

// The archive is a FIFO that the test feeds, so the child is caught in the
// middle of unpacking, holding the content lock, when it is killed.
TEST_F(PendingInstallTest, AnInstallKilledWhileUnpackingLeavesTheCurrentContentAndTheNextStartInstalls)
{
    WriteContent("Content.00000001", "net", {{"v.txt", "current"}});
    QString const archive = Archive("net", {{"v.txt", "new"}, {"big.bin", QByteArray(512 * 1024, 'x')}});
    Pend("0", {{"net", QString()}});
    QString const pendingArchive = UpdateHelper::GetPendingInstallOnServiceStartPath() + "/0/net.zip";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pendingArchive).constData(), 0600), 0);
    {
        Testing::ForkedChild child([](Testing::ChildChannel&) {
            QList<ChangedItem> changed;
            UpdateInstaller::InstallItemsOnServiceStart(changed);
            return 0;
        });
        QFile fifo(pendingArchive);
        ASSERT_TRUE(fifo.open(QIODevice::WriteOnly));
        QByteArray const bytes = Testing::ReadTestFile(archive);
        fifo.write(bytes.left(bytes.size() / 2));
        fifo.flush();
        QString const unpacking = Install(".Content.00000002/.net");
        ASSERT_TRUE(Testing::RunUntil(
            [&] { return !QDir(unpacking).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(); }));

        // Another program choosing its content meanwhile waits for the lock.
        System::GlobalCriticalSection contentLock(System::ContentDirectory::LOCK_NAME);
        EXPECT_FALSE(contentLock.LockWithin(100));
        EXPECT_EQ(System::ContentDirectory::ChooseName(ServiceSettings::GetInstallLocation()), "Content.00000001");

        ASSERT_EQ(::kill(child.GetPid(), SIGKILL), 0);
        EXPECT_EQ(child.Wait(), -SIGKILL);
        EXPECT_TRUE(contentLock.LockWithin(10000));
        contentLock.Unlock();
    }
    EXPECT_EQ(System::ContentDirectory::ChooseName(ServiceSettings::GetInstallLocation()), "Content.00000001");
    EXPECT_EQ(FilesIn(Install("Content.00000001/net")), (Files{{"v.txt", "current"}}));
    EXPECT_TRUE(QFile::exists(Install(".Content.00000002")));

    ASSERT_TRUE(QFile::remove(pendingArchive));
    ASSERT_TRUE(QFile::copy(archive, pendingArchive));
    UpdateInstaller::InstallItemsOnServiceStart(changed_);
    EXPECT_EQ(DotFolders(ServiceSettings::GetInstallLocation()), QStringList());
    EXPECT_EQ(System::ContentDirectory::ChooseName(ServiceSettings::GetInstallLocation()), "Content.00000002");
    EXPECT_EQ(FilesIn(Install("Content.00000002/net")).value("v.txt"), "new");
}

TEST_F(PendingInstallTest, FoldersLeftByARunKilledWhileRefreshingContentAreRemovedByTheNext)
{
    WriteContent("Content", "net", {{"v.txt", "old"}});
    WriteContent("Content", ".net", {{"v.txt", "half-copied"}});
    WriteContent(".Content.00000002", "net", {{"v.txt", "half-built"}});
    Pend("0", {{"help", Archive("help", {{"index.html", "help"}})}});

    UpdateInstaller::InstallItemsOnServiceStart(changed_);

    EXPECT_EQ(DotFolders(ServiceSettings::GetInstallLocation()), QStringList());
    EXPECT_EQ(DotFolders(Install("Content")), QStringList());
    EXPECT_EQ(FilesIn(Install("Content.00000001/net")), (Files{{"v.txt", "old"}}));
    EXPECT_EQ(FilesIn(Install("Content/help")), (Files{{"index.html", "help"}}));
}

// Another process of root's may hold the content lock: the start's install
// and its packages only try it, stay pending with an ERROR naming the lock,
// and the next start installs.
TEST_F(PendingInstallTest, AContentLockAnotherProcessHoldsLeavesTheInstallPendingForTheNextStart)
{
    WriteContent("Content", "net", {{"v.txt", "old"}});
    Pend("0", {{"net", Archive("net", {{"v.txt", "new"}})}});
    WriteResult("0", "pkg,0\r\n", ItemXml("Package", "pkg", "3", "33"));
    std::unique_ptr<Testing::ForkedChild> const holder =
        Testing::HoldContentLock(Testing::ContentLockHolder::OwnersOtherProcess);
    ASSERT_TRUE(holder);
    Testing::LogCapture log;

    UpdateInstaller::InstallItemsOnServiceStart(changed_);
    UpdateInstaller::ProcessInstalledPackages(changed_);

    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("ERROR The content lock is held by another process; installing the items pending "
                              "in " + UpdateHelper::GetPendingInstallOnServiceStartPath() +
                              ", which stay pending, is left out"))
        << text.toStdString();
    // Said once for both steps.
    EXPECT_EQ(text.count("The content lock"), 1) << text.toStdString();
    EXPECT_TRUE(changed_.isEmpty());
    EXPECT_EQ(FilesIn(Install("Content/net")), (Files{{"v.txt", "old"}}));
    EXPECT_EQ(UpdateHelper::GetOrderedSubPathsList(UpdateHelper::GetPendingInstallOnServiceStartPath()),
              QStringList({"0"}));
    EXPECT_EQ(UpdateHelper::GetOrderedSubPathsList(UpdateHelper::GetInstallResultPath()), QStringList({"0"}));

    EXPECT_EQ(holder->Wait(), 0);
    UpdateInstaller::InstallItemsOnServiceStart(changed_);
    UpdateInstaller::ProcessInstalledPackages(changed_);
    EXPECT_EQ(FilesIn(Install("Content.00000001/net")), (Files{{"v.txt", "new"}}));
    EXPECT_EQ(changed_.size(), 2);
    EXPECT_EQ(UpdateHelper::GetOrderedSubPathsList(UpdateHelper::GetPendingInstallOnServiceStartPath()),
              QStringList());
}

} // namespace PendingInstallTesting

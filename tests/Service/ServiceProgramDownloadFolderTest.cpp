// The real program's start against what an earlier version left in the
// download folder: item files a thousand levels deep, each at the bottom of a
// chain of folders of its own, beside a part that the download record names.
#include "Service/Update/Private/DownloadFolder.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "tests/Service/ServiceProgramFixture.h"
#include "tests/Service/Update/RegistryDocuments.h"
#include "tests/support/TestFiles.h"

#include <QCryptographicHash>
#include <QDirIterator>

using namespace Zorv;
using Update::Private::DownloadFolder;
using Update::Private::UpdateHelper;
using Zorv::Testing::ServiceProgramTest;

namespace {

// Far more levels than any item may nest, as the earlier version made them.
int const CHAIN_LEVELS = 1000;
// Chains enough for more entries than one start's walk goes through.
int const CHAINS = 40;
QString const CLEANED_UP = " entries of the download folder that hold no part file";
QString const LISTENING = "MainService: The agent and troubleshooter pipes listen";
QString const CLEAN_UP_BEGINS = "UpdatesManager: The start's clean-up begins";

QString Downloaded(QString const& local)
{
    return UpdateHelper::GetDownloadUpdatePath() + "/" + local;
}

// Every entry below the folder, links not followed.
int EntriesBelow(QString const& folder)
{
    int entries = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        it.next();
        ++entries;
    }
    return entries;
}

} // namespace

// The deep tree goes within a few starts, one walk's share at each, while
// each start opens the pipes before its walk begins and serves an agent; the
// recorded part stays.
TEST_F(ServiceProgramTest, ADeepTreeInTheDownloadFolderGoesWithinAFewStartsThatServeAtOnce)
{
    System::Settings::SetGlobalDword("UpdateTriggersInterval", 86400);
    for (int chain = 0; chain < CHAINS; ++chain)
    {
        QString const bottom = "content/t" + QString::number(chain) + "/" + QString("a/").repeated(CHAIN_LEVELS);
        ASSERT_TRUE(QDir().mkpath(Downloaded(bottom))) << chain;
        ASSERT_TRUE(Testing::WriteTestFile(Downloaded(bottom + "x.bin"), "sixteen bytes..."));
    }
    QByteArray const kept = "the part of a recorded item";
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded("content/Kept.zip"), kept));
    QString const md5 = QCryptographicHash::hash(kept, QCryptographicHash::Md5).toHex();
    ASSERT_TRUE(Testing::WriteTestFile(
        Downloaded(UpdateHelper::GetLocalUpdateItemsFileName()),
        UpdateRegistryTesting::RegistryXml(
            UpdateRegistryTesting::ItemXml("Content", "Kept", "1", md5, "<Path>content/Kept.zip</Path>"))
            .toUtf8()));
    int const planted = EntriesBelow(UpdateHelper::GetDownloadUpdatePath());
    ASSERT_GT(planted, DownloadFolder::MAX_WALK_ENTRIES);

    // Going down each chain and back up, the entries take about twice their number of a start's
    // share: the tree lasts a few starts, never more than twice that.
    int const startsAtMost = 2 * (2 * planted / DownloadFolder::MAX_WALK_ENTRIES + 1);
    int starts = 0;
    while (EntriesBelow(Downloaded("content")) > 1 && starts < startsAtMost)
    {
        ++starts;
        // Each start's lines alone.
        QFile::remove(LogPath());
        Start({});
        ASSERT_TRUE(AwaitPipes()) << starts;
        int exitCode = 0;
        QString const agent = Testing::ServiceProgramFakeAgent({}, "", &exitCode);
        EXPECT_EQ(exitCode, 0) << starts << qPrintable(agent);
        ASSERT_TRUE(WaitUntil([&] { return ReadLog().contains(CLEANED_UP); })) << starts;
        Terminate();
        ASSERT_EQ(Finish(), 0) << starts;
        QString const log = ReadLog();
        EXPECT_TRUE(log.contains(LISTENING)) << starts;
        EXPECT_TRUE(log.contains(CLEAN_UP_BEGINS)) << starts;
        EXPECT_LT(log.indexOf(LISTENING), log.indexOf(CLEAN_UP_BEGINS)) << starts << ": the walk ran before the pipes";
    }
    EXPECT_EQ(QDir(Downloaded("content")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Kept.zip"});
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("content/Kept.zip")), kept);
    EXPECT_GT(starts, 1);
    EXPECT_LE(starts, startsAtMost);
}

/*
 * Runs update checks against the fixture's server and compares what each one leaves behind. A test
 * publishes a catalogue, index2.xml, and its tag file, index2.xml.meta, may write local or pending
 * registries, and then calls Check. It judges the returned result, the hidden and regular id
 * lists, counts_, the cached catalogue, the log and the requests the server recorded. The
 * downloader, the cache, the settings and the request list live on between checks of one test, so
 * table cases either restore their starting state or count from a mark taken just before the
 * check.
 */
#include "Service/ServiceSettings.h"
#include "tests/Service/Update/UpdateServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ThreadIo.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace UpdateCheckTesting {

using namespace UpdateServerTesting;
using UpdateRegistryTesting::ItemXml;
using UpdateRegistryTesting::RegistryXml;
using namespace Zorv::Update::Private;

// The path follows from the id, so "app" points at app.zip. None of these zips is published,
// because a check reads only the catalogue and its tag file. The extra text lands after the path,
// inside the same item.
QString Package(QString const& id, QString const& version, QString const& extra = QString())
{
    return ItemXml("Package", id, version, "00", "<Path>" + id + ".zip</Path>" + extra);
}

QString Content(QString const& id, QString const& version, QString const& extra = QString())
{
    return ItemXml("Content", id, version, "00", "<Path>" + id + ".zip</Path>" + extra);
}

// Passed as the extra text of an item. An item without it goes to the regular list.
QString const Hidden = "<HiddenUpdate>true</HiddenUpdate>";

class UpdateCheckTest : public UpdateServerFixture
{
protected:
    // The parameters come first in the query and "SDU" follows as update_type=SDU. counts_ is
    // overwritten by each call, so read it before the next check.
    UPDATE_CHECK_RESULT Check(QString const& parameters = QString())
    {
        return downloader_.Invoker_CheckForUpdate("SDU", parameters, counts_);
    }

    // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
    // runs on.
    static void WriteLocalRegistry(QString const& items)
    {
        ASSERT_TRUE(Testing::WriteTestFile(UpdateHelper::GetLocalRegistryFilePath(), RegistryXml(items).toUtf8()));
    }

    // Each pending install is a folder of its own below the root, with its registry under this
    // fixed file name.
    static void WritePending(QString const& root, QString const& name, QString const& items)
    {
        ASSERT_TRUE(Testing::WriteTestFile(root + "/" + name + "/PendingInstall.xml", RegistryXml(items).toUtf8()));
    }

    // The question mark keeps the tag file out: "index2.xml.meta?" does not contain "index2.xml?".
    // It relies on each request having a query, which update_type ensures. The count runs from the
    // start of the test, so callers in a loop take differences.
    int CatalogueFetches() const
    {
        int fetches = 0;
        for (QByteArray const& target : Requests("GET"))
            fetches += target.contains("index2.xml?") ? 1 : 0;
        return fetches;
    }

    UpdateItemsCount counts_;
};

// With UpdatePathID unset the folder is VLT, and with a value n it is VLT, n and d. Zero is a
// value like others and gives VLT0d, so it must not be treated as unset.
TEST_F(UpdateCheckTest, BothRequestsGoToThePathFolderWithTheSameQuery)
{
    struct Case
    {
        char const* name;
        // Wider than the 32-bit setting, so that 4294967294 fits and -1 cannot collide with a real
        // value.
        qint64 pathId; // -1: unset
        QString parameters;
        QString folder;
        QString query;
    } const cases[] = {
        {"unset", -1, "", "/VLT/", "update_type=SDU"},
        {"zero", 0, "a=1", "/VLT0d/", "a=1&update_type=SDU"},
        {"largest but unset", 4294967294, "a=1&b=2", "/VLT4294967294d/", "a=1&b=2&update_type=SDU"},
    };
    for (Case const& c : cases)
    {
        if (c.pathId < 0)
            System::Settings::ResetGlobal("UpdatePathID");
        else
            System::Settings::SetGlobalDword("UpdatePathID", static_cast<uint32_t>(c.pathId));
        int const before = server_->GetRequests().size();
        // Publish takes the folder without its outer slashes: "/VLT0d/" has 7 characters, and
        // mid(1, 5) leaves "VLT0d".
        Publish("index2.xml", "", c.folder.mid(1, c.folder.size() - 2));
        Publish("index2.xml.meta", "", c.folder.mid(1, c.folder.size() - 2));
        EXPECT_EQ(Check(c.parameters), UPDATE_CHECK_RESULT_NoUpdate) << c.name;
        QList<QByteArray> const expected = {(c.folder + "index2.xml.meta?" + c.query).toUtf8(),
                                            (c.folder + "index2.xml?" + c.query).toUtf8()};
        // Comparing the whole tail of the list also proves the order, tag file first, and that
        // nothing else was requested.
        EXPECT_EQ(Requests().mid(before), expected) << c.name;
    }
}

// The key is matched without regard to case but must start its line. The value is trimmed and then
// compared exactly, so "ABC" is not "abc". Only an equal tag together with a non-empty cached text
// spares the fetch.
TEST_F(UpdateCheckTest, TheMetaTagDecidesWhetherTheCachedCatalogueIsUsed)
{
    QString const catalogue = RegistryXml(Package("app", "2"));
    // The installed version equals the offered one, so the result is NoUpdate whether the
    // catalogue came from the cache or the server. Only the fetch count tells the two apart.
    WriteLocalRegistry(Package("app", "2"));
    struct Case
    {
        char const* name;
        QString meta;
        QString cachedText;
        bool fetched;
        // Where the tag file yields no tag, the catalogue is fetched but the stored "abc" stays.
        // Only the "ABC" case replaces it.
        QString tagAfter;
    } const cases[] = {
        {"equal tag", "md5=abc\n", catalogue, false, "abc"},
        {"capital key, blanks trimmed", "MD5= abc \r\n", catalogue, false, "abc"},
        {"tag in another case", "md5=ABC", catalogue, true, "ABC"},
        {"blank before the key", " md5=abc", catalogue, true, "abc"},
        {"the first tag line counts even empty", "x\r\nmd5=  \nmd5=abc", catalogue, true, "abc"},
        {"no cached text", "md5=abc", "", true, "abc"},
    };
    for (Case const& c : cases)
    {
        // Stored afresh for each case, or the "ABC" left by one case would decide the next.
        CatalogueCache::Store("abc", c.cachedText.toUtf8());
        PublishCatalogue(catalogue, c.meta);
        int const before = CatalogueFetches();
        EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_NoUpdate) << c.name;
        EXPECT_EQ(CatalogueFetches() - before, c.fetched ? 1 : 0) << c.name;
        EXPECT_EQ(CatalogueCache().GetTag(), c.tagAfter) << c.name;
        EXPECT_EQ(CatalogueCache().ReadText(), (c.tagAfter == "abc" && !c.fetched ? c.cachedText : catalogue).toUtf8())
            << c.name;
    }
}

TEST_F(UpdateCheckTest, ACachedCatalogueThatNowOffersItemsStaysCachedAsItWas)
{
    QString const catalogue = RegistryXml(Package("app", "2"));
    CatalogueCache::Store("abc", catalogue.toUtf8());
    // Text that could not be parsed if it were fetched, so finding "app" below proves that the
    // cached text was used.
    PublishCatalogue("<broken", "md5=abc");

    EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular);
    EXPECT_EQ(downloader_.GetRegularIdsList(), QStringList{"app"});
    EXPECT_EQ(CatalogueFetches(), 0);
    EXPECT_EQ(CatalogueCache().GetTag(), "abc");
    EXPECT_EQ(CatalogueCache().ReadText(), catalogue.toUtf8());
}

// A catalogue at the fetch's cap: the check that fetches it writes it once,
// and a check answered from the cache reads it once and writes nothing.
TEST_F(UpdateCheckTest, ACheckFromTheCacheReadsTheTextOnceAndWritesNothing)
{
    QString const ends[] = {"<UpdateRegistry>", "</UpdateRegistry>"};
    int const cap = static_cast<int>(UpdateDownloader::MAX_CATALOGUE_BYTES);
    // The tags take 16 and 17 bytes, so 4194304 - 33 = 4194271 newlines fill the catalogue to
    // exactly the cap. That size must still be accepted; one byte more would be too large.
    PublishCatalogue(ends[0] + QString(cap - ends[0].size() - ends[1].size(), '\n') + ends[1], "md5=cap");
    qint64 const room = 64 * 1024; // the requests, the settings, the tag
    // The counters belong to the calling thread, so Check has to run on this same thread for the
    // differences to mean anything.
    Testing::ThreadIo before = Testing::ThisThreadIo();
    ASSERT_EQ(Check(), UPDATE_CHECK_RESULT_NoUpdate);
    Testing::ThreadIo after = Testing::ThisThreadIo();
    EXPECT_GE(after.written - before.written, cap);
    // One write of the text stays below 4194304 + 65536 = 4259840 bytes. A second would bring at
    // least 8388608.
    EXPECT_LT(after.written - before.written, cap + room);

    // Taken after the check that fetched, as the state that the second check must leave untouched.
    struct stat text{};
    struct stat tag{};
    ASSERT_EQ(::stat(QFile::encodeName(CatalogueCache::GetTextPath()).constData(), &text), 0);
    ASSERT_EQ(::stat(QFile::encodeName(CatalogueCache::GetTagPath()).constData(), &tag), 0);
    before = Testing::ThisThreadIo();
    ASSERT_EQ(Check(), UPDATE_CHECK_RESULT_NoUpdate);
    after = Testing::ThisThreadIo();
    EXPECT_EQ(CatalogueFetches(), 1);
    EXPECT_GE(after.read - before.read, cap);
    EXPECT_LT(after.read - before.read, cap + room);
    EXPECT_LT(after.written - before.written, room);
    // The byte count alone would miss a small or metadata-only change. A new inode would show a
    // file replaced by renaming, and the change time moves with any write or attribute change,
    // even if the modification time were set back.
    for (auto const& kept :
         {std::make_pair(CatalogueCache::GetTextPath(), text), std::make_pair(CatalogueCache::GetTagPath(), tag)})
    {
        struct stat now{};
        ASSERT_EQ(::stat(QFile::encodeName(kept.first).constData(), &now), 0);
        EXPECT_EQ(now.st_ino, kept.second.st_ino) << kept.first.toStdString();
        EXPECT_EQ(now.st_mtim.tv_nsec, kept.second.st_mtim.tv_nsec) << kept.first.toStdString();
        EXPECT_EQ(now.st_ctim.tv_sec, kept.second.st_ctim.tv_sec) << kept.first.toStdString();
        EXPECT_EQ(now.st_ctim.tv_nsec, kept.second.st_ctim.tv_nsec) << kept.first.toStdString();
    }
}

// Package a is pending at 2 and so not new. Package b is pending at 3 for the service start and at
// 1 for the setup; the setup folder is read last, so b counts as 1 and the offered 2 is new.
// Taking the highest version instead would lose b. Content c is not pending, and its local 1 is
// below 2.
TEST_F(UpdateCheckTest, PendingInstallsCountAsPresentAndTheLastDirectoryWins)
{
    WriteLocalRegistry(Package("a", "1") + Package("b", "1") + Content("c", "1"));
    WritePending(UpdateHelper::GetPendingInstallOnServiceStartPath(), "0", Package("a", "2") + Package("b", "3"));
    WritePending(UpdateHelper::GetPendingInstallOnSetupPath(), "0", Package("b", "1"));
    // A pending folder without its PendingInstall.xml costs one warning and must not stop the
    // check.
    System::IO::Directory::Create(UpdateHelper::GetPendingInstallOnSetupPath() + "/00", false);
    PublishCatalogue(RegistryXml(Package("a", "2") + Package("b", "2") + Content("c", "2", Hidden)), "");

    Testing::LogCapture log;
    EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_UpdateAvailableBoth);
    EXPECT_EQ(downloader_.GetRegularIdsList(), QStringList{"b"});
    EXPECT_EQ(downloader_.GetHiddenIdsList(), QStringList{"c"});
    EXPECT_EQ(counts_.regularPackageCount, 1);
    EXPECT_EQ(counts_.hiddenContentCount, 1);
    QString const text = log.ReadAll();
    EXPECT_EQ(text.count("WARN  UpdateDownloader: "), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("00/PendingInstall.xml")) << text.toStdString();
    for (char const* line :
         {"UpdateDownloader: Found new items on the update server: ", "UpdateDownloader: IDs for hidden install: c",
          "UpdateDownloader: IDs for regular install: b"})
        EXPECT_TRUE(text.contains(line)) << line;
}

// An updater joins the regular list only when something else is new, and even then no count
// includes it: "app" with "up" gives two ids but one regular package. No local registry is
// written, so version 1 is already new.
TEST_F(UpdateCheckTest, NewItemsAreSplitByTheirHiddenFlagAndUpdatersAreCountedNowhere)
{
    struct Case
    {
        char const* name;
        QString items;
        UPDATE_CHECK_RESULT result;
        QStringList hidden;
        QStringList regular;
        int counts[4]; // hidden package, hidden content, regular package, regular content
        QString logged;
    } const cases[] = {
        {"a package brings its updater", Package("app", "2") + ItemXml("Updater", "up", "1", "00", "<Path>u</Path>"),
         UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular, {}, {"app", "up"}, {0, 0, 1, 0},
         "only for regular install on the update server: app; up"},
        {"an updater alone is nothing new", ItemXml("Updater", "up", "1", "00", "<Path>u</Path>"),
         UPDATE_CHECK_RESULT_NoUpdate, {}, {}, {0, 0, 0, 0}, ""},
        {"hidden only", Content("c", "1", Hidden) + Package("p", "1", Hidden),
         UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden, {"c", "p"}, {}, {1, 1, 0, 0},
         "only for hidden install on the update server: c; p"},
    };
    for (Case const& c : cases)
    {
        PublishCatalogue(RegistryXml(c.items), "");
        Testing::LogCapture log;
        EXPECT_EQ(Check(), c.result) << c.name;
        EXPECT_EQ(downloader_.GetHiddenIdsList(), c.hidden) << c.name;
        EXPECT_EQ(downloader_.GetRegularIdsList(), c.regular) << c.name;
        // Laid out in the order of Case::counts, which the comparison below depends on.
        int const counts[4] = {counts_.hiddenPackageCount, counts_.hiddenContentCount, counts_.regularPackageCount,
                               counts_.regularContentCount};
        EXPECT_TRUE(std::equal(counts, counts + 4, c.counts)) << c.name;
        // An empty text is found in any log, so looking for it would prove nothing.
        if (!c.logged.isEmpty())
        {
            EXPECT_TRUE(log.ReadAll().contains(c.logged)) << c.name;
        }
    }
}

// The id lists are replaced only after the last cancel point, so they keep "old" throughout, while
// the counts are already back at 0. The remote registry changes as soon as the catalogue is
// loaded.
TEST_F(UpdateCheckTest, EachCancelPointStopsWithItsOwnStateLeft)
{
    PublishCatalogue(RegistryXml(Package("old", "1")), "");
    // Gives the downloader a finished earlier result, so that the cases can tell kept state from
    // state that was never set.
    ASSERT_EQ(Check(), UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular);
    PublishCatalogue(RegistryXml(Package("new", "1")), "md5=t");
    // Captured by reference in the second case and set anew in each round, so its condition counts
    // only that round's requests.
    int before = 0;
    // The last case must stay last: it leaves "new" in the remote registry, where the others
    // expect "old".
    struct Case
    {
        char const* point;
        std::function<bool()> when;
        int requests;
        QStringList remoteIds;
    } const cases[] = {
        {"before any request", [] { return true; }, 0, {"old"}},
        {"once the catalogue was asked for", [&] { return server_->GetRequests().size() - before >= 2; }, 2, {"old"}},
        {"once the catalogue was loaded",
         [&] { return downloader_.GetRemoteRegistry().GetAllIds().contains("new"); }, 2, {"new"}},
    };
    for (Case const& c : cases)
    {
        before = server_->GetRequests().size();
        cancelWhen_ = c.when;
        EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_Canceled) << c.point;
        cancelWhen_ = nullptr;
        EXPECT_EQ(server_->GetRequests().size() - before, c.requests) << c.point;
        EXPECT_EQ(downloader_.GetRemoteRegistry().GetAllIds(), c.remoteIds) << c.point;
        EXPECT_EQ(downloader_.GetRegularIdsList(), QStringList{"old"}) << c.point;
        EXPECT_EQ(counts_.regularPackageCount, 0) << c.point;
        // The offered tag "t" is not stored by a canceled check. Were it stored, a later check
        // could take the cache for current.
        EXPECT_TRUE(CatalogueCache().GetTag().isEmpty()) << c.point;
    }
}

// A server that never ends its answer holds the check only until a cancel:
// the client asks at every tick, also while nothing moves.
TEST_F(UpdateCheckTest, ACancelEndsACheckWhoseServerNeverAnswers)
{
    System::HttpTimeouts const saved = System::HttpTimeouts::Default;
    // Long enough that no timeout ends the check before the cancel does. The default is shared by
    // the whole process, so it is put back at the end.
    System::HttpTimeouts::Default = System::HttpTimeouts(600000, 600000, 600000, 600000);
    PublishCatalogue(RegistryXml(Package("app", "1")), "");
    for (char const* path : {"/VLT/index2.xml.meta", "/VLT/index2.xml"})
    {
        UpdateFileRoutes::Fault stall;
        // One byte arrives and then nothing more, with the connection still open.
        stall.ending = Testing::HttpReply::StallAfterPart;
        stall.partBytes = 1;
        routes_.SetFault(path, stall);
        int const before = server_->GetRequests().size();
        // Written by the test's thread while the check's thread reads it, hence atomic.
        std::atomic<bool> asked{false};
        cancelWhen_ = [&] { return asked.load(); };
        // Starts as a value the test does not accept, so a result that was never assigned cannot
        // pass.
        UPDATE_CHECK_RESULT result = UPDATE_CHECK_RESULT_Failed;
        std::thread check([&] { result = Check(); });
        // Cancels only after the server has seen a request, so that the check is under way. The
        // bound lets the test go on to the cancel and the join even if no request comes.
        for (int i = 0; i < 60000 && server_->GetRequests().size() == before; ++i)
            QThread::msleep(1);
        asked = true;
        // The result and cancelWhen_ are shared with the check's thread, so neither is touched
        // again before it has ended.
        check.join();
        cancelWhen_ = nullptr;
        routes_.ClearFaults();
        EXPECT_EQ(result, UPDATE_CHECK_RESULT_Canceled) << path;
    }
    System::HttpTimeouts::Default = saved;
}

// A failure before the catalogue is parsed leaves the earlier remote item in place, while a broken
// catalogue empties the remote registry. The regular list and the cached tag survive both.
TEST_F(UpdateCheckTest, FailedRequestsAndBrokenCataloguesChangeNothingButTheRemoteRegistry)
{
    // The catalogues of the successful checks carry no tag, so "kept" can disappear only through a
    // failing check.
    CatalogueCache::Store("kept", "");
    PublishCatalogue(RegistryXml(Package("app", "1")), "");
    ASSERT_EQ(Check(), UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular);
    struct Case
    {
        char const* name;
        QString catalogue;
        QString meta;
        // With 0 the tag file is answered normally and the failure comes from the content.
        int metaStatus;
        char const* logged;
        int remoteItems;
    } const cases[] = {
        {"meta refused", RegistryXml(Package("app", "1")), "", 404,
         "UpdateDownloader: Checking for updates failed: Cannot connect", 1},
        {"meta moved", RegistryXml(Package("app", "1")), "", 301,
         "UpdateDownloader: Checking for updates failed: Request must be redirected", 1},
        {"not XML", "<UpdateRegistry><Items>", "", 0,
         "ERROR UpdateDownloader: Checking for updates failed: remote xml file is broken", 0},
        // Reading stops at the caps: what is beyond them is never held.
        {"a catalogue beyond its cap",
         RegistryXml(Package("app", "1")) + QString(UpdateDownloader::MAX_CATALOGUE_BYTES, ' '), "", 0,
         "ERROR UpdateDownloader: Checking for updates failed: the catalogue is larger than 4194304 bytes", 1},
        {"a tag file beyond its cap", RegistryXml(Package("app", "1")),
         "md5=1\n" + QString(UpdateDownloader::MAX_META_BYTES, 'x'), 0,
         "ERROR UpdateDownloader: Checking for updates failed: the tag file is larger than 65536 bytes", 1},
    };
    for (Case const& c : cases)
    {
        PublishCatalogue(RegistryXml(Package("app", "1")), "");
        // Brings the remote registry back to one item, since the broken catalogue leaves it with
        // none.
        ASSERT_EQ(Check(), UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular);
        PublishCatalogue(c.catalogue, c.meta);
        UpdateFileRoutes::Fault fault;
        fault.status = c.metaStatus;
        routes_.SetFault("/VLT/index2.xml.meta", fault);
        Testing::LogCapture log;
        EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_Failed) << c.name;
        routes_.ClearFaults();
        QString const text = log.ReadAll();
        EXPECT_TRUE(text.contains(c.logged)) << c.name << "\n" << text.toStdString();
        EXPECT_EQ(downloader_.GetRemoteRegistry().GetItemsCount(), c.remoteItems) << c.name;
        EXPECT_EQ(downloader_.GetRegularIdsList(), QStringList{"app"}) << c.name;
        // The oversized tag file begins with a readable "md5=1", 6 + 65536 = 65542 bytes in all,
        // and still its tag must not be stored.
        EXPECT_EQ(CatalogueCache().GetTag(), "kept") << c.name;
    }
}

// A hostile server drops the version from an older signed release, or gives
// it another type: that is no update of the installed newer one.
TEST_F(UpdateCheckTest, AnOlderReleaseWithoutItsVersionOrRetypedIsNoUpdate)
{
    WriteLocalRegistry(Content("readme", "1.0") + Package("app", "2.0") + Package("setup", "9.9.9.9"));
    PublishCatalogue(RegistryXml(ItemXml("Content", "readme", "", "old", "<Path>readme.zip</Path>") +
                                 ItemXml("Content", "app", "", "old", "<Path>app.zip</Path>") +
                                 ItemXml("Updater", "setup", "2.3.6.0", "old", "<Path>setup.run</Path>")),
                     "");
    EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_NoUpdate);
    EXPECT_TRUE(downloader_.GetRegularIdsList().isEmpty());
    EXPECT_TRUE(downloader_.GetHiddenIdsList().isEmpty());
}

// Reports and diagnostics refuse plain http; so does what gets installed.
TEST_F(UpdateCheckTest, AnUpdateServerAddressThatIsNotHttpsIsRefusedBeforeAnyRequest)
{
    PublishCatalogue(RegistryXml(Package("app", "1")), "");
    QString const https = server_->Url("/");
    // Dropping the five letters of "https" keeps host and port, so the first address differs from
    // the working one in its scheme alone. The last has no scheme at all.
    for (QString const& address : {"http" + https.mid(5), QString("ftp://127.0.0.1/"), QString("127.0.0.1/")})
    {
        System::Settings::SetGlobalString("UpdateServerUrl", address);
        Testing::LogCapture log;
        EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_Failed) << address.toStdString();
        // The logged address already includes the path folder, so the refusal concerns the address
        // as it would be requested.
        EXPECT_TRUE(log.ReadAll().contains("ERROR UpdateDownloader: Refused an update address that is not https: " +
                                           address + "VLT/"))
            << log.ReadAll().toStdString();
    }
    EXPECT_TRUE(server_->GetRequests().isEmpty());
    System::Settings::SetGlobalString("UpdateServerUrl", https);
    // The same catalogue is accepted over https, which shows that the address alone caused the
    // refusals.
    EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular);
}

TEST_F(UpdateCheckTest, NothingNewCleansAnAllowedDownloadFolder)
{
    // A leftover file, so that the folder exists and is not empty when the check comes to remove
    // it.
    ASSERT_TRUE(Testing::WriteTestFile(UpdateHelper::GetDownloadUpdatePath() + "/left.zip", "x"));
    ServiceSettings::SetUpdateFileName("setup");
    // The permission is used up by the cleaning: it is expected back at false, together with an
    // empty update file name.
    ServiceSettings::SetDownloadFolderCleanAllowed(true);
    PublishCatalogue("", "md5=empty");

    EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_NoUpdate);
    EXPECT_FALSE(QFile::exists(UpdateHelper::GetDownloadUpdatePath()));
    EXPECT_FALSE(ServiceSettings::IsDownloadFolderCleanAllowed());
    EXPECT_TRUE(ServiceSettings::GetUpdateFileName().isEmpty());
    // The empty text is cached, so the same tag fetches the catalogue again.
    EXPECT_EQ(CatalogueCache().GetTag(), "empty");
    EXPECT_EQ(Check(), UPDATE_CHECK_RESULT_NoUpdate);
    EXPECT_EQ(CatalogueFetches(), 2);
}

} // namespace UpdateCheckTesting

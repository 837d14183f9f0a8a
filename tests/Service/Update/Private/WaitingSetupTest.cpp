#include "Service/Update/Private/WaitingSetup.h"

#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "tests/Service/Update/UpdateServerFixture.h"
#include "tests/support/LogCapture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace WaitingSetupTesting {

using namespace UpdateServerTesting;
using UpdateRegistryTesting::ItemXml;
using UpdateRegistryTesting::Loaded;
using UpdateRegistryTesting::RegistryXml;
using Zorv::ServiceSettings;
using Zorv::Update::Private::UPDATE_DOWNLOAD_RESULT_Failed;
using Zorv::Update::Private::UPDATE_DOWNLOAD_RESULT_Success;
using Zorv::Update::Private::UPDATE_DOWNLOAD_TYPE_OnlyHidden;
using Zorv::Update::Private::WaitingSetup;

QString const EntryAction = "./pkg/setup.run";
QByteArray const SetupBytes = "the setup";
QByteArray const SecondBytes = "the second file of the setup's download";

// The setup at pkg/setup.run and a second file of its download at the path,
// both verified and recorded as a set; the download record holds the setup,
// the second file when it is no updater, and the items given besides.
class WaitingSetupTest : public UpdateServerFixture
{
protected:
    void TearDown() override
    {
        for (char const* key : {"UpdateFileName", "UpdateFileSet"})
            Zorv::System::Settings::ResetGlobal(key);
        UpdateServerFixture::TearDown();
    }

    static void LeaveWaiting(QString const& secondPath, bool secondRecorded, QString const& otherItems = QString())
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), false);
        ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/setup.run"), SetupBytes));
        ASSERT_TRUE(Testing::WriteTestFile(Downloaded(secondPath), SecondBytes));
        QString recorded =
            ItemXml("Package", "setup", "1", Md5Of(SetupBytes), "<Path>pkg/setup.run</Path>") + otherItems;
        if (secondRecorded)
            recorded += ItemXml("Package", "second", "1", Md5Of(SecondBytes), "<Path>" + secondPath + "</Path>");
        ASSERT_TRUE(Testing::WriteTestFile(RecordFile(), RegistryXml(recorded).toUtf8()));
        ASSERT_TRUE(WaitingSetup::Offer(EntryAction, {{"pkg/setup.run", Md5Of(SetupBytes), QString()},
                                                      {secondPath, Md5Of(SecondBytes), QString()}}));
    }

    static QString RecordFile() { return UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml"; }

    static QStringList RecordedIds() { return Loaded(Testing::ReadTestFile(RecordFile())).GetAllIds(); }

    // A hidden content item of the bytes at the path, published, offered by the catalogue and checked for.
    void OfferHiddenItem(QString const& path, QByteArray const& bytes)
    {
        Publish(path, bytes);
        PublishCatalogue(RegistryXml(ItemXml("Content", "offered", "1", Md5Of(bytes),
                                             "<Path>" + path + "</Path><HiddenUpdate>true</HiddenUpdate>")),
                         "");
        UpdateItemsCount counts;
        downloader_.Invoker_CheckForUpdate("SDU", "", counts);
    }
};

// The check forgets none of the set's files and ids, whatever the catalogue
// names; a text of no bytes forgets nothing at all, and a catalogue that
// names nothing still takes the parts and ids of items outside the set. A
// setup an earlier version left has no set: only its program stays.
TEST_F(WaitingSetupTest, TheCheckForgetsNoneOfTheWaitingSetsFilesAndIds)
{
    QByteArray const other = "the part of an item outside the set";
    // An item outside the set, and an id at the set's second file that the set was not verified with.
    QString const others = ItemXml("Content", "other", "1", Md5Of(other), "<Path>pkg/other.bin</Path>") +
                           ItemXml("Content", "stale", "1", Md5Of("stale"), "<Path>pkg/extra.bin</Path>");
    QString const setupAlone =
        RegistryXml(ItemXml("Package", "setup", "1", Md5Of(SetupBytes), "<Path>pkg/setup.run</Path>"));
    struct Case
    {
        char const* name;
        QString catalogue;
        bool setRecorded;
        bool secondKept;
        QStringList ids;
    } const cases[] = {
        {"no bytes", "", true, true, {"other", "second", "setup", "stale"}},
        {"the setup alone", setupAlone, true, true, {"second", "setup"}},
        {"no item", "<UpdateRegistry/>", true, true, {"second", "setup"}},
        {"no item, an earlier version's setup", "<UpdateRegistry/>", false, false, {"setup"}},
    };
    for (Case const& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(LeaveWaiting("pkg/extra.bin", true, others)) << c.name;
        ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/other.bin"), other)) << c.name;
        if (!c.setRecorded)
            System::Settings::ResetGlobal("UpdateFileSet");
        PublishCatalogue(c.catalogue, "");
        UpdateItemsCount counts;
        downloader_.Invoker_CheckForUpdate("SDU", "", counts);

        EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/setup.run")), SetupBytes) << c.name;
        EXPECT_EQ(QFile::exists(Downloaded("pkg/extra.bin")), c.secondKept) << c.name;
        EXPECT_EQ(QFile::exists(Downloaded("pkg/other.bin")), c.catalogue.isEmpty()) << c.name;
        EXPECT_EQ(RecordedIds(), c.ids) << c.name;
        EXPECT_EQ(ServiceSettings::GetUpdateFileName(), EntryAction) << c.name;
    }
}

// The record holds no updater: the start's clean-up keeps the set's while
// its setup waits, and only then.
TEST_F(WaitingSetupTest, TheStartKeepsTheSetsUpdaterWhileItsSetupWaits)
{
    struct Case
    {
        char const* name;
        QString waiting; // "UpdateFileName" at the start
        bool kept;
    } const cases[] = {
        {"its setup waits", EntryAction, true},
        {"an earlier version's setup waits", "./pkg/old-setup.run", false},
        {"no setup waits", "", false},
    };
    for (Case const& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(LeaveWaiting("pkg/updater.bin", false)) << c.name;
        ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/stray.bin"), "stray")) << c.name;
        ServiceSettings::SetUpdateFileName(c.waiting);

        UpdateDownloader::RemoveUnrecordedFiles();
        EXPECT_EQ(QFile::exists(Downloaded("pkg/updater.bin")), c.kept) << c.name;
        EXPECT_TRUE(QFile::exists(Downloaded("pkg/setup.run"))) << c.name;
        EXPECT_FALSE(QFile::exists(Downloaded("pkg/stray.bin"))) << c.name;
    }
}

// Room for a new file is never made of the set's files: the new file gets
// what is left, here nothing, and the setup is still offered whole.
TEST_F(WaitingSetupTest, RoomMakingKeepsTheSetsFiles)
{
    ASSERT_NO_FATAL_FAILURE(LeaveWaiting("pkg/updater.bin", false));
    long long const folderBytes = SetupBytes.size() + SecondBytes.size();
    downloader_.SetCaps(folderBytes, folderBytes);
    OfferHiddenItem("pkg/new.bin", "a new file");
    Testing::LogCapture log;

    UpdateItemsCount counts;
    EXPECT_EQ(downloader_.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyHidden, counts),
              UPDATE_DOWNLOAD_RESULT_Failed);
    EXPECT_FALSE(log.ReadAll().contains("for room in the download folder")) << log.ReadAll().toStdString();
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/updater.bin")), SecondBytes);
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/setup.run")), SetupBytes);
    EXPECT_EQ(ServiceSettings::GetUpdateFileName(), EntryAction);
}

// A download that writes any file of the set stops offering the setup before
// it writes; one that writes beside the set leaves it offered.
TEST_F(WaitingSetupTest, ADownloadToAnyFileOfTheSetStopsTheOffer)
{
    struct Case
    {
        char const* name;
        QString path;
        bool offered;
    } const cases[] = {
        {"the set's second file", "pkg/extra.bin", false},
        {"the set's second file by a doubled slash", "pkg//extra.bin", false},
        {"the setup's own file", "pkg/setup.run", false},
        {"a file beside the set", "pkg/new.bin", true},
        {"a case variant of the set's second file", "pkg/Extra.bin", true},
        {"a case variant of the setup's folder", "PKG/setup.run", true},
    };
    for (Case const& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(LeaveWaiting("pkg/extra.bin", true)) << c.name;
        OfferHiddenItem(c.path, "unsigned bytes");
        Testing::LogCapture log;

        UpdateItemsCount counts;
        EXPECT_EQ(downloader_.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyHidden, counts),
                  UPDATE_DOWNLOAD_RESULT_Success)
            << c.name;
        EXPECT_EQ(ServiceSettings::GetUpdateFileName(), c.offered ? EntryAction : QString()) << c.name;
        if (c.offered)
        {
            EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/extra.bin")), SecondBytes) << c.name;
        }
        EXPECT_EQ(log.ReadAll().contains("The item offered is downloaded to a file of the waiting setup"), !c.offered)
            << c.name << "\n" << log.ReadAll().toStdString();
    }
}

// What the server names decides the set's size: a download of more files,
// or of longer paths, than a waiting setup keeps is not offered, and the
// setting stays small.
TEST_F(WaitingSetupTest, ASetBeyondItsBoundsIsNotOffered)
{
    auto const files = [](int count, int pathLength) {
        QList<WaitingSetup::File> made;
        for (int i = 0; i < count; ++i)
        {
            QString const name = QString("pkg/%1").arg(i);
            // With a look of the longest a file shows, which the text leaves out where it does not fit.
            made.append({name + QString(pathLength - name.size(), 'x'), Md5Of(name.toUtf8()),
                         QString("%1:%1:%2:%2:%2").arg(UINT64_MAX).arg(INT64_MAX)});
        }
        return made;
    };
    struct Case
    {
        char const* name;
        QList<WaitingSetup::File> files;
        char const* refusal; // nullptr: offered
    } const cases[] = {
        {"as many files as it keeps", files(WaitingSetup::MAX_FILES, 100), nullptr},
        {"a file more", files(WaitingSetup::MAX_FILES + 1, 100), "its set of 257 files is more than the 256"},
        {"paths of the longest an item may have", files(64, 2048), "characters is longer than the 65536"},
    };
    for (Case const& c : cases)
    {
        System::Settings::ResetGlobal("UpdateFileName");
        System::Settings::ResetGlobal("UpdateFileSet");
        Testing::LogCapture log;

        bool const offered = c.refusal == nullptr;
        EXPECT_EQ(WaitingSetup::Offer(EntryAction, c.files), offered) << c.name;
        EXPECT_EQ(ServiceSettings::GetUpdateFileName(), offered ? EntryAction : QString()) << c.name;
        EXPECT_LE(ServiceSettings::GetUpdateFileSet().size(), WaitingSetup::MAX_TEXT_CHARACTERS) << c.name;
        EXPECT_EQ(WaitingSetup::Files().size(), offered ? c.files.size() + 1 : 0) << c.name;
        EXPECT_EQ(log.ReadAll().contains("ERROR UpdatesManager: The setup is not offered"), !offered) << c.name;
        EXPECT_TRUE(offered || log.ReadAll().contains(c.refusal)) << c.name << "\n" << log.ReadAll().toStdString();
    }
}

// A set whose looks make its text longer than its bound keeps the looks of
// its largest files, wherever they stand: the files left without one are the
// ones read again at every request.
TEST_F(WaitingSetupTest, ASetNearItsBoundKeepsTheLooksOfItsLargestFiles)
{
    QList<WaitingSetup::File> files;
    for (int i = 0; i < WaitingSetup::MAX_FILES; ++i)
    {
        QString const name = QString("pkg/%1").arg(i);
        // The last one is large, the rest are of a few bytes.
        qint64 const size = i == WaitingSetup::MAX_FILES - 1 ? 4000000000LL : i;
        files.append({name + QString(150 - name.size(), 'x'), Md5Of(name.toUtf8()),
                      QString("%1:%1:%2:%3:%3").arg(UINT64_MAX).arg(size).arg(INT64_MAX)});
    }

    ASSERT_TRUE(WaitingSetup::Offer(EntryAction, files));

    QString const text = ServiceSettings::GetUpdateFileSet();
    EXPECT_LE(text.size(), WaitingSetup::MAX_TEXT_CHARACTERS);
    QJsonArray const seen = QJsonDocument::fromJson(text.toUtf8()).object().value("seen").toArray();
    ASSERT_EQ(seen.size(), files.size()) << text.left(200).toStdString();
    EXPECT_EQ(seen.last().toString(), files.last().seen);
    int kept = 0;
    for (QJsonValue const& look : seen)
        kept += look.toString().isEmpty() ? 0 : 1;
    EXPECT_GT(kept, files.size() / 2);
    EXPECT_EQ(WaitingSetup::Files().size(), files.size() + 1);
}

// The recorded set is a setting, no catalogue: one that an offer would not
// have written, damaged or planted, is refused whole with a log line, and
// only the setup's program is kept, as for a setup an earlier version left.
TEST_F(WaitingSetupTest, ARecordedSetThatNoOfferWritesIsRefused)
{
    QString const md5 = Md5Of(SecondBytes);
    auto const set = [](QString const& setup, QString const& files) {
        return "{\"setup\":\"" + setup + "\",\"files\":[" + files + "]}";
    };
    auto const file = [](QString const& path, QString const& md5) { return "[\"" + path + "\",\"" + md5 + "\"]"; };
    QString const second = file("pkg/extra.bin", md5);
    QStringList tooMany;
    for (int i = 0; i <= WaitingSetup::MAX_FILES; ++i)
        tooMany << file(QString("pkg/%1").arg(i), md5);
    QString const setup = UpdateHelper::GetDownloadUpdatePath() + "/pkg/setup.run";
    struct Case
    {
        char const* name;
        QString text;
        char const* refusal; // nullptr: read as written
    } const cases[] = {
        {"as an offer writes it", set(EntryAction, second), nullptr},
        {"longer than it may be", set(EntryAction, second + "," + file(QString(70000, 'x'), md5)), "longer than"},
        {"no set", "{\"setup\":", "it is no set"},
        {"of another setup", set("./pkg/other.run", second), "another setup's"},
        {"without files", "{\"setup\":\"" + EntryAction + "\"}", "names no files"},
        {"of more files than it keeps", set(EntryAction, tooMany.join(',')), "more than"},
        {"a file that is no pair", set(EntryAction, second + ",[\"pkg/x.bin\"]"), "no path and md5"},
        {"a path up the tree", set(EntryAction, second + "," + file("pkg/../../etc/passwd", md5)), "does not stay"},
        {"a path from the root", set(EntryAction, second + "," + file("/etc/passwd", md5)), "does not stay"},
        {"a path with a remote part", set(EntryAction, file("pkg/a.bin<https://x/a", md5)), "does not stay"},
    };
    for (Case const& c : cases)
    {
        ServiceSettings::SetUpdateFileName(EntryAction);
        // Planted in the store: the setter refuses a text past its bound.
        Zorv::System::Settings::SetGlobalString("UpdateFileSet", c.text);
        Testing::LogCapture log;

        QHash<QString, QString> expected{{setup, QString()}};
        if (!c.refusal)
            expected.insert(UpdateHelper::GetDownloadUpdatePath() + "/pkg/extra.bin", md5);
        EXPECT_EQ(WaitingSetup::Files(), expected) << c.name;
        QString const logged = log.ReadAll();
        EXPECT_EQ(logged.contains("UpdateDownloader: The waiting setup's recorded set is refused"),
                  c.refusal != nullptr)
            << c.name << "\n" << logged.toStdString();
        EXPECT_TRUE(!c.refusal || logged.contains(c.refusal)) << c.name << "\n" << logged.toStdString();
    }
}

} // namespace WaitingSetupTesting

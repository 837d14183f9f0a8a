#include "Service/ServiceSettings.h"
#include "Service/Update/Private/DownloadFolder.h"
#include "tests/Service/Update/UpdateServerFixture.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace UpdateDownloadTesting {

using namespace UpdateServerTesting;
using UpdateRegistryTesting::ItemXml;
using UpdateRegistryTesting::Loaded;
using UpdateRegistryTesting::RegistryXml;
using namespace Zorv::Update::Private;

// Several of the client's 8 KiB chunks, with no repeating period that could hide an offset error.
QByteArray Payload(int size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (char& byte : bytes)
    {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Counts the events of a folder that match, from the watch's making on.
class FolderEvents
{
public:
    FolderEvents(QString const& folder, uint32_t mask, std::function<bool(inotify_event const&)> matches)
        : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), matches_(std::move(matches))
    {
        EXPECT_GE(::inotify_add_watch(descriptor_, QFile::encodeName(folder).constData(), mask), 0);
    }
    ~FolderEvents() { ::close(descriptor_); }
    FolderEvents(FolderEvents const&) = delete;
    FolderEvents& operator=(FolderEvents const&) = delete;

    // The events so far; they are in once their cause returned.
    int Count()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t length;
        while ((length = ::read(descriptor_, buffer, sizeof(buffer))) > 0)
        {
            for (char* at = buffer; at < buffer + length;)
            {
                auto const* event = reinterpret_cast<inotify_event const*>(at);
                if (matches_(*event))
                    ++count_;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }

private:
    int descriptor_;
    std::function<bool(inotify_event const&)> matches_;
    int count_ = 0;
};

// The writes of the download record: each puts a complete file in the record's place.
class RecordWrites : public FolderEvents
{
public:
    explicit RecordWrites(QString const& folder)
        : FolderEvents(folder, IN_MOVED_TO | IN_CLOSE_WRITE, [](inotify_event const& event) {
              return event.len > 0 && QByteArray(event.name) == "LocalUpdateItems.xml";
          })
    {
    }
};

// The listings of a folder below the download folder: each walk opens it to
// read its entries, and nothing else does once it exists (the record's write
// opens the download folder itself to flush it).
class FolderListings : public FolderEvents
{
public:
    explicit FolderListings(QString const& folder)
        : FolderEvents(folder, IN_OPEN, [](inotify_event const& event) {
              return event.len == 0 && (event.mask & IN_ISDIR) != 0;
          })
    {
    }
};

int const ItemSize = 200 * 1024;
QString const ItemPath = "pkg/data.bin";

class UpdateDownloadTest : public UpdateServerFixture
{
protected:
    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        payload_ = Payload(ItemSize);
    }

    // Publishes the item and a catalogue naming it as hidden, then checks.
    void Offer(QString const& type, QByteArray const& served, QString const& catalogueMd5, QString const& extra,
               QString const& certificates = QString())
    {
        Publish(ItemPath, served);
        QString const item = ItemXml(type, "data", "1", catalogueMd5,
                                     "<Path>" + ItemPath + "</Path><HiddenUpdate>true</HiddenUpdate>" + extra);
        PublishCatalogue(RegistryXml(item, certificates.isEmpty() ? QString() : "<Certs>" + certificates + "</Certs>"),
                         "");
        ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                  UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    }

    void OfferContent() { Offer("Content", payload_, Md5Of(payload_), QString()); }

    UPDATE_DOWNLOAD_RESULT Download()
    {
        progress_.clear();
        return downloader_.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyHidden, counts_);
    }

    // The setup item "setup" at pkg/setup.run, downloaded whole.
    void DownloadSetup()
    {
        Publish("pkg/setup.run", payload_);
        PublishCatalogue(RegistryXml(ItemXml("Content", "setup", "1", Md5Of(payload_),
                                             "<Path>pkg/setup.run</Path><HiddenUpdate>true</HiddenUpdate>")),
                         "");
        ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                  UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
        ASSERT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success);
    }

    static void Record(QString const& md5)
    {
        ASSERT_TRUE(Testing::WriteTestFile(UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml",
                                           RegistryXml(ItemXml("Content", "data", "1", md5)).toUtf8()));
    }

    static QByteArray OnDisk() { return Testing::ReadTestFile(Downloaded(ItemPath)); }

    static QString RecordFile() { return UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml"; }

    // The file's modification time that many seconds after a day ago: the
    // file system's clock may not tell quick writes apart.
    static void Age(QString const& path, int seconds)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1).addSecs(seconds),
                                     QFileDevice::FileModificationTime))
            << path.toStdString();
    }

    // Hidden content items of the payload at those paths, named by their file's base name.
    static QString ItemsAt(QStringList const& paths, QByteArray const& bytes)
    {
        QString items;
        for (QString const& path : paths)
            items += ItemXml("Content", QFileInfo(path).baseName(), "1", Md5Of(bytes),
                             "<Path>" + path + "</Path><HiddenUpdate>true</HiddenUpdate>");
        return items;
    }

    // The item offered, and every attempt of its download dropped part-way: the bytes left on disk.
    qint64 DownloadDropped()
    {
        OfferContent();
        UpdateFileRoutes::Fault drop;
        drop.ending = Testing::HttpReply::DropAfterPart;
        // Each of the engine's attempts gets this much: short of the file after all of them.
        drop.partBytes = 30000;
        routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), drop);
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed);
        routes_.ClearFaults();
        return QFileInfo(Downloaded(ItemPath)).size();
    }

    QByteArray payload_;
    UpdateItemsCount counts_;
};

TEST_F(UpdateDownloadTest, FilesOnDiskAreResumedFoundCompleteOrFetchedAfresh)
{
    OfferContent();
    QString const md5 = Md5Of(payload_);
    struct Case
    {
        char const* name;
        QByteArray onDisk; // null: no file
        QString recorded;  // empty: no record
        QList<QByteArray> ranges;
    } const cases[] = {
        {"nothing on disk", QByteArray(), "", {""}},
        {"partial, recorded in capitals", payload_.left(50000), md5.toUpper(), {"bytes=50000-"}},
        {"complete and recorded", payload_, md5, {}},
        {"longer than the server's", payload_ + "tail", md5, {""}},
        {"not recorded", payload_.left(50000), "", {""}},
        {"recorded with another md5", payload_.left(50000), "0123456789abcdef0123456789abcdef", {""}},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), false);
        if (!c.onDisk.isNull())
        {
            ASSERT_TRUE(Testing::WriteTestFile(Downloaded(ItemPath), c.onDisk));
        }
        if (!c.recorded.isEmpty())
            Record(c.recorded);
        int const before = server_->GetRequests().size();

        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success) << c.name;
        EXPECT_EQ(OnDisk(), payload_) << c.name;
        QList<QByteArray> ranges;
        for (HttpRequest const& request : server_->GetRequests().mid(before))
        {
            if (request.method == "GET")
                ranges << request.headers.value("range");
        }
        EXPECT_EQ(ranges, c.ranges) << c.name;
        EXPECT_EQ(counts_.hiddenContentCount, 1) << c.name;
        ASSERT_FALSE(progress_.isEmpty()) << c.name;
        EXPECT_EQ(progress_.last(), 100) << c.name;
        EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end())) << c.name;
        // A fresh start records the catalogue's item before the transfer.
        EXPECT_TRUE(Testing::ReadTestFile(UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml")
                        .contains(c.ranges == QList<QByteArray>{""} ? md5.toUtf8() : c.recorded.toUtf8()))
            << c.name;
    }
}

TEST_F(UpdateDownloadTest, ATamperedFileCorruptsTheSetAndTheDownloadFolderGoes)
{
    QByteArray tampered = payload_;
    tampered[1000] = static_cast<char>(tampered[1000] ^ 1);
    Offer("Content", tampered, Md5Of(payload_), QString());
    ServiceSettings::SetUpdateFileName("setup");
    Testing::LogCapture log;

    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted);
    EXPECT_TRUE(log.ReadAll().contains(
        "ERROR UpdateDownloader: Downloading update failed: Fileset is corrupted after downloading all files"));
    EXPECT_FALSE(QFile::exists(UpdateHelper::GetDownloadUpdatePath()));
    EXPECT_TRUE(ServiceSettings::GetUpdateFileName().isEmpty());
    EXPECT_EQ(counts_.hiddenContentCount, 0);
}

TEST_F(UpdateDownloadTest, PackagesNeedTheSignatureOfAnAuthorisedCatalogueCertificate)
{
    struct Case
    {
        char const* name;
        QString type;
        QString signer; // empty: unsigned
        QString certificate;
        char const* error;
    } const cases[] = {
        {"signed package", "Package", "signer", "signer", nullptr},
        {"signed by a rogue root", "Package", "rogue", "rogue", "Cannot verify signature for file: "},
        {"signer not in the catalogue", "Package", "signer", "rogue", "Cannot verify signature for file: "},
        // Issued by the customer, but for a server: its key signs nothing.
        {"signed by a server's key", "Package", "customerServer", "customerServer",
         "Cannot verify signature for file: "},
        {"unsigned package", "Package", "", "signer", "file is unsigned: "},
        {"unsigned updater", "Updater", "", "signer", "file is unsigned: "},
        {"unsigned content", "Content", "", "signer", nullptr},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), false);
        Publish(ItemPath, payload_);
        QString const signature = c.signer.isEmpty() ? QString() : SignatureXml(c.signer, ItemPath);
        if (c.type == "Updater")
        {
            // An updater comes only beside a package.
            Publish("pkg/app.bin", "app");
            PublishCatalogue(
                RegistryXml(ItemXml("Package", "app", "1", Md5Of("app"),
                                    "<Path>pkg/app.bin</Path><HiddenUpdate>true</HiddenUpdate>" +
                                        SignatureXml("signer", "pkg/app.bin")) +
                                ItemXml("Updater", "data", "1", Md5Of(payload_),
                                        "<Path>" + ItemPath + "</Path><HiddenUpdate>true</HiddenUpdate>"),
                            "<Certs>" + CertificateXml(c.certificate) + "</Certs>"),
                "");
            ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                      UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
        }
        else
            Offer(c.type, payload_, Md5Of(payload_), signature, CertificateXml(c.certificate));
        Testing::LogCapture log;
        UPDATE_DOWNLOAD_RESULT const result = Download();
        QString const text = log.ReadAll();
        if (c.error)
        {
            EXPECT_EQ(result, UPDATE_DOWNLOAD_RESULT_SetupFileCorrupted) << c.name;
            EXPECT_TRUE(text.contains(QString("ERROR UpdateDownloader: ") + c.error + Downloaded(ItemPath)))
                << c.name << "\n" << text.toStdString();
        }
        else
            EXPECT_EQ(result, UPDATE_DOWNLOAD_RESULT_Success) << c.name << "\n" << text.toStdString();
    }
}

TEST_F(UpdateDownloadTest, ServerRefusalsFailTheDownloadBeforeAnyFolderIsMade)
{
    OfferContent();
    for (int status : {404, 301, 401})
    {
        UpdateFileRoutes::Fault fault;
        fault.status = status;
        routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), fault);
        Testing::LogCapture log;
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed) << status;
        QString const text = log.ReadAll();
        EXPECT_TRUE(text.contains("UpdateDownloader: Downloading update failed: ")) << status;
        EXPECT_FALSE(text.contains("ERROR")) << status;
        EXPECT_FALSE(QFile::exists(UpdateHelper::GetDownloadUpdatePath())) << status;
    }
    routes_.ClearFaults();

    // Nothing regular was offered: no request at all.
    int const before = server_->GetRequests().size();
    EXPECT_EQ(downloader_.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyRegular, counts_),
              UPDATE_DOWNLOAD_RESULT_Failed);
    EXPECT_EQ(server_->GetRequests().size(), before);
    EXPECT_FALSE(QFile::exists(UpdateHelper::GetDownloadUpdatePath()));
}

// A file never grows above the engine's cap, whatever length the server
// declares, and one the server cuts short is named with what arrived.
TEST_F(UpdateDownloadTest, AFileBeyondTheCapOrCutShortIsRefusedWithItsReason)
{
    QByteArray const declared =
        "Content-Length: " + QByteArray::number(UpdateDownloader::MAX_FILE_BYTES + 1);
    server_ = Serve([this, declared](HttpRequest const& request) {
        if (request.target.startsWith(("/VLT/" + ItemPath).toUtf8()))
            return Testing::HttpReply::Make(200, "endless", {declared}, false);
        return routes_.Answer(request);
    });
    System::Settings::SetGlobalString("UpdateServerUrl", server_->Url("/"));
    OfferContent();
    Testing::LogCapture log;
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed);
    EXPECT_TRUE(log.ReadAll().contains("ERROR UpdateDownloader: Downloading update failed: " + Downloaded(ItemPath) +
                                       " is larger than 1073741824 bytes"))
        << log.ReadAll().toStdString();
    EXPECT_LE(QFileInfo(Downloaded(ItemPath)).size(), 0);

    server_ = Serve([this](HttpRequest const& request) { return routes_.Answer(request); });
    System::Settings::SetGlobalString("UpdateServerUrl", server_->Url("/"));
    OfferContent();
    UpdateFileRoutes::Fault drop;
    drop.ending = Testing::HttpReply::DropAfterPart;
    drop.partBytes = 30000;
    routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), drop);
    Testing::LogCapture cut;
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed);
    QString const text = cut.ReadAll();
    EXPECT_TRUE(text.contains("ERROR UpdateDownloader: Downloading update failed: the server ended " +
                              Downloaded(ItemPath) + " after "))
        << text.toStdString();
    EXPECT_TRUE(text.contains(" of " + QString::number(ItemSize) + " bytes\n")) << text.toStdString();
}

TEST_F(UpdateDownloadTest, DroppedAndCancelledTransfersKeepTheirPartAndTheNextRunResumesIt)
{
    qint64 const dropped = DownloadDropped();
    EXPECT_GT(dropped, 0);
    EXPECT_LT(dropped, ItemSize);

    // The transfer's first report, then the first chunk's: the next question stops it.
    cancelWhen_ = [this] { return progress_.size() >= 2; };
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Canceled);
    EXPECT_EQ(RangesOf(("/VLT/" + ItemPath).toUtf8()).last(), "bytes=" + QByteArray::number(dropped) + "-");
    qint64 const kept = QFileInfo(Downloaded(ItemPath)).size();
    EXPECT_GT(kept, dropped);
    EXPECT_LT(kept, ItemSize);
    EXPECT_EQ(counts_.hiddenContentCount, 0);

    cancelWhen_ = nullptr;
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success);
    EXPECT_EQ(RangesOf(("/VLT/" + ItemPath).toUtf8()).last(), "bytes=" + QByteArray::number(kept) + "-");
    EXPECT_EQ(OnDisk(), payload_);
}

// A regular download is whole and verified when the agent's bar is full: a
// stop then cuts the pause the bar is shown for, and the success stays.
TEST_F(UpdateDownloadTest, AStopWhileTheFullBarShowsEndsThePauseAndKeepsTheSuccess)
{
    Publish(ItemPath, payload_);
    PublishCatalogue(RegistryXml(ItemXml("Content", "data", "1", Md5Of(payload_), "<Path>" + ItemPath + "</Path>")),
                     "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyRegular);
    // Once the file is whole, the cancel comes at the question after the first k: those of the
    // verification end the download Canceled, and the first one after them comes in the pause.
    bool answered = false;
    UPDATE_DOWNLOAD_RESULT result = UPDATE_DOWNLOAD_RESULT_Canceled;
    for (int k = 0; k < 100 && result == UPDATE_DOWNLOAD_RESULT_Canceled; ++k)
    {
        int asked = 0;
        answered = false;
        cancelWhen_ = [&] {
            if (QFileInfo(Downloaded(ItemPath)).size() == ItemSize && ++asked > k)
                answered = true;
            return answered;
        };
        result = downloader_.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyRegular, counts_);
    }
    cancelWhen_ = nullptr;
    EXPECT_EQ(result, UPDATE_DOWNLOAD_RESULT_Success);
    EXPECT_TRUE(answered);
    EXPECT_EQ(OnDisk(), payload_);
}

// A stop during the fetch afresh that a short resume cost keeps what that
// fetch wrote and the record that names it: the next download resumes it.
TEST_F(UpdateDownloadTest, AStopDuringTheFetchAfreshKeepsItsPartForTheNextDownload)
{
    OfferContent();
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded(ItemPath), payload_.left(50000)));
    Record(Md5Of(payload_));
    UpdateFileRoutes::Fault cut;
    cut.headLength = 0;
    cut.shortRangeBytes = 100;
    routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), cut);
    // Once the fetch afresh has written some of the file.
    cancelWhen_ = [this] {
        return RangesOf(("/VLT/" + ItemPath).toUtf8()).contains("") && QFileInfo(Downloaded(ItemPath)).size() > 0;
    };

    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Canceled);
    cancelWhen_ = nullptr;
    EXPECT_EQ(RangesOf(("/VLT/" + ItemPath).toUtf8()), QList<QByteArray>({"bytes=50000-", ""}));
    qint64 const kept = QFileInfo(Downloaded(ItemPath)).size();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, ItemSize);
    EXPECT_EQ(OnDisk(), payload_.left(static_cast<int>(kept)));
    EXPECT_EQ(Loaded(Testing::ReadTestFile(RecordFile())).GetItemMd5("data"), Md5Of(payload_));

    routes_.ClearFaults();
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success);
    EXPECT_EQ(RangesOf(("/VLT/" + ItemPath).toUtf8()).last(), "bytes=" + QByteArray::number(kept) + "-");
    EXPECT_EQ(OnDisk(), payload_);
}

TEST_F(UpdateDownloadTest, ProgressStaysWithinZeroToHundredWhateverSizeTheServerStates)
{
    OfferContent();
    struct Case
    {
        long long headLength;
        int first;
        int last;
    } const cases[] = {{1000, 0, 100}, {0, 0, 100}, {ItemSize * 10LL, 0, 10}};
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), false);
        UpdateFileRoutes::Fault fault;
        fault.headLength = c.headLength;
        routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), fault);
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success) << c.headLength;
        ASSERT_GE(progress_.size(), 2) << c.headLength;
        EXPECT_EQ(progress_.first(), c.first) << c.headLength;
        EXPECT_EQ(progress_.last(), c.last) << c.headLength;
        EXPECT_LE(*std::max_element(progress_.begin(), progress_.end()), 100) << c.headLength;
        if (c.headLength == 0)
        {
            EXPECT_EQ(progress_.count(0), progress_.size() - 1);
        }
    }
}

TEST_F(UpdateDownloadTest, ADownloadKilledMidTransferIsResumedAndVerifiedByTheNextRun)
{
    int const size = 4 * 1024 * 1024;
    payload_ = Payload(size);
    OfferContent();
    UpdateFileRoutes::Fault stall;
    stall.ending = Testing::HttpReply::StallAfterPart;
    stall.partBytes = size / 2;
    routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), stall);
    {
        Testing::ForkedChild child([this](Testing::ChildChannel& channel) {
            bool told = false;
            UpdateDownloader downloader(System::Delegate<bool()>(), System::Delegate<void(int)>([&](int value) {
                                            if (value >= 40 && !told)
                                            {
                                                told = true;
                                                channel.Send('p');
                                            }
                                        }),
                                        constraints_);
            UpdateItemsCount counts;
            downloader.Invoker_CheckForUpdate("SDU", "", counts);
            downloader.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyHidden, counts);
            return 0;
        });
        ASSERT_EQ(child.GetChannel().Receive(60000), 'p');
        ASSERT_EQ(::kill(child.GetPid(), SIGKILL), 0);
        EXPECT_EQ(child.Wait(), -SIGKILL);
    }
    routes_.ClearFaults();
    qint64 const left = QFileInfo(Downloaded(ItemPath)).size();
    ASSERT_GT(left, 0);
    ASSERT_LT(left, size);

    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success);
    EXPECT_EQ(RangesOf(("/VLT/" + ItemPath).toUtf8()).last(), "bytes=" + QByteArray::number(left) + "-");
    EXPECT_EQ(OnDisk(), payload_);
}

// What a transfer refused is no part of any file: it goes, resumed part and all.
TEST_F(UpdateDownloadTest, AFileTheTransferRefusedLeavesNoPartFile)
{
    long long const cap = 64 * 1024;
    downloader_.SetCaps(cap, 4 * cap);
    // The file itself is within the cap: only what the server sends for it is not.
    payload_ = Payload(cap / 2);
    QByteArray const endless(ItemSize, 'e');
    QByteArray const chunked = QByteArray::number(ItemSize, 16) + "\r\n" + endless + "\r\n0\r\n\r\n";
    using Testing::HttpReply;
    struct Case
    {
        char const* name;
        HttpReply reply;
        bool resumed;
        QString logged;
    } const cases[] = {
        {"no length, past the cap", HttpReply::Make(200, endless, {}, false), false, " is larger than 65536 bytes"},
        {"a resumed part, then the whole past the cap", HttpReply::Make(200, endless, {}, false), true,
         " is larger than 65536 bytes"},
        {"a declared length past the cap", HttpReply::Make(200, "x", {"Content-Length: 65537"}, false), false,
         " is larger than 65536 bytes"},
        {"a length beside chunked coding", HttpReply::Make(200, chunked, {"Transfer-Encoding: chunked"}), true,
         ": Refused answer: both Transfer-Encoding and Content-Length"},
        {"two lengths that differ, the last short",
         HttpReply::Make(200, payload_, {"Content-Length: " + QByteArray::number(payload_.size()), "Content-Length: 1"},
                         false),
         true, ": Refused answer: two different Content-Length values"},
    };
    for (Case const& c : cases)
    {
        server_ = Serve([this, &c](HttpRequest const& request) {
            if (request.method == "GET" && request.target.startsWith(("/VLT/" + ItemPath).toUtf8()))
                return c.reply;
            return routes_.Answer(request);
        });
        System::Settings::SetGlobalString("UpdateServerUrl", server_->Url("/"));
        OfferContent();
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), false);
        if (c.resumed)
        {
            ASSERT_TRUE(Testing::WriteTestFile(Downloaded(ItemPath), payload_.left(1000)));
            Record(Md5Of(payload_));
        }
        Testing::LogCapture log;
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed) << c.name;
        EXPECT_TRUE(log.ReadAll().contains("ERROR UpdateDownloader: Downloading update failed: " +
                                           Downloaded(ItemPath) + c.logged))
            << c.name << "\n" << log.ReadAll().toStdString();
        EXPECT_FALSE(QFile::exists(Downloaded(ItemPath))) << c.name;
    }
}

// A server that names a new item at each check fills the folder up to its
// cap at most: the file of an item the catalogue no longer names goes.
TEST_F(UpdateDownloadTest, NewItemsAtEachCheckKeepTheFolderWithinItsCap)
{
    long long const cap = 64 * 1024;
    downloader_.SetCaps(cap, 2 * cap);
    payload_ = Payload(cap);
    QDateTime const start = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int check = 0; check < 3; ++check)
    {
        QString const path = QString("pkg/item%1.bin").arg(check);
        Publish(path, payload_);
        PublishCatalogue(RegistryXml(ItemXml("Content", "item" + QString::number(check), "1", Md5Of(payload_),
                                             "<Path>" + path + "</Path><HiddenUpdate>true</HiddenUpdate>")),
                         "");
        ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                  UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success) << check;
        // The file system's clock may not tell quick writes apart.
        QFile written(Downloaded(path));
        ASSERT_TRUE(written.open(QIODevice::ReadWrite)) << check;
        ASSERT_TRUE(written.setFileTime(start.addSecs(check), QFileDevice::FileModificationTime)) << check;
        long long folderBytes = 0;
        for (char const* name : {"item0.bin", "item1.bin", "item2.bin"})
            folderBytes += QFileInfo(Downloaded("pkg/" + QString(name))).size();
        EXPECT_LE(folderBytes, 2 * cap) << check;
    }
    EXPECT_FALSE(QFile::exists(Downloaded("pkg/item0.bin")));
    EXPECT_FALSE(QFile::exists(Downloaded("pkg/item1.bin")));
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/item2.bin")), payload_);
}

// A catalogue that no longer names an item takes the item's part and its id
// out of the download folder and the record, as long as nothing else holds
// them: the setup that waits for its install keeps both. A server that names
// a new item at every check, each cut short, leaves the last one only.
TEST_F(UpdateDownloadTest, ACatalogueThatNoLongerNamesAnItemTakesItsPartAndIdAway)
{
    ASSERT_NO_FATAL_FAILURE(DownloadSetup());
    ServiceSettings::SetUpdateFileName("./pkg/setup.run");

    QString const record = UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml";
    DownloadFolder const folder(UpdateHelper::GetDownloadUpdatePath(), record);
    auto const partsOnDisk = [&folder] {
        QStringList names;
        for (DownloadFolder::PartFile const& file : folder.List().Files())
            names << QFileInfo(file.path).fileName();
        names.sort();
        return names;
    };
    UpdateFileRoutes::Fault drop;
    drop.ending = Testing::HttpReply::DropAfterPart;
    drop.partBytes = 10000;
    QString last;
    for (int check = 0; check < 40; ++check)
    {
        last = QString("item%1").arg(check, 2, 10, QChar('0'));
        QString const path = "pkg/" + last + ".bin";
        Publish(path, payload_);
        routes_.SetFault(("/VLT/" + path).toUtf8(), drop);
        PublishCatalogue(RegistryXml(ItemXml("Content", last, "1", Md5Of(payload_),
                                             "<Path>" + path + "</Path><HiddenUpdate>true</HiddenUpdate>")),
                         "");
        ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                  UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed) << check;

        EXPECT_EQ(Loaded(Testing::ReadTestFile(record)).GetAllIds(), QStringList({last, "setup"})) << check;
        EXPECT_EQ(partsOnDisk(), QStringList({last + ".bin", "setup.run"})) << check;
    }
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/setup.run")), payload_);

    // The next start keeps both, and the last item's part is resumed.
    UpdateDownloader::RemoveUnrecordedFiles();
    EXPECT_EQ(partsOnDisk(), QStringList({last + ".bin", "setup.run"}));
    qint64 const part = QFileInfo(Downloaded("pkg/" + last + ".bin")).size();
    ASSERT_GT(part, 0);
    routes_.ClearFaults();
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success);
    EXPECT_EQ(RangesOf(("/VLT/pkg/" + last + ".bin").toUtf8()).last(), "bytes=" + QByteArray::number(part) + "-");
    System::Settings::ResetGlobal("UpdateFileName");
}

// The folder's entries, folders among them, are capped as its bytes are: the
// oldest part that nothing keeps goes with the folders it leaves empty, and a
// file that the kept entries leave no place is not fetched, nor are its
// folders made.
TEST_F(UpdateDownloadTest, TheFoldersEntriesAreCappedAsItsBytesAre)
{
    payload_ = Payload(1000);
    // An earlier version's strays, four entries each with their folders.
    QStringList const strays = {"old/a/b/s0.bin", "new/a/b/s1.bin"};
    for (int i = 0; i < strays.size(); ++i)
    {
        ASSERT_TRUE(Testing::WriteTestFile(Downloaded(strays.at(i)), "stray"));
        ASSERT_NO_FATAL_FAILURE(Age(Downloaded(strays.at(i)), i));
    }
    Publish("p/a.bin", payload_);
    Publish("q/r/b.bin", payload_);
    PublishCatalogue(RegistryXml(ItemsAt({"p/a.bin"}, payload_)), "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    // 8 entries and the item's 2: the older stray goes, the younger fits beside the item.
    downloader_.SetCaps(UpdateDownloader::MAX_FILE_BYTES, UpdateDownloader::MAX_FOLDER_BYTES, 6);
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success);
    EXPECT_FALSE(QFile::exists(Downloaded("old")));
    EXPECT_TRUE(QFile::exists(Downloaded(strays.at(1))));
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("p/a.bin")), payload_);

    System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), true);
    PublishCatalogue(RegistryXml(ItemsAt({"p/a.bin", "q/r/b.bin"}, payload_)), "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    // The first item's 2 entries are kept: the second's 3 find no place.
    downloader_.SetCaps(UpdateDownloader::MAX_FILE_BYTES, UpdateDownloader::MAX_FOLDER_BYTES, 4);
    Testing::LogCapture log;
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed);
    EXPECT_TRUE(log.ReadAll().contains("ERROR UpdateDownloader: Downloading update failed: the files kept in the "
                                       "download folder fill its 4 entries, leaving no place for " +
                                       Downloaded("q/r/b.bin")))
        << log.ReadAll().toStdString();
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("p/a.bin")), payload_);
    EXPECT_FALSE(QFile::exists(Downloaded("q")));
    EXPECT_TRUE(RangesOf("/VLT/q/r/b.bin").isEmpty());
}

// A resumed part whose end no answer named (a HEAD without a length, a 206
// whose total is "*", a 200 without a length) is checked alone once it
// lands: a short answer taken for its end costs that file one fresh start,
// never the other items' files.
TEST_F(UpdateDownloadTest, AShortAnswerOfNoKnownSizeCostsOnlyItsOwnFileAFreshStart)
{
    QByteArray const other = Payload(ItemSize + 7);
    Publish(ItemPath, payload_);
    Publish("pkg/other.bin", other);
    QString const items = ItemsAt({ItemPath}, payload_) + ItemsAt({"pkg/other.bin"}, other);
    PublishCatalogue(RegistryXml(items), "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded(ItemPath), payload_.left(50000)));
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/other.bin"), other));
    ASSERT_TRUE(Testing::WriteTestFile(RecordFile(), RegistryXml(items).toUtf8()));
    struct Case
    {
        char const* name;
        long long headLength; // -1: the file's
        QList<QByteArray> ranges;
        bool warned;
        bool whole = false; // the range answered 200 with the file's first bytes, no length
    } const cases[] = {
        {"HEAD with length 0", 0, {"bytes=50000-", ""}, true},
        // The answer is refused, the part kept: nothing to check alone.
        {"HEAD with the file's length", -1, {"bytes=50000-", "bytes=50000-", "bytes=50000-"}, false},
        {"a whole answer without a length, cut short", -1, {"bytes=50000-", ""}, true, true},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(Testing::WriteTestFile(Downloaded(ItemPath), payload_.left(50000))) << c.name;
        UpdateFileRoutes::Fault cut;
        cut.headLength = c.headLength;
        (c.whole ? cut.shortWholeBytes : cut.shortRangeBytes) = 100;
        routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), cut);
        int const before = RangesOf(("/VLT/" + ItemPath).toUtf8()).size();
        Testing::LogCapture log;

        UPDATE_DOWNLOAD_RESULT const result = Download();
        EXPECT_EQ(result, c.warned ? UPDATE_DOWNLOAD_RESULT_Success : UPDATE_DOWNLOAD_RESULT_Failed) << c.name;
        EXPECT_EQ(OnDisk(), c.warned ? payload_ : payload_.left(50000)) << c.name;
        EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/other.bin")), other) << c.name;
        EXPECT_EQ(RangesOf(("/VLT/" + ItemPath).toUtf8()).mid(before), c.ranges) << c.name;
        EXPECT_TRUE(RangesOf("/VLT/pkg/other.bin").isEmpty()) << c.name;
        EXPECT_EQ(log.ReadAll().contains("WARN  UpdateDownloader: " + Downloaded(ItemPath) +
                                         " was resumed to an end the server never named and does not match its md5: "
                                         "it is fetched afresh"),
                  c.warned)
            << c.name << "\n" << log.ReadAll().toStdString();
    }
}

// A fresh start answered with no known size (a 200 without a length, closed
// after 100 bytes) is checked alone too: a short answer costs its own file
// one fetch more and, when that is short as well, the download alone; the
// complete file beside it and the record stay.
TEST_F(UpdateDownloadTest, AShortAnswerOfNoKnownSizeToAFreshStartCostsNoOtherFile)
{
    QByteArray const other = Payload(ItemSize + 7);
    Publish(ItemPath, payload_);
    Publish("pkg/other.bin", other);
    QString const completeItem = ItemsAt({"pkg/other.bin"}, other);
    std::atomic<int> shortLeft{0};
    server_ = Serve([this, &shortLeft](HttpRequest const& request) {
        Testing::HttpReply const reply = routes_.Answer(request);
        if (request.method == "GET" && request.target.startsWith(("/VLT/" + ItemPath).toUtf8()) && --shortLeft == 0)
            routes_.ClearFaults();
        return reply;
    });
    System::Settings::SetGlobalString("UpdateServerUrl", server_->Url("/"));
    PublishCatalogue(RegistryXml(ItemsAt({ItemPath}, payload_) + completeItem), "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    struct Case
    {
        char const* name;
        int shortGets; // the first GETs of the item answered short; -1: every one
        UPDATE_DOWNLOAD_RESULT result;
        char const* logged;
    } const cases[] = {
        {"the first GET short", 1, UPDATE_DOWNLOAD_RESULT_Success,
         "WARN  UpdateDownloader: %1 was fetched to an end the server never named and does not match its md5: it is "
         "fetched afresh"},
        {"every GET short", -1, UPDATE_DOWNLOAD_RESULT_Failed,
         "ERROR UpdateDownloader: Downloading update failed: %1 was fetched afresh to an end the server never named "
         "and still does not match its md5"},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), true);
        ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/other.bin"), other)) << c.name;
        ASSERT_NO_FATAL_FAILURE(Age(Downloaded("pkg/other.bin"), 0)) << c.name;
        QDateTime const planted = QFileInfo(Downloaded("pkg/other.bin")).lastModified();
        ASSERT_TRUE(Testing::WriteTestFile(RecordFile(), RegistryXml(completeItem).toUtf8())) << c.name;
        UpdateFileRoutes::Fault cut;
        cut.shortFreshBytes = 100;
        routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), cut);
        shortLeft = c.shortGets;
        int const before = RangesOf(("/VLT/" + ItemPath).toUtf8()).size();
        Testing::LogCapture log;

        EXPECT_EQ(Download(), c.result) << c.name;
        EXPECT_EQ(RangesOf(("/VLT/" + ItemPath).toUtf8()).mid(before), QList<QByteArray>({"", ""})) << c.name;
        if (c.result == UPDATE_DOWNLOAD_RESULT_Success)
            EXPECT_EQ(OnDisk(), payload_) << c.name;
        else
            EXPECT_FALSE(QFile::exists(Downloaded(ItemPath))) << c.name;
        EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/other.bin")), other) << c.name;
        EXPECT_EQ(QFileInfo(Downloaded("pkg/other.bin")).lastModified(), planted) << c.name;
        EXPECT_TRUE(RangesOf("/VLT/pkg/other.bin").isEmpty()) << c.name;
        EXPECT_EQ(Loaded(Testing::ReadTestFile(RecordFile())).GetItemMd5("other"), Md5Of(other)) << c.name;
        EXPECT_TRUE(log.ReadAll().contains(QString(c.logged).arg(Downloaded(ItemPath))))
            << c.name << "\n" << log.ReadAll().toStdString();
        routes_.ClearFaults();
    }
}

// A server that cuts its answers short, or floods the fetch afresh, costs a
// download at most two fetches of each item: the first item it fails twice
// ends the download, and the next download starts from the same bound, not
// from none (a failed download waits for the schedule's interval after a
// failure).
TEST_F(UpdateDownloadTest, AServerOfShortAnswersCostsADownloadAtMostTwoFetchesOfEachItem)
{
    enum Answer
    {
        Short, // 100 bytes: a 200 without a length to a GET of the whole, a 206 of total "*" to a range
        Whole,
        Flood, // a 200 without a length, far past the file's cap
    };
    QStringList const paths = {"pkg/a.bin", "pkg/b.bin", "pkg/c.bin"};
    for (QString const& path : paths)
        Publish(path, payload_);
    long long const cap = 2LL * ItemSize;
    QMutex mutex;
    QList<Answer> script; // the answers to each item's GETs, the last one repeated
    QMap<QByteArray, int> gets;
    server_ = Serve([&](HttpRequest const& request) {
        QByteArray const path = request.target.left(request.target.indexOf('?'));
        Answer answer = Whole;
        if (path.startsWith("/VLT/pkg/"))
        {
            // A HEAD is answered as the GET that follows it.
            QMutexLocker const guard(&mutex);
            answer = script.at(std::min<int>(gets[path], script.size() - 1));
            if (request.method == "GET")
                ++gets[path];
        }
        if (answer == Flood)
            return Testing::HttpReply::Make(200, QByteArray(static_cast<int>(4 * cap), 'f'), {}, false);
        UpdateFileRoutes::Fault cut;
        if (answer == Short)
        {
            cut.headLength = 0;
            cut.shortRangeBytes = 100;
            cut.shortFreshBytes = 100;
        }
        routes_.SetFault(path, cut);
        return routes_.Answer(request);
    });
    System::Settings::SetGlobalString("UpdateServerUrl", server_->Url("/"));
    QString const items = ItemsAt(paths, payload_);
    PublishCatalogue(RegistryXml(items), "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    downloader_.SetCaps(cap, UpdateDownloader::MAX_FOLDER_BYTES);
    struct Case
    {
        char const* name;
        QList<Answer> script;
        bool parts; // each item has a recorded part of 50,000 bytes
        UPDATE_DOWNLOAD_RESULT result;
        QList<int> gets; // of each item
    } const cases[] = {
        {"each item's first answer short", {Short, Whole}, false, UPDATE_DOWNLOAD_RESULT_Success, {2, 2, 2}},
        {"every answer short", {Short}, false, UPDATE_DOWNLOAD_RESULT_Failed, {2, 0, 0}},
        // The fetch afresh after a short resume is the item's one fetch more.
        {"every answer short, to recorded parts", {Short}, true, UPDATE_DOWNLOAD_RESULT_Failed, {2, 0, 0}},
        {"the fetch afresh flooded", {Short, Flood}, false, UPDATE_DOWNLOAD_RESULT_Failed, {2, 0, 0}},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), true);
        if (c.parts)
        {
            for (QString const& path : paths)
                ASSERT_TRUE(Testing::WriteTestFile(Downloaded(path), payload_.left(50000))) << c.name;
            ASSERT_TRUE(Testing::WriteTestFile(RecordFile(), RegistryXml(items).toUtf8())) << c.name;
        }
        // A second download of the same check meets the same bound.
        for (int download = 0; download < 2; ++download)
        {
            {
                QMutexLocker const guard(&mutex);
                script = c.script;
                gets.clear();
            }
            EXPECT_EQ(Download(), c.result) << c.name << ", download " << download;
            QList<int> fetched;
            {
                QMutexLocker const guard(&mutex);
                for (QString const& path : paths)
                    fetched << gets.value(("/VLT/" + path).toUtf8());
            }
            EXPECT_EQ(fetched, c.gets) << c.name << ", download " << download;
            for (int i = 0; i < paths.size(); ++i)
            {
                bool const fetchedWhole = c.result == UPDATE_DOWNLOAD_RESULT_Success;
                EXPECT_EQ(QFile::exists(Downloaded(paths.at(i))), fetchedWhole || (c.parts && i > 0))
                    << c.name << ", " << paths.at(i).toStdString();
                if (fetchedWhole)
                {
                    EXPECT_EQ(Testing::ReadTestFile(Downloaded(paths.at(i))), payload_) << c.name;
                }
            }
            EXPECT_EQ(Loaded(Testing::ReadTestFile(RecordFile())).GetItemMd5("a"), Md5Of(payload_)) << c.name;
            if (c.result == UPDATE_DOWNLOAD_RESULT_Success)
                break;
        }
    }
}

// A check whose catalogue no longer names an item takes the item's part, the
// folders it leaves empty and its id, also when the check finds nothing new;
// the setup that waits for its install keeps both.
TEST_F(UpdateDownloadTest, ACheckWhoseCatalogueNamesNothingTakesAPartItsFoldersAndItsId)
{
    ASSERT_NO_FATAL_FAILURE(DownloadSetup());
    ServiceSettings::SetUpdateFileName("./pkg/setup.run");
    QString const path = "once/deep/part.bin";
    Publish(path, payload_);
    UpdateFileRoutes::Fault drop;
    drop.ending = Testing::HttpReply::DropAfterPart;
    drop.partBytes = 1000;
    routes_.SetFault(("/VLT/" + path).toUtf8(), drop);
    PublishCatalogue(RegistryXml(ItemsAt({path}, payload_)), "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    ASSERT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed);
    ASSERT_GT(QFileInfo(Downloaded(path)).size(), 0);
    ASSERT_EQ(Loaded(Testing::ReadTestFile(RecordFile())).GetAllIds(), QStringList({"part", "setup"}));

    PublishCatalogue("<UpdateRegistry/>", "");
    EXPECT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_NoUpdate);
    EXPECT_FALSE(QFile::exists(Downloaded("once")));
    EXPECT_EQ(Loaded(Testing::ReadTestFile(RecordFile())).GetAllIds(), QStringList{"setup"});
    EXPECT_EQ(Testing::ReadTestFile(Downloaded("pkg/setup.run")), payload_);
    System::Settings::ResetGlobal("UpdateFileName");
}

// The download record is written once before the transfers, whatever the
// number of files that start afresh, and not at all when nothing in it
// changes; the folder is listed once, whatever the number of files.
TEST_F(UpdateDownloadTest, ADownloadWritesTheRecordAndListsTheFolderOnceWhateverItsItems)
{
    payload_ = Payload(1000);
    for (int items : {1, 64})
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), true);
        QString catalogue;
        for (int i = 0; i < items; ++i)
        {
            QString const path = QString("pkg/tiny%1.bin").arg(i);
            Publish(path, payload_);
            catalogue += ItemXml("Content", QString("tiny%1").arg(i), "1", Md5Of(payload_),
                                 "<Path>" + path + "</Path><HiddenUpdate>true</HiddenUpdate>");
        }
        PublishCatalogue(RegistryXml(catalogue), "");
        ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                  UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
        ASSERT_TRUE(QDir().mkpath(Downloaded("pkg")));
        RecordWrites writes(UpdateHelper::GetDownloadUpdatePath());
        FolderListings listings(Downloaded("pkg"));
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success) << items;
        EXPECT_EQ(writes.Count(), 1) << items;
        EXPECT_EQ(listings.Count(), 1) << items;
        EXPECT_EQ(Loaded(Testing::ReadTestFile(UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml"))
                      .GetItemsCount(),
                  items);

        RecordWrites again(UpdateHelper::GetDownloadUpdatePath());
        FolderListings listedAgain(Downloaded("pkg"));
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success) << items;
        EXPECT_EQ(again.Count(), 0) << items;
        EXPECT_EQ(listedAgain.Count(), 1) << items;
    }
}

// The setup that waits for its install is handed over as it lies on disk: a
// download that writes its file (another item at its place, or its own new
// version) stops offering it first, so that a transfer cut short never leaves
// a part to be run as the setup.
TEST_F(UpdateDownloadTest, ADownloadThatRewritesTheWaitingSetupStopsOfferingIt)
{
    ASSERT_NO_FATAL_FAILURE(DownloadSetup());
    QByteArray const other = Payload(ItemSize + 1);
    UpdateFileRoutes::Fault drop;
    drop.ending = Testing::HttpReply::DropAfterPart;
    drop.partBytes = 10000;
    for (char const* id : {"intruder", "setup"})
    {
        ServiceSettings::SetUpdateFileName("./pkg/setup.run");
        Publish("pkg/setup.run", other);
        routes_.SetFault("/VLT/pkg/setup.run", drop);
        PublishCatalogue(RegistryXml(ItemXml("Content", id, "2", Md5Of(other),
                                             "<Path>pkg/setup.run</Path><HiddenUpdate>true</HiddenUpdate>")),
                         "");
        ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                  UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
        EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed) << id;
        EXPECT_TRUE(ServiceSettings::GetUpdateFileName().isEmpty() ||
                    Testing::ReadTestFile(Downloaded("pkg/setup.run")) == payload_)
            << id;
        routes_.ClearFaults();
    }
    System::Settings::ResetGlobal("UpdateFileName");
}

// A record beyond what its reader takes would make the next start remove
// every part: the download is refused instead, and the record stays readable.
TEST_F(UpdateDownloadTest, TheRecordIsNeverWrittenBeyondWhatItsReaderTakes)
{
    int const catalogued = UpdateRegistry::MAX_ITEMS;
    QString items;
    QString recorded = ItemXml("Content", "setup", "1", Md5Of("setup"), "<Path>pkg/setup.run</Path>");
    for (int i = 0; i < catalogued; ++i)
    {
        QString const item = ItemXml("Content", QString("i%1").arg(i), "1", Md5Of(payload_),
                                     QString("<Path>pkg/i%1.bin</Path><HiddenUpdate>true</HiddenUpdate>").arg(i));
        items += item;
        // All but the last are installed and recorded already: the last one is the new item.
        if (i < catalogued - 1)
            recorded += item;
    }
    UpdateRegistry installed;
    ASSERT_TRUE(installed.LoadXml(RegistryXml(items.left(items.lastIndexOf("<Item>"))), false));
    ASSERT_TRUE(Testing::WriteTestFile(UpdateHelper::GetLocalRegistryFilePath(), installed.ToXml(false, 4).toUtf8()));
    Publish(QString("pkg/i%1.bin").arg(catalogued - 1), payload_);
    PublishCatalogue(RegistryXml(items), "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    QString const record = UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml";
    ASSERT_TRUE(Testing::WriteTestFile(record, RegistryXml(recorded).toUtf8()));
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/setup.run"), "setup"));
    ServiceSettings::SetUpdateFileName("./pkg/setup.run");
    QByteArray const before = Testing::ReadTestFile(record);
    Testing::LogCapture log;

    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed);
    EXPECT_TRUE(log.ReadAll().contains("ERROR UpdateDownloader: Downloading update failed: the download record would "
                                       "hold 4097 items, more than the 4096 its reader takes"))
        << log.ReadAll().toStdString();
    EXPECT_EQ(Testing::ReadTestFile(record), before);
    EXPECT_EQ(Loaded(QString::fromUtf8(before)).GetItemsCount(), catalogued);
    UpdateDownloader::RemoveUnrecordedFiles();
    EXPECT_TRUE(QFile::exists(Downloaded("pkg/setup.run")));
    System::Settings::ResetGlobal("UpdateFileName");
}

// An item whose file would be the download record itself is refused: the
// record stays the engine's own, and so does the file it names.
TEST_F(UpdateDownloadTest, AnItemAtTheRecordsPlaceIsRefusedAndTheRecordStays)
{
    QByteArray const forged = RegistryXml(ItemXml("Content", "data", "1", Md5Of("forged"), "<Path>other.bin</Path>"))
                                  .toUtf8();
    Publish(ItemPath, payload_);
    Publish("LocalUpdateItems.xml", forged);
    PublishCatalogue(RegistryXml(ItemXml("Content", "data", "1", Md5Of(payload_),
                                         "<Path>" + ItemPath + "</Path><HiddenUpdate>true</HiddenUpdate>") +
                                 ItemXml("Content", "forger", "1", Md5Of(forged),
                                         "<Path>LocalUpdateItems.xml</Path><HiddenUpdate>true</HiddenUpdate>")),
                     "");
    ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_), UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    Testing::LogCapture log;

    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed);
    EXPECT_TRUE(log.ReadAll().contains(
        "ERROR UpdateDownloader: Downloading update failed: the item forger names the download record's place"))
        << log.ReadAll().toStdString();
    UpdateRegistry const record =
        Loaded(Testing::ReadTestFile(UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml"));
    EXPECT_EQ(record.GetAllIds(), QStringList{"data"});
    EXPECT_EQ(record.GetItemMd5("data"), Md5Of(payload_));
    UpdateDownloader::RemoveUnrecordedFiles();
    EXPECT_EQ(OnDisk(), payload_);
}

// At start a part file that the download record names no item for goes: it
// would never be resumed. The part of a transfer cut short stays, by the
// record its download wrote, and the next download resumes it.
TEST_F(UpdateDownloadTest, TheStartKeepsTheRecordedPartAndRemovesFilesTheRecordDoesNotKnow)
{
    qint64 const part = DownloadDropped();
    ASSERT_GT(part, 0);
    ASSERT_LT(part, ItemSize);
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/stray.bin"), "stray"));
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded("other/deep/stray.bin"), "stray"));
    ASSERT_TRUE(QDir().mkpath(Downloaded("empty/left")));

    UpdateDownloader::RemoveUnrecordedFiles();
    EXPECT_EQ(QFileInfo(Downloaded(ItemPath)).size(), part);
    EXPECT_TRUE(QFile::exists(UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml"));
    EXPECT_FALSE(QFile::exists(Downloaded("pkg/stray.bin")));
    // Folders that hold no part go with it.
    EXPECT_FALSE(QFile::exists(Downloaded("other")));
    EXPECT_FALSE(QFile::exists(Downloaded("empty")));

    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success);
    EXPECT_EQ(RangesOf(("/VLT/" + ItemPath).toUtf8()).last(), "bytes=" + QByteArray::number(part) + "-");
    EXPECT_EQ(OnDisk(), payload_);
}

} // namespace UpdateDownloadTesting

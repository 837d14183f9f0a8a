// What one download may read from a server that answers with junk: every
// answer of every attempt and item counts against the download's read budget,
// scaled down here with the caps it is derived from.
#include "tests/Service/Update/UpdateServerFixture.h"
#include "tests/support/LogCapture.h"

#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace UpdateDownloadBudgetTesting {

using namespace UpdateServerTesting;
using UpdateRegistryTesting::ItemXml;
using UpdateRegistryTesting::Loaded;
using UpdateRegistryTesting::RegistryXml;
using namespace Zorv::Update::Private;

long long const FileCap = 64 * 1024;
long long const FolderCap = 2 * FileCap;
long long const Budget = 2 * FolderCap;
// As the hostile server sends it: one byte short of the file's cap, so that each is taken whole.
long long const JunkBytes = FileCap - 1;
int const ItemBytes = 10000;

class UpdateDownloadBudgetTest : public UpdateServerFixture
{
protected:
    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        downloader_.SetCaps(FileCap, FolderCap);
        downloader_.SetReadBudget(Budget);
    }

    // Hidden content items of distinct bytes at pkg/item-N.bin, checked for.
    void Offer(int count)
    {
        QString items;
        for (int i = 0; i < count; ++i)
        {
            QByteArray const bytes(ItemBytes, static_cast<char>('a' + i));
            QString const path = ItemPath(i);
            Publish(path, bytes);
            items += ItemXml("Content", "item" + QString::number(i), "1", Md5Of(bytes),
                             "<Path>" + path + "</Path><HiddenUpdate>true</HiddenUpdate>");
        }
        PublishCatalogue(RegistryXml(items), "");
        ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                  UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden);
    }

    // The first answers of each item's GETs junk (0: every answer).
    void ServeJunk(int count, int answers, long long bytes = JunkBytes)
    {
        for (int i = 0; i < count; ++i)
        {
            UpdateFileRoutes::Fault junk;
            junk.junkBytes = bytes;
            junk.junkAnswers = answers;
            routes_.SetFault(("/VLT/" + ItemPath(i)).toUtf8(), junk);
        }
    }

    UPDATE_DOWNLOAD_RESULT Download()
    {
        return downloader_.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyHidden, counts_);
    }

    int Gets() const
    {
        QList<QByteArray> const gets = Requests("GET");
        return static_cast<int>(std::count_if(gets.begin(), gets.end(),
                                              [](QByteArray const& target) { return target.startsWith("/VLT/pkg/"); }));
    }

    static QString ItemPath(int i) { return "pkg/item-" + QString::number(i) + ".bin"; }

    static QString RecordFile() { return UpdateHelper::GetDownloadUpdatePath() + "/LocalUpdateItems.xml"; }

    UpdateItemsCount counts_;
};

// The hostile server's cases: junk first, then the files, or junk alone. A
// junk answer is taken whole and fails its md5: the item is fetched afresh
// once, so junk costs each item at most two answers, and a server that
// spends them on every item meets the budget. The download ends within it,
// and one that reaches it fails with the budget named, the record and the
// files already in as they lie.
TEST_F(UpdateDownloadBudgetTest, JunkAnswersCostADownloadNoMoreThanItsReadBudget)
{
    struct Case
    {
        char const* name;
        int items;
        int junkAnswers; // of each item's GETs; 0: every one
        UPDATE_DOWNLOAD_RESULT result;
        int gets;
        int whole; // the items whose files are in at the end
        bool budgetSpent;
    } const cases[] = {
        {"five junk answers per item, then the files", 2, 5, UPDATE_DOWNLOAD_RESULT_Failed, 2, 0, false},
        {"each of three items' first answer junk", 3, 1, UPDATE_DOWNLOAD_RESULT_Success, 6, 3, false},
        // Three junk answers and three files, then the fourth junk answer passes the budget.
        {"each of five items' first answer junk", 5, 1, UPDATE_DOWNLOAD_RESULT_Failed, 7, 3, true},
        {"every answer junk", 1, 0, UPDATE_DOWNLOAD_RESULT_Failed, 2, 0, false},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), true);
        System::IO::Directory::Delete(root_ + "/update-server", true);
        routes_.ClearFaults();
        ASSERT_NO_FATAL_FAILURE(Offer(c.items)) << c.name;
        ServeJunk(c.items, c.junkAnswers);
        int const getsBefore = Gets();
        Testing::LogCapture const log;
        EXPECT_EQ(Download(), c.result) << c.name;
        EXPECT_EQ(Gets() - getsBefore, c.gets) << c.name;
        QString const budgetLine = QString("the server's answers would pass the download's read budget of %1 bytes")
                                       .arg(Budget);
        EXPECT_EQ(log.ReadAll().contains(budgetLine), c.budgetSpent) << c.name << "\n"
                                                                     << qPrintable(log.ReadAll().right(3000));
        for (int i = 0; i < c.whole; ++i)
        {
            EXPECT_EQ(Testing::ReadTestFile(Downloaded(ItemPath(i))), QByteArray(ItemBytes, static_cast<char>('a' + i)))
                << c.name << ", item " << i;
        }
        EXPECT_EQ(Loaded(Testing::ReadTestFile(RecordFile())).GetAllIds().size(), c.items) << c.name;
    }
}

// One answer longer than the whole budget, within the file's cap: the
// transfer ends as the budget is reached, not at the answer's end, and the
// next download has a budget of its own.
TEST_F(UpdateDownloadBudgetTest, TheBudgetEndsAnAnswerWhileItStreamsAndEachDownloadHasItsOwn)
{
    downloader_.SetCaps(4 * Budget, 8 * Budget);
    ASSERT_NO_FATAL_FAILURE(Offer(2));
    QString const kept = Downloaded(ItemPath(0));
    ServeJunk(2, 1, 4 * Budget - 1);
    routes_.SetFault(("/VLT/" + ItemPath(0)).toUtf8(), UpdateFileRoutes::Fault());
    Testing::LogCapture const log;
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Failed);
    EXPECT_EQ(Testing::ReadTestFile(kept), QByteArray(ItemBytes, 'a'));
    QString const part = Downloaded(ItemPath(1));
    EXPECT_TRUE(QFile::exists(part));
    EXPECT_LE(QFileInfo(part).size(), Budget);
    EXPECT_TRUE(log.ReadAll().contains("read budget of")) << qPrintable(log.ReadAll().right(3000));
    EXPECT_EQ(Loaded(Testing::ReadTestFile(RecordFile())).GetAllIds(), QStringList({"item0", "item1"}));
    // The server answers in full now: the part is taken over afresh and the download ends whole.
    EXPECT_EQ(Download(), UPDATE_DOWNLOAD_RESULT_Success);
    EXPECT_EQ(Testing::ReadTestFile(part), QByteArray(ItemBytes, 'b'));
}

} // namespace UpdateDownloadBudgetTesting

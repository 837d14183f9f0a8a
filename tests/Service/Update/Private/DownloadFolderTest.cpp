#include "Service/Update/Private/DownloadFolder.h"

#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <gtest/gtest.h>

namespace DownloadFolderTesting {

using Zorv::Testing::TestRoot;
using Zorv::Testing::WriteTestFile;
using Zorv::Update::Private::DownloadFolder;

// Room-making that found nothing but kept files skips them at the next file;
// what lands or stops being kept since must still go.
TEST(DownloadFolderTest, RoomMakingAfterKeptFilesFilledTheFolderStillRemovesWhatIsNotKept)
{
    long long const fileCap = 10;
    // Two kept files of 10 bytes leave no room for a whole one beside them.
    long long const folderCap = 25;
    struct Case
    {
        char const* name;
        bool partLands;     // an unkept part is taken after the first room-making
        bool firstUnkept;   // the second room-making keeps the first file no more
        QStringList gone;   // the names removed by the second room-making
    } const cases[] = {
        {"a part that lands since", true, false, {"part"}},
        {"a file kept no more", false, true, {"kept1"}},
        {"nothing new", false, false, {}},
    };
    for (Case const& c : cases)
    {
        TestRoot const root;
        QString const folderPath = root.GetPath() + "/Download";
        QString const kept1 = folderPath + "/a/kept1";
        QString const kept2 = folderPath + "/b/kept2";
        QString const part = folderPath + "/c/part";
        QSet<QString> const kept{kept1, kept2};
        ASSERT_TRUE(WriteTestFile(kept1, QByteArray(10, 'k')) && WriteTestFile(kept2, QByteArray(10, 'k')));
        DownloadFolder const folder(folderPath, folderPath + "/record.xml");
        DownloadFolder::Listing listing = folder.List();
        EXPECT_EQ(folder.MakeRoom(listing, folderPath + "/t/one", kept, fileCap, folderCap, 100), 5) << c.name;

        if (c.partLands)
        {
            ASSERT_TRUE(WriteTestFile(part, QByteArray(10, 'p')));
            folder.Take(listing, part);
        }
        QSet<QString> keptNow = kept;
        if (c.firstUnkept)
            keptNow.remove(kept1);
        long long const cap = folder.MakeRoom(listing, folderPath + "/t/two", keptNow, fileCap, folderCap, 100);

        for (QString const& path : {kept1, kept2, part})
        {
            QString const name = path.section('/', -1);
            bool const shouldGo = c.gone.contains(name);
            bool const wasThere = path != part || c.partLands;
            EXPECT_EQ(QFile::exists(path), wasThere && !shouldGo) << c.name << ": " << name.toStdString();
        }
        EXPECT_EQ(cap, c.firstUnkept ? fileCap : folderCap - 20) << c.name;
        EXPECT_EQ(listing.Bytes(), c.firstUnkept ? 10 : 20) << c.name;
    }
}

} // namespace DownloadFolderTesting

#include "Service/Update/Private/CatalogueCache.h"

#include "Basis/System/IO/StaleTemporaryFiles.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ThreadIo.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace Zorv;
using Update::Private::CatalogueCache;
using Update::Private::UpdateDownloader;

int const Cap = static_cast<int>(UpdateDownloader::MAX_CATALOGUE_BYTES);

struct stat StatusOf(QString const& path)
{
    struct stat status{};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// The pair as a check sees it: the tag, and the text it would take from the cache.
std::pair<QString, QByteArray> CachedPair()
{
    CatalogueCache const cache;
    return {cache.GetTag(), cache.ReadText()};
}

// A pair of any bytes reads back as it was stored, in two 0600 files of the
// service's own; a tag past its bound is not cached and the pair stays.
TEST(CatalogueCacheTest, WhatIsStoredReadsBackAsItCame)
{
    struct Case
    {
        char const* name;
        QString tag;
        QByteArray text;
    } const cases[] = {
        {"a digest", "d41d8cd98f00b204e9800998ecf8427e", "<UpdateRegistry/>"},
        {"odd characters", QString::fromUtf8("t=1 \xc3\xbc\x01\x7f\xef\xbf\xbd"), "<UpdateRegistry/>"},
        {"a tag at its bound", QString(CatalogueCache::MAX_TAG_CHARACTERS, QChar(0x4e00)), "<a/>"},
        {"an empty text", "e", ""},
        {"bytes no decoder takes, at the cap", "cap", QByteArray(Cap, '\xff')},
        {"a NUL inside", "nul", QByteArray("<a>\0</a>", 8)},
    };
    for (Case const& c : cases)
    {
        CatalogueCache::Store(c.tag, c.text);
        EXPECT_EQ(CachedPair(), std::make_pair(c.tag, c.text)) << c.name;
        for (QString const& path : {CatalogueCache::GetTextPath(), CatalogueCache::GetTagPath()})
        {
            EXPECT_EQ(StatusOf(path).st_mode & 07777, 0600u) << c.name;
            EXPECT_EQ(StatusOf(path).st_uid, ::geteuid()) << c.name;
        }
    }
    CatalogueCache::Store(QString(CatalogueCache::MAX_TAG_CHARACTERS + 1, 'x'), "<b/>");
    EXPECT_EQ(CachedPair(), std::make_pair(QString("nul"), QByteArray("<a>\0</a>", 8)));
    EXPECT_EQ(StatusOf(CatalogueCache::GetTextPath()).st_size, 8);
}

// The first store, before any settings, makes the preferences folder as the
// settings do: reached by name only, whatever the umask (a listing of it
// held by another user would hold every write of the service there).
TEST(CatalogueCacheTest, AStoreWhereNoFolderStoodMakesThePreferencesFolderNamedOnly)
{
    QString const folder = System::RuntimePaths::GetGlobalPreferencesDirectory();
    for (mode_t const mask : {mode_t(0), mode_t(022), mode_t(077)})
    {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        mode_t const saved = ::umask(mask);
        CatalogueCache::Store("abc", "<UpdateRegistry/>");
        ::umask(saved);
        EXPECT_EQ(StatusOf(folder).st_mode & 07777, 0711u) << mask;
        EXPECT_EQ(CachedPair(), std::make_pair(QString("abc"), QByteArray("<UpdateRegistry/>"))) << mask;
    }
}

// What someone else made of the files is never taken for the tag's text: the
// catalogue is fetched again, and the next store mends the pair.
TEST(CatalogueCacheTest, ACacheFileChangedBySomeoneElseIsNotUsed)
{
    QString const text = CatalogueCache::GetTextPath();
    QString const tag = CatalogueCache::GetTagPath();
    QString const other = QDir::cleanPath(text + "/../other");
    QByteArray const digestLine = "17 " + QByteArray(64, '0') + "\n";
    struct Case
    {
        char const* name;
        std::function<void()> change;
        bool tagKept;
    } const cases[] = {
        {"the text grown", [&] { ASSERT_TRUE(Testing::WriteTestFile(text, "<UpdateRegistry/> ")); }, true},
        {"another text of its length", [&] { ASSERT_TRUE(Testing::WriteTestFile(text, "<UpdateRegistry!>")); }, true},
        {"the text past the fetch's cap",
         [&] { ASSERT_TRUE(Testing::WriteTestFile(text, QByteArray(Cap + 1, ' '))); }, true},
        {"the text a link to its copy",
         [&] {
             ASSERT_TRUE(QFile::rename(text, other));
             ASSERT_TRUE(QFile::link(other, text));
         },
         true},
        {"the text a FIFO",
         [&] {
             QFile::remove(text);
             ASSERT_EQ(::mkfifo(QFile::encodeName(text).constData(), 0600), 0);
         },
         true},
        {"the text removed", [&] { QFile::remove(text); }, true},
        {"a tag with no digest", [&] { ASSERT_TRUE(Testing::WriteTestFile(tag, "abc")); }, false},
        {"a tag whose length is not a number",
         [&] { ASSERT_TRUE(Testing::WriteTestFile(tag, "1x " + QByteArray(64, '0') + "\nabc")); }, false},
        {"a tag past its bound", [&] { ASSERT_TRUE(Testing::WriteTestFile(tag, digestLine + QByteArray(257, 'a'))); },
         false},
        {"a tag file of a megabyte",
         [&] { ASSERT_TRUE(Testing::WriteTestFile(tag, digestLine + QByteArray(1 << 20, 'a'))); }, false},
    };
    for (Case const& c : cases)
    {
        CatalogueCache::Store("abc", "<UpdateRegistry/>");
        ASSERT_EQ(CachedPair(), std::make_pair(QString("abc"), QByteArray("<UpdateRegistry/>"))) << c.name;
        c.change();
        EXPECT_EQ(CatalogueCache().GetTag(), c.tagKept ? "abc" : "") << c.name;
        EXPECT_TRUE(CatalogueCache().ReadText().isEmpty()) << c.name;
        QFile::remove(other);
    }
    CatalogueCache::Store("abc", "<UpdateRegistry/>");
    EXPECT_EQ(CachedPair(), std::make_pair(QString("abc"), QByteArray("<UpdateRegistry/>")));
}

// Run as root: a file of another user's is not the service's own.
TEST(CatalogueCacheTest, ACacheFileOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    for (QString const& path : {CatalogueCache::GetTextPath(), CatalogueCache::GetTagPath()})
    {
        CatalogueCache::Store("abc", "<UpdateRegistry/>");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        EXPECT_TRUE(CatalogueCache().ReadText().isEmpty()) << path.toStdString();
    }
}

// The tag is read without the text: a cache at its cap costs the tag's read a
// few hundred bytes.
TEST(CatalogueCacheTest, TheTagIsReadWithoutTheText)
{
    CatalogueCache::Store("abc", QByteArray(Cap, '\n'));
    qint64 const before = Testing::ThisThreadIo().read;
    ASSERT_GE(before, 0);
    EXPECT_EQ(CatalogueCache().GetTag(), "abc");
    EXPECT_LT(Testing::ThisThreadIo().read - before, 4096);
}

// Neither a store nor a read of the cache takes the settings lock, so no
// setting's read waits for them: both end while this thread holds it.
TEST(CatalogueCacheTest, TheCacheTakesNoSettingsLock)
{
    std::promise<void> finished;
    std::future<void> const done = finished.get_future();
    std::future_status status = std::future_status::timeout;
    std::thread worker;
    {
        System::CriticalSectionLock guard(System::Settings::SyncRoot);
        worker = std::thread([&] {
            CatalogueCache::Store("abc", QByteArray(Cap, '\n'));
            CatalogueCache().ReadText();
            finished.set_value();
        });
        // Only a bound for a failing run; the store and read take well under a second.
        status = done.wait_for(std::chrono::seconds(60));
    }
    worker.join();
    EXPECT_EQ(status, std::future_status::ready);
}

// The folder's events a store makes (a file made, written, closed, renamed),
// one count a call of read on the watch.
int CountEvents(int watch)
{
    int events = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got = ::read(watch, buffer, sizeof buffer); got > 0; got = ::read(watch, buffer, sizeof buffer))
    {
        for (char const* at = buffer; at < buffer + got;
             at += sizeof(inotify_event) + reinterpret_cast<inotify_event const*>(at)->len)
            ++events;
    }
    return events;
}

// A child that stores pair B over pair A, each text at the cap, once it is told.
struct StoringChild
{
    int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    Testing::ForkedChild child;

    StoringChild(QByteArray const& text)
        : child([&](Testing::ChildChannel& channel) {
              channel.Receive();
              CatalogueCache::Store("B", text);
              return 0;
          })
    {
        ::inotify_add_watch(watch, QFile::encodeName(System::RuntimePaths::GetGlobalPreferencesDirectory()).constData(),
                            IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
        child.GetChannel().Send('s');
    }
    ~StoringChild() { ::close(watch); }

    bool HasEnded() const
    {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(child.GetPid()), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
               info.si_pid != 0;
    }

    // Waits for the events up to the step, or the child's end; the child goes on meanwhile.
    int WaitForEvents(int step)
    {
        int events = 0;
        while (events < step && !HasEnded())
        {
            pollfd ready{watch, POLLIN, 0};
            ::poll(&ready, 1, 100);
            events += CountEvents(watch);
        }
        return events + CountEvents(watch);
    }
};

// Killed at each step of a store of pair B over pair A, each text at the cap,
// the check after it sees pair A, pair B or a catalogue to fetch, never a tag
// beside the other's text; the start removes what the write left.
TEST(CatalogueCacheTest, AKillAtAnyStepOfAStoreLeavesAPairOrAFetch)
{
    QByteArray const textA(Cap, 'a');
    QByteArray const textB(Cap, 'b');
    QString const folder = System::RuntimePaths::GetGlobalPreferencesDirectory();
    CatalogueCache::Store("A", textA);
    int steps = 0;
    {
        StoringChild whole(textB);
        steps = whole.WaitForEvents(1 << 20);
        ASSERT_EQ(whole.child.Wait(), 0);
    }
    ASSERT_GE(steps, 6);
    int kills = 0;
    for (int round = 0; round < 8 && kills < 26; ++round)
    {
        for (int step = 1; step <= steps; ++step)
        {
            CatalogueCache::Store("A", textA);
            StoringChild storing(textB);
            storing.WaitForEvents(step);
            kills += storing.HasEnded() ? 0 : 1;
            ::kill(storing.child.GetPid(), SIGKILL);
            storing.child.Wait();

            std::pair<QString, QByteArray> const pair = CachedPair();
            EXPECT_TRUE(pair == std::make_pair(QString("A"), textA) || pair == std::make_pair(QString("B"), textB) ||
                        pair.second.isEmpty())
                << "step " << step << ": tag " << pair.first.toStdString() << " beside " << pair.second.left(1).data();
            System::IO::RemoveStaleTemporaryFiles(System::RuntimePaths::GetGlobalDataDirectory());
            EXPECT_EQ(QDir(folder).entryList({"*.tmp"}, QDir::Files | QDir::System), QStringList()) << step;
        }
    }
    EXPECT_GE(kills, 26);
}

} // namespace

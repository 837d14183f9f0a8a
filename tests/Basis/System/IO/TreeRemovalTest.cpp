#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "tests/Basis/System/IO/IOTestSupport.h"
#include "tests/support/CostlyEntries.h"
#include "tests/support/FolderChain.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/RefusedOpenat2.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Zorv::System::IO;
using Zorv::Testing::AllocatedBytes;
using Zorv::Testing::ChainDepth;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::Content;
using Zorv::Testing::EntriesBelow;
using Zorv::Testing::EntriesOf;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::MakeChain;
using Zorv::Testing::MakeCollapsedFile;
using Zorv::Testing::MakeEmptiedFolder;
using Zorv::Testing::MakeTestFolder;
using Zorv::Testing::RefusesOpenat2;
using Zorv::Testing::Scratch;
using Zorv::Testing::WriteTestFile;

namespace {

bool TreeRename(QString const& from, QString const& to)
{
    return rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool TreeLink(QString const& target, QString const& link)
{
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

class TreeRemovalTest : public testing::Test
{
protected:
    void TearDown() override { SetTreeRemovalOpenHook(nullptr); }
};

// Another user swaps a listed sub-folder for a link or a file in the gap
// between the listing and the open: the swapped-in entry goes, what a link
// names stays whole.
TEST_F(TreeRemovalTest, AFolderSwappedAfterTheListingIsRemovedAsWhatItBecameNeverFollowed)
{
    struct Row
    {
        char const* what;
        bool asLink;
    } const rows[] = {{"a link to a folder elsewhere", true}, {"a plain file", false}};
    for (Row const& row : rows)
    {
        Scratch scratch;
        for (int i = 0; i < 20; ++i)
            scratch.MakeFile("victim/file" + QString::number(i), "keep");
        scratch.MakeFile("tree/own/file", "mine");
        QString const own = scratch.Path("tree/own");
        int swaps = 0;
        SetTreeRemovalOpenHook([&](QString const& path) {
            if (path != own || swaps++ != 0)
                return;
            ASSERT_TRUE(TreeRename(own, scratch.Path("moved")));
            if (row.asLink)
                ASSERT_TRUE(TreeLink(scratch.Path("victim"), own));
            else
                scratch.MakeFile("tree/own", "planted");
        });

        Directory::Delete(scratch.Path("tree"), false);

        EXPECT_EQ(swaps, 1) << row.what;
        EXPECT_FALSE(QFileInfo::exists(scratch.Path("tree"))) << row.what;
        EXPECT_EQ(QDir(scratch.Path("victim")).entryList(QDir::Files).size(), 20) << row.what;
        EXPECT_EQ(Content(scratch.Path("victim/file7")), QByteArray("keep")) << row.what;
        EXPECT_EQ(Content(scratch.Path("moved/file")), QByteArray("mine")) << row.what << ": moved out, not followed";
    }
}

// A link in the tree's own place is refused: nothing it names is touched.
TEST_F(TreeRemovalTest, ALinkInTheTreesPlaceIsAnErrorAndItsTargetStays)
{
    Scratch scratch;
    scratch.MakeFile("victim/file", "keep");
    ASSERT_TRUE(TreeLink(scratch.Path("victim"), scratch.Path("tree")));
    try
    {
        Directory::Delete(scratch.Path("tree"), false);
        ADD_FAILURE() << "no exception";
    }
    catch (IOException const& error)
    {
        EXPECT_EQ(error.GetMessage().toStdString(),
                  ("Cannot delete directory \"" + scratch.Path("tree") + "\". Error code: 20").toStdString());
    }
    EXPECT_EQ(Content(scratch.Path("victim/file")), QByteArray("keep"));
}

int OpenDescriptors()
{
    return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// Users may nest folders without end where they can write: the walk goes
// through any depth holding no more folders than it may, its paths stay
// short (the held folders' names alone pass PATH_MAX), and wide folders
// beside the chain go too.
TEST_F(TreeRemovalTest, FoldersNestedAnyDepthGoWholeWithinTheHeldFolders)
{
    Scratch scratch;
    QString const tree = scratch.MakeFolder("tree");
    ASSERT_TRUE(MakeChain(tree, 3000, "folder.name.20.bytes"));
    for (int folder = 0; folder < 30; ++folder)
    {
        for (int file = 0; file < 30; ++file)
            scratch.MakeFile("tree/wide" + QString::number(folder) + "/" + QString::number(file));
    }
    int const before = OpenDescriptors();
    int most = 0;
    int longest = 0;
    bool shortened = false;
    SetTreeRemovalOpenHook([&](QString const& path) {
        most = std::max(most, OpenDescriptors());
        longest = std::max(longest, int(path.size()));
        shortened = shortened || path.contains("/…/folder.name");
    });

    Directory::Delete(tree, false);

    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_LE(most, before + MaximumHeldFolders + 2) << "descriptors while the walk was deepest";
    EXPECT_TRUE(shortened);
    EXPECT_LT(longest, PATH_MAX + 64);
}

// A user moves a folder of the tree out of it while the walk is inside: the
// walk ends there instead of going on in the folder it was moved to.
TEST_F(TreeRemovalTest, AFolderMovedOutOfTheTreeDuringTheWalkEndsItAndWhatItWasMovedToStays)
{
    Scratch scratch;
    scratch.MakeFile("tree/a/b/c/file", "x");
    scratch.MakeFile("tree/a/b/c/d/file", "x");
    scratch.MakeFile("outside/keep", "keep");
    QString const deepest = scratch.Path("tree/a/b/c/d");
    SetTreeRemovalOpenHook([&](QString const& path) {
        if (path == deepest)
        {
            ASSERT_TRUE(TreeRename(scratch.Path("tree/a/b"), scratch.Path("outside/b")));
        }
    });
    try
    {
        Directory::Delete(scratch.Path("tree"), false);
        ADD_FAILURE() << "no exception";
    }
    catch (IOException const& error)
    {
        EXPECT_EQ(error.GetMessage().toStdString(),
                  ("Cannot delete directory \"" + scratch.Path("tree/a/b") +
                   "\": it was moved out of its folder while it was deleted")
                      .toStdString());
    }
    EXPECT_EQ(Content(scratch.Path("outside/keep")), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(scratch.Path("tree/a")).isDir());
}

// Whatever stands at the path goes, a link as the link; a stop asked for
// between entries ends the walk at once and leaves the rest.
TEST_F(TreeRemovalTest, AnEntryGoesAsWhatItIsAndAStopBetweenEntriesLeavesTheRest)
{
    Scratch scratch;
    scratch.MakeFile("victim/file", "keep");
    scratch.MakeFile("file", "x");
    ASSERT_TRUE(TreeLink(scratch.Path("victim"), scratch.Path("link")));
    for (int i = 0; i < 10; ++i)
        scratch.MakeFile("tree/sub/file" + QString::number(i));
    auto never = [] { return false; };
    for (char const* name : {"file", "link", "missing"})
    {
        EXPECT_TRUE(RemoveEntryUnlessStopped(scratch.Path(name), {never})) << name;
        EXPECT_FALSE(QFileInfo::exists(scratch.Path(name)) || QFileInfo(scratch.Path(name)).isSymLink()) << name;
    }
    EXPECT_EQ(QFile(scratch.Path("victim/file")).size(), 4);

    int asked = 0;
    EXPECT_FALSE(RemoveEntryUnlessStopped(scratch.Path("tree"), {[&asked] { return ++asked == 4; }}));
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(QDir(scratch.Path("tree/sub")).entryList(QDir::Files).size(), 8) << "two went before the stop";
    EXPECT_TRUE(RemoveEntryUnlessStopped(scratch.Path("tree"), {never}));
    EXPECT_FALSE(QFileInfo::exists(scratch.Path("tree")));
}

// A walk bounded in depth moves what lies deeper up into the tree's top and
// goes on with it there: stopped once the levels it went through are gone,
// it has removed them, and the rest waits whole inside the tree; not stopped,
// it takes all.
TEST_F(TreeRemovalTest, AWalkBoundedInDepthRemovesTheLevelsItWentThroughAndMovesTheRestUp)
{
    Scratch scratch;
    QString const tree = scratch.MakeFolder("tree");
    // Files in the folders of depths 1, 11, 21, 31 and 41.
    ASSERT_TRUE(MakeChain(tree, 50, "nest"));
    RemovalBounds bounds{[&tree] { return !QFileInfo::exists(tree + "/nest"); }, 10};

    EXPECT_FALSE(RemoveEntryUnlessStopped(tree, bounds));

    QStringList const left = EntriesOf(tree);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(left.first().startsWith(".deeper.")) << left.first().toStdString();
    EXPECT_EQ(ChainDepth(tree), 40) << "the ten levels it went down through went";
    EXPECT_TRUE(QFileInfo(tree + "/" + left.first() + "/file").isFile()) << "the depth-11 folder came up whole";

    bounds.isStopped = nullptr;
    EXPECT_TRUE(RemoveEntryUnlessStopped(tree, bounds));
    EXPECT_FALSE(QFileInfo::exists(tree));
}

// A bound deeper than the folders a walk holds counts the levels of each way
// down, into what the walk moved up too: stopped after twice the bound's
// entries (a folder counts going down and again going up), the walk has
// removed as many levels as the bound names.
TEST_F(TreeRemovalTest, ABoundDeeperThanTheHeldFoldersCountsEveryWayDown)
{
    Scratch scratch;
    QString const tree = scratch.MakeFolder("tree");
    int const chain = 3 * MaximumHeldFolders;
    int const bound = MaximumHeldFolders + 100;
    ASSERT_TRUE(MakeChain(tree, chain, "nest", 0));
    int entries = 0;
    RemovalBounds const bounds{[&entries, bound] { return ++entries > 2 * bound + 10; }, bound};

    EXPECT_FALSE(RemoveEntryUnlessStopped(tree, bounds));

    EXPECT_LE(EntriesBelow(tree), chain - bound);
}

// A user's file of many separate runs of data, which its removal alone would
// free all in one call (seconds on a busy disk), loses its data a run at a
// time within the bounds, right in the folder or deep in a tree: a stop or
// the end of the time leaves the rest of it, and a later removal takes it.
// A tree others make, taken through a holding folder of the walk's own.
struct OthersTree
{
    Scratch scratch;
    QString const tree = scratch.MakeFolder("tree");
    QString const holdingPath = scratch.MakeFolder("holding");
    FileDescriptor const holding{open(QFile::encodeName(holdingPath).constData(), O_RDONLY | O_DIRECTORY)};
    LeftEntries left;

    RemovalBounds Bounds()
    {
        RemovalBounds bounds;
        bounds.holdingFolder = holding.Get();
        bounds.left = &left;
        return bounds;
    }
};

// An entry whose removal would cost more than its allocated bytes allow is
// left where it stands, however it got its size; a folder of that size is
// not even listed, which costs its blocks too. Everything else goes through
// the holding folder, which is empty after, and what stays is counted by its
// owner.
TEST_F(TreeRemovalTest, InATreeOthersMakeOnlyWhatIsCostlyToRemoveStaysAndIsCounted)
{
    OthersTree others;
    QString const tree = others.tree;
    ASSERT_TRUE(WriteTestFile(tree + "/large", QByteArray(2 << 20, 'l')));
    // The same file under a second name: one entry, met twice.
    ASSERT_EQ(link(QFile::encodeName(tree + "/large").constData(), QFile::encodeName(tree + "/link").constData()), 0);
    ASSERT_TRUE(MakeCollapsedFile(tree + "/collapsed", 512));
    ASSERT_TRUE(QDir().mkpath(tree + "/a"));
    ASSERT_TRUE(MakeEmptiedFolder(tree + "/a/emptied", 6000));
    ASSERT_TRUE(WriteTestFile(tree + "/a/emptied/small", QByteArray(4096, 's')));
    ASSERT_TRUE(WriteTestFile(tree + "/a/b/small", QByteArray(64 << 10, 's')));
    ASSERT_TRUE(WriteTestFile(tree + "/a/b/mark", ""));
    ASSERT_TRUE(MakeChain(tree + "/a/b", 40, "c"));
    // Large only in its size: its blocks are few.
    int const sparse = open(QFile::encodeName(tree + "/sparse").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_TRUE(sparse >= 0 && pwrite(sparse, "x", 1, off_t(1) << 30) == 1 && close(sparse) == 0);
    long long const costly = AllocatedBytes(tree + "/large") + AllocatedBytes(tree + "/collapsed") +
                             AllocatedBytes(tree + "/a/emptied");
    ASSERT_GT(AllocatedBytes(tree + "/a/emptied"), MaximumTakenBytes);

    // A start walks the tree twice, as its clean-up passes over a folder
    // again: what stays is counted once a start.
    for (int start = 1; start <= 2; ++start)
    {
        others.left = LeftEntries();
        EXPECT_TRUE(RemoveEntryUnlessStopped(tree, others.Bounds())) << start;
        EXPECT_TRUE(RemoveEntryUnlessStopped(tree, others.Bounds())) << start;
        EXPECT_EQ(EntriesOf(tree), QStringList({"a", "collapsed", "large", "link"})) << start;
        EXPECT_EQ(EntriesOf(tree + "/a"), QStringList({"emptied"})) << start;
        EXPECT_EQ(EntriesOf(tree + "/a/emptied"), QStringList({"small"})) << start;
        EXPECT_EQ(EntriesOf(others.holdingPath), QStringList()) << start;
        ASSERT_EQ(others.left.byOwner.size(), 1u) << start;
        EXPECT_EQ(others.left.byOwner.begin()->first, getuid());
        EXPECT_EQ(others.left.byOwner.begin()->second.entries, 3) << start;
        EXPECT_EQ(others.left.byOwner.begin()->second.bytes, costly) << start;
        EXPECT_EQ(others.left.mountPoints, 0);
        EXPECT_EQ(others.left.total, 3) << start;
    }
    EXPECT_EQ(Content(tree + "/large"), QByteArray(2 << 20, 'l'));
}

// Another user swaps a costly entry in for the name after the look found a
// cheap one there: the look again in the holding folder sees it, and it goes
// back under its name whole.
TEST_F(TreeRemovalTest, ACostlyEntrySwappedInAfterTheLookGoesBackUnderItsName)
{
    for (char const* const name : {"mark", "folder/mark"})
    {
        OthersTree others;
        QString const mark = others.tree + "/" + name;
        ASSERT_TRUE(WriteTestFile(mark, ""));
        QString const prepared = others.scratch.Path("prepared");
        ASSERT_TRUE(WriteTestFile(prepared, QByteArray(3 << 20, 'p')));
        int swaps = 0;
        SetTreeRemovalTakeHook([&](QString const& path) {
            if (path == mark && swaps++ == 0)
            {
                EXPECT_TRUE(TreeRename(prepared, mark));
            }
        });

        EXPECT_TRUE(RemoveEntryUnlessStopped(others.tree, others.Bounds())) << name;
        SetTreeRemovalTakeHook(nullptr);
        EXPECT_EQ(swaps, 1) << name;
        EXPECT_EQ(Content(mark), QByteArray(3 << 20, 'p')) << name;
        EXPECT_EQ(EntriesOf(others.holdingPath), QStringList()) << name;
        EXPECT_EQ(others.left.total, 1) << name;
        EXPECT_EQ(others.left.byOwner[getuid()].entries, 1) << name;
    }
}

// Another user swaps a folder the look found for a costly file in the gap
// before the walk opens it, in the tree or in the tree's own place: the file
// is looked at afresh and stays whole where it stands, counted, as no name
// goes by its removal alone.
TEST_F(TreeRemovalTest, AFolderSwappedForACostlyFileBeforeItsOpenStaysWholeAndIsCounted)
{
    for (char const* const name : {"tree/folder", "tree"})
    {
        OthersTree others;
        QString const folder = others.scratch.Path(name);
        ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
        QString const prepared = others.scratch.Path("prepared");
        ASSERT_TRUE(WriteTestFile(prepared, QByteArray(3 << 20, 'p')));
        int swaps = 0;
        SetTreeRemovalOpenHook([&](QString const& path) {
            if (path != folder || swaps++ != 0)
                return;
            EXPECT_TRUE(TreeRename(folder, others.scratch.Path("moved")));
            EXPECT_TRUE(TreeRename(prepared, folder));
        });

        EXPECT_TRUE(RemoveEntryUnlessStopped(others.tree, others.Bounds())) << name;
        EXPECT_EQ(swaps, 1) << name;
        EXPECT_TRUE(Content(folder) == QByteArray(3 << 20, 'p')) << name;
        EXPECT_EQ(EntriesOf(others.holdingPath), QStringList()) << name;
        EXPECT_EQ(others.left.total, 1) << name;
        EXPECT_EQ(others.left.byOwner[getuid()].entries, 1) << name;
        EXPECT_TRUE(QFileInfo(others.scratch.Path("moved/inner")).isDir()) << name << ": moved out, not followed";
    }
}

// Another user keeps a folder of his filled through a descriptor while the
// walk takes it, so that it is found full in the holding folder, and at once
// takes its name again, or removes the folder it stood in: it goes back under
// a fresh name beside its old one, or above the walk's tree, and nothing of
// his stays in the holding folder, which he could otherwise fill a start at a
// time. Raced for real, until something stays there or the walks run out.
TEST_F(TreeRemovalTest, AFolderFoundFullOnceTakenGoesBackEvenWhereItsNameOrItsFolderIsGoneMeanwhile)
{
    struct Row
    {
        char const* what;
        char const* folder;
        bool removesFolder;
    } const rows[] = {{"its name taken again", "tree", false}, {"its folder removed", "tree/p", true}};
    for (Row const& row : rows)
    {
        OthersTree others;
        QByteArray const above = QFile::encodeName(others.scratch.Path(row.folder));
        QByteArray const path = above + "/d";
        ASSERT_TRUE(mkdir(above.constData(), 0755) == 0 || errno == EEXIST);
        ASSERT_EQ(mkdir(path.constData(), 0755), 0);
        FileDescriptor const kept(open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(kept.IsValid());
        std::atomic<bool> isOver{false};
        std::thread naming([&] {
            while (!isOver)
            {
                mkdir(above.constData(), 0755);
                mkdir(path.constData(), 0755);
                if (row.removesFolder)
                    rmdir(above.constData());
            }
        });
        // Through the descriptor once it is taken, and by its path into the
        // one made again after it went.
        QByteArray const filled = path + "/f";
        std::thread filling([&] {
            while (!isOver)
            {
                for (int const file : {openat(kept.Get(), "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644),
                                       open(filled.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)})
                {
                    if (file >= 0)
                        close(file);
                }
            }
        });
        for (int walk = 0; walk < 500 && others.left.held == 0; ++walk)
        {
            try
            {
                RemoveEntryUnlessStopped(others.tree, others.Bounds());
            }
            catch (IOException const&)
            {
            }
        }
        isOver = true;
        naming.join();
        filling.join();
        EXPECT_EQ(others.left.held, 0) << row.what;
        EXPECT_EQ(EntriesOf(others.holdingPath), QStringList()) << row.what;
    }
}

// What a forked child returns when it may not have a mount namespace of its own.
int const NO_MOUNT_NAMESPACE = 77;

// In a forked child: a mount namespace of its own, whose mounts end with it.
bool HasMountNamespaceOfItsOwn()
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool Bind(QString const& folder, QString const& over)
{
    return mount(QFile::encodeName(folder).constData(), QFile::encodeName(over).constData(), nullptr, MS_BIND,
                 nullptr) == 0;
}

// In a forked child run as root: the owner's permissions bind it as they bind
// any user, so a folder it may not read cannot be opened again.
bool DropsFileAccessOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int const capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

// A mount inside a tree, or in its place, is never gone into and nothing of
// what is mounted goes: in its place the walk ends with an error that names
// it; inside, it is passed by, the rest of the tree goes, and the folders
// that hold it stay, with an error that names it.
// Nor does the walk ask anything of what is mounted, which a mount whose
// server never answers (another user's FUSE mount) would hold it on: the
// kernel tells the mount point from its mount table as it resolves the name,
// and where openat2 is refused, from its record of the entry opened as a path
// only. Shown by a mounted folder that refuses its owner, as root without its
// overrides: opening it would fail as refused, not as a mount. The mounts are
// made in a child's own mount namespace and end with it.
TEST_F(TreeRemovalTest, AWalkNeverGoesIntoAMountPointAtAnyLevel)
{
    struct Row
    {
        char const* mountPoint;
        // Mounted by the open hook, after the listing found the folder.
        bool duringTheWalk;
        bool isRefusing;
        bool isOpenat2Refused;
    } const rows[] = {{"tree", false, false, false},
                      {"tree/mount", false, false, false},
                      {"tree/a/b/c/mount", false, false, false},
                      {"tree/a/mount", true, false, false},
                      {"tree", false, true, false},
                      {"tree/a/mount", true, true, false},
                      {"tree", false, true, true},
                      {"tree/a/b/c/mount", false, false, true},
                      {"tree/a/mount", true, true, true}};
    for (Row const& row : rows)
    {
        Scratch scratch;
        scratch.MakeFile("outside/keep.txt", "keep");
        scratch.MakeFile("outside/deeper/keep.txt", "keep");
        scratch.MakeFile("tree/a/b/c/file", "x");
        scratch.MakeFile(QString(row.mountPoint) + "/own", "x");
        QString const mountPoint = scratch.Path(row.mountPoint);
        QString const message = scratch.Path("message");
        ForkedChild child([&](ChildChannel&) {
            if (!HasMountNamespaceOfItsOwn())
                return NO_MOUNT_NAMESPACE;
            auto const bind = [&] { return Bind(scratch.Path("outside"), mountPoint); };
            if (row.isRefusing &&
                (chmod(QFile::encodeName(scratch.Path("outside")).constData(), 0) != 0 || !DropsFileAccessOverrides()))
                return 6;
            if (row.isOpenat2Refused && !RefusesOpenat2())
                return 7;
            if (row.duringTheWalk)
                SetTreeRemovalOpenHook([&](QString const& path) {
                    if (path == mountPoint && !bind())
                        _exit(3);
                });
            else if (!bind())
                return 3;
            try
            {
                RemoveTree(scratch.Path("tree"));
                return 4;
            }
            catch (IOException const& error)
            {
                return Zorv::Testing::WriteTestFile(message, error.GetMessage().toUtf8()) ? 0 : 5;
            }
        });
        int const result = child.Wait(60000);
        if (result == NO_MOUNT_NAMESPACE)
            GTEST_SKIP() << "no mount namespace of its own here: that needs root (CAP_SYS_ADMIN)";
        EXPECT_EQ(result, 0) << row.mountPoint << (row.isRefusing ? ", refusing" : "")
                             << (row.isOpenat2Refused ? ", openat2 refused" : "");
        QString const tree = scratch.Path("tree");
        EXPECT_EQ(Content(message).toStdString(),
                  (mountPoint == tree
                       ? "Cannot delete directory \"" + tree +
                             "\": it is a mount point, which the walk does not go into"
                       : "Cannot delete directory \"" + tree + "\": the mount point \"" + mountPoint +
                             "\" stands in it, which the walk does not go into, and it stays with it")
                      .toStdString());
        if (mountPoint != tree)
        {
            EXPECT_FALSE(QFileInfo::exists(scratch.Path("tree/a/b/c/file"))) << row.mountPoint;
            // The folders on its way and, seen here outside the child's mounts, what it covered.
            EXPECT_EQ(EntriesBelow(tree), QString(row.mountPoint).count('/') + 1) << row.mountPoint;
        }
        EXPECT_EQ(Content(scratch.Path("outside/keep.txt")), QByteArray("keep")) << row.mountPoint;
        EXPECT_EQ(Content(scratch.Path("outside/deeper/keep.txt")), QByteArray("keep")) << row.mountPoint;
        EXPECT_EQ(Content(mountPoint + "/own"), QByteArray("x")) << row.mountPoint << ": the folder under the mount";
    }
}

// Mounts in a folder, on a sub-folder or on a file beside a chain, are passed
// by, never gone into nor asked: everything else goes, the folder stays while
// they are in it, and the first met is named and all counted, whether the
// tree is another user's or one's own. The mounts are made in a child's own
// mount namespace and end with it.
TEST_F(TreeRemovalTest, MountPointsInAFolderArePassedByAndEverythingElseGoes)
{
    for (bool const isOthers : {true, false})
    {
        OthersTree others;
        QString const fz = others.scratch.MakeFolder("tree/fz");
        ASSERT_TRUE(MakeChain(fz, 30, "c"));
        ASSERT_TRUE(WriteTestFile(fz + "/f", "covered"));
        ASSERT_TRUE(WriteTestFile(fz + "/other", "x"));
        ASSERT_TRUE(MakeTestFolder(fz + "/m"));
        QString const mounted = others.scratch.MakeFile("mounted", "mounted");
        ForkedChild child([&](ChildChannel&) {
            if (!HasMountNamespaceOfItsOwn())
                return NO_MOUNT_NAMESPACE;
            if (mount("tmpfs", QFile::encodeName(fz + "/m").constData(), "tmpfs", 0, "size=1m") != 0 ||
                !WriteTestFile(fz + "/m/kept", "kept") || !Bind(mounted, fz + "/f"))
                return 3;
            // Opened again in the namespace: the one opened before is of the mount outside it.
            QByteArray const holdingPath = QFile::encodeName(others.holdingPath);
            FileDescriptor const holding(open(holdingPath.constData(), O_RDONLY | O_DIRECTORY));
            RemovalBounds bounds = others.Bounds();
            bounds.holdingFolder = isOthers ? holding.Get() : -1;
            // Twice, as a start's clean-up passes over a folder again: each mount point counts once.
            if (!RemoveEntryUnlessStopped(fz, bounds) || !RemoveEntryUnlessStopped(fz, bounds))
                return 4;
            QString const& first = others.left.firstMountPoint;
            bool const isFirstNamed = first == fz + "/f" || first == fz + "/m";
            return EntriesOf(fz) != QStringList({"f", "m"})                                        ? 5
                   : Content(fz + "/m/kept") != "kept" || Content(fz + "/f") != "mounted"          ? 6
                   : others.left.mountPoints != 2 || others.left.total != 2 || !isFirstNamed       ? 7
                   : EntriesOf(others.holdingPath) != QStringList()                                ? 8
                                                                                                   : 0;
        });
        int const result = child.Wait(60000);
        if (result == NO_MOUNT_NAMESPACE)
            GTEST_SKIP() << "no mount namespace of its own here: that needs root (CAP_SYS_ADMIN)";
        EXPECT_EQ(result, 0) << (isOthers ? "another's" : "one's own");
        EXPECT_EQ(Content(fz + "/f"), QByteArray("covered"));
    }
}

// Where the holding folder is on another mount, every move into it is
// refused: each entry stays, none goes by its name instead, and each is
// counted.
TEST_F(TreeRemovalTest, AnEntryWhoseMoveIsRefusedStaysAndNothingGoesByItsName)
{
    OthersTree others;
    ASSERT_TRUE(WriteTestFile(others.tree + "/mark", ""));
    ASSERT_TRUE(WriteTestFile(others.tree + "/folder/mark", ""));
    ForkedChild child([&](ChildChannel&) {
        if (!HasMountNamespaceOfItsOwn())
            return NO_MOUNT_NAMESPACE;
        if (mount("tmpfs", QFile::encodeName(others.holdingPath).constData(), "tmpfs", 0, "size=1m,mode=0700") != 0)
            return 3;
        FileDescriptor const elsewhere(open(QFile::encodeName(others.holdingPath).constData(), O_RDONLY | O_DIRECTORY));
        RemovalBounds bounds = others.Bounds();
        bounds.holdingFolder = elsewhere.Get();
        if (!RemoveEntryUnlessStopped(others.tree, bounds))
            return 4;
        return others.left.byOwner[getuid()].entries == 2 && others.left.total == 2 ? 0 : 5;
    });
    int const result = child.Wait(60000);
    if (result == NO_MOUNT_NAMESPACE)
        GTEST_SKIP() << "no mount namespace of its own here: that needs root (CAP_SYS_ADMIN)";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(EntriesOf(others.tree), QStringList({"folder", "mark"}));
    EXPECT_EQ(EntriesOf(others.tree + "/folder"), QStringList({"mark"}));
}

// Where openat2 is refused (an older kernel, or a system call filter written
// before it), a tree still goes whole, its links removed and never followed:
// the clean-up does not stop for good there.
TEST_F(TreeRemovalTest, WhereOpenat2IsRefusedATreeStillGoesWholeAndItsLinksAreNotFollowed)
{
    Scratch scratch;
    scratch.MakeFile("outside/keep.txt", "keep");
    QString const tree = scratch.MakeFolder("tree");
    ASSERT_TRUE(MakeChain(tree, MaximumHeldFolders + 10, "n"));
    scratch.MakeFile("tree/a/b/file", "x");
    ASSERT_TRUE(TreeLink(scratch.Path("outside"), scratch.Path("tree/a/link")));
    QString const message = scratch.Path("message");
    ForkedChild child([&](ChildChannel&) {
        if (!RefusesOpenat2())
            return 3;
        try
        {
            RemoveTree(tree);
            return 0;
        }
        catch (IOException const& error)
        {
            return Zorv::Testing::WriteTestFile(message, error.GetMessage().toUtf8()) ? 4 : 5;
        }
    });
    EXPECT_EQ(child.Wait(60000), 0) << Content(message).toStdString();
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(Content(scratch.Path("outside/keep.txt")), QByteArray("keep"));
}

// Where the tree is reached through a bind mount of a sub-folder, the kernel
// checks each climb by ".." by walking up to the mount's root, so climbs by
// ".." would cost a chain its depth squared. A chain deeper than the folders
// a walk holds open goes whole without one: each folder the walk goes down
// from is made unreadable once it is open, which a climb by ".." would have
// to open again. The walk holds no more folders than it may. The mount is
// made in a child's own mount namespace and ends with it.
TEST_F(TreeRemovalTest, UnderABindMountAChainGoesWithoutAClimbByDotDot)
{
    Scratch scratch;
    QString const tree = scratch.MakeFolder("disk/bound/tree");
    ASSERT_TRUE(MakeChain(tree, 3 * MaximumHeldFolders + 10, "n"));
    QString const mountPoint = scratch.MakeFolder("mount");
    QString const report = scratch.Path("report");
    ForkedChild child([&](ChildChannel&) {
        if (!HasMountNamespaceOfItsOwn())
            return NO_MOUNT_NAMESPACE;
        if (!Bind(scratch.Path("disk/bound"), mountPoint) || !DropsFileAccessOverrides())
            return 3;
        int const before = OpenDescriptors();
        int most = before;
        SetTreeRemovalOpenHook([&](QString const& path) {
            if (chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0300) != 0)
                _exit(5);
            most = std::max(most, OpenDescriptors());
        });
        QString error;
        try
        {
            RemoveTree(mountPoint + "/tree");
        }
        catch (IOException const& thrown)
        {
            error = thrown.GetMessage();
        }
        QString const text = QString::number(most - before) + "\n" + error;
        return Zorv::Testing::WriteTestFile(report, text.toUtf8()) ? 0 : 4;
    });
    int const result = child.Wait(120000);
    if (result == NO_MOUNT_NAMESPACE)
        GTEST_SKIP() << "no mount namespace of its own here: that needs root (CAP_SYS_ADMIN)";
    ASSERT_EQ(result, 0);
    QStringList const lines = QString::fromUtf8(Content(report)).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_LE(lines[0].toInt(), MaximumHeldFolders + 2) << "descriptors while the walk was deepest";
    EXPECT_EQ(lines[1].toStdString(), "");
    EXPECT_FALSE(QFileInfo::exists(tree));
}

// A walk that runs out of descriptors deep in a chain (a low limit, other
// walks at once) ends with the error and holds none of them after, having
// left the rest inside the tree; a later walk with room takes it all.
TEST_F(TreeRemovalTest, AWalkOutOfDescriptorsEndsWithTheErrorAndHoldsNoneAfter)
{
    Scratch scratch;
    QString const tree = scratch.MakeFolder("tree");
    ASSERT_TRUE(MakeChain(tree, MaximumHeldFolders + 10, "nest"));
    scratch.MakeFile("outside/keep", "keep");
    int const room = MaximumHeldFolders / 2;
    ForkedChild child([&](ChildChannel&) {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 2;
        int const before = OpenDescriptors();
        // Descriptors go to the lowest free numbers: at least so many more.
        rlimit const low{rlim_t(before + room), limit.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &low) != 0)
            return 3;
        try
        {
            RemoveTree(tree);
            return 4;
        }
        catch (IOException const& error)
        {
            if (!error.GetMessage().endsWith("Error code: " + QString::number(EMFILE)))
                return 5;
        }
        if (OpenDescriptors() != before || !QFileInfo(tree).isDir() || ChainDepth(tree) == 0)
            return 6;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 7;
        RemoveTree(tree);
        return 0;
    });
    EXPECT_EQ(child.Wait(120000), 0);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(Content(scratch.Path("outside/keep")), QByteArray("keep"));
}

} // namespace

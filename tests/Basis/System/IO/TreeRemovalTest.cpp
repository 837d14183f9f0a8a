#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/TreeRemoval.h"
#include "tests/Basis/System/IO/IOTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Zorv::System::IO;
using Zorv::Testing::Content;
using Zorv::Testing::Scratch;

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

// Users may nest folders without end where they can write: the walk stops
// with an error instead of running out of descriptors or stack.
TEST_F(TreeRemovalTest, FoldersNestedBeyondTheLimitStopTheWalkWithAnError)
{
    Scratch scratch;
    QString const tree = scratch.MakeFolder("tree");
    int const top = open(QFile::encodeName(tree).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(top, 0);
    int folder = dup(top);
    for (int level = 0; level < 200; ++level)
    {
        ASSERT_EQ(mkdirat(folder, "d", 0755), 0);
        int const next = openat(folder, "d", O_RDONLY | O_DIRECTORY);
        close(folder);
        ASSERT_GE(next, 0);
        folder = next;
    }
    close(folder);
    close(top);
    try
    {
        Directory::Delete(tree, false);
        ADD_FAILURE() << "no exception";
    }
    catch (IOException const& error)
    {
        EXPECT_TRUE(error.GetMessage().contains("folders nested deeper than 64")) << error.GetMessage().toStdString();
    }
    // A shallower tree goes whole.
    scratch.MakeFolder("flat/a/b/c");
    Directory::Delete(scratch.Path("flat"), false);
    EXPECT_FALSE(QFileInfo::exists(scratch.Path("flat")));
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
        EXPECT_TRUE(RemoveEntryUnlessStopped(scratch.Path(name), never)) << name;
        EXPECT_FALSE(QFileInfo::exists(scratch.Path(name)) || QFileInfo(scratch.Path(name)).isSymLink()) << name;
    }
    EXPECT_EQ(QFile(scratch.Path("victim/file")).size(), 4);

    int asked = 0;
    EXPECT_FALSE(RemoveEntryUnlessStopped(scratch.Path("tree"), [&asked] { return ++asked == 4; }));
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(QDir(scratch.Path("tree/sub")).entryList(QDir::Files).size(), 8) << "two went before the stop";
    EXPECT_TRUE(RemoveEntryUnlessStopped(scratch.Path("tree"), never));
    EXPECT_FALSE(QFileInfo::exists(scratch.Path("tree")));
}

} // namespace

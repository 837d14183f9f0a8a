/*
 * Runs Directory's create, list, delete, copy and replace operations on a real file system and
 * checks what is left on disk. Each test builds its fixture in its own Scratch, whose temporary
 * folder goes when the object does, so tests share no files. Results are read back mainly through
 * Content, EntriesOf, ModeOf and QFileInfo, so that a fault in Directory cannot hide itself. The
 * two safe-replace tests also inspect the temporary folder, since a backup left there would
 * otherwise go unnoticed.
 */
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "tests/Basis/System/IO/IOTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Zorv::System::IO;
using Zorv::Testing::Content;
using Zorv::Testing::EntriesOf;
using Zorv::Testing::Scratch;

namespace {

// Folder listings come in no promised order, so they are sorted before being compared. The list is
// taken by value, which lets a returned temporary be sorted in place.
QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

// The link's own path comes second, as in symlink. A failed ASSERT returns from this helper only;
// the calling test goes on.
void Link(QString const& target, QString const& link)
{
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

} // namespace

TEST(DirectoryTest, CreateMakesEveryMissingComponent)
{
    Scratch scratch;
    // The trailing slash must not count as one more, empty component.
    Directory::Create(scratch.Path("a/b/c/"), false);
    EXPECT_TRUE(Directory::Exists(scratch.Path("a/b/c")));
    // Here "a" already exists and a doubled slash follows it, so only "d" and "e" are made.
    Directory::Create(scratch.Path("a//d/e"), false);
    EXPECT_TRUE(Directory::Exists(scratch.Path("a/d/e")));
    EXPECT_NO_THROW(Directory::Create(scratch.Path("a/b"), false));
}

TEST(DirectoryTest, CreatedFoldersAre0755WhateverTheUmask)
{
    // The two masks catch opposite mistakes: a plain mkdir with 0777 gives 0777 under mask 0, and
    // one with 0755 gives 0700 under mask 077.
    for (mode_t mask : {mode_t(0), mode_t(077)})
    {
        // A fresh scratch for each mask, made before the mask changes; otherwise the second pass
        // would find the folders of the first.
        Scratch scratch;
        // The umask belongs to the whole process, so it is put back before the checks run.
        mode_t const saved = ::umask(mask);
        Directory::Create(scratch.Path("a/b"), false);
        ::umask(saved);
        EXPECT_EQ(Zorv::Testing::ModeOf(scratch.Path("a")), 0755u) << "umask " << mask;
        EXPECT_EQ(Zorv::Testing::ModeOf(scratch.Path("a/b")), 0755u) << "umask " << mask;
    }
}

TEST(DirectoryTest, ListingSplitsFilesFromFoldersAndMatchesWildcards)
{
    Scratch scratch;
    QString const folder = scratch.MakeFolder("list");
    scratch.MakeFile("list/.hidden");
    scratch.MakeFile("list/a.txt");
    scratch.MakeFile("list/b.log");
    scratch.MakeFile(QString::fromUtf8("list/\xc3\xa4.txt"));
    scratch.MakeFolder("list/sub");
    // A link to a folder is expected among the files below, not among the folders.
    Link(scratch.Path("list/sub"), scratch.Path("list/link"));

    QString const umlaut = QString::fromUtf8("\xc3\xa4.txt");
    // The sort goes by character code: the dot of ".hidden" comes before the letters, and U+00E4
    // after "link".
    EXPECT_EQ(Sorted(Directory::GetFiles(folder, "*")), QStringList({".hidden", "a.txt", "b.log", "link", umlaut}));
    EXPECT_EQ(Sorted(Directory::GetFiles(folder, "*.txt")), QStringList({"a.txt", umlaut}));
    EXPECT_EQ(Directory::GetDirectories(folder, "*"), QStringList({"sub"}));
    EXPECT_TRUE(Directory::GetDirectories(folder, "x*").isEmpty());
    // A listed name joined to its folder names the same entry.
    EXPECT_NO_THROW(File::Delete(folder + "/" + umlaut, false));
}

TEST(DirectoryTest, DeleteRemovesTheTreeButNotWhatLinksPointTo)
{
    Scratch scratch;
    QString const kept = scratch.MakeFolder("kept");
    scratch.MakeFile("kept/data", "keep me");
    QString const tree = scratch.MakeFolder("tree/deep/er");
    // A listing that skipped dot names would leave this file behind, and its folder could then not
    // be removed.
    scratch.MakeFile("tree/.hidden");
    scratch.MakeFile("tree/deep/er/file");
    // A removal that followed this link would empty "kept", which lies outside the tree.
    Link(kept, scratch.Path("tree/deep/link"));

    Directory::Delete(scratch.Path("tree"), true);
    EXPECT_FALSE(QFileInfo::exists(scratch.Path("tree")));
    EXPECT_EQ(Content(scratch.Path("kept/data")), QByteArray("keep me"));
}

TEST(DirectoryTest, CopyCopiesTheTreeAndHonoursOverwrite)
{
    Scratch scratch;
    scratch.MakeFolder("source/sub");
    scratch.MakeFile("source/.hidden", "h");
    // Mode 0600 differs from what a newly made file usually gets, so the check on the copy shows
    // that the mode was carried over.
    scratch.MakeFile("source/sub/file", "new", 0600);
    scratch.MakeFile("linked", "through link");
    Link(scratch.Path("linked"), scratch.Path("source/link"));

    // Neither "copy" nor "copy/of" exists yet, so the copy has to make both levels.
    Directory::Copy(scratch.Path("source"), scratch.Path("copy/of"), false);
    EXPECT_EQ(Content(scratch.Path("copy/of/sub/file")), QByteArray("new"));
    EXPECT_EQ(Zorv::Testing::ModeOf(scratch.Path("copy/of/sub/file")), mode_t(0600));
    EXPECT_EQ(Content(scratch.Path("copy/of/.hidden")), QByteArray("h"));
    EXPECT_EQ(Content(scratch.Path("copy/of/link")), QByteArray("through link"));
    // Content follows links, so the check above would pass for a copied link too; this one shows
    // that a regular file was written.
    EXPECT_FALSE(QFileInfo(scratch.Path("copy/of/link")).isSymLink());

    scratch.MakeFile("copy/of/sub/file", "old");
    // Without overwrite an existing file is an error, and the next check shows that it kept its
    // old content.
    EXPECT_THROW(Directory::Copy(scratch.Path("source"), scratch.Path("copy/of"), false), IOException);
    EXPECT_EQ(Content(scratch.Path("copy/of/sub/file")), QByteArray("old"));
    Directory::Copy(scratch.Path("source"), scratch.Path("copy/of"), true);
    EXPECT_EQ(Content(scratch.Path("copy/of/sub/file")), QByteArray("new"));

    // A source that cannot be listed copies as empty.
    Directory::Copy(scratch.Path("missing"), scratch.Path("empty"), false);
    // Even with nothing to copy, the destination folder is made.
    EXPECT_TRUE(Directory::Exists(scratch.Path("empty")));
}

TEST(DirectoryTest, SafeReplacePutsTheSourceInPlaceAndLeavesNoBackup)
{
    Scratch scratch;
    // The temporary folder lies in the same scratch as the trees, so moving between them needs no
    // copy across file systems.
    QString const temporary = scratch.MakeFolder("temporary");
    scratch.MakeFile("new/file", "new");
    // The old tree holds a sub-folder and a file, so disposing of it has to work on a folder that
    // isn't empty.
    scratch.MakeFolder("current/sub");
    scratch.MakeFile("current/file", "old");

    Directory::SafeReplace(scratch.Path("new"), scratch.Path("current"), temporary);
    EXPECT_EQ(Content(scratch.Path("current/file")), QByteArray("new"));
    // The source is moved into place, not copied.
    EXPECT_FALSE(QFileInfo::exists(scratch.Path("new")));
    EXPECT_TRUE(EntriesOf(temporary).isEmpty());

    Directory::SafeDelete(scratch.Path("current"), temporary);
    EXPECT_FALSE(QFileInfo::exists(scratch.Path("current")));
    EXPECT_TRUE(EntriesOf(temporary).isEmpty());
}

TEST(DirectoryTest, SafeReplaceRestoresTheDestinationWhenTheSourceCannotMove)
{
    Scratch scratch;
    QString const temporary = scratch.MakeFolder("temporary");
    scratch.MakeFile("current/file", "old");
    // This path is never made, so renaming it onto the destination must fail.
    QString const source = scratch.Path("missing");
    QString const destination = scratch.Path("current");

    try
    {
        Directory::SafeReplace(source, destination, temporary);
        ADD_FAILURE() << "no exception";
    }
    catch (IOException const& e)
    {
        // The message names the two paths the caller passed, not the temporary name.
        EXPECT_EQ(e.GetMessage(), "Cannot rename \"" + source + "\" to \"" + destination + "\"");
    }
    // The old tree is back under its own name, and nothing of it remains in the temporary folder.
    EXPECT_EQ(Content(scratch.Path("current/file")), QByteArray("old"));
    EXPECT_TRUE(EntriesOf(temporary).isEmpty());
}

/*
 * Checks which files count as executable and which permission bits the File calls leave behind.
 * Files are made with known modes, sometimes with hand-built ELF headers, passed to File, and
 * their modes then read back with ModeOf. Symbolic links recur throughout: a call given a link
 * must not change the mode or content of what the link names.
 */
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "tests/Basis/System/IO/IOTestSupport.h"
#include "tests/support/TestRoot.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Zorv::System::IO;
using Zorv::Testing::ModeOf;
using Zorv::Testing::Scratch;

namespace {

// The 64-byte header of a little-endian 64-bit ELF file of the given type,
// with an empty or out-of-file program-header table.
QByteArray ElfHeader(quint16 type, quint64 tableOffset = 0, quint16 entryCount = 0)
{
    // Starting from zeros, each field not set below reads as 0.
    QByteArray header(64, '\0');
    // The literal is split after \x7f because the E of "ELF" is a hex digit and would be read as
    // part of the escape.
    header.replace(0, 7, QByteArray("\x7f" "ELF\x02\x01\x01"));
    // Only the low byte of the type is stored, which is enough for the 2 (executable) and 3
    // (shared object) used here.
    header[16] = char(type);
    // The table offset is written low byte first at bytes 32 to 39: 1 << 20 puts 0x10 into byte 34
    // and zeros into the rest.
    for (int i = 0; i < 8; ++i)
        header[32 + i] = char(tableOffset >> (8 * i));
    // 56 is the size of one program header in a 64-bit ELF file.
    header[54] = 56;
    header[56] = char(entryCount);
    return header;
}

} // namespace

TEST(FilePermissionsTest, IsExecutableNeedsAnExecuteBitAndAProgram)
{
    Scratch scratch;
    ASSERT_EQ(symlink("/bin/true", QFile::encodeName(scratch.Path("link")).constData()), 0);
    // Building the table also makes the files, since MakeFile returns the path it wrote. The row
    // with headers past the end claims 8 entries at offset 1048576 of a 64-byte file, and the
    // truncated one keeps 20 bytes: the magic and the type, but not the whole header.
    struct Case
    {
        char const* what;
        QString path;
        bool executable;
    } const cases[] = {
        {"text file with x bit", scratch.MakeFile("text", "hello\n", 0755), false},
        {"script with x bit", scratch.MakeFile("script", "#!/bin/sh\nexit 0\n", 0755), true},
        {"script without x bit", scratch.MakeFile("plain", "#!/bin/sh\nexit 0\n", 0644), false},
        {"system program", "/bin/true", true},
        {"shared library", Zorv::Testing::GetBuildBinaryDirectory() + "/libBasis.so", false},
        {"ELF executable type", scratch.MakeFile("exec", ElfHeader(2), 0700), true},
        {"ELF shared object without interpreter", scratch.MakeFile("dyn", ElfHeader(3), 0700), false},
        {"ELF with program headers past its end", scratch.MakeFile("bad", ElfHeader(3, 1 << 20, 8), 0700), false},
        {"truncated ELF", scratch.MakeFile("short", ElfHeader(2).left(20), 0700), false},
        {"symbolic link", scratch.Path("link"), false},
        {"folder", scratch.MakeFolder("folder"), false},
        {"missing", scratch.Path("missing"), false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(File::IsExecutable(c.path), c.executable) << c.what;
}

TEST(FilePermissionsTest, SetEmptyAclOpensUpWithoutFollowingLinks)
{
    Scratch scratch;
    QString const file = scratch.MakeFile("file", "data", 0600);
    QString const script = scratch.MakeFile("script", "#!/bin/sh\n", 0700);
    QString const folder = scratch.MakeFolder("folder");
    QString const target = scratch.MakeFile("target", "data", 0600);
    QString const link = scratch.Path("link");
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

    // The link goes through the same call as the rest, and its target must keep 0600.
    for (QString const& path : {file, script, folder, link})
        File::SetEmptyAcl(path);
    EXPECT_EQ(ModeOf(file), mode_t(0666));
    // Execute bits are given only where the file had one: 0700 becomes 0777, while 0600 becomes
    // 0666.
    EXPECT_EQ(ModeOf(script), mode_t(0777));
    // The sticky bit keeps users from removing each other's entries in a folder that all may write
    // to.
    EXPECT_EQ(ModeOf(folder), mode_t(01777));
    EXPECT_EQ(ModeOf(target), mode_t(0600));

    File::SetReadOnly(file);
    File::SetReadOnly(link);
    EXPECT_EQ(ModeOf(file), mode_t(0444));
    EXPECT_EQ(ModeOf(target), mode_t(0600));
}

TEST(FilePermissionsTest, SecretFilesAreOwnerOnlyAndReplacedAtomically)
{
    Scratch scratch;
    QString const old = scratch.MakeFile("old", "public", 0644);
    // The file starts as 0644, so writing the secret must also narrow its mode.
    File::WriteAllSecretBytes(old, "secret");
    EXPECT_EQ(ModeOf(old), mode_t(0600));
    EXPECT_EQ(Zorv::Testing::Content(old), QByteArray("secret"));

    // A symbolic link is replaced, not written through.
    QString const target = scratch.MakeFile("target", "untouched", 0644);
    QString const link = scratch.Path("link");
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    File::WriteAllSecretBytes(link, "secret");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Zorv::Testing::Content(target), QByteArray("untouched"));
    EXPECT_EQ(ModeOf(target), mode_t(0644));

    QString const created = scratch.Path("created");
    EXPECT_TRUE(File::CreateSecretFile(created, "first"));
    EXPECT_EQ(ModeOf(created), mode_t(0600));
    // An existing file is reported by false and keeps its first content; a missing parent folder,
    // below, throws instead.
    EXPECT_FALSE(File::CreateSecretFile(created, "second"));
    // By now "link" is a regular file, as the secret write above replaced the link.
    EXPECT_FALSE(File::CreateSecretFile(link, "second"));
    EXPECT_EQ(Zorv::Testing::Content(created), QByteArray("first"));
    // The exact list also shows that no temporary file was left behind.
    EXPECT_EQ(Zorv::Testing::EntriesOf(scratch.Path("")), QStringList({"created", "link", "old", "target"}));
    EXPECT_THROW(File::CreateSecretFile(scratch.Path("missing/file"), "x"), IOException);
}

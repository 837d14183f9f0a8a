/*
 * Pins down which failures of File and Directory throw, with their exact messages, and which
 * absent entries are accepted in silence. The first test runs a table of failing operations over
 * two shared files and then checks that both are unharmed. The second makes its calls on a path
 * that doesn't exist, or on an empty one, and checks at the end that nothing was made there.
 */
#include "Basis/System/IO/Directory.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "tests/Basis/System/IO/IOTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Zorv::System::IO;

TEST(IOErrorsTest, FailuresThrowTheirMessages)
{
    Zorv::Testing::Scratch scratch;
    QString const file = scratch.MakeFile("f", "content");
    QString const other = scratch.MakeFile("g", "other");
    QString const missing = scratch.Path("missing");

    // The operations capture by reference and run only in the loop below, so the paths must
    // outlive the table. The codes are Linux errno values: 17 is EEXIST, as a file stands where a
    // folder is needed, 20 is ENOTDIR and 2 is ENOENT.
    struct Case
    {
        std::function<void()> operation;
        QString message;
    } const cases[] = {
        {[&] { Directory::Create(file + "/x/y", false); }, "Cannot create directory \"" + file + "\". Error code: 17"},
        {[&] { Directory::Delete(file, false); }, "Cannot delete directory \"" + file + "\". Error code: 20"},
        {[&] { File::Delete(missing, false); }, "Cannot delete file \"" + missing + "\". Error code: 2"},
        {[&] { File::GetLength(missing); }, "Cannot get file size of \"" + missing + "\". Error code: 2"},
        {[&] { File::ReadAllBytes(missing); }, "Cannot read the file \"" + missing + "\""},
        {[&] { File::ReadAllText(scratch.Path("")); }, "Cannot read the file \"" + scratch.Path("") + "\""},
        {[&] { File::WriteAllText(missing + "/x", "t", false); }, "Cannot write to the file \"" + missing + "/x\""},
        {[&] { File::AppendAllText(missing + "/x", "t", false); }, "Cannot write to the file \"" + missing + "/x\""},
        {[&] { File::Copy(missing, other, true); }, "Cannot copy file \"" + missing + "\" to \"" + other + "\""},
        {[&] { File::Copy(file, other, false); }, "Cannot copy file \"" + file + "\" to \"" + other + "\""},
        {[&] { File::Copy(file, file, true); }, "Cannot copy file \"" + file + "\" to \"" + file + "\""},
    };
    // The rows share their files, so a row added here must also leave "f" and "g" as they are.
    for (Case const& c : cases)
    {
        try
        {
            c.operation();
            ADD_FAILURE() << "no exception; expected " << c.message.toStdString();
        }
        catch (IOException const& e)
        {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
    }
    // The failed copies left both files as they were.
    EXPECT_EQ(Zorv::Testing::Content(file), QByteArray("content"));
    // This file was the target of a copy with overwriting allowed but no source, so it must not be
    // emptied before the source is known to open.
    EXPECT_EQ(Zorv::Testing::Content(other), QByteArray("other"));
}

TEST(IOErrorsTest, AbsentEntriesAreQuietWhereTheyMayBe)
{
    Zorv::Testing::Scratch scratch;
    QString const missing = scratch.Path("missing");
    EXPECT_NO_THROW(Directory::Delete(missing, true));
    // With nothing to move aside, no temporary folder is needed.
    EXPECT_NO_THROW(Directory::SafeDelete(missing, ""));
    EXPECT_NO_THROW(File::SafeDelete(missing, ""));
    EXPECT_NO_THROW(File::SetEmptyAcl(missing));
    EXPECT_NO_THROW(Directory::Create("", false));
    // A missing folder lists as empty instead of throwing.
    EXPECT_TRUE(Directory::GetFiles(missing, "*").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

/*
 * Checks what the environment reports about the system, the user and the running binaries. The
 * os-release cases write a file into a fresh test root, point Environment at it through
 * SetOsReleasePath and read the version and name back. That path is shared static state, so each
 * test that sets it puts the default back at its end.
 */
#include "Basis/System/Environment.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using Zorv::System::Environment;
using Zorv::System::Version;

namespace {

struct OsReleaseCase
{
    char const* content;
    Version version;
    char const* fullName;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it, the struct
// would show as raw bytes.
void PrintTo(OsReleaseCase const& value, std::ostream* out)
{
    *out << value.version.ToString().toStdString();
}

class OsReleaseTest : public testing::TestWithParam<OsReleaseCase>
{
protected:
    // Runs after a failed ASSERT too, so a broken case can't leave its path to later tests.
    void TearDown() override { Environment::SetOsReleasePath(QString()); }
};

TEST_P(OsReleaseTest, VersionAndNameComeFromTheFile)
{
    Zorv::Testing::TestRoot root;
    QString const path = root.GetPath() + "/os-release";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().content);
    // Closing flushes QFile's buffer; before that, a reader might find the file empty.
    file.close();
    Environment::SetOsReleasePath(path);

    EXPECT_EQ(Environment::GetOperatingSystemVersion().ToString(), GetParam().version.ToString());
    EXPECT_EQ(Environment::GetOperatingSystemFullName(), QString(GetParam().fullName));
}

// The values come double-quoted, single-quoted and bare, with escaped quotes, blanks around the
// line and a carriage return. Version parts are read as numbers, so "22.04" gives 22 and 4, and
// parts not given become 0. A version that is no number gives zeros, and lines without a usable
// key and value are skipped.
INSTANTIATE_TEST_SUITE_P(
    Files, OsReleaseTest,
    testing::Values(
        OsReleaseCase{"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
                      Version(12, 0, 0, -1), "Debian GNU/Linux"},
        OsReleaseCase{"NAME='Ubuntu'\nVERSION_ID=22.04\n", Version(22, 4, 0, -1), "Ubuntu"},
        OsReleaseCase{"# comment\n  NAME=\"Alpine \\\"Linux\\\"\"  \r\nVERSION_ID=3.18.4\n", Version(3, 18, 4, -1),
                      "Alpine \"Linux\""},
        OsReleaseCase{"NAME=Arch\nVERSION_ID=rolling\n", Version(0, 0, 0, -1), "Arch"},
        OsReleaseCase{"garbage without separator\n=novalue\nNAME\n", Version(0, 0, 0, -1), ""}));

TEST(EnvironmentTest, MissingOsReleaseGivesZeroVersionAndEmptyName)
{
    Environment::SetOsReleasePath("/nonexistent/os-release");
    EXPECT_EQ(Environment::GetOperatingSystemVersion().ToString(), QString("0.0.0"));
    EXPECT_TRUE(Environment::GetOperatingSystemFullName().isEmpty());
    Environment::SetOsReleasePath(QString());
}

TEST(EnvironmentTest, SessionIdText)
{
    EXPECT_EQ(Environment::SessionId_ToString(4294967295u), QString("INVALID_SESSION_ID"));
    // The constant and the largest 32-bit value give the same text; 0 is an ordinary session id.
    EXPECT_EQ(Environment::SessionId_ToString(Environment::INVALID_SESSION_ID), QString("INVALID_SESSION_ID"));
    EXPECT_EQ(Environment::SessionId_ToString(256), QString("256"));
    EXPECT_EQ(Environment::SessionId_ToString(0), QString("0"));
}

TEST(EnvironmentTest, UserSidIsTheUid)
{
    EXPECT_EQ(Environment::GetUserSid(), QString::number(getuid()));
}

TEST(EnvironmentTest, BasisDirectoryIsTheFolderOfTheLibrary)
{
    // Both sides are made canonical, so a build folder reached through a symbolic link still
    // compares equal. A missing file would give an empty path and fail the library check.
    QString const built = QFileInfo(Zorv::Testing::GetBuildBinaryDirectory()).canonicalFilePath();
    EXPECT_EQ(QFileInfo(Environment::GetBasisDirectory()).canonicalFilePath(), built);
    EXPECT_EQ(QFileInfo(Environment::GetBasisPath()).canonicalFilePath(), built + "/libBasis.so");
}

TEST(EnvironmentTest, ApplicationPathIsThisExecutable)
{
    // Tied to the name of the test binary: renaming that target breaks this check.
    EXPECT_EQ(QFileInfo(Environment::GetCurrentApplicationPath()).fileName(), QString("BasisTests"));
    EXPECT_EQ(Environment::GetCurrentApplicationDirectory(),
              QFileInfo(Environment::GetCurrentApplicationPath()).absolutePath());
}

} // namespace

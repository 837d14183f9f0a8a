// Content zipped by the writers an operator may use, each run at test time on
// one folder signed with the tree's signing tool, installed as the service
// installs a downloaded item: the forms they write go live, the zip64 ones,
// a comment past the library's view and bytes in front are refused.
#include "tests/Service/Update/InstallFixture.h"
#include "tests/support/LogCapture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace ArchiveWritersInstallTesting {

using namespace UpdateInstallTesting;

// A writer ends at once on a folder of a few files; this is for a loaded machine.
int const WriterTimeLimitMilliseconds = 120000;

Files const Networks = {{"networks.xml", "<networks version=\"2\"/>"},
                        {"logos/a.png", "png"},
                        {"logos/deep/b.png", QByteArray(20000, 'b')}};

// Zips the files of the working folder with Python's own zip module into the
// file named first, or to standard output for "-" (a pipe: each entry's sizes
// then follow its data), stored or deflated, with a comment of so many bytes.
QString const PythonZipper = R"(
import os, sys, zipfile
out, method, comment = sys.argv[1], sys.argv[2], int(sys.argv[3])
with zipfile.ZipFile(sys.stdout.buffer if out == "-" else out, "w",
                     zipfile.ZIP_DEFLATED if method == "deflated" else zipfile.ZIP_STORED) as archive:
    for folder, folders, names in sorted(os.walk(".")):
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name))
            archive.write(path, path)
    archive.comment = b"c" * comment
)";

// Where a writer's archive comes out.
enum class Output
{
    Named,        // the file the arguments name
    RedirectedTo, // standard output sent to the file
    Piped         // standard output read from a pipe
};

struct Writer
{
    char const* name;
    QString program;
    QStringList arguments; // "OUT" stands for the archive's path
    Output output;
    QByteArray input;  // to its standard input
    QByteArray front;  // put before what it wrote
    QString refusal;   // empty: installed
};

QString const Installed = "UpdateInstaller: Successfully installed content with ID=net";
QString const Refused = "ERROR UpdateInstaller: Installing content with ID=net. The archive was refused: ";

class ArchiveWritersInstallTest : public InstallFixture
{
protected:
    // The archive the writer makes of the folder, empty when it failed.
    QString Write(Writer const& writer, QString const& folder) const
    {
        QString const archive = root_ + "/archives/" + QString(writer.name).replace(QRegularExpression("[^a-z0-9]+"), "-") + ".zip";
        QFile::remove(archive);
        QString const program = QStandardPaths::findExecutable(writer.program);
        EXPECT_FALSE(program.isEmpty()) << writer.program.toStdString() << " is missing: run scripts/install-deps";
        QStringList arguments = writer.arguments;
        for (QString& argument : arguments)
        {
            if (argument == "OUT")
                argument = archive;
        }
        QProcess process;
        process.setWorkingDirectory(folder);
        if (writer.output == Output::RedirectedTo)
            process.setStandardOutputFile(archive);
        process.start(program, arguments);
        process.write(writer.input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(WriterTimeLimitMilliseconds)) << writer.name;
        QByteArray const piped = process.readAllStandardOutput();
        EXPECT_EQ(process.exitCode(), 0) << writer.name << ": " << process.readAllStandardError().toStdString();
        QByteArray const written = writer.output == Output::Piped ? piped : Testing::ReadTestFile(archive);
        EXPECT_TRUE(Testing::WriteTestFile(archive, writer.front + written)) << writer.name;
        return archive;
    }

    QString const contentDirectory_ = root_ + "/content-under-test";
};

TEST_F(ArchiveWritersInstallTest, RealWritersArchivesOfASignedFolderInstallUnlessTheirFormIsRefused)
{
    QString const folder = root_ + "/archives/net.src";
    for (auto file = Networks.begin(); file != Networks.end(); ++file)
        ASSERT_TRUE(Testing::WriteTestFile(folder + "/" + file.key(), file.value()));
    ASSERT_TRUE(signingPki_.SignDirectory("signer", folder));
    QStringList const names = {"./META-INF", "./logos", "./networks.xml"};
    QString const zip64 = "it has a zip64 locator before its end record";
    Writer const writers[] = {
        {"python stored", "python3", {"-c", PythonZipper, "OUT", "stored", "0"}, Output::Named, {}, {}, ""},
        {"python deflated", "python3", {"-c", PythonZipper, "OUT", "deflated", "0"}, Output::Named, {}, {}, ""},
        {"python comment of 16361 bytes", "python3", {"-c", PythonZipper, "OUT", "deflated", "16361"},
         Output::Named, {}, {}, ""},
        {"python data descriptors", "python3", {"-c", PythonZipper, "-", "deflated", "0"}, Output::Piped, {}, {}, ""},
        {"zip -r", "zip", {"-q", "-r", "OUT", "."}, Output::Named, {}, {}, ""},
        {"zip -r -0", "zip", {"-q", "-r", "-0", "OUT", "."}, Output::Named, {}, {}, ""},
        {"zip -r -D", "zip", {"-q", "-r", "-D", "OUT", "."}, Output::Named, {}, {}, ""},
        {"zip -r -z", "zip", {"-q", "-r", "-z", "OUT", "."}, Output::Named, "the networks\n", {}, ""},
        {"zip -r to a pipe", "zip", {"-q", "-r", "-", "."}, Output::Piped, {}, {}, ""},
        {"zip -r to a file", "zip", {"-q", "-r", "-", "."}, Output::RedirectedTo, {}, {}, ""},
        {"cmake -E tar", "cmake", QStringList{"-E", "tar", "cf", "OUT", "--format=zip"} + names, Output::Named, {}, {},
         ""},
        {"bsdtar padded", "bsdtar", {"--format", "zip", "-cf", "-", "."}, Output::RedirectedTo, {}, {}, ""},
        {"bsdtar ./", "bsdtar", {"--format", "zip", "-cf", "OUT", "."}, Output::Named, {}, {}, ""},
        {"python comment of 16362 bytes", "python3", {"-c", PythonZipper, "OUT", "deflated", "16362"},
         Output::Named, {}, {},
         "its end record starts 16384 bytes before the file's end, where the unpacking library does not look for it"},
        {"zip -fz", "zip", {"-q", "-r", "-fz", "OUT", "."}, Output::Named, {}, {}, zip64},
        {"bsdtar zip64", "bsdtar", {"--format", "zip", "--options", "zip:zip64", "-cf", "OUT", "."}, Output::Named, {},
         {}, zip64},
        {"zip -r after a script", "zip", {"-q", "-r", "OUT", "."}, Output::Named, {}, "#!/bin/sh\nexit 0\n",
         "its directory of "},
    };
    for (Writer const& writer : writers)
    {
        System::IO::Directory::Delete(contentDirectory_, false);
        QString const archive = Write(writer, folder);
        Testing::LogCapture log;
        bool const installs = writer.refusal.isEmpty();
        EXPECT_EQ(UpdateInstaller::InstallContent("net", archive, contentDirectory_), installs) << writer.name;
        QString const text = log.ReadAll();
        EXPECT_TRUE(text.contains(installs ? Installed : Refused + writer.refusal))
            << writer.name << "\n" << text.toStdString();
        EXPECT_EQ(FilesIn(contentDirectory_ + "/net"), installs ? Networks : Files()) << writer.name;
        EXPECT_EQ(DotFolders(contentDirectory_), QStringList()) << writer.name;
    }
}

} // namespace ArchiveWritersInstallTesting

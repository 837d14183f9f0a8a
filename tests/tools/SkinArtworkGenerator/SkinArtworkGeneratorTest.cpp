// The artwork generator as the build runs it: a rebuild must not change the
// skin's resources, so two runs write the same bytes.
#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Zorv::Testing;

namespace {

// Runs the built SkinArtworkGenerator into fresh folders and compares what it wrote, once between
// two full runs and once against the list expected of the --messages mode. Content reads a file
// whole and gives an empty array when it cannot be opened, so a comparison of two contents means
// something only if one is known not to be empty.
QByteArray Content(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SkinArtworkGeneratorTest, TwoRunsWriteByteIdenticalFiles)
{
    TestRoot root;
    QStringList const folders = {root.GetPath() + "/first", root.GetPath() + "/second"};
    for (QString const& folder : folders)
    {
        // A new process for each folder, so the second run inherits nothing from the memory of the
        // first.
        QProcess generator;
        generator.start(GetBuildBinaryDirectory() + "/SkinArtworkGenerator", {folder});
        ASSERT_TRUE(generator.waitForFinished(120000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    }
    QStringList const files = QDir(folders[0]).entryList(QDir::Files, QDir::Name);
    // Two empty folders would compare as equal, so there must be files to compare.
    ASSERT_GT(files.size(), 1);
    // Both lists are sorted by name, so they differ only if a file is missing or extra.
    EXPECT_EQ(QDir(folders[1]).entryList(QDir::Files, QDir::Name), files);
    for (QString const& file : files)
    {
        QByteArray const first = Content(folders[0] + "/" + file);
        // Rules out that two files count as identical because neither could be read.
        EXPECT_FALSE(first.isEmpty()) << file.toStdString();
        EXPECT_EQ(first, Content(folders[1] + "/" + file)) << file.toStdString();
    }
}

TEST(SkinArtworkGeneratorTest, TheMessagesSkinGetsItsSevenPicturesAndNoneOfTheAgentSkins)
{
    TestRoot root;
    QString const folder = root.GetPath() + "/messages";
    QProcess generator;
    generator.start(GetBuildBinaryDirectory() + "/SkinArtworkGenerator", {"--messages", folder});
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    // The filter leaves out the .qrc file, which is written to the same folder.
    QStringList const pictures = QDir(folder).entryList({"*.png"}, QDir::Files, QDir::Name);
    // The whole list is compared, so an extra picture fails as a missing one does. The order is by
    // name: "MessageTab" comes before "Message_" because T sorts before the underscore.
    EXPECT_EQ(pictures, (QStringList{"MessageTab_DeliveredMessagePixmap.png", "MessageTab_IncomingMessagePixmap.png",
                                     "MessageTab_SendingFailedMessagePixmap.png", "MessageTab_SendingMessagePixmap.png",
                                     "MessageTab_SendingSucceededMessage.png", "Message_Bk.png",
                                     "Ussd_Command_Bk.png"}));
    QByteArray const qrc = Content(folder + "/SkinArtwork.qrc");
    for (QString const& picture : pictures)
        EXPECT_TRUE(qrc.contains("<file>" + picture.toUtf8() + "</file>")) << picture.toStdString();
}

} // namespace

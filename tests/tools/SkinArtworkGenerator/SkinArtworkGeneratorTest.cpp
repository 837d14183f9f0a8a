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
        QProcess generator;
        generator.start(GetBuildBinaryDirectory() + "/SkinArtworkGenerator", {folder});
        ASSERT_TRUE(generator.waitForFinished(120000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    }
    QStringList const files = QDir(folders[0]).entryList(QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 1);
    EXPECT_EQ(QDir(folders[1]).entryList(QDir::Files, QDir::Name), files);
    for (QString const& file : files)
    {
        QByteArray const first = Content(folders[0] + "/" + file);
        EXPECT_FALSE(first.isEmpty()) << file.toStdString();
        EXPECT_EQ(first, Content(folders[1] + "/" + file)) << file.toStdString();
    }
}

} // namespace

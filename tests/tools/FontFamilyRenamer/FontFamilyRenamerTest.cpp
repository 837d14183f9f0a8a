// The font renamer as the build runs it, on Debian's DejaVu files, read back
// by fontconfig's own tool.
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Zorv::Testing;

namespace {

// Runs the built FontFamilyRenamer as a separate process and checks what it leaves in the test's
// own folder. Rename starts the program and brings back its exit code, its error text and the
// bytes of the target file; FontconfigFields then reads that same target with fc-query, so it
// needs a successful Rename before it. The two share the one path that Target gives under root_. A
// refused run is known by its exit code, its reason and the absence of that file.
char const* const DejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A whole TrueType file sums, in big-endian 32-bit words, to this.
quint32 const FileChecksumMagic = 0xB1B0AFBA;

struct Renaming
{
    // The outcome of one run; font is empty when the renamer left no target file.
    int exitCode;
    QString errors;
    QByteArray font;
};

class FontFamilyRenamerTest : public testing::Test
{
protected:
    Renaming Rename(QString const& source, QString const& oldFamily, QString const& newFamily)
    {
        QProcess renamer;
        renamer.start(GetBuildBinaryDirectory() + "/FontFamilyRenamer", {source, Target(), oldFamily, newFamily});
        // EXPECT and not ASSERT, since ASSERT returns without a value and this method must return
        // one.
        EXPECT_TRUE(renamer.waitForFinished(60000));
        QFile target(Target());
        target.open(QIODevice::ReadOnly);
        return {renamer.exitCode(), QString::fromUtf8(renamer.readAllStandardError()), target.readAll()};
    }

    QStringList FontconfigFields(QString const& format)
    {
        QProcess query;
        // No shell stands between, so the percent signs, braces and line feeds of the format
        // arrive as they are.
        query.start("fc-query", {"--format=" + format, Target()});
        EXPECT_TRUE(query.waitForFinished(30000));
        EXPECT_EQ(query.exitCode(), 0);
        return QString::fromUtf8(query.readAllStandardOutput()).split('\n');
    }

    QString Target() const { return root_.GetPath() + "/renamed.ttf"; }

    TestRoot root_;
};

TEST_F(FontFamilyRenamerTest, TheBoldFaceBecomesAFamilyOfItsOwnWithValidChecksums)
{
    Renaming const renaming = Rename(DejaVuBold, "DejaVu Sans", "MetaBoldLFC");
    ASSERT_EQ(renaming.exitCode, 0) << renaming.errors.toStdString();
    // The loop below reads four bytes at each offset, so a size such as 10 would make it read past
    // the end at offset 8.
    ASSERT_EQ(renaming.font.size() % 4, 0);
    // The sum is meant to wrap modulo 2^32, as unsigned 32-bit addition does.
    quint32 sum = 0;
    for (int offset = 0; offset < renaming.font.size(); offset += 4)
        sum += qFromBigEndian<quint32>(renaming.font.constData() + offset);
    EXPECT_EQ(sum, FileChecksumMagic);
    QStringList const fields = FontconfigFields("%{family}\n%{style}\n%{fullname}\n%{postscriptname}\n%{lang}");
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], "MetaBoldLFC");
    // fc-query joins several values with commas; the split makes this look for a whole entry, so
    // "Bold Oblique" alone would not do.
    EXPECT_TRUE(fields[1].split(',').contains("Bold")) << fields[1].toStdString();
    EXPECT_EQ(fields[2], "MetaBoldLFC Bold");
    EXPECT_EQ(fields[3], "MetaBoldLFC-Bold");
    EXPECT_TRUE(fields[4].split('|').contains("ru")) << fields[4].toStdString();
}

TEST_F(FontFamilyRenamerTest, RefusesWhatItCannotRenameAndWritesNothing)
{
    // The length is given because the literal starts with a zero byte, at which the array would
    // otherwise end.
    ASSERT_TRUE(WriteTestFile(root_.GetPath() + "/short.ttf", QByteArray("\0\1\0\0\0\7", 6)));
    QFile dejaVu(DejaVuBold);
    ASSERT_TRUE(dejaVu.open(QIODevice::ReadOnly));
    QByteArray directoryPastTheEnd = dejaVu.read(12);
    // Bytes 4 and 5 of the header hold the number of tables. 32767 entries of 16 bytes need 524272
    // bytes, but this file ends after the 12 of the header.
    qToBigEndian<quint16>(0x7FFF, directoryPastTheEnd.data() + 4);
    ASSERT_TRUE(WriteTestFile(root_.GetPath() + "/directory.ttf", directoryPastTheEnd));
    struct Row
    {
        QString source;
        QString oldFamily;
        char const* reason;
    };
    // The first row is a whole font without the family asked for; absent.ttf is never written. The
    // rows share one target path, so a file left by one row would fail the later ones too.
    for (Row const& row : {Row{DejaVuBold, "Liberation Sans", "no family name holds \"Liberation Sans\""},
                           Row{root_.GetPath() + "/short.ttf", "DejaVu Sans", "too short"},
                           Row{root_.GetPath() + "/directory.ttf", "DejaVu Sans", "directory runs past"},
                           Row{root_.GetPath() + "/absent.ttf", "DejaVu Sans", "cannot read"}})
    {
        Renaming const renaming = Rename(row.source, row.oldFamily, "MetaBoldLFC");
        EXPECT_EQ(renaming.exitCode, 1) << row.reason;
        EXPECT_TRUE(renaming.errors.contains(row.reason)) << renaming.errors.toStdString();
        EXPECT_FALSE(QFile::exists(Target())) << row.reason;
    }
}

} // namespace

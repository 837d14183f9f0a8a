// The text table generator as the build runs it, on small tables of its own.
#include "tests/support/CaseName.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Zorv::Testing;

namespace {

QByteArray const TextTableGoodEnglish = "# comment\n"
                                        "\n"
                                        "A_One \"One %1\"\n"
                                        "A_Two \"Two\\nlines \"\n";
QByteArray const TextTableGoodRussian = "A_One \"PIN-\xD0\xBA\xD0\xBE\xD0\xB4 %1\"\n"
                                        "A_Two (keeps English)\n";

struct TextTableRun
{
    int exitCode;
    QStringList faults;
    QString english;
    QString russian;
};

class TextTableGeneratorTest : public testing::Test
{
protected:
    TextTableRun Generate(QByteArray const& english, QByteArray const& russian)
    {
        EXPECT_TRUE(WriteTestFile(Path("en.txt"), english));
        EXPECT_TRUE(WriteTestFile(Path("ru.txt"), russian));
        QProcess generator;
        generator.start(GetBuildBinaryDirectory() + "/TextTableGenerator",
                        {Path("en.txt"), Path("ru.txt"), Path("generic.inc"), Path("russian.inc")});
        EXPECT_TRUE(generator.waitForFinished(60000));
        QString const errors = QString::fromUtf8(generator.readAllStandardError()).trimmed();
        return {generator.exitCode(), errors.isEmpty() ? QStringList() : errors.split('\n'), Path("en.txt"),
                Path("ru.txt")};
    }

    QString Path(QString const& name) const { return root_.GetPath() + "/" + name; }

    QByteArray Read(QString const& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestRoot root_;
};

TEST_F(TextTableGeneratorTest, GoodTablesGiveTheMemberLists)
{
    TextTableRun const run = Generate(TextTableGoodEnglish, TextTableGoodRussian);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.faults, QStringList());
    QByteArray const generic = Read("generic.inc");
    EXPECT_TRUE(generic.contains("LocalizationProperty A_One;\nLocalizationPropertyDefiner<"));
    EXPECT_TRUE(generic.contains("QString::fromUtf8(\"Two\\012lines \", 10)"));
    QByteArray const russian = Read("russian.inc");
    EXPECT_TRUE(russian.contains("QString::fromUtf8(\"PIN-\\320\\272\\320\\276\\320\\264 %1\", 13)"));
    EXPECT_TRUE(russian.contains("A_OneRedefiner;"));
    EXPECT_FALSE(russian.contains("A_Two"));
}

struct TextTableBadCase
{
    std::string name;
    QByteArray english;
    QByteArray russian;
    bool inRussian; // which table the fault names
    int line;
    QString reason;
};

void PrintTo(TextTableBadCase const& value, std::ostream* out)
{
    *out << value.name;
}

class TextTableBadTableTest : public TextTableGeneratorTest, public testing::WithParamInterface<TextTableBadCase>
{
};

TEST_P(TextTableBadTableTest, FailsWithOneFaultAndWritesNothing)
{
    TextTableBadCase const& bad = GetParam();
    TextTableRun const run = Generate(bad.english, bad.russian);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.faults.size(), 1) << run.faults.join('\n').toStdString();
    QString const place = QString("%1:%2: ").arg(bad.inRussian ? run.russian : run.english).arg(bad.line);
    EXPECT_TRUE(run.faults.first().startsWith(place)) << run.faults.first().toStdString();
    EXPECT_TRUE(run.faults.first().contains(bad.reason)) << run.faults.first().toStdString();
    EXPECT_FALSE(QFile::exists(Path("generic.inc")));
    EXPECT_FALSE(QFile::exists(Path("russian.inc")));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TextTableBadTableTest,
    testing::Values(
        TextTableBadCase{"DuplicateKey", TextTableGoodEnglish + "A_One \"Again\"\n", TextTableGoodRussian, false, 5,
                         "duplicate key A_One (first at line 3)"},
        TextTableBadCase{"KeyNotAnIdentifier", "A-One \"One %1\"\n", TextTableGoodRussian, false, 1,
                         "is not an identifier"},
        TextTableBadCase{"RussianKeyUnknown", TextTableGoodEnglish, TextTableGoodRussian + "A_Three \"x\"\n", true, 3,
                         "key A_Three is not in"},
        TextTableBadCase{"EnglishKeyWithoutRussianRow", TextTableGoodEnglish, "A_One \"x %1\"\n", false, 4,
                         "key A_Two has no row in"},
        TextTableBadCase{"NotUtf8", TextTableGoodEnglish, "A_One \"x %1\"\nA_Two \"\xD0\"\n", true, 2,
                         "not valid UTF-8"},
        TextTableBadCase{"PlaceholdersDiffer", TextTableGoodEnglish, "A_One \"x %2\"\nA_Two \"y\"\n", true, 1,
                         "placeholders %2 differ from %1"},
        TextTableBadCase{"MixedScriptWord", "A_One \"One %1\"\nA_Two \"%1 \xD0\x95" "B\"\n", TextTableGoodRussian,
                         false, 2, "mixes Latin and Cyrillic"},
        TextTableBadCase{"UnknownEscape", "A_One \"One %1\"\nA_Two \"a\\tb\"\n", TextTableGoodRussian, false, 2,
                         "only allowed in the line feed escape"},
        TextTableBadCase{"TextWithoutQuotes", "A_One One %1\nA_Two \"Two\"\n", TextTableGoodRussian, false, 1,
                         "double quotes"},
        TextTableBadCase{"EnglishCannotKeepEnglish", "A_One \"One %1\"\nA_Two (keeps English)\n", TextTableGoodRussian,
                         false, 2, "only a translation"}),
    CaseName());

} // namespace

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

// Runs the built TextTableGenerator on small tables written to the test's folder and checks its
// exit code, the lines on its error output and the text of the .inc files. The fixture's helpers
// write their tables under fixed names and pass the paths to Run, which returns one fault per
// error line; the tests then search the outputs through Read. The parameterized suites send broken
// tables down the same way and expect one fault at a given line and no output. The last tests use
// --check-sources, which reads source files against the tables instead of generating.
QByteArray const TextTableGoodEnglish = "# comment\n"
                                        "\n"
                                        "A_One \"One %1\"\n"
                                        "A_Two \"Two\\nlines \"\n";
// The hyphen parts the Latin PIN from the Cyrillic letters, and this row passes, while the
// MixedScriptWord case has the two scripts side by side and is refused. A_Two takes the English
// text on purpose, which a row must say outright.
QByteArray const TextTableGoodRussian = "A_One \"PIN-\xD0\xBA\xD0\xBE\xD0\xB4 %1\"\n"
                                        "A_Two (keeps English)\n";

// What one run gave, together with the paths of the tables it may name in a fault.
struct TextTableRun
{
    int exitCode;
    QStringList faults;
    // The paths of en.txt and ru.txt, not their text, for comparison with the start of a fault.
    QString english;
    QString russian;
};

class TextTableGeneratorTest : public testing::Test
{
protected:
    // The generator takes its inputs first and its outputs last: the English table, the Russian
    // one, then the file to write for each.
    TextTableRun Generate(QByteArray const& english, QByteArray const& russian)
    {
        // EXPECT, here and in the other helpers that return a value, because ASSERT can only leave
        // a void function.
        EXPECT_TRUE(WriteTestFile(Path("en.txt"), english));
        EXPECT_TRUE(WriteTestFile(Path("ru.txt"), russian));
        return Run({Path("en.txt"), Path("ru.txt"), Path("generic.inc"), Path("russian.inc")});
    }

    // The operator tables over the good generic English table.
    TextTableRun GenerateOperator(QByteArray const& english, QByteArray const& russian)
    {
        // The generic table has a file name of its own, so en.txt is the operator's table here,
        // and that is the one run.english names in a fault.
        EXPECT_TRUE(WriteTestFile(Path("generic.txt"), TextTableGoodEnglish));
        EXPECT_TRUE(WriteTestFile(Path("en.txt"), english));
        EXPECT_TRUE(WriteTestFile(Path("ru.txt"), russian));
        return Run({"--operator", Path("generic.txt"), Path("en.txt"), Path("ru.txt"), Path("operator.inc"),
                    Path("russian.inc")});
    }

    // The source check of the files under src, with the tables.
    TextTableRun CheckSources(QByteArray const& english, QByteArray const& russian)
    {
        EXPECT_TRUE(WriteTestFile(Path("en.txt"), english));
        EXPECT_TRUE(WriteTestFile(Path("ru.txt"), russian));
        // The folder comes before the tables, and no output file is named, since this mode only
        // reports.
        return Run({"--check-sources", Path("src"), Path("en.txt"), Path("ru.txt")});
    }

    // The check finds nothing in the files under src as they are.
    void ExpectCleanSources(QByteArray const& english, QByteArray const& russian)
    {
        TextTableRun const run = CheckSources(english, russian);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.faults, QStringList());
    }

    // Starts the generator, waits for its end and cuts its error output into faults. The tests
    // whose arguments fit no helper call it directly.
    TextTableRun Run(QStringList const& arguments)
    {
        QProcess generator;
        generator.start(GetBuildBinaryDirectory() + "/TextTableGenerator", arguments);
        EXPECT_TRUE(generator.waitForFinished(60000));
        // Trimming takes off the last line feed, which would otherwise add an empty fault to the
        // list.
        QString const errors = QString::fromUtf8(generator.readAllStandardError()).trimmed();
        // Splitting an empty string gives a list with one empty entry, so a run without errors
        // would seem to have one fault; hence the choice of an empty list.
        return {generator.exitCode(), errors.isEmpty() ? QStringList() : errors.split('\n'), Path("en.txt"),
                Path("ru.txt")};
    }

    QString Path(QString const& name) const { return root_.GetPath() + "/" + name; }

    // A file that cannot be opened reads as empty, and an empty text contains no key. So where a
    // test checks that something is absent from an output, it also checks that something else is
    // present in it.
    QByteArray Read(QString const& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestRoot root_;
};

// Covers a comment, a blank line, a line feed escape, a placeholder, text beyond ASCII and a row
// that keeps English, all in tables that must pass.
TEST_F(TextTableGeneratorTest, GoodTablesGiveTheMemberLists)
{
    TextTableRun const run = Generate(TextTableGoodEnglish, TextTableGoodRussian);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.faults, QStringList());
    QByteArray const generic = Read("generic.inc");
    EXPECT_TRUE(generic.contains("LocalizationProperty A_One;\nLocalizationPropertyDefiner<"));
    // The number is the length in bytes: "Two" 3, the line feed 1, "lines" 5 and the kept trailing
    // space 1 make 10. The line feed is written in octal, an escape that ends after three digits
    // at the latest, so the text behind it cannot be drawn into it.
    EXPECT_TRUE(generic.contains("QString::fromUtf8(\"Two\\012lines \", 10)"));
    QByteArray const russian = Read("russian.inc");
    // Bytes are counted here, not letters: "PIN-" 4, three Cyrillic letters of 2 bytes each 6, and
    // " %1" 3 make 13.
    EXPECT_TRUE(russian.contains("QString::fromUtf8(\"PIN-\\320\\272\\320\\276\\320\\264 %1\", 13)"));
    EXPECT_TRUE(russian.contains("A_OneRedefiner;"));
    // A row that keeps English yields no redefiner, so the English definition stays in force.
    EXPECT_FALSE(russian.contains("A_Two"));
}

// One broken pair of tables and the single fault it must give. In the operator suite, english and
// russian are the operator's tables.
struct TextTableBadCase
{
    std::string name;
    QByteArray english;
    QByteArray russian;
    bool inRussian; // which table the fault names
    // Counted from 1, with comment lines and blank lines included.
    int line;
    // A part of the message; the rest of its wording is left free.
    QString reason;
};

// googletest finds this by the type of its argument, so it must stay in the type's namespace.
// Without it a failure would print the raw bytes of the case.
void PrintTo(TextTableBadCase const& value, std::ostream* out)
{
    *out << value.name;
}

// Joins the fixture's helpers with the case parameter, so that a suite differs from another only
// in how it calls the generator and which outputs it names.
class TextTableBadTableTest : public TextTableGeneratorTest, public testing::WithParamInterface<TextTableBadCase>
{
protected:
    // The run failed with the case's one fault and wrote none of the outputs.
    void ExpectRefused(TextTableRun const& run, QStringList const& outputs)
    {
        TextTableBadCase const& bad = GetParam();
        EXPECT_EQ(run.exitCode, 1);
        // ASSERT, because the lines below take the first fault, which an empty list does not have.
        ASSERT_EQ(run.faults.size(), 1) << run.faults.join('\n').toStdString();
        QString const place = QString("%1:%2: ").arg(bad.inRussian ? run.russian : run.english).arg(bad.line);
        EXPECT_TRUE(run.faults.first().startsWith(place)) << run.faults.first().toStdString();
        EXPECT_TRUE(run.faults.first().contains(bad.reason)) << run.faults.first().toStdString();
        for (QString const& output : outputs)
            EXPECT_FALSE(QFile::exists(Path(output))) << output.toStdString();
    }
};

TEST_P(TextTableBadTableTest, FailsWithOneFaultAndWritesNothing)
{
    // Both output names are passed, because a fault in one table must also hold back the file made
    // from the other.
    ExpectRefused(Generate(GetParam().english, GetParam().russian), {"generic.inc", "russian.inc"});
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
                         false, 2, "only a translation"},
        TextTableBadCase{"RussianPluralNeedsThreeForms", TextTableGoodEnglish + "A_Tries \"%n try|%n tries\"\n",
                         TextTableGoodRussian + "A_Tries \"%n \xD0\xB0|%n \xD0\xB1\"\n", true, 3,
                         "needs 3 plural forms split by |, not 2"},
        TextTableBadCase{"EnglishPluralNeedsTwoForms", TextTableGoodEnglish + "A_Tries \"%n tries\"\n",
                         TextTableGoodRussian + "A_Tries \"%n \xD0\xB0|%n \xD0\xB1|%n \xD0\xB2\"\n", false, 5,
                         "needs 2 plural forms split by |, not 1"},
        TextTableBadCase{"EveryPluralFormHoldsTheNumber", TextTableGoodEnglish + "A_Tries \"one try|%n tries\"\n",
                         TextTableGoodRussian + "A_Tries \"%n \xD0\xB0|%n \xD0\xB1|%n \xD0\xB2\"\n", false, 5,
                         "every plural form needs its %n"},
        TextTableBadCase{"ANumberInOneLanguageOnly", TextTableGoodEnglish + "A_Tries \"%n try|%n tries\"\n",
                         TextTableGoodRussian + "A_Tries \"\xD0\xB0\"\n", true, 3, "placeholders none differ from %n"}),
    CaseName());

// A_One is a generic key: the operator's row redefines it.
QByteArray const TextTableOperatorEnglish = "A_One \"Other %1\"\n"
                                            "Op_Title \"Title\"\n"
                                            "Op_Keep \"Keep\"\n";
// A_Two has no row in the operator's English table: a Russian operator row may also redefine a key
// that only the generic table has.
QByteArray const TextTableOperatorRussian = "A_One \"\xD0\x94 %1\"\n"
                                            "A_Two \"\xD0\x94\xD0\xB0\"\n"
                                            "Op_Title \"\xD0\xA2\"\n"
                                            "Op_Keep (keeps English)\n";

// Follows the three kinds of key through both outputs: a generic one given a new text, a generic
// one changed only in Russian, and the operator's own.
TEST_F(TextTableGeneratorTest, OperatorTablesRedefineGenericKeysAndDefineTheirOwn)
{
    TextTableRun const run = GenerateOperator(TextTableOperatorEnglish, TextTableOperatorRussian);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.faults, QStringList());
    QByteArray const english = Read("operator.inc");
    // The key comes from the generic manager and the value from the operator's, which is how a
    // redefinition differs from a definition.
    EXPECT_TRUE(english.contains("LocalizationPropertyRedefiner<&LocalizationManager::GetA_OneKey, "
                                 "&VltLocalizationManager::GetA_OneValue> A_OneRedefiner;"));
    // A second property of that name must not be declared; the generic table's output already has
    // it.
    EXPECT_FALSE(english.contains("LocalizationProperty A_One;"));
    // The operator's own key is declared and defined, with key and value both from its own
    // manager.
    EXPECT_TRUE(english.contains("LocalizationProperty Op_Title;\nLocalizationPropertyDefiner<"
                                 "&VltLocalizationManager::GetOp_TitleKey, &VltLocalizationManager::GetOp_TitleValue>"));
    QByteArray const russian = Read("russian.inc");
    // The Russian output takes each key from the manager that defines it: A_Two from the generic
    // one, Op_Title from the operator's.
    EXPECT_TRUE(russian.contains("<&LocalizationManager::GetA_TwoKey, &VltRussianLocalizationManager::GetA_TwoValue>"));
    EXPECT_TRUE(russian.contains("<&VltLocalizationManager::GetOp_TitleKey, "
                                 "&VltRussianLocalizationManager::GetOp_TitleValue>"));
    // The kept row yields nothing here, as in the generic tables.
    EXPECT_FALSE(russian.contains("Op_Keep"));
}

TEST_F(TextTableGeneratorTest, AFamilyNamesThePluginsManagersInBothForms)
{
    // Two pairs of tables are needed at once, so the generic Russian one gets a name of its own
    // and the test calls Run itself instead of the helpers.
    EXPECT_TRUE(WriteTestFile(Path("generic.txt"), TextTableGoodEnglish));
    EXPECT_TRUE(WriteTestFile(Path("generic_ru.txt"), TextTableGoodRussian));
    EXPECT_TRUE(WriteTestFile(Path("en.txt"), TextTableOperatorEnglish));
    EXPECT_TRUE(WriteTestFile(Path("ru.txt"), TextTableOperatorRussian));
    TextTableRun const generic = Run({"--family", "Messages", Path("generic.txt"), Path("generic_ru.txt"),
                                      Path("generic.inc"), Path("generic_russian.inc")});
    // The two options combine, with the family first and --operator after it.
    TextTableRun const operatorRun = Run({"--family", "Messages", "--operator", Path("generic.txt"), Path("en.txt"),
                                          Path("ru.txt"), Path("operator.inc"), Path("russian.inc")});
    EXPECT_EQ(generic.exitCode, 0);
    EXPECT_EQ(operatorRun.exitCode, 0);
    // The family name goes right before "LocalizationManager", behind any other prefix: Messages
    // gives RussianMessages and VltRussianMessages in the checks below.
    EXPECT_TRUE(Read("generic.inc").contains("LocalizationPropertyDefiner<&MessagesLocalizationManager::GetA_OneKey, "
                                             "&MessagesLocalizationManager::GetA_OneValue> A_OneDefiner;"));
    EXPECT_TRUE(Read("generic_russian.inc")
                    .contains("<&MessagesLocalizationManager::GetA_OneKey, "
                              "&RussianMessagesLocalizationManager::GetA_OneValue> A_OneRedefiner;"));
    EXPECT_TRUE(Read("operator.inc")
                    .contains("<&MessagesLocalizationManager::GetA_OneKey, &VltMessagesLocalizationManager::GetA_OneValue>"));
    EXPECT_TRUE(Read("operator.inc").contains("<&VltMessagesLocalizationManager::GetOp_TitleKey, "
                                              "&VltMessagesLocalizationManager::GetOp_TitleValue> Op_TitleDefiner;"));
    EXPECT_TRUE(Read("russian.inc").contains("<&VltMessagesLocalizationManager::GetOp_TitleKey, "
                                             "&VltRussianMessagesLocalizationManager::GetOp_TitleValue>"));
    // No name of the agent's own managers is left.
    for (char const* file : {"generic.inc", "generic_russian.inc", "operator.inc", "russian.inc"})
        EXPECT_FALSE(Read(file).contains("<&LocalizationManager::")) << file;
}

// A type of its own gives the operator cases a suite of their own; cases instantiated for the base
// suite are not run here.
class TextTableOperatorBadTest : public TextTableBadTableTest
{
};

TEST_P(TextTableOperatorBadTest, FailsWithOneFaultAndWritesNothing)
{
    // GenerateOperator always puts the good generic table underneath, so the fault comes from the
    // operator's tables.
    ExpectRefused(GenerateOperator(GetParam().english, GetParam().russian), {"operator.inc", "russian.inc"});
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TextTableOperatorBadTest,
    testing::Values(
        TextTableBadCase{"OperatorRedefinitionPlaceholders", "A_One \"Other\"\nOp_Title \"Title\"\nOp_Keep \"K\"\n",
                         "A_One (keeps English)\nA_Two \"x\"\nOp_Title \"t\"\nOp_Keep (keeps English)\n", false, 1,
                         "placeholders none differ from %1"},
        TextTableBadCase{"OperatorKeyWithoutRussianRow", TextTableOperatorEnglish + "Op_New \"New\"\n",
                         TextTableOperatorRussian, false, 4, "key Op_New has no row in"},
        TextTableBadCase{"RussianKeyInNoTable", TextTableOperatorEnglish,
                         TextTableOperatorRussian + "Op_Gone \"x\"\n", true, 5, "key Op_Gone is not in"},
        TextTableBadCase{"RussianGenericKeyPlaceholders", TextTableOperatorEnglish,
                         "A_One \"x %1\"\nA_Two \"%1\"\nOp_Title \"t\"\nOp_Keep (keeps English)\n", true, 2,
                         "placeholders %1 differ from none"}),
    CaseName());

// First a source file that must pass, then one misspelt key beside it.
TEST_F(TextTableGeneratorTest, SourceCheckFailsOnAKeyLikeLiteralNoTableHas)
{
    QByteArray const english = "Screen_Known \"Known\"\n";
    // Screen_Russian has no English row. Generating from such a table is refused, but for this
    // check a key in either table is known.
    QByteArray const russian = "Screen_Known (keeps English)\nScreen_Russian \"R\"\n";
    // Each line is something the check must let pass: a key in a comment, keys of either table,
    // and other literals with underscores or dots. The quote inside a character literal must not
    // be taken for the start of a string, or the rest of the line would be read inside out.
    ASSERT_TRUE(WriteTestFile(Path("src/Good.cpp"), "// \"Screen_Unknown\" in a comment is no use of it\n"
                                                    "char const* a = \"Screen_Known\";\n"
                                                    "char const* b = \"Screen_Russian\";\n"
                                                    "char const* c = \"DEVICE_STATE_Ready\";\n"
                                                    "char const* p = \"Velanta_Agent_Service_Pipe_Name\";\n"
                                                    "char q = '\"'; char const* d = \"App.Actions.Show\";\n"));
    // Good.cpp stays in place for the second check, so this first one shows that the single fault
    // below comes from the new file.
    ExpectCleanSources(english, russian);

    ASSERT_TRUE(WriteTestFile(Path("src/Views/Bad.h"), "#pragma once\n\nQString t = \"Screen_Unknwon\";\n"));
    TextTableRun const run = CheckSources(english, russian);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.faults.size(), 1) << run.faults.join('\n').toStdString();
    EXPECT_TRUE(run.faults.first().startsWith(Path("src/Views/Bad.h") + ":3: \"Screen_Unknwon\" looks like a text key"))
        << run.faults.first().toStdString();
}

// This rule is the reverse of the one before: the key exists, but it is passed to LookupValue as
// text instead of through its getter.
TEST_F(TextTableGeneratorTest, SourceCheckFailsOnATableKeyLookedUpAsALiteral)
{
    // PlainKey has no underscore, so it is its row in the table, not its shape, that makes it a
    // key.
    QByteArray const english = "Screen_Known \"Known\"\nPlainKey \"Plain\"\n";
    QByteArray const russian = "Screen_Known (keeps English)\nPlainKey (keeps English)\n";
    // Four uses that must pass: a lookup through the getter, a call inside a comment, a looked-up
    // literal that is no key, and a key that is not being looked up.
    ASSERT_TRUE(WriteTestFile(Path("src/Good.cpp"),
                              "QString a = Base::LookupValue(Manager::GetScreen_KnownKey());\n"
                              "// LookupValue(\"PlainKey\") in a comment is no call\n"
                              "QString b = LookupValue(\"NoKeyOfTheTables\");\n"
                              "char const* c = \"PlainKey\";\n"));
    ExpectCleanSources(english, russian);

    // The second call has a space before its bracket, a line break and a QStringLiteral around the
    // key, and must be recognised all the same.
    ASSERT_TRUE(WriteTestFile(Path("src/Bad.cpp"), "QString a = Base::LookupValue(\"PlainKey\");\n"
                                                   "QString b = LookupValue (\n    QStringLiteral( \"Screen_Known\"));\n"));
    TextTableRun const run = CheckSources(english, russian);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.faults,
              QStringList({Path("src/Bad.cpp") + ":1: the text key \"PlainKey\" is looked up as a literal; name it "
                                                 "through GetPlainKeyKey()",
                           Path("src/Bad.cpp") + ":3: the text key \"Screen_Known\" is looked up as a literal; name "
                                                 "it through GetScreen_KnownKey()"}));
}

} // namespace

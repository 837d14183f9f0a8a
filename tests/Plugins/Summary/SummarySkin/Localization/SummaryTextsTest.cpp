// The summary skin's texts: the managers built from the text tables, the
// language switch and the installation's override files.
#include "Plugins/Summary/SummarySkin/Localization/VltSummaryLocalizationManager.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// A table's texts by key, read apart from the generator so that its faults
// show; a Russian row that keeps the English text reads as an empty text.
QMap<QString, QString> ReadSummaryTable(QString const& name)
{
    // The folder of the tables comes from a macro, so the test does not depend on the working
    // directory.
    QFile file(QString(VELANTA_SUMMARY_TEXT_TABLES) + "/" + name);
    QMap<QString, QString> texts;
    // A file that cannot be opened gives an empty map, which the check for ten keys then catches.
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (QString const& line : QString::fromUtf8(file.readAll()).split('\n'))
    {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The key ends at the first blank; the rest of the line is the text, further blanks
        // included.
        int const blank = line.indexOf(' ');
        QString const quoted = line.mid(blank + 1);
        // For a row such as Key "Cancel" the quoted part has 8 characters, and the 6 from index 1
        // are the text. A backslash followed by n becomes a line break. A row without an opening
        // quote gives a null string.
        texts.insert(line.left(blank),
                     quoted.startsWith('"') ? quoted.mid(1, quoted.size() - 2).replace("\\n", "\n") : QString());
    }
    return texts;
}

// Creates no manager itself: each test picks the language with ResetInstance() and the destructor
// clears up.
class SummaryTextsTest : public testing::Test
{
protected:
    // The override files stay out of the other tests' way.
    ~SummaryTextsTest() override
    {
        // One test has already deleted the instance by now, so this call can be reported once
        // more; the recorder is a member and still alive here.
        VltSummaryLocalizationManager::DeleteInstance();
        // If the test wrote no file, remove() just returns false.
        QFile::remove(LocalizationManagerBase::GetOverrideFilePath(LANGUAGE_Russian));
    }

    static QString Text(LocalizationProperty& property) { return property.GetData()->value; }

    LogCapture log_;
    AssertRecorder asserts_;
};

TEST_F(SummaryTextsTest, EveryKeyOfTheTablesReadsItsTextAndRussianKeepsTheTwoTitles)
{
    QMap<QString, QString> const english = ReadSummaryTable("GenericEnglish.txt");
    QMap<QString, QString> const russian = ReadSummaryTable("GenericRussian.txt");
    ASSERT_EQ(english.size(), 10);
    // QMap returns its keys sorted, so the order of rows in the two files does not matter. The
    // test ends here on a difference, because the loops below use the English keys for both maps.
    ASSERT_EQ(russian.keys(), english.keys());

    VltSummaryLocalizationManager::ResetInstance(LANGUAGE_English);
    EXPECT_EQ(VltSummaryLocalizationManager::GetInstance()->GetLanguage(), LANGUAGE_English);
    for (QString const& key : english.keys())
        EXPECT_EQ(LocalizationManagerBase::LookupValue(key), english[key]) << key.toStdString();

    VltSummaryLocalizationManager::ResetInstance(LANGUAGE_Russian);
    EXPECT_EQ(VltSummaryLocalizationManager::GetInstance()->GetLanguage(), LANGUAGE_Russian);
    QStringList keptEnglish;
    QRegularExpression const cyrillic("\\p{Cyrillic}");
    for (QString const& key : english.keys())
    {
        QString const text = LocalizationManagerBase::LookupValue(key);
        // An empty entry means that the row keeps the English text; its key is collected to be
        // compared as a whole list below.
        if (russian[key].isEmpty())
        {
            keptEnglish << key;
            EXPECT_EQ(text, english[key]) << key.toStdString();
            continue;
        }
        EXPECT_EQ(text, russian[key]) << key.toStdString();
        // Catches a Latin text in the Russian table, which the comparison with that same table
        // would let pass.
        EXPECT_TRUE(text.contains(cyrillic)) << key.toStdString();
    }
    // The order is that of the sorted keys, with "Diagnostic" before "Summary".
    EXPECT_EQ(keptEnglish,
              QStringList({"SummaryWindow_DiagnosticSummaryTitleText", "SummaryWindow_SummaryTitleText"}));
    // Spot checks against the tables' own faults.
    VltSummaryLocalizationManager* texts = VltSummaryLocalizationManager::GetInstance();
    EXPECT_EQ(Text(texts->SummaryWindow_CancelButtonText), QString::fromUtf8("Отмена"));
    EXPECT_EQ(Text(texts->SummaryWindow_SummaryCodeFormat).arg("7"), QString::fromUtf8("Код отчета: 7"));
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

// Follows the static registry of properties while the managers are built, replaced and deleted.
TEST_F(SummaryTextsTest, TheSkinsManagerSharesTheLanguageManagersTextsAndTakesThemAlong)
{
    // The registry is static, so the counts below hold only if earlier tests left nothing in it.
    ASSERT_TRUE(LocalizationProperty::Properties.isEmpty());
    VltSummaryLocalizationManager::ResetInstance(LANGUAGE_Russian);
    // Ten texts, each registered by two managers, the language's and the skin's.
    EXPECT_EQ(LocalizationProperty::Properties.size(), 20);
    VltSummaryLocalizationManager* texts = VltSummaryLocalizationManager::GetInstance();
    LocalizationProperty* first = LocalizationProperty::PropertiesMap.value("SummaryWindow_SendingDataText");
    ASSERT_NE(first, nullptr);
    // Two separate property objects point to the same data, so each text is stored once for both
    // managers.
    EXPECT_NE(first, &texts->SummaryWindow_SendingDataText);
    EXPECT_EQ(first->GetData(), texts->SummaryWindow_SendingDataText.GetData());

    // Back to English: the Russian texts left with the old managers.
    VltSummaryLocalizationManager::ResetInstance(LANGUAGE_English);
    // Still 20 and not 40: the old managers took their properties out of the registry.
    EXPECT_EQ(LocalizationProperty::Properties.size(), 20);
    for (LocalizationProperty* property : LocalizationProperty::Properties)
        EXPECT_FALSE(property->GetData()->value.contains(QRegularExpression("\\p{Cyrillic}")))
            << property->GetData()->key.toStdString();

    VltSummaryLocalizationManager::DeleteInstance();
    EXPECT_TRUE(LocalizationProperty::Properties.isEmpty());
    // Deleting without an instance is reported and otherwise does nothing; the first deletion
    // raised no report.
    VltSummaryLocalizationManager::DeleteInstance();
    EXPECT_EQ(VltSummaryLocalizationManager::GetInstance(), nullptr);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: !instance_.isNull()"));
}

TEST_F(SummaryTextsTest, ALanguageOtherThanOneOrTwoIsRefusedBeforeAnythingIsDeleted)
{
    VltSummaryLocalizationManager::ResetInstance(LANGUAGE_Russian);
    // Kept to show that the refused call leaves this very object in place.
    VltSummaryLocalizationManager* manager = VltSummaryLocalizationManager::GetInstance();
    // The cast makes a value outside the two languages. The call must come back without an
    // exception, with one assertion report and one line in the log.
    EXPECT_NO_THROW(VltSummaryLocalizationManager::ResetInstance(static_cast<LANGUAGE>(3)));
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].endsWith("Unexpected switch value: 3")) << asserts_.GetReports()[0].toStdString();
    EXPECT_TRUE(log_.ReadAll().contains("ERROR VltSummaryLocalizationManager::ResetInstance: language = 3"));
    EXPECT_EQ(VltSummaryLocalizationManager::GetInstance(), manager);
    EXPECT_EQ(Text(manager->SummaryWindow_SendingDataText), QString::fromUtf8("Отправка данных..."));
    // Still the ten texts of both managers, so nothing was deleted or registered twice.
    EXPECT_EQ(LocalizationProperty::Properties.size(), 20);
}

TEST_F(SummaryTextsTest, TheRussianOverrideFileChangesTheCancelCaption)
{
    // The section and the name are joined by an underscore: CancelButtonText under [SummaryWindow]
    // replaces SummaryWindow_CancelButtonText. The file is written before the managers are built.
    ASSERT_TRUE(WriteTestFile(LocalizationManagerBase::GetOverrideFilePath(LANGUAGE_Russian),
                              "[SummaryWindow]\nCancelButtonText=Stop\n"));
    VltSummaryLocalizationManager::ResetInstance(LANGUAGE_Russian);
    EXPECT_EQ(Text(VltSummaryLocalizationManager::GetInstance()->SummaryWindow_CancelButtonText), "Stop");
    // The lookup by key gives the replaced text as well, not only the skin's property.
    EXPECT_EQ(LocalizationManagerBase::LookupValue("SummaryWindow_CancelButtonText"), "Stop");
    // English reads its own file, which is not there.
    VltSummaryLocalizationManager::ResetInstance(LANGUAGE_English);
    EXPECT_EQ(Text(VltSummaryLocalizationManager::GetInstance()->SummaryWindow_CancelButtonText), "Cancel");
}

} // namespace

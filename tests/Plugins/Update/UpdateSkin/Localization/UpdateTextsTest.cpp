// The update skin's texts: the managers built from the text tables with the
// operator's wording on top, the language switch and the installation's
// override files.
#include "Plugins/Update/UpdateSkin/Localization/VltUpdateLocalizationManager.h"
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

// Stands in a table where the quoted text would be, without quotes, and is compared with all that
// follows the key.
char const KeepsEnglish[] = "(keeps English)";

// A table's texts by key, read apart from the generator so that its faults
// show; a Russian row that keeps English is left out.
QMap<QString, QString> ReadUpdateTable(QString const& name)
{
    QFile file(QString(VELANTA_UPDATE_TEXT_TABLES) + "/" + name);
    QMap<QString, QString> texts;
    // A table that cannot be opened gives an empty map, which the row counts in the first test
    // then report.
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (QString const& line : QString::fromUtf8(file.readAll()).split('\n'))
    {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Only the first blank separates, so the text may hold blanks. For Key "Some text" the
        // blank is at 3, the rest has 11 characters, and mid(1, 9) takes the text without its
        // quotes. Nothing inside the quotes is unescaped.
        int const blank = line.indexOf(' ');
        QString const quoted = line.mid(blank + 1);
        if (quoted != KeepsEnglish)
            texts.insert(line.left(blank), quoted.mid(1, quoted.size() - 2));
    }
    return texts;
}

// What each key reads in a language: the generic table, the language's, the
// operator's English wording, then the operator's Russian one.
QMap<QString, QString> ExpectedTexts(LANGUAGE language)
{
    // Later tables win. A key with an operator's English wording but no operator's Russian one
    // therefore reads English in Russian too, even if the generic Russian table has a text for it.
    QStringList tables = {"GenericEnglish.txt"};
    if (language == LANGUAGE_Russian)
        tables << "GenericRussian.txt";
    tables << "OperatorEnglish.txt";
    if (language == LANGUAGE_Russian)
        tables << "OperatorRussian.txt";
    QMap<QString, QString> texts;
    for (QString const& table : tables)
    {
        QMap<QString, QString> const rows = ReadUpdateTable(table);
        // QMap::insert() replaces the value of a key that is already there, which is what puts one
        // table on top of another.
        for (auto row = rows.begin(); row != rows.end(); ++row)
            texts.insert(row.key(), row.value());
    }
    return texts;
}

class UpdateTextsTest : public testing::Test
{
protected:
    // The log and the recorder are members, so they outlive this body and are still there while
    // the manager is deleted.
    ~UpdateTextsTest() override { VltUpdateLocalizationManager::DeleteInstance(); }

    static QString Text(LocalizationProperty& property) { return property.GetData()->value; }
    static VltUpdateLocalizationManager& Texts() { return *VltUpdateLocalizationManager::GetInstance(); }

    LogCapture log_;
    AssertRecorder asserts_;
};

TEST_F(UpdateTextsTest, EveryKeyReadsItsTablesTextWithTheOperatorsWordingOnTopInBothLanguages)
{
    EXPECT_EQ(ReadUpdateTable("GenericEnglish.txt").size(), 46);
    EXPECT_EQ(ReadUpdateTable("GenericRussian.txt").size(), 40);
    EXPECT_EQ(ReadUpdateTable("OperatorEnglish.txt").size(), 10);
    EXPECT_EQ(ReadUpdateTable("OperatorRussian.txt").size(), 7);
    // Russian has to come last, as the spot checks after the loop read the manager that the final
    // pass leaves behind.
    for (LANGUAGE language : {LANGUAGE_English, LANGUAGE_Russian})
    {
        SCOPED_TRACE(language);
        QMap<QString, QString> const expected = ExpectedTexts(language);
        // The generic English table alone has 46 keys, so 46 in the merged map means that no other
        // table brings a key of its own, such as a misspelt one.
        ASSERT_EQ(expected.size(), 46);
        VltUpdateLocalizationManager::ResetInstance(language);
        EXPECT_EQ(Texts().GetLanguage(), language);
        for (auto row = expected.begin(); row != expected.end(); ++row)
            EXPECT_EQ(LocalizationManagerBase::LookupValue(row.key()), row.value()) << row.key().toStdString();
        // The generic manager's and the operator manager's own property share one text.
        EXPECT_EQ(LocalizationProperty::Properties.size(), 92);
        LocalizationProperty* generic = LocalizationProperty::PropertiesMap.value("UpdateWindow_NoUpdateText");
        ASSERT_NE(generic, nullptr);
        // The map yields a different property object from the operator manager's member, yet both
        // point to the same data, so a change of wording reaches both.
        EXPECT_NE(generic, &Texts().UpdateWindow_NoUpdateText);
        EXPECT_EQ(generic->GetData(), Texts().UpdateWindow_NoUpdateText.GetData());
    }
    // Spot checks against the tables' own faults: the operator rows, Russian.
    EXPECT_EQ(Text(Texts().UpdateWindow_NoUpdateText), QString::fromUtf8("У Вас установлена последняя версия<br>%1."));
    EXPECT_EQ(Text(Texts().UpdateWindow_InstallInProgressText),
              QString::fromUtf8("Ошибка. Процесс обновления уже запущен<br>другим пользователем."));
    for (LocalizationProperty* empty : {&Texts().UpdateWindow_NoUpdateAdditionalText,
                                        &Texts().UpdateWindow_NoSilentUpdateAdditionalText,
                                        &Texts().UpdateWindow_AccessDeniedAdditionalText})
        EXPECT_EQ(Text(*empty), "") << empty->GetData()->key.toStdString();
    // The second percent sign is plain text: with 40 for %1 the line ends in 40%.
    EXPECT_EQ(Text(Texts().UpdateWindow_DownloadingFormat), QString::fromUtf8("Загружено: %1%"));
    EXPECT_EQ(Text(Texts().UpdateWindow_FirmwareUpdateTitleText), QString::fromUtf8("Обновление ПО модема"));
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(UpdateTextsTest, ASwitchToRussianAndBackLeavesNoRussianText)
{
    VltUpdateLocalizationManager::ResetInstance(LANGUAGE_Russian);
    VltUpdateLocalizationManager::ResetInstance(LANGUAGE_English);
    QRegularExpression const cyrillic("\\p{Cyrillic}");
    // This walks every registered property, not just the operator manager's, so a Russian text
    // left in the generic one would show too.
    for (LocalizationProperty* property : LocalizationProperty::Properties)
        EXPECT_FALSE(property->GetData()->value.contains(cyrillic)) << property->GetData()->key.toStdString();
    EXPECT_EQ(Text(Texts().UpdateWindow_NoUpdateText), "You have the latest version of<br>%1.");
    // The fixture's destructor deletes once more after this, so deleting without an instance must
    // be accepted.
    VltUpdateLocalizationManager::DeleteInstance();
    EXPECT_TRUE(LocalizationProperty::Properties.isEmpty());
}

TEST_F(UpdateTextsTest, ALanguageOtherThanOneOrTwoIsRefusedBeforeAnythingIsDeleted)
{
    VltUpdateLocalizationManager::ResetInstance(LANGUAGE_Russian);
    VltUpdateLocalizationManager* manager = VltUpdateLocalizationManager::GetInstance();
    // 3 and 0 lie just outside the two accepted values, one on each side.
    for (int value : {3, 0})
    {
        // The recorder keeps its reports across both passes, so only those added since this point
        // are looked at.
        int const reportsBefore = asserts_.GetReports().size();
        EXPECT_NO_THROW(VltUpdateLocalizationManager::ResetInstance(static_cast<LANGUAGE>(value)));
        QStringList const reports = asserts_.GetReports().mid(reportsBefore);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].endsWith("Unexpected switch value: " + QString::number(value)))
            << reports[0].toStdString();
        EXPECT_TRUE(log_.ReadAll().contains("ERROR VltUpdateLocalizationManager::ResetInstance: language = " +
                                            QString::number(value)));
        // The same pointer, a text that is still Russian and the full 92 properties together show
        // that the refusal left the old manager whole.
        EXPECT_EQ(VltUpdateLocalizationManager::GetInstance(), manager);
        EXPECT_EQ(Text(manager->UpdateWindow_YesButtonText), QString::fromUtf8("Да"));
        EXPECT_EQ(LocalizationProperty::Properties.size(), 92);
    }
}

TEST_F(UpdateTextsTest, TheInstalledFileOfTheLanguageOverridesTheOperatorsWording)
{
    // The file must be there before ResetInstance(), which reads it while building the texts.
    // Section and key are joined by an underscore: UpdateWindow and AccessDeniedText give
    // UpdateWindow_AccessDeniedText.
    ASSERT_TRUE(WriteTestFile(LocalizationManagerBase::GetOverrideFilePath(LANGUAGE_Russian),
                              "[UpdateWindow]\nAccessDeniedText=Ask the administrator\n"));
    VltUpdateLocalizationManager::ResetInstance(LANGUAGE_Russian);
    EXPECT_EQ(Text(Texts().UpdateWindow_AccessDeniedText), "Ask the administrator");
    EXPECT_EQ(Text(*LocalizationProperty::PropertiesMap.value("UpdateWindow_AccessDeniedText")),
              "Ask the administrator");

    // English reads its own file, which is not there.
    VltUpdateLocalizationManager::ResetInstance(LANGUAGE_English);
    // The English wording also shows that the override does not outlast the manager it was read
    // for.
    EXPECT_EQ(Text(Texts().UpdateWindow_AccessDeniedText),
              "You need the administrator rights to proceed with the update.");
}

} // namespace

// The operator text managers as the language switch builds them, in the real
// key registry, with override files in the test's installation folder.
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "tests/AgentSkin/Localization/TextTableRows.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// DeleteInstance and the LocalizationProperty registry are static state shared by the whole
// process, so each test has to hand the next one an empty registry.
class LanguageSwitchTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The operator's manager outlives the test body because the static instance owns it.
        // Deleting it must unregister the generic manager's properties as well as its own, which
        // the two checks below prove.
        VltLocalizationManager::DeleteInstance();
        EXPECT_TRUE(LocalizationProperty::Properties.isEmpty());
        EXPECT_TRUE(LocalizationProperty::PropertiesMap.isEmpty());
    }

    // Every registered property of the key shows the same text; that text.
    static QString SharedText(QString const& key)
    {
        // LookupValue goes by key, while the loop reads the property objects themselves. A key
        // defined by both managers has two properties, and a redefinition that reached just one of
        // them would show up here.
        QString const text = LocalizationManagerBase::LookupValue(key);
        for (LocalizationProperty* property : LocalizationProperty::Properties)
        {
            if (property->GetData()->key == key)
            {
                // ASSERT_EQ does not compile in a function that returns a value, so a mismatch is
                // recorded and the loop goes on.
                EXPECT_EQ(property->GetData()->value, text) << key.toStdString();
            }
        }
        return text;
    }

    // Built before the test body and destroyed after TearDown, so the installation folder exists
    // for as long as a manager can.
    TestRoot root_;
};

// The language picks both the override file's path and the manager to build, so a row cannot write
// one language's file and switch to the other.
struct LanguageSwitchPrecedenceCase
{
    std::string name;
    LANGUAGE language;
    QString key;
    QByteArray overrideFile; // none when empty
    QString text;
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name in messages
// instead of the struct's raw bytes.
void PrintTo(LanguageSwitchPrecedenceCase const& value, std::ostream* out)
{
    *out << value.name;
}

class LanguageSwitchPrecedenceTest : public LanguageSwitchTest,
                                     public testing::WithParamInterface<LanguageSwitchPrecedenceCase>
{
};

TEST_P(LanguageSwitchPrecedenceTest, TheLastWriterOfAKeyWins)
{
    LanguageSwitchPrecedenceCase const& row = GetParam();
    if (!row.overrideFile.isEmpty())
    {
        // The file must be in place before ResetInstance, since the overrides take effect while
        // the managers are being built. A failed write stops the test here, so it cannot pass for
        // a precedence error.
        ASSERT_TRUE(WriteTestFile(LocalizationManagerBase::GetOverrideFilePath(row.language), row.overrideFile));
    }
    // Starts after the file is written and covers the switch and the lookups, none of which may
    // report a failed assertion.
    AssertRecorder reports;
    VltLocalizationManager::ResetInstance(row.language);
    EXPECT_EQ(SharedText(row.key), row.text);
    EXPECT_EQ(reports.GetReports(), QStringList());
}

// Each row pits two sources of one key against each other. The 4G text reads "4G+" in both
// languages, because the operator's English is applied after the generic Russian and there is no
// operator Russian to replace it; an override file then beats both and gives "LTE". A key with no
// underscore stands outside any group in the file, while MainWindow_ScanningView_TitleText is
// split at its first underscore into group MainWindow and name ScanningView_TitleText.
INSTANTIATE_TEST_SUITE_P(
    KeysAndLanguages, LanguageSwitchPrecedenceTest,
    testing::Values(
        LanguageSwitchPrecedenceCase{"English4gIsTheOperators", LANGUAGE_English, "DeviceTechnology4gText", {}, "4G+"},
        LanguageSwitchPrecedenceCase{"Russian4gKeepsTheOperatorsEnglish", LANGUAGE_Russian, "DeviceTechnology4gText",
                                     {}, "4G+"},
        LanguageSwitchPrecedenceCase{"Override4gFromGeneral", LANGUAGE_Russian, "DeviceTechnology4gText",
                                     "DeviceTechnology4gText=LTE\n", "LTE"},
        LanguageSwitchPrecedenceCase{"EnglishWifiNoNetworkIsGeneric", LANGUAGE_English,
                                     "MainWindow_WifiNoNetworkView_TitleText", {}, "No networks"},
        LanguageSwitchPrecedenceCase{"RussianWifiNoNetworkIsTheOperators", LANGUAGE_Russian,
                                     "MainWindow_WifiNoNetworkView_TitleText", {},
                                     QString::fromUtf8("Нет сетей")},
        LanguageSwitchPrecedenceCase{"EnglishScanningIsTheOperators", LANGUAGE_English,
                                     "MainWindow_ScanningView_TitleText", {}, "Network scanning"},
        LanguageSwitchPrecedenceCase{"RussianScanningIsTheOperators", LANGUAGE_Russian,
                                     "MainWindow_ScanningView_TitleText", {}, QString::fromUtf8("Поиск сети")},
        LanguageSwitchPrecedenceCase{"OverrideScanningInItsGroup", LANGUAGE_English,
                                     "MainWindow_ScanningView_TitleText", "[MainWindow]\nScanningView_TitleText=Seek\n",
                                     "Seek"},
        LanguageSwitchPrecedenceCase{"RussianAutoconnectionStaysEnglish", LANGUAGE_Russian,
                                     "SettingsTab_AutoconnectionText", {}, "Language:"},
        LanguageSwitchPrecedenceCase{"Russian2gTitleStaysEnglish", LANGUAGE_Russian, "NetworkTab_2gTitleText", {},
                                     "2G"},
        LanguageSwitchPrecedenceCase{"ExabytesInLatinLetters", LANGUAGE_English, "StatisticsTab_ExabyteFormatText", {},
                                     "%1 EB"},
        LanguageSwitchPrecedenceCase{"TriesLeftWhollyCyrillic", LANGUAGE_Russian,
                                     "PasswordRequiredView_AdditionalTextLabelFormat", {},
                                     QString::fromUtf8("У вас осталась %n попытка|У вас осталось %n попытки|"
                                                       "У вас осталось %n попыток")},
        LanguageSwitchPrecedenceCase{"EnglishDisconnectQuestion", LANGUAGE_English, "DisconnectConfirmation_Text", {},
                                     "Do you want to disconnect from the network?"},
        LanguageSwitchPrecedenceCase{"RussianDisconnectQuestion", LANGUAGE_Russian, "DisconnectConfirmation_Text", {},
                                     QString::fromUtf8("Вы хотите разорвать существующее сетевое подключение?")},
        LanguageSwitchPrecedenceCase{"OverrideDisconnectQuestion", LANGUAGE_Russian, "DisconnectConfirmation_Text",
                                     QString::fromUtf8("[DisconnectConfirmation]\nText=Отключиться?\n").toUtf8(),
                                     QString::fromUtf8("Отключиться?")}),
    CaseName());

// The texts each key must read: generic English < generic Russian < operator
// English < operator Russian, from the tables read on their own.
QMap<QString, QString> LanguageSwitchExpectedTexts(LANGUAGE language)
{
    // QMap::insert replaces the value of a key already present, so the order of the table list
    // below is the precedence itself.
    QMap<QString, QString> texts;
    for (QString const& table :
         QStringList{"GenericEnglish.txt", "GenericRussian.txt", "OperatorEnglish.txt", "OperatorRussian.txt"})
    {
        if (language == LANGUAGE_English && table.contains("Russian"))
            continue;
        for (TextTableRow const& row : ReadTextTable(table))
        {
            // A row marked keepsEnglish has no text of its own to apply. Skipping it leaves
            // whatever an earlier table inserted, where inserting it would wrongly replace the
            // English.
            if (!row.keepsEnglish)
                texts.insert(row.key, row.text);
        }
    }
    return texts;
}

TEST_F(LanguageSwitchTest, EveryKeyReadsItsTablesUnderThePrecedence)
{
    AssertRecorder reports;
    // The second pass switches over a live English manager, so an English text left behind in the
    // registry would fail the Russian comparison.
    for (LANGUAGE language : {LANGUAGE_English, LANGUAGE_Russian})
    {
        QMap<QString, QString> const expected = LanguageSwitchExpectedTexts(language);
        // The loop below checks just the keys it is given, so a table read short would pass
        // unnoticed without this count. It is the same for both languages: the Russian tables
        // bring no key that the English ones lack.
        ASSERT_EQ(expected.size(), 392);
        VltLocalizationManager::ResetInstance(language);
        EXPECT_EQ(VltLocalizationManager::GetInstance()->GetLanguage(), language);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_EQ(SharedText(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(reports.GetReports(), QStringList());
}

TEST_F(LanguageSwitchTest, EachSwitchBuildsOneNewSetAndTheMapNamesTheGenericManager)
{
    // These hold the previous set's data alive. Were it freed, a new object could be given the
    // same address and the pointer comparisons below would mean nothing. Both start null, so the
    // first pass checks that the data exists.
    QSharedPointer<LocalizationPropertyData> previousGeneric;
    QSharedPointer<LocalizationPropertyData> previousOperator;
    // The order covers a first build, a change of language, a switch to the language already in
    // use, which still rebuilds everything, and a change back.
    for (LANGUAGE language : {LANGUAGE_English, LANGUAGE_Russian, LANGUAGE_Russian, LANGUAGE_English})
    {
        VltLocalizationManager::ResetInstance(language);
        VltLocalizationManager* manager = VltLocalizationManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetLanguage(), language);
        // The generic manager registers 239 properties and the operator's manager 392, its
        // inherited 239 plus 153 of its own: 239 + 392 = 631. The map holds one entry for each
        // key, so the inherited ones add nothing to it and it stays at 392.
        EXPECT_EQ(LocalizationProperty::Properties.size(), 631);
        EXPECT_EQ(LocalizationProperty::PropertiesMap.size(), 392);

        // The generic manager registered first; the operator manager's base shares its data.
        LocalizationProperty* generic = LocalizationProperty::PropertiesMap.value("MainWindow_ScanningView_TitleText");
        EXPECT_NE(generic, &manager->MainWindow_ScanningView_TitleText);
        // Properties keeps the order of registration, so the generic manager's own properties take
        // positions 0 to 238.
        EXPECT_LT(LocalizationProperty::Properties.indexOf(generic), 239);
        EXPECT_EQ(generic->GetData(), manager->MainWindow_ScanningView_TitleText.GetData());
        // This key belongs to the operator alone, so the first property registered for it, and the
        // one the map names, is the operator manager's.
        EXPECT_EQ(LocalizationProperty::PropertiesMap.value("DisconnectConfirmation_Text"),
                  &manager->DisconnectConfirmation_Text);

        // Data still held from the previous set is not reused: every object is new.
        EXPECT_NE(generic->GetData(), previousGeneric);
        EXPECT_NE(manager->DisconnectConfirmation_Text.GetData(), previousOperator);
        previousGeneric = generic->GetData();
        previousOperator = manager->DisconnectConfirmation_Text.GetData();
    }
}

TEST_F(LanguageSwitchTest, WithoutAManagerGetInstanceReportsAndDeleteInstanceDoesNothing)
{
    AssertRecorder reports;
    // No instance exists yet. This call must not report, or the count of one below would be two.
    VltLocalizationManager::DeleteInstance();
    EXPECT_EQ(VltLocalizationManager::GetInstance(), nullptr);
    // An ASSERT, because first() on an empty list is invalid.
    ASSERT_EQ(reports.GetReports().size(), 1);
    QString const report = reports.GetReports().first();
    EXPECT_TRUE(report.contains("VltLocalizationManager.cpp(")) << report.toStdString();
    EXPECT_TRUE(report.contains("Expression: !instance_.isNull()")) << report.toStdString();
    EXPECT_TRUE(report.contains("Expected value: True\nActual value: False")) << report.toStdString();

    VltLocalizationManager::ResetInstance(LANGUAGE_English);
    VltLocalizationManager::DeleteInstance();
    // The second call finds the instance already gone and must leave both the registry and the
    // report count as they are.
    VltLocalizationManager::DeleteInstance();
    EXPECT_TRUE(LocalizationProperty::Properties.isEmpty());
    EXPECT_EQ(reports.GetReports().size(), 1);
}

// A script's bad value is refused before anything is deleted.
TEST_F(LanguageSwitchTest, ALanguageOtherThanOneOrTwoKeepsTheManagerAndItsTexts)
{
    // Declared outside the loop, so the log gathers the lines of both passes; the value at the end
    // of the expected line tells them apart.
    LogCapture log;
    VltLocalizationManager::ResetInstance(LANGUAGE_Russian);
    VltLocalizationManager* manager = VltLocalizationManager::GetInstance();
    QString const question = manager->DisconnectConfirmation_Text.GetData()->value;
    // The values just below and just above the two valid languages.
    for (int value : {0, 3})
    {
        // A new recorder for each pass, so that each refusal is counted from zero.
        AssertRecorder reports;
        EXPECT_NO_THROW(VltLocalizationManager::ResetInstance(static_cast<LANGUAGE>(value)));
        ASSERT_EQ(reports.GetReports().size(), 1);
        EXPECT_TRUE(reports.GetReports().first().endsWith("Unexpected switch value: " + QString::number(value)))
            << reports.GetReports().first().toStdString();
        // The same pointer, text and property count together show that the refused call neither
        // replaced the manager nor registered a second set.
        EXPECT_EQ(VltLocalizationManager::GetInstance(), manager);
        EXPECT_EQ(LocalizationManagerBase::LookupValue("DisconnectConfirmation_Text"), question);
        EXPECT_EQ(LocalizationProperty::Properties.size(), 631);
        EXPECT_TRUE(log.ReadAll().contains("ERROR VltLocalizationManager::ResetInstance: language = " +
                                           QString::number(value)))
            << log.ReadAll().toStdString();
    }
}

} // namespace

// The generic and Russian text managers in the real key registry.
#include "tests/AgentSkin/Localization/GenericTextManagers.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"

#include <QScopedPointer>
#include <gtest/gtest.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;
using Zorv::Network::SIGNAL_LEVEL;

namespace {

// A plain function rather than a string, because the redefiner below takes the address of its text
// function as a template argument.
QString LocalizationManagerLaterStartText()
{
    return "Go";
}

TEST(LocalizationManagerTest, AFirstManagerDefinesEveryKeyOnce)
{
    // Needs an empty registry: the counts below are totals for the process, so a manager left over
    // from another test would raise them.
    LocalizationManager manager(LANGUAGE_English);
    EXPECT_EQ(manager.GetLanguage(), LANGUAGE_English);
    EXPECT_EQ(LocalizationProperty::Properties.size(), 239);
    // As many map entries as properties means that no two members of the manager define the same
    // key.
    EXPECT_EQ(LocalizationProperty::PropertiesMap.size(), 239);
    EXPECT_EQ(LocalizationProperty::PropertiesMap.value("MonthNames_January"), &manager.MonthNames_January);
}

TEST(LocalizationManagerTest, ASecondManagerSharesEveryTextAndSeesLaterRedefinitions)
{
    // Both managers are locals, so they are destroyed in reverse order, the second before the
    // first whose data it shares.
    LocalizationManager first(LANGUAGE_English);
    LocalizationManager second(LANGUAGE_English);
    ASSERT_EQ(LocalizationProperty::Properties.size(), 2 * 239);
    EXPECT_EQ(LocalizationProperty::PropertiesMap.size(), 239);
    // A reference to the live registry, not a copy.
    QVector<LocalizationProperty*> const& properties = LocalizationProperty::Properties;
    // Both managers register their members in the same order, so property i of the first and
    // property 239 + i of the second have the same key. Comparing the data pointers proves that
    // the two share one object, not just equal texts.
    for (int i = 0; i < 239; ++i)
        EXPECT_EQ(properties.at(239 + i)->GetData(), properties.at(i)->GetData());
    // Registering a key again does not move its map entry, which still names the first manager's
    // property.
    EXPECT_EQ(LocalizationProperty::PropertiesMap.value("MainWindow_StartButtonText"),
              &first.MainWindow_StartButtonText);

    // Built once both managers have registered the key. It changes the one shared data object,
    // which is why a single redefinition shows through both managers below.
    LocalizationPropertyRedefiner<&LocalizationManager::GetMainWindow_StartButtonTextKey,
                                  &LocalizationManagerLaterStartText> const laterStart;
    EXPECT_EQ(first.MainWindow_StartButtonText.GetData()->value, "Go");
    EXPECT_EQ(second.MainWindow_StartButtonText.GetData()->value, "Go");
}

TEST(LocalizationManagerTest, DestroyingTheOnlyManagerEmptiesTheRegistry)
{
    AssertRecorder reports;
    // Built and destroyed in one statement, so the checks below see just what the destructor
    // leaves behind.
    delete new LocalizationManager(LANGUAGE_English);
    EXPECT_TRUE(LocalizationProperty::Properties.isEmpty());
    EXPECT_TRUE(LocalizationProperty::PropertiesMap.isEmpty());
    // With the registry empty even a genuine key is unknown. The lookup then returns an empty
    // string and reports one failed assertion, which the recorder keeps for the checks below.
    EXPECT_EQ(LocalizationManagerBase::LookupValue("MonthNames_January"), QString());
    ASSERT_EQ(reports.GetReports().size(), 1);
    EXPECT_TRUE(reports.GetReports().first().contains("it == LocalizationProperty::PropertiesMap.end()"));
}

// The generic keys without a Russian text.
QStringList const LocalizationManagerKeptEnglish{"DeviceTechnology2gText",
                                                 "DeviceTechnology3gText",
                                                 "DeviceTechnology4gText",
                                                 "DeviceTechnologyWimaxText",
                                                 "InformationalWindow_AboutTab_DeviceId3gppText",
                                                 "InformationalWindow_NetworkTab_InvalidSignal3gFormatText",
                                                 "InformationalWindow_NetworkTab_InvalidSignalQualityFormatText",
                                                 "InformationalWindow_NetworkTab_InvalidSignalStrengthFormatText",
                                                 "InformationalWindow_NetworkTab_Signal3gFormatText",
                                                 "InformationalWindow_NetworkTab_SignalFormatText",
                                                 "InformationalWindow_NetworkTab_SignalQualityFormatText",
                                                 "InformationalWindow_NetworkTab_SignalStrengthFormatText",
                                                 "InformationalWindow_NetworkTab_SignalWifiFormatText",
                                                 "MainMenu_ThreeState_TurnOnWifiDeviceText",
                                                 "StatusTooltip_EthernetStatusFormat",
                                                 "StatusTooltip_SignalStatusFormat",
                                                 "StatusTooltip_StatusFormat",
                                                 "StatusTooltip_WifiSignalStatusFormat",
                                                 "StatusTooltip_WifiStatusFormat"};

// Built alone it registers every key once; built over nulled texts, the keys
// it leaves null are the ones it does not redefine.
TEST(LocalizationManagerTest, TheRussianManagerRedefinesAllButNineteenKeys)
{
    AssertRecorder reports;
    {
        // The block ends this manager's life before the next one is built; otherwise its 239
        // properties would fill the positions that the loop below reads.
        RussianLocalizationManager alone;
        EXPECT_EQ(alone.GetLanguage(), LANGUAGE_Russian);
        EXPECT_EQ(LocalizationProperty::Properties.size(), 239);
        EXPECT_EQ(LocalizationProperty::PropertiesMap.size(), 239);
    }
    // Registers all the keys first, so that their data objects already exist when the Russian
    // manager comes.
    LocalizationManager english(LANGUAGE_English);
    // Nulls every text but keeps the keys registered. Without this step an English text that was
    // left alone could not be told from one that was written again.
    LocalizationManagerBase::Reset();
    // Shares the English manager's data objects. Defining a key that is already registered leaves
    // its null text alone, so a text is non-null afterwards only where a Russian redefinition
    // wrote it.
    RussianLocalizationManager russian;
    QStringList keptEnglish;
    // The first 239 positions are the English manager's properties. They see the Russian texts
    // through the shared data, so reading the other 239 would give the same keys again.
    for (int i = 0; i < 239; ++i)
    {
        QSharedPointer<LocalizationPropertyData> const& data = LocalizationProperty::Properties.at(i)->GetData();
        // isNull, not isEmpty: a key redefined to an empty text would still count as redefined.
        if (data->value.isNull())
            keptEnglish << data->key;
    }
    // Registration order follows the members of the class, while the expected list is written in
    // sorted order.
    keptEnglish.sort();
    EXPECT_EQ(keptEnglish, LocalizationManagerKeptEnglish);
    EXPECT_EQ(reports.GetReports(), QStringList());
}

// Months count from 1, so 0 and 13 are the nearest values outside the range.
struct LocalizationManagerMonthCase
{
    std::string name;
    LANGUAGE language;
    int month;
    QString text;
};

void PrintTo(LocalizationManagerMonthCase const& value, std::ostream* out)
{
    *out << value.name;
}

class LocalizationManagerMonthTest : public testing::TestWithParam<LocalizationManagerMonthCase>
{
};

TEST_P(LocalizationManagerMonthTest, NamesMonthsOneToTwelve)
{
    LocalizationManagerMonthCase const& month = GetParam();
    // Declared before the manager and so destroyed after it. An out-of-range month must give an
    // empty text without a report, unlike an out-of-range signal level.
    AssertRecorder reports;
    // The factory hands over ownership of the manager for the given language, and the scoped
    // pointer deletes it, which empties the registry for the next case.
    QScopedPointer<LocalizationManager> manager(NewGenericTextManager(month.language));
    EXPECT_EQ(manager->GetMonthName(month.month), month.text);
    // The sign is the single character U+2014 in both languages.
    EXPECT_EQ(manager->GetInvalidSignText(), QString(QChar(0x2014)));
    EXPECT_EQ(reports.GetReports(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Months, LocalizationManagerMonthTest,
    testing::Values(LocalizationManagerMonthCase{"EnglishZero", LANGUAGE_English, 0, ""},
                    LocalizationManagerMonthCase{"EnglishJanuary", LANGUAGE_English, 1, "January"},
                    LocalizationManagerMonthCase{"EnglishDecember", LANGUAGE_English, 12, "December"},
                    LocalizationManagerMonthCase{"EnglishThirteen", LANGUAGE_English, 13, ""},
                    LocalizationManagerMonthCase{"RussianZero", LANGUAGE_Russian, 0, ""},
                    LocalizationManagerMonthCase{"RussianJanuary", LANGUAGE_Russian, 1, QString::fromUtf8("январь")},
                    LocalizationManagerMonthCase{"RussianDecember", LANGUAGE_Russian, 12,
                                                 QString::fromUtf8("декабрь")},
                    LocalizationManagerMonthCase{"RussianThirteen", LANGUAGE_Russian, 13, ""}),
    CaseName());

// The position in the returned list is the signal level, so a word given to the wrong level shows
// as a mismatch at that position.
QStringList LocalizationManagerSignalWords(LocalizationManager const& manager)
{
    QStringList words;
    // Includes both ends. Levels 0 and 1 share a word in either language, so six levels give five
    // different words.
    for (int level = 0; level <= 5; ++level)
        words << manager.StatusTooltip_SignalQualityText(static_cast<SIGNAL_LEVEL>(level));
    return words;
}

TEST(LocalizationManagerTest, SignalLevelsZeroToFiveHaveWordsInBothLanguages)
{
    {
        // The block destroys the English manager first, so the Russian one starts from an empty
        // registry and its words cannot be left over from English data.
        LocalizationManager english(LANGUAGE_English);
        EXPECT_EQ(LocalizationManagerSignalWords(english),
                  QStringList({"poor signal", "poor signal", "fair signal", "good signal", "excellent signal",
                               "super signal"}));
    }
    RussianLocalizationManager russian;
    EXPECT_EQ(LocalizationManagerSignalWords(russian),
              QString::fromUtf8("плохой сигнал,плохой сигнал,средний сигнал,хороший сигнал,отличный сигнал,"
                                "супер-сигнал")
                  .split(','));
}

TEST(LocalizationManagerTest, ASignalLevelOutsideZeroToFiveReportsAndThrowsZero)
{
    LocalizationManager manager(LANGUAGE_English);
    // One value past each end of the valid range.
    for (int level : {6, -1})
    {
        AssertRecorder reports;
        // Starts at a value other than the expected 0, so that a call that throws nothing fails
        // the check below.
        int thrown = -1;
        try
        {
            manager.StatusTooltip_SignalQualityText(static_cast<SIGNAL_LEVEL>(level));
        }
        catch (int value)
        {
            // The exception is a plain int. One of another type would pass this handler and fail
            // the test.
            thrown = value;
        }
        EXPECT_EQ(thrown, 0);
        // The report comes before the throw and names the value, for example "Unexpected switch
        // value: 6".
        ASSERT_EQ(reports.GetReports().size(), 1);
        EXPECT_TRUE(reports.GetReports().first().contains("Unexpected switch value: " + QString::number(level)))
            << reports.GetReports().first().toStdString();
    }
}

} // namespace

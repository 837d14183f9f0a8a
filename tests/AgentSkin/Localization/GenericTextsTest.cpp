// The generated text managers against the text tables, character for character.
#include "tests/AgentSkin/Localization/GenericTextManagers.h"
#include "tests/AgentSkin/Localization/TextTableRows.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/CaseName.h"
#include "tests/support/QtPrinters.h"

#include <QScopedPointer>
#include <gtest/gtest.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// Building a text manager fills the static registry of LocalizationProperty, and the tests read
// the texts back from there, so a manager must stay alive while its texts are compared. Chosen
// rows run one by one through the parameterised test, and the whole tables are compared in a
// single pass at the end. An AssertRecorder is made before the managers in both, so that trouble
// during their construction also fails the test.
struct GenericTextsRowCase
{
    // Identifies the case in the test's name and in failure output, so it has to be unique and
    // made of characters that gtest accepts in a name.
    std::string name;
    LANGUAGE language;
    QString key;
    QString text;
};

// gtest finds this by the argument's type, so it must stay in the same namespace as the struct.
// Without it a failure would print the raw bytes of the row.
void PrintTo(GenericTextsRowCase const& value, std::ostream* out)
{
    *out << value.name;
}

// Empty, but needed: TEST_P takes its parameter type and the name of its suite from this class.
class GenericTextsRowTest : public testing::TestWithParam<GenericTextsRowCase>
{
};

// Each text is read both through the registry by key and from the property.
TEST_P(GenericTextsRowTest, HoldsTheExactText)
{
    GenericTextsRowCase const& row = GetParam();
    AssertRecorder reports;
    // The function hands over a new object, which the scoped pointer deletes. Being declared after
    // the recorder, it is destroyed first.
    QScopedPointer<LocalizationManager> manager(NewGenericTextManager(row.language));
    EXPECT_EQ(LocalizationManagerBase::LookupValue(row.key), row.text);
    // Stops the test for an unknown key, because value() would then give a default entry that the
    // next line dereferences.
    ASSERT_TRUE(LocalizationProperty::PropertiesMap.contains(row.key));
    EXPECT_EQ(LocalizationProperty::PropertiesMap.value(row.key)->GetData()->value, row.text);
    EXPECT_EQ(reports.GetReports(), QStringList());
}

// The same words in two forms: the main window titles break the line after "Enable", while the
// tooltips and the informational window keep a blank there.
QString const GenericTextsWrapped = QString("Enable\nwireless switch");
QString const GenericTextsOneLine = QString("Enable wireless switch");

// The rows hold what is easily lost or "corrected" in a text: empty values, a blank at the end,
// two blanks in a row, line breaks, and letters that look alike. The Russian OK is given by code
// points, since on screen it can hardly be told from the Latin one.
INSTANTIATE_TEST_SUITE_P(
    EdgeRows, GenericTextsRowTest,
    testing::Values(
        GenericTextsRowCase{"EmptyNoNetworkAdditional", LANGUAGE_English, "MainWindow_NoNetworkView_AdditionalText",
                            ""},
        GenericTextsRowCase{"EmptyWifiConnectedFormat", LANGUAGE_English,
                            "MainWindow_WifiConnectedView_AdditionalTextFormat", ""},
        GenericTextsRowCase{"EmptyWifiNoNetworkAdditional", LANGUAGE_English,
                            "MainWindow_WifiNoNetworkView_AdditionalText", ""},
        GenericTextsRowCase{"EmptyWifiReadyAdditional", LANGUAGE_English,
                            "MainWindow_WifiReadyToConnectView_AdditionalText", ""},
        GenericTextsRowCase{"EmptyCableUnpluggedAdditional", LANGUAGE_English,
                            "MainWindow_FixedCableUnpluggedView_AdditionalText", ""},
        GenericTextsRowCase{"EmptyInRussianToo", LANGUAGE_Russian, "MainWindow_WifiNoNetworkView_AdditionalText", ""},
        GenericTextsRowCase{"WifiHardwareOffWrapped", LANGUAGE_English, "MainWindow_WifiHardwareOffView_TitleText",
                            GenericTextsWrapped},
        GenericTextsRowCase{"HardwareOffWrapped", LANGUAGE_English, "MainWindow_HardwareOffView_TitleText",
                            GenericTextsWrapped},
        GenericTextsRowCase{"TooltipWifiHardwareOffOneLine", LANGUAGE_English,
                            "StatusTooltip_WifiHardwareOffState_Text", GenericTextsOneLine},
        GenericTextsRowCase{"TooltipHardwareOffOneLine", LANGUAGE_English, "StatusTooltip_HardwareOffState_Text",
                            GenericTextsOneLine},
        GenericTextsRowCase{"StateWifiHardwareOffOneLine", LANGUAGE_English,
                            "InformationalWindow_WifiHardwareOffState_Text", GenericTextsOneLine},
        GenericTextsRowCase{"StateHardwareOffOneLine", LANGUAGE_English,
                            "InformationalWindow_HardwareOffState_Text", GenericTextsOneLine},
        GenericTextsRowCase{"AutoconnectingEndsInABlank", LANGUAGE_English,
                            "MainWindow_WaitAutoconnectView_AdditionalText", "Autoconnecting: "},
        GenericTextsRowCase{"CallCenterEndsInABlank", LANGUAGE_English, "InformationalWindow_AboutTab_CallCenterText",
                            "Call Center: "},
        GenericTextsRowCase{"TwoBlanksBeforeAre", LANGUAGE_English, "StatusTooltip_ShowWifiNetworksFound_Text",
                            "Wi-Fi networks, recommended by performance and cost-efficiency,  are found. "
                            "Would you like to connect?"},
        GenericTextsRowCase{"ExabytesInLatinLetters", LANGUAGE_English,
                            "InformationalWindow_NetworkTab_DataExabyteFormatText", "%1 EB"},
        GenericTextsRowCase{"OkButton", LANGUAGE_English, "MessageBox_OkButtonText", "OK"},
        GenericTextsRowCase{"RussianOkInCyrillic", LANGUAGE_Russian, "MessageBox_OkButtonText",
                            QString::fromUtf8("\u041e\u043a")},
        GenericTextsRowCase{"RussianRestartQuestionOnTwoLines", LANGUAGE_Russian, "FlashPlayerInstalledMessageText",
                            QString::fromUtf8("Adobe Flash plugin установлен. Для того, чтобы изменения вступили в "
                                              "силу, нужно перезапустить приложение (подключение к Интернету не "
                                              "пропадет).\nПерезапустить сейчас?")},
        GenericTextsRowCase{"RussianSelfCareOnTwoLines", LANGUAGE_Russian, "MainWindow_SelfCareButtonText",
                            QString::fromUtf8("Личный\nкабинет")},
        GenericTextsRowCase{"RussianCallCenterEndsInABlank", LANGUAGE_Russian,
                            "InformationalWindow_AboutTab_CallCenterText", QString::fromUtf8("Контактный центр: ")}),
    CaseName());

TEST(GenericTextsTest, TheOrderRunsFromJanuaryToTheOkButton)
{
    LocalizationManager manager(LANGUAGE_English);
    // An ASSERT, because first() and last() must not be called on an empty list.
    ASSERT_EQ(LocalizationProperty::Properties.size(), 239);
    // Comparing addresses shows that the registry points at this manager's own members and holds
    // no copies of them.
    EXPECT_EQ(LocalizationProperty::Properties.first(), &manager.MonthNames_January);
    EXPECT_EQ(LocalizationProperty::Properties.last(), &manager.MessageBox_OkButtonText);
    // Both getters are called on the class, so key and text can be had without naming the manager
    // object.
    EXPECT_EQ(LocalizationManager::GetMessageBox_OkButtonTextKey(), "MessageBox_OkButtonText");
    EXPECT_EQ(LocalizationManager::GetMessageBox_OkButtonTextValue(), "OK");
}

// Every key in the English table's order with its text; in Russian the
// translated text or, where the table says so, the English one.
TEST(GenericTextsTest, EveryKeyHoldsTheTextOfItsTable)
{
    QList<TextTableRow> const english = ReadTextTable("GenericEnglish.txt");
    QList<TextTableRow> const russianRows = ReadTextTable("GenericRussian.txt");
    // The count is checked first because the loop below uses the table's row numbers as positions
    // in the registry.
    ASSERT_EQ(english.size(), 239);
    // Keyed, so the order of the Russian table does not matter; only the English table fixes the
    // order.
    QMap<QString, TextTableRow> russian;
    for (TextTableRow const& row : russianRows)
        russian.insert(row.key, row);
    // Inserting an existing key replaces its row, so this size means 239 different keys.
    ASSERT_EQ(russian.size(), 239);

    AssertRecorder reports;
    {
        // The inner block destroys the English manager before the Russian one is built, so the
        // lookups further down find only Russian entries.
        LocalizationManager manager(LANGUAGE_English);
        for (int i = 0; i < english.size(); ++i)
        {
            QSharedPointer<LocalizationPropertyData> const& data = LocalizationProperty::Properties.at(i)->GetData();
            // Comparing the key at each position checks the order of the registry as well as its
            // content.
            EXPECT_EQ(data->key, english.at(i).key);
            EXPECT_EQ(data->value, english.at(i).text) << english.at(i).key.toStdString();
        }
    }
    RussianLocalizationManager manager;
    int translated = 0;
    for (TextTableRow const& row : english)
    {
        // value() returns by value; binding it to a const reference keeps the row alive until the
        // end of this pass.
        TextTableRow const& translation = russian.value(row.key);
        translated += translation.keepsEnglish ? 0 : 1;
        EXPECT_EQ(LocalizationManagerBase::LookupValue(row.key),
                  translation.keepsEnglish ? row.text : translation.text)
            << row.key.toStdString();
    }
    // Leaves 239 - 220 = 19 rows that keep the English text. Without this count, a table that
    // marked translated rows as English by mistake could agree with equally untranslated texts and
    // pass.
    EXPECT_EQ(translated, 220);
    // The recorder has been active since before the first manager, so this covers both languages.
    EXPECT_EQ(reports.GetReports(), QStringList());
}

} // namespace

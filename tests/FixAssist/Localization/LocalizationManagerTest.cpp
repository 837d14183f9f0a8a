// FixAssist's texts in English and Russian, and the language setting behind them.
#include "FixAssist/Localization/LocalizationManager.h"
#include "tests/FixAssist/FixAssistFixture.h"

namespace Zorv {
namespace Testing {
namespace {

using Localization::LANGUAGE_English;
using Localization::LANGUAGE_Russian;
using Localization::LocalizationManager;
using Localization::LocalizationProperty;

// The two text tests store the "Language" setting before they ask for the manager, since the
// instance keeps the language it was made with; the setting's own test goes through
// TroubleshooterSettings and needs no manager.
class LocalizationManagerTest : public FixAssistFixture
{
protected:
    // Every key of the registry with its text, in registration order.
    static QStringList Registry()
    {
        // Key and text are joined as "key=text", so one list comparison checks keys, texts and
        // registration order together. The list is static and holds what the registry has at the
        // moment of the call, so fetch the manager first.
        QStringList texts;
        for (LocalizationProperty* property : LocalizationProperty::Properties)
            texts << property->GetData()->key + "=" + property->GetData()->value;
        return texts;
    }
};

TEST_F(LocalizationManagerTest, TheLanguageSettingAndTheDesktopsPreference)
{
    struct LanguageCase
    {
        int stored; // -1: none
        Localization::LANGUAGE language;
    };
    // Asked for at run time, so the cases hold on a desktop of either language. The values 1 and 2
    // name a language; 0, 3 and a missing value fall back to this one.
    Localization::LANGUAGE const desktop = Localization::LanguageHelper::GetDefaultLanguage();
    for (LanguageCase const& test : QList<LanguageCase>{
             {-1, desktop}, {0, desktop}, {1, LANGUAGE_English}, {2, LANGUAGE_Russian}, {3, desktop}})
    {
        // A cast of -1 would store 4294967295, which is a value and not a missing one, so this
        // case removes the setting instead.
        if (test.stored < 0)
            System::Settings::ResetUser("Language");
        else
            System::Settings::SetUserDword("Language", static_cast<uint32_t>(test.stored));
        EXPECT_EQ(TroubleshooterSettings::GetLanguage(), test.language) << test.stored;
    }
    // The machine's value counts when the user has none.
    System::Settings::ResetUser("Language");
    // The loop leaves 3 in the user's setting, so that has to go before the machine's value can
    // show.
    System::Settings::SetGlobalDword("Language", 2);
    EXPECT_EQ(TroubleshooterSettings::GetLanguage(), LANGUAGE_Russian);
}

TEST_F(LocalizationManagerTest, TheEnglishTexts)
{
    System::Settings::SetUserDword("Language", 1);
    LocalizationManager* texts = LocalizationManager::GetInstance();
    EXPECT_EQ(texts->GetLanguage(), LANGUAGE_English);
    EXPECT_EQ(Registry(),
              QStringList({"TroubleshootForm_TitleText=Troubleshooting Assistant", "LaunchButtonText=Launch",
                           "MainWindow_CloseButtonToolTip=Close", "MainWindow_TitileText=Troubleshooting Assistant",
                           "MainWindow_MessageText=Please select the required action from the list only per Customer "
                           "Care Expert advice. Don't launch the commands by yourself as it may defect settings of "
                           "your computer."}));
    // Made once: a changed setting changes nothing while it runs.
    System::Settings::SetUserDword("Language", 2);
    // The same pointer rules out a second instance, and the text below rules out a reload inside
    // the first one.
    EXPECT_EQ(LocalizationManager::GetInstance(), texts);
    EXPECT_EQ(LocalizationManager::Text(texts->LaunchButtonText), "Launch");
}

TEST_F(LocalizationManagerTest, TheRussianTexts)
{
    System::Settings::SetUserDword("Language", 2);
    // A text file beside the program is never read.
    QFile beside(QCoreApplication::applicationDirPath() + "/ru_RU.ini");
    // A file that already stands there is left alone, and the test then goes on without its decoy.
    bool const wroteBeside = !beside.exists() && beside.open(QIODevice::WriteOnly);
    if (wroteBeside)
        beside.write("[MainWindow]\nTitileText=Changed\n");
    // Closing flushes the decoy to disk before the manager is made; without it the manager could
    // meet an empty file and the test would prove nothing.
    beside.close();
    LocalizationManager* texts = LocalizationManager::GetInstance();
    if (wroteBeside)
        beside.remove();
    EXPECT_EQ(texts->GetLanguage(), LANGUAGE_Russian);
    // TroubleshootForm_TitleText stays English here as well, while MainWindow_TitileText is
    // translated; the form's window title is expected to match the translated one.
    EXPECT_EQ(Registry(),
              QStringList({"TroubleshootForm_TitleText=Troubleshooting Assistant",
                           QString::fromUtf8("LaunchButtonText=Запустить"),
                           QString::fromUtf8("MainWindow_CloseButtonToolTip=Закрыть"),
                           QString::fromUtf8("MainWindow_TitileText=Устранение неполадок"),
                           QString::fromUtf8("MainWindow_MessageText=Пожалуйста выберите нужное действие из списка "
                                             "только по совету специалиста Контактного центра. Не запускайте команды "
                                             "самостоятельно, это может сбить настройки Вашего компьютера.")}));
}

} // namespace
} // namespace Testing
} // namespace Zorv

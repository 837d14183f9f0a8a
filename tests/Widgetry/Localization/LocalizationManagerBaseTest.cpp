/*
 * Checks the registry that ties localization keys to texts, and the naming and choice of a
 * language. In the registry tests, managers fill the static Properties and PropertiesMap as their
 * members are constructed, redefiners and LoadFromFile replace texts, and LookupValue or a
 * GuiLocalizationUnit reads them back. That registry is shared by the whole process, so a test's
 * managers must be gone before the next test starts. Failed checks inside the library arrive as
 * reports in an assert recorder, so the tests count reports as well as compare texts.
 */
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QScopedPointer>

using namespace Zorv::Localization;

namespace {

// Keys and texts are functions because the definer templates take their addresses as arguments,
// where a string literal is not allowed.
QString LocalizationHelloKey()
{
    return "Greeting_Hello";
}
QString LocalizationHelloValue()
{
    return "Hello";
}
QString LocalizationHelloRussian()
{
    return QString::fromUtf8("Привет");
}
QString LocalizationHelloOther()
{
    return "Hi there";
}
QString LocalizationCurrencyKey()
{
    return "BalanceCurrencyName";
}
QString LocalizationCurrencyValue()
{
    return "RUB";
}
QString LocalizationSizeKey()
{
    return "Traffic_SizeText";
}
QString LocalizationSizeValue()
{
    return "%1 MB";
}
QString LocalizationMissingKey()
{
    return "Nowhere_Text";
}

// A generic manager: each key is a property followed by its definer.
class LocalizationGenericManager : public LocalizationManagerBase
{
public:
    explicit LocalizationGenericManager(LANGUAGE language) : LocalizationManagerBase(language) {}

    // A definer is not told which property it serves, so each pair must stay adjacent and in this
    // order: members are constructed in the order they are declared.
    LocalizationProperty Hello;
    LocalizationPropertyDefiner<&LocalizationHelloKey, &LocalizationHelloValue> HelloDefiner;
    LocalizationProperty Currency;
    LocalizationPropertyDefiner<&LocalizationCurrencyKey, &LocalizationCurrencyValue> CurrencyDefiner;
    LocalizationProperty Size;
    LocalizationPropertyDefiner<&LocalizationSizeKey, &LocalizationSizeValue> SizeDefiner;
};

class LocalizationRussianManager : public LocalizationGenericManager
{
public:
    LocalizationRussianManager() : LocalizationGenericManager(LANGUAGE_Russian) {}

    LocalizationPropertyRedefiner<&LocalizationHelloKey, &LocalizationHelloRussian> HelloRedefiner;
    // No definer registers this key, so constructing the manager raises one report and adds no
    // property.
    LocalizationPropertyRedefiner<&LocalizationMissingKey, &LocalizationHelloRussian> MissingRedefiner;
};

// A second library's manager that defines a key the generic one has.
class LocalizationPluginManager : public LocalizationManagerBase
{
public:
    LocalizationPluginManager() : LocalizationManagerBase(LANGUAGE_English) {}

    LocalizationProperty Hello;
    LocalizationPropertyDefiner<&LocalizationHelloKey, &LocalizationHelloOther> HelloDefiner;
};

class LocalizationManagerBaseTest : public Zorv::Testing::GuiUnitsTreeFixture
{
protected:
    // Runs after the test body, when its local managers are already destroyed; a property still
    // listed would spoil the next test's counts.
    void TearDown() override { EXPECT_TRUE(LocalizationProperty::Properties.isEmpty()); }

    // Rewrites the same texts.ini at each call, so a path returned earlier names the newest
    // content. The QFile closes on return, which flushes the text before LoadFromFile opens it.
    QString WriteFile(QByteArray const& text)
    {
        QString const path = QDir(qEnvironmentVariable("VELANTA_ROOT")).filePath("texts.ini");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
};

TEST_F(LocalizationManagerBaseTest, DefinersShareRedefinersReplaceAndDestructorsLeaveTheRegistry)
{
    QScopedPointer<LocalizationRussianManager> russian(new LocalizationRussianManager);
    EXPECT_EQ(russian->GetLanguage(), LANGUAGE_Russian);
    EXPECT_EQ(LocalizationProperty::Properties.size(), 3);
    EXPECT_EQ(LocalizationManagerBase::LookupValue("Greeting_Hello"), QString::fromUtf8("Привет"));
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports().at(0).contains("Cannot find localization property Nowhere_Text"));

    QScopedPointer<LocalizationPluginManager> plugin(new LocalizationPluginManager);
    // Both managers define Greeting_Hello, so the second joins the data already there: its own "Hi
    // there" is dropped, and the map goes on pointing at the first property.
    EXPECT_EQ(plugin->Hello.GetData(), russian->Hello.GetData());
    EXPECT_EQ(LocalizationProperty::PropertiesMap.value("Greeting_Hello"), &russian->Hello);
    EXPECT_EQ(LocalizationManagerBase::LookupValue("Greeting_Hello"), QString::fromUtf8("Привет"));

    // The generic manager goes first: its key leaves the map though the plug-in still shares the text.
    russian.reset();
    // The plug-in's property is the one left. It keeps the shared text alive but does not take the
    // vacated place in the map, so a lookup by key now gives an empty text and a report.
    EXPECT_EQ(LocalizationProperty::Properties.size(), 1);
    EXPECT_FALSE(LocalizationProperty::PropertiesMap.contains("Greeting_Hello"));
    EXPECT_EQ(plugin->Hello.GetData()->value, QString::fromUtf8("Привет"));
    EXPECT_EQ(LocalizationManagerBase::LookupValue("Greeting_Hello"), "");
    ASSERT_EQ(asserts_.GetReports().size(), 2);
    EXPECT_TRUE(asserts_.GetReports().at(1).contains("it == LocalizationProperty::PropertiesMap.end()"));

    // A null entry put in by hand reaches the other check of LookupValue: the key is found, but no
    // property stands behind it.
    LocalizationProperty::PropertiesMap.insert("Dangling", nullptr);
    EXPECT_EQ(LocalizationManagerBase::LookupValue("Dangling"), "");
    ASSERT_EQ(asserts_.GetReports().size(), 3);
    EXPECT_TRUE(asserts_.GetReports().at(2).contains("it.value() == NULL"));
    LocalizationProperty::PropertiesMap.remove("Dangling");

    plugin.reset();
    EXPECT_TRUE(LocalizationProperty::PropertiesMap.isEmpty());
}

TEST_F(LocalizationManagerBaseTest, LoadFromFileOverridesKnownKeysAndReadsCommasWhole)
{
    LocalizationGenericManager manager(LANGUAGE_English);
    // Section and name are joined by an underscore: Hello under [Greeting] sets Greeting_Hello,
    // while a line before the first section keeps its bare name. Greeting_Unknown matches no
    // property and is passed over without a report.
    QString const path = WriteFile(QString::fromUtf8("BalanceCurrencyName=руб.\n"
                                                     "[Greeting]\nHello=Вы хотите, разорвать?\nUnknown=x\n"
                                                     "[Traffic]\nSizeText=1,5 MB\n")
                                       .toUtf8());
    LocalizationManagerBase::LoadFromFile(path);
    EXPECT_EQ(manager.Hello.GetData()->value, QString::fromUtf8("Вы хотите, разорвать?"));
    EXPECT_EQ(manager.Currency.GetData()->value, QString::fromUtf8("руб."));
    EXPECT_EQ(manager.Size.GetData()->value, "1,5 MB");

    // An empty value is an override too and clears Hello. Currency is absent this time and keeps
    // the text of the first load, so a load does not bring the defaults back.
    WriteFile("[Greeting]\nHello=\n[Traffic]\nSizeText=\"a, \\\"b\\\"\"\n");
    LocalizationManagerBase::LoadFromFile(path);
    EXPECT_EQ(manager.Hello.GetData()->value, "");
    EXPECT_EQ(manager.Size.GetData()->value, "a, \"b\"");
    EXPECT_EQ(manager.Currency.GetData()->value, QString::fromUtf8("руб."));

    for (QString const& missing : {QString("no-such-texts.ini"), path + ".absent"})
        LocalizationManagerBase::LoadFromFile(missing);
    EXPECT_EQ(manager.Size.GetData()->value, "a, \"b\"");

    // The section header lacks its closing bracket, so the SizeText line under it must not be
    // taken; the earlier text stands and no report is raised.
    LocalizationManagerBase::LoadFromFile(WriteFile("[Traffic\nSizeText=damaged\nno value here\n"));
    EXPECT_EQ(manager.Size.GetData()->value, "a, \"b\"");
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(LocalizationManagerBaseTest, ResetClearsTextsAndKeepsKeys)
{
    LocalizationGenericManager manager(LANGUAGE_English);
    LocalizationPluginManager plugin;
    LocalizationManagerBase::Reset();
    EXPECT_TRUE(manager.Hello.GetData()->value.isNull());
    EXPECT_EQ(plugin.Hello.GetData(), manager.Hello.GetData());
    // The two managers hold four properties but three keys, as Hello is shared.
    EXPECT_EQ(LocalizationProperty::PropertiesMap.size(), 3);
    EXPECT_TRUE(LocalizationManagerBase::LookupValue("Traffic_SizeText").isNull());
}

TEST_F(LocalizationManagerBaseTest, ALocalizationUnitFollowsRedefinitionsAndFillsItsArgument)
{
    LocalizationGenericManager manager(LANGUAGE_English);
    Zorv::GuiUnits::GuiLocalizationUnit text("Text", "Traffic_SizeText");
    text.SetId("Traffic_SizeText", 12);
    EXPECT_EQ(text.GetText(), "12 MB");
    // No SetId follows the load: the unit picks up the new text itself and fills %1 with the 12 it
    // kept.
    LocalizationManagerBase::LoadFromFile(WriteFile("[Traffic]\nSizeText=%1 Mbit\n"));
    EXPECT_EQ(text.GetText(), "12 Mbit");
    text.SetId("Greeting_Hello");
    EXPECT_EQ(text.GetText(), "Hello");
    text.SetId("");
    EXPECT_EQ(text.GetText(), "");
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST(LanguageHelperTest, NamesAndTheDesktopsPreference)
{
    EXPECT_EQ(LanguageHelper::GetLanguageName(LANGUAGE_English), "en_US");
    EXPECT_EQ(LanguageHelper::GetLanguageName(LANGUAGE_Russian), "ru_RU");
    Zorv::Testing::AssertRecorder asserts;
    // The inner handler checks the thrown number, which EXPECT_THROW does not look at, and must
    // rethrow or the outer check would see no exception.
    EXPECT_THROW(
        {
            try
            {
                LanguageHelper::GetLanguageName(static_cast<LANGUAGE>(3));
            }
            catch (int value)
            {
                EXPECT_EQ(value, 0);
                throw;
            }
        },
        int);
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().at(0).contains("Unexpected switch value: 3"));

    struct Case
    {
        QStringList preferred;
        LANGUAGE language;
    };
    // The first entry of a known language wins: en-GB before ru-RU gives English, while de-DE is
    // skipped to reach ru. Case and separator do not matter, and English is the fallback, for an
    // empty list too.
    Case const cases[] = {
        {{"ru-RU", "ru"}, LANGUAGE_Russian}, {{"en-GB", "ru-RU"}, LANGUAGE_English},
        {{"de-DE", "ru"}, LANGUAGE_Russian}, {{"RU_ru"}, LANGUAGE_Russian},
        {{"de-DE", "fr"}, LANGUAGE_English}, {{}, LANGUAGE_English},
    };
    for (Case const& c : cases)
        EXPECT_EQ(LanguageHelper::ChooseLanguage(c.preferred), c.language) << c.preferred.join(' ').toStdString();
}

} // namespace

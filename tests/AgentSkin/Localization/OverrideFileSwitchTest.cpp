// The language switch with text-override files of every kind in the test's
// installation folder, a plug-in's manager beside the operator's.
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QScopedPointer>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// The key has the same form as the operator's: an override file reaches it as TitleText in the
// group PluginForm.
QString OverridePluginTitleKey()
{
    return "PluginForm_TitleText";
}
QString OverridePluginTitleValue()
{
    return "Plug-in";
}

// Stands for a plug-in skin's text manager: a key of its own.
class OverridePluginManager : public LocalizationManagerBase
{
public:
    OverridePluginManager() : LocalizationManagerBase(LANGUAGE_Russian) {}

    // Members are initialised in the order of their declaration, so Title has to stay above its
    // definer to exist when the definer is built.
    LocalizationProperty Title;
    LocalizationPropertyDefiner<&OverridePluginTitleKey, &OverridePluginTitleValue> TitleDefiner;
};

// Folder and Fifo put something other than a regular file at the override path. Opening a FIFO for
// reading normally blocks until a writer appears, so a switch that opened it before checking its
// type would hang the test.
enum class OverrideFileKind
{
    Missing,
    Content,
    Folder,
    Fifo,
    OnlyInCurrentDirectory
};

struct OverrideFileCase
{
    std::string name;
    OverrideFileKind kind;
    // Used by the kinds Content and OnlyInCurrentDirectory; the others ignore it.
    QByteArray content;
    QString key;
    QString text;
    QString refusal; // the WARN line's reason; none when empty
};

void PrintTo(OverrideFileCase const& value, std::ostream* out)
{
    *out << value.name;
}

// The text the key shows when no override applies, and so the expected one wherever a file is
// refused, absent or irrelevant.
QString const OverrideQuestion = QString::fromUtf8("Вы хотите разорвать существующее сетевое подключение?");
QByteArray const OverrideGoodEntry = "[DisconnectConfirmation]\nText=Quit?\n";

class OverrideFileSwitchTest : public testing::TestWithParam<OverrideFileCase>
{
protected:
    void TearDown() override
    {
        // The plug-in's manager is a local of the test body and is already gone here. It was
        // registered before the operator's manager and also removed before it, so the registry has
        // to cope with removal in that order.
        VltLocalizationManager::DeleteInstance();
        EXPECT_TRUE(LocalizationProperty::Properties.isEmpty());
    }

    // Lays out the case's file; false when that fails.
    bool Prepare(OverrideFileCase const& row, QString const& path)
    {
        switch (row.kind)
        {
        case OverrideFileKind::Missing:
            return true;
        case OverrideFileKind::Content:
            return WriteTestFile(path, row.content);
        case OverrideFileKind::Folder:
            return QDir().mkpath(path);
        case OverrideFileKind::Fifo:
            // mkfifo does not create parent folders, so the path's folder is made first. It
            // returns 0 on success.
            return QDir().mkpath(QFileInfo(path).absolutePath()) && mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
        case OverrideFileKind::OnlyInCurrentDirectory:
            // A declaration directly under a case label compiles because this is the last label;
            // one added below it would jump past the initialisation.
            QString const current = root_.GetPath() + "/start";
            // The current directory changes only once the file is written, so a failed write
            // leaves it alone.
            return WriteTestFile(current + "/ru_RU.ini", row.content) && QDir::setCurrent(current);
        }
        return false;
    }

    TestRoot root_;
    // Read when the fixture is built, before Prepare can change the current directory.
    QString const previousDirectory_ = QDir::currentPath();
};

TEST_P(OverrideFileSwitchTest, OnlyAWellFormedInstalledFileChangesTexts)
{
    OverrideFileCase const& row = GetParam();
    QString const path = LocalizationManagerBase::GetOverrideFilePath(LANGUAGE_Russian);
    EXPECT_EQ(path, Zorv::System::RuntimePaths::GetGlobalDataDirectory() + "/ru_RU.ini");
    // Stops the test before Prepare creates anything if the path lies outside the test's own
    // folder.
    ASSERT_TRUE(path.startsWith(root_.GetPath() + "/"));
    ASSERT_TRUE(Prepare(row, path));
    // Both recorders start after the file is laid out, so they cover the building of the two
    // managers and the lookup.
    LogCapture log;
    AssertRecorder reports;
    // Must exist before the switch: overrides are applied during ResetInstance and reach the keys
    // registered by then, which is how the file can change a plug-in's text.
    OverridePluginManager plugin;
    VltLocalizationManager::ResetInstance(LANGUAGE_Russian);
    // Restored right after the switch and ahead of the checks, because the current directory
    // belongs to the whole process and later tests would inherit it.
    QDir::setCurrent(previousDirectory_);

    EXPECT_EQ(LocalizationManagerBase::LookupValue(row.key), row.text);
    QString const lines = log.ReadAll();
    if (row.refusal.isEmpty())
    {
        // A missing file, an empty one and an entry for an unknown key are all ordinary cases and
        // must not warn.
        EXPECT_FALSE(lines.contains("WARN")) << lines.toStdString();
    }
    else
    {
        // Exactly one warning for each refused file, with its path and the reason.
        EXPECT_EQ(lines.count("WARN"), 1) << lines.toStdString();
        EXPECT_TRUE(lines.contains("WARN  LocalizationManagerBase: text-override file " + path +
                                   " is not applied: " + row.refusal))
            << lines.toStdString();
    }
    EXPECT_EQ(reports.GetReports(), QStringList());
}

// Pads a good entry with comment lines past the size limit.
QByteArray OverrideOversized()
{
    // The good entry is 36 bytes and the padding 1048576, so the file is 36 bytes over the limit.
    // With a valid entry in front, the size is the one ground for refusing it.
    return OverrideGoodEntry + QByteArray(1024 * 1024, ';');
}

// Refusal covers the whole file: the rows with bad bytes, an unclosed section or too much data
// also carry a Quit entry, and the question still keeps its built-in text. In the InvalidUtf8 row
// the byte D0 opens a two-byte sequence, but the question mark after it is no continuation byte.
// An entry with nothing after the equals sign does apply and gives an empty text, and a value with
// commas stays one string, not a list.
INSTANTIATE_TEST_SUITE_P(
    Files, OverrideFileSwitchTest,
    testing::Values(
        OverrideFileCase{"Missing", OverrideFileKind::Missing, {}, "DisconnectConfirmation_Text", OverrideQuestion, {}},
        OverrideFileCase{"Empty", OverrideFileKind::Content, {}, "DisconnectConfirmation_Text", OverrideQuestion, {}},
        OverrideFileCase{"GroupUpToTheFirstUnderscore", OverrideFileKind::Content, OverrideGoodEntry,
                         "DisconnectConfirmation_Text", "Quit?", {}},
        OverrideFileCase{"GroupKeepsLaterUnderscoresInTheName", OverrideFileKind::Content,
                         "[PasswordResetRequiredView]\nAdditionalTextLabelText_0=Call us\n",
                         "PasswordResetRequiredView_AdditionalTextLabelText_0", "Call us", {}},
        OverrideFileCase{"CurrencyFromGeneral", OverrideFileKind::Content, "BalanceCurrencyName=RUB\n",
                         "BalanceCurrencyName", "RUB", {}},
        OverrideFileCase{"CurrencyFromANamedGeneral", OverrideFileKind::Content,
                         "[General]\nBalanceCurrencyName=RUB\n", "BalanceCurrencyName", "RUB", {}},
        OverrideFileCase{"ReachesAPluginsKey", OverrideFileKind::Content, "[PluginForm]\nTitleText=Extra\n",
                         "PluginForm_TitleText", "Extra", {}},
        OverrideFileCase{"UnknownEntryIgnored", OverrideFileKind::Content, "[Nowhere]\nText=x\n",
                         "DisconnectConfirmation_Text", OverrideQuestion, {}},
        OverrideFileCase{"EmptyValue", OverrideFileKind::Content, "[DisconnectConfirmation]\nText=\n",
                         "DisconnectConfirmation_Text", "", {}},
        OverrideFileCase{"ValueWithCommas", OverrideFileKind::Content,
                         "[DisconnectConfirmation]\nText=Quit, now, really?\n", "DisconnectConfirmation_Text",
                         "Quit, now, really?", {}},
        OverrideFileCase{"GarbageBytes", OverrideFileKind::Content,
                         QByteArray::fromHex("89504e470d0a1a0a0000000d49484452fffe") + OverrideGoodEntry,
                         "DisconnectConfirmation_Text", OverrideQuestion, "not valid UTF-8"},
        OverrideFileCase{"InvalidUtf8", OverrideFileKind::Content, "[DisconnectConfirmation]\nText=Quit\xD0?\n",
                         "DisconnectConfirmation_Text", OverrideQuestion, "not valid UTF-8"},
        OverrideFileCase{"UnclosedSection", OverrideFileKind::Content, "[DisconnectConfirmation\nText=Quit?\n",
                         "DisconnectConfirmation_Text", OverrideQuestion, "not a well-formed INI file"},
        OverrideFileCase{"Oversized", OverrideFileKind::Content, OverrideOversized(), "DisconnectConfirmation_Text",
                         OverrideQuestion, "larger than 1048576 bytes"},
        OverrideFileCase{"Folder", OverrideFileKind::Folder, {}, "DisconnectConfirmation_Text", OverrideQuestion,
                         "not a regular file"},
        OverrideFileCase{"Fifo", OverrideFileKind::Fifo, {}, "DisconnectConfirmation_Text", OverrideQuestion,
                         "not a regular file"},
        OverrideFileCase{"CurrentDirectoryNeverRead", OverrideFileKind::OnlyInCurrentDirectory, OverrideGoodEntry,
                         "DisconnectConfirmation_Text", OverrideQuestion, {}}),
    CaseName());

} // namespace

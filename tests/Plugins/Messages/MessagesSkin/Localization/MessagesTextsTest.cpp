// The messages skin's texts: the managers built from the text tables, the
// language switch and the installation's override files.
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// One line of a text table: the key and its text without the quotes.
struct MessagesTextRow
{
    QString key;
    QString text;
};

// A table's rows, read apart from the generator so that its faults show.
QList<MessagesTextRow> ReadMessagesTable(QString const& name)
{
    QFile file(QString(VELANTA_MESSAGES_TEXT_TABLES) + "/" + name);
    QList<MessagesTextRow> rows;
    // A file that cannot be opened gives no rows. The row count checked by the caller then fails,
    // so a wrong path does not pass unnoticed.
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (QString const& line : QString::fromUtf8(file.readAll()).split('\n'))
    {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Splits at the first blank, so blanks inside the text survive. For the line Key "My text"
        // the blank is at 3, the rest is 9 characters long, and the 7 characters from index 1 on
        // are My text.
        int const blank = line.indexOf(' ');
        QString const quoted = line.mid(blank + 1);
        rows << MessagesTextRow{line.left(blank), quoted.mid(1, quoted.size() - 2)};
    }
    return rows;
}

// The generic and the operator's table of one language together, since the manager under test
// offers the keys of both.
QList<MessagesTextRow> MessagesTexts(LANGUAGE language)
{
    QString const suffix = language == LANGUAGE_Russian ? "Russian.txt" : "English.txt";
    return ReadMessagesTable("Generic" + suffix) + ReadMessagesTable("Operator" + suffix);
}

// One entry for each registered property and not for each key, so a key registered twice is listed
// twice.
QStringList RegisteredKeys()
{
    QStringList keys;
    for (LocalizationProperty* property : LocalizationProperty::Properties)
        keys << property->GetData()->key;
    return keys;
}

class MessagesTextsTest : public testing::Test
{
protected:
    // Empties the static registries for the next test. The members still exist at this point, so a
    // report from deleting an instance that is already gone lands in the recorder.
    ~MessagesTextsTest() override { VltMessagesLocalizationManager::DeleteInstance(); }

    static QString Text(LocalizationProperty& property) { return property.GetData()->value; }

    LogCapture log_;
    AssertRecorder asserts_;
};

TEST_F(MessagesTextsTest, EveryKeyOfTheTablesReadsItsTextInBothLanguages)
{
    for (LANGUAGE language : {LANGUAGE_English, LANGUAGE_Russian})
    {
        SCOPED_TRACE(language);
        QList<MessagesTextRow> const rows = MessagesTexts(language);
        // Guards the loop below, which would pass without checking anything if the tables came
        // back empty.
        ASSERT_EQ(rows.size(), 35);
        VltMessagesLocalizationManager::ResetInstance(language);
        ASSERT_NE(VltMessagesLocalizationManager::GetInstance(), nullptr);
        EXPECT_EQ(VltMessagesLocalizationManager::GetInstance()->GetLanguage(), language);
        for (MessagesTextRow const& row : rows)
            EXPECT_EQ(LocalizationManagerBase::LookupValue(row.key), row.text) << row.key.toStdString();
    }
    // Spot checks against the tables' own faults, one a group.
    VltMessagesLocalizationManager* texts = VltMessagesLocalizationManager::GetInstance();
    // The loop ended with Russian, so these first checks read Russian texts.
    EXPECT_EQ(Text(texts->NewSmsForm_TitleText), QString::fromUtf8("Новое SMS сообщение"));
    EXPECT_EQ(Text(texts->UssdForm_RequestLabelText), QString::fromUtf8("Запрос:"));
    EXPECT_EQ(Text(texts->UnreadMessagesFormatTooltipText), QString::fromUtf8("У вас %n новое сообщение|У вас %n новых сообщения|У вас %n новых сообщений"));
    VltMessagesLocalizationManager::ResetInstance(LANGUAGE_English);
    // Fetched anew, because the reset puts a manager for the other language in place.
    texts = VltMessagesLocalizationManager::GetInstance();
    EXPECT_EQ(Text(texts->UssdForm_RequestLabelText), "Number:");
    EXPECT_EQ(Text(texts->Form_MessageTabText), "Messages");
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(MessagesTextsTest, AnInstanceRegistersThirtySevenPropertiesAndTakesThemAllAlong)
{
    // The registry is static and shared by the whole process, so the counts below hold only if
    // earlier tests left nothing behind.
    ASSERT_TRUE(LocalizationProperty::Properties.isEmpty());
    VltMessagesLocalizationManager::ResetInstance(LANGUAGE_Russian);
    // The tables' 35 keys plus the generic ones a second time give 37, which makes two generic
    // keys.
    EXPECT_EQ(LocalizationProperty::Properties.size(), 37);
    // The generic keys twice, sharing one text; the map names the generic manager's.
    QStringList const keys = RegisteredKeys();
    EXPECT_EQ(keys.count("UnsupportedMessagesText"), 2);
    EXPECT_EQ(keys.count("NewSmsForm_TitleText"), 1);
    VltMessagesLocalizationManager* texts = VltMessagesLocalizationManager::GetInstance();
    LocalizationProperty* generic = LocalizationProperty::PropertiesMap.value("UnsupportedMessagesText");
    ASSERT_NE(generic, nullptr);
    EXPECT_NE(generic, &texts->UnsupportedMessagesText);
    // Two property objects point to the same data, so a text changed through one is seen through
    // the other.
    EXPECT_EQ(generic->GetData(), texts->UnsupportedMessagesText.GetData());

    VltMessagesLocalizationManager::ResetInstance(LANGUAGE_English);
    // Still 37: the reset took the old properties out before or while adding the new ones.
    EXPECT_EQ(LocalizationProperty::Properties.size(), 37);
    VltMessagesLocalizationManager::DeleteInstance();
    EXPECT_TRUE(LocalizationProperty::Properties.isEmpty());
    EXPECT_TRUE(LocalizationProperty::PropertiesMap.isEmpty());
    // Nothing is left to delete here. The call is reported once, as checked below, and does no
    // more.
    VltMessagesLocalizationManager::DeleteInstance();

    EXPECT_EQ(VltMessagesLocalizationManager::GetInstance(), nullptr);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: !instance_.isNull()"));
}

TEST_F(MessagesTextsTest, ASwitchToRussianAndBackLeavesNoRussianText)
{
    // Russian comes first on purpose: a text that the English tables failed to replace would then
    // still show Cyrillic letters.
    VltMessagesLocalizationManager::ResetInstance(LANGUAGE_Russian);
    VltMessagesLocalizationManager::ResetInstance(LANGUAGE_English);
    QRegularExpression const cyrillic("\\p{Cyrillic}");
    for (LocalizationProperty* property : LocalizationProperty::Properties)
        EXPECT_FALSE(property->GetData()->value.contains(cyrillic)) << property->GetData()->key.toStdString();
}

TEST_F(MessagesTextsTest, ALanguageOtherThanOneOrTwoChangesNothingAndThrowsNothing)
{
    VltMessagesLocalizationManager::ResetInstance(LANGUAGE_Russian);
    VltMessagesLocalizationManager* manager = VltMessagesLocalizationManager::GetInstance();
    QString const title = Text(manager->NewSmsForm_TitleText);
    // The nearest values on either side of the valid 1 and 2.
    for (int value : {3, 0})
    {
        // The recorder keeps the reports of both rounds, so each round looks just at those added
        // since this point.
        int const reportsBefore = asserts_.GetReports().size();
        EXPECT_NO_THROW(VltMessagesLocalizationManager::ResetInstance(static_cast<LANGUAGE>(value)));
        QStringList const reports = asserts_.GetReports().mid(reportsBefore);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].endsWith("Unexpected switch value: " + QString::number(value)))
            << reports[0].toStdString();
        EXPECT_TRUE(log_.ReadAll().contains("ERROR VltMessagesLocalizationManager::ResetInstance: language = " +
                                            QString::number(value)));
        // The same pointer, title and number of properties show that the value is rejected before
        // the old manager is touched.
        EXPECT_EQ(VltMessagesLocalizationManager::GetInstance(), manager);
        EXPECT_EQ(Text(manager->NewSmsForm_TitleText), title);
        EXPECT_EQ(LocalizationProperty::Properties.size(), 37);
    }
}

TEST_F(MessagesTextsTest, TheInstalledFileOfTheLanguageOverridesGroupedAndTopLevelKeys)
{
    // Gone again afterwards: later tests of this process switch to Russian too.
    struct RemovedAfterwards
    {
        // A destructor also runs when a failed ASSERT leaves the test early, so the file is
        // removed in that case too.
        ~RemovedAfterwards() { QFile::remove(LocalizationManagerBase::GetOverrideFilePath(LANGUAGE_Russian)); }
    } const removed;
    // Keys under [General] carry the plain name, while a group becomes a prefix: TitleText in
    // [NewSmsForm] overrides NewSmsForm_TitleText. The file must be in place before the reset that
    // reads it.
    ASSERT_TRUE(WriteTestFile(LocalizationManagerBase::GetOverrideFilePath(LANGUAGE_Russian),
                              "[General]\nUnsupportedMessagesText=No USSD here\n"
                              "UnreadMessagesFormatTooltipText=%1 unread\n"
                              "[NewSmsForm]\nTitleText=Write an SMS\n"));
    VltMessagesLocalizationManager::ResetInstance(LANGUAGE_Russian);
    VltMessagesLocalizationManager* texts = VltMessagesLocalizationManager::GetInstance();
    EXPECT_EQ(Text(texts->NewSmsForm_TitleText), "Write an SMS");
    // Seen through the operator manager's generic part and the generic manager alike.
    EXPECT_EQ(Text(texts->UnsupportedMessagesText), "No USSD here");
    EXPECT_EQ(Text(*LocalizationProperty::PropertiesMap.value("UnsupportedMessagesText")), "No USSD here");
    // The override replaces the whole format, plural forms included, so a plain %1 is filled with
    // the number.
    EXPECT_EQ(Text(texts->UnreadMessagesFormatTooltipText).arg(4), "4 unread");

    // English reads its own file, which is not there.
    VltMessagesLocalizationManager::ResetInstance(LANGUAGE_English);
    texts = VltMessagesLocalizationManager::GetInstance();
    // The Russian override must not leak into English, neither for a grouped key nor for a
    // top-level one.
    EXPECT_EQ(Text(texts->NewSmsForm_TitleText), "New SMS message");
    EXPECT_TRUE(Text(texts->UnsupportedMessagesText).startsWith("USSD messages are not supported"));
}

} // namespace

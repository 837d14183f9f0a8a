// FixAssist's window, offscreen in the test process: its list, the launch
// guard on an injected tick count, its fixed size, and its texts' fit.
#include "Basis/System/Environment.h"
#include "FixAssist/Localization/LocalizationManager.h"
#include "FixAssist/Support/GUI/TroubleshootForm.h"
#include "FixAssist/Support/GUI/TroubleshootFormUi.h"
#include "tests/FixAssist/FixAssistFixture.h"
#include "tools/ToolSupport/TooltipCheck.h"
#include "tools/ToolSupport/WindowTextCheck.h"
#include "Widgetry/GUI/Label.h"

#include <QTest>

namespace Zorv {
namespace Testing {
namespace {

using Support::GUI::TroubleshootForm;

// The clock these tests run on: time passes for the form just where a test adds to this count. It
// isn't reset between tests, so a test that depends on time has to set its own start.
uint32_t ticks = 0;

uint32_t InjectedTicks()
{
    return ticks;
}

// Writes a group that is complete for this type, device name included, since a firmware action
// without one is refused as invalid. The closing newline lets groups be joined with +.
QByteArray Firmware(QByteArray const& group, QByteArray const& id, QByteArray const& name)
{
    return "[" + group + "]\ntype=update_samsung_firmware\nid=" + id + "\nname_en_US=" + name +
           "\ndevice_name=E3372\n";
}

// A test writes its settings and content first, then calls CreateForm, then works on the form
// through its singleton. The tick source is in place before a form exists, and the form is deleted
// before the source is taken back.
class TroubleshootFormTest : public FixAssistFixture
{
protected:
    TroubleshootFormTest() { System::Environment::SetTickCountSource(&InjectedTicks); }
    ~TroubleshootFormTest() override
    {
        TroubleshootForm::deleteInstance();
        System::Environment::SetTickCountSource(nullptr);
    }

    // A form over the manager's actions; each launch of an action is counted.
    TroubleshootForm* CreateForm()
    {
        // The manager is loaded before the form is made, in the language of the form's own texts,
        // so action names and labels agree. Language setting and content must therefore be written
        // before CreateForm is called.
        LoadManager(Localization::LocalizationManager::GetInstance()->GetLanguage());
        // The list is null when the content is refused; then nothing is counted, and the form is
        // still made over no actions.
        if (QSharedPointer<Support::TroubleshootManager::ActionList> actions =
                Support::TroubleshootManager::GetInstance()->TryGetActions())
            for (Support::TroubleshootAction* action : *actions)
                action->Completed.Add(System::Delegate<void(int)>([this](int id) { launched_ << id; }));
        TroubleshootForm::createInstance();
        return TroubleshootForm::getInstance();
    }

    static QComboBox* List() { return TroubleshootForm::getInstance()->ui().ActionComboBox; }
    static void ClickLaunch() { QTest::mouseClick(TroubleshootForm::getInstance()->ui().LaunchButton, Qt::LeftButton); }

    // Kept for people in the working folder; the texts must fit and read.
    static void ExpectReadablePicture(QString const& name)
    {
        TroubleshootForm* form = TroubleshootForm::getInstance();
        form->show();
        // Grabbing before the window is exposed could catch it unfinished. A failed ASSERT leaves
        // just this helper; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // One grab serves both the saved picture and the text check, so what people look at is
        // what was checked.
        QImage const grab = form->grab().toImage();
        EXPECT_TRUE(grab.save(QDir::current().filePath(name + ".png")));
        EXPECT_EQ(Tools::CheckWindowTexts(form, grab), QStringList()) << qPrintable(name);
        EXPECT_EQ(Tools::TooltipCheck().Check(form), QStringList()) << qPrintable(name);
    }

    // Ids of completed actions in the order they completed, not their positions in the list.
    QList<int> launched_;
};

TEST_F(TroubleshootFormTest, ItemsShowIdAndNameAndCarryTheirPositions)
{
    // Written as 30, 7, -2 to show that the list follows the ids and not the file. Each item
    // carries its position 0, 1 or 2 as data, not its id.
    WriteContent("Content", Firmware("B", "30", "Thirty") + Firmware("A", "7", "X") + Firmware("C", "-2", "Minus"));
    CreateForm();
    QStringList texts;
    QList<int> positions;
    for (int i = 0; i < List()->count(); ++i)
    {
        texts << List()->itemText(i);
        positions << List()->itemData(i).toInt();
    }
    EXPECT_EQ(texts, QStringList({"-2: Minus", "7: X", "30: Thirty"}));
    EXPECT_EQ(positions, QList<int>({0, 1, 2}));
    EXPECT_EQ(List()->currentIndex(), 0);
    // A refill keeps the choice.
    List()->setCurrentIndex(2);
    // The refill must put the index back to 2: the click after it then launches the action at that
    // position, whose id is 30. A choice reset to 0 would launch -2.
    TroubleshootForm::getInstance()->updateLocalization();
    EXPECT_EQ(List()->currentIndex(), 2);
    ClickLaunch();
    EXPECT_EQ(launched_, QList<int>({30}));
}

TEST_F(TroubleshootFormTest, WithoutTrustedActionsTheListIsEmptyAndLaunchDoesNothing)
{
    // The last argument leaves the content unsigned, so its one action, valid in itself, must not
    // be listed.
    WriteContent("Content", Firmware("A", "7", "X"), false);
    CreateForm();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(List()->currentIndex(), -1);
    ClickLaunch();
    EXPECT_TRUE(launched_.isEmpty());
}

TEST_F(TroubleshootFormTest, TheLaunchGuardOverTenSecondsANewChoiceAndATickWrap)
{
    WriteContent("Content", Firmware("A", "7", "X"));
    CreateForm();
    // The count starts at 4294963295, and adding 10000 wraps it to 5999. Unsigned subtraction
    // still gives 5999 - 4294963295 = 10000, whereas a comparison of the plain values would see
    // time run backwards. At exactly 10000 ms the guard still holds; one more millisecond opens
    // it.
    ticks = 0xFFFFFFFFu - 4000;
    ClickLaunch();
    ticks += 10000;
    ClickLaunch();
    EXPECT_EQ(launched_.size(), 1) << "a second click 10000 ms later, over the wrap";
    ticks += 1;
    ClickLaunch();
    EXPECT_EQ(launched_.size(), 2) << "10001 ms after the launch";
    // One millisecond after the second launch the first click here must be swallowed. The next
    // one, after the choice, makes the third launch; without the guard the count would be 4.
    ticks += 1;
    ClickLaunch();
    // Emitted by hand because Qt sends activated for a user's choice, even of the current item,
    // and not for an index set by code.
    emit List()->activated(0);
    ClickLaunch();
    EXPECT_EQ(launched_.size(), 3) << "the same item chosen again opens the guard";
}

TEST_F(TroubleshootFormTest, AFixedSizeAndShowFormBringsItBack)
{
    CreateForm();
    TroubleshootForm* form = TroubleshootForm::getInstance();
    EXPECT_EQ(form->minimumSize(), QSize(545, 156));
    EXPECT_EQ(form->maximumSize(), QSize(545, 156));
    EXPECT_EQ(form->size(), QSize(545, 156));
    EXPECT_FALSE(form->isVisible());
    form->showForm();
    EXPECT_TRUE(form->isVisible());
    // The second way back: the first showForm starts from a hidden window, this one from a
    // minimized window.
    form->showMinimized();
    form->showForm();
    EXPECT_FALSE(form->isMinimized());
    TroubleshootForm::deleteInstance();
    EXPECT_EQ(TroubleshootForm::getInstance(), nullptr);
    // Deleting without an instance must do nothing. The fixture's destructor relies on it, as it
    // deletes once more after this test.
    TroubleshootForm::deleteInstance();
}

TEST_F(TroubleshootFormTest, EnglishTextsFitAndRead)
{
    // Must come before CreateForm, which fetches the localization instance; that keeps the
    // language it was made with.
    System::Settings::SetUserDword("Language", Localization::LANGUAGE_English);
    WriteContent("Content", Firmware("A", "10", "Show the network interfaces") + Firmware("B", "20", "Y"));
    TroubleshootForm* form = CreateForm();
    EXPECT_EQ(form->windowTitle(), "Troubleshooting Assistant");
    EXPECT_EQ(form->ui().LaunchButton->text(), "Launch");
    EXPECT_TRUE(form->ui().MessageLabel->text().startsWith("Please select the required action"));
    ExpectReadablePicture("FixAssistForm.en_US");
}

TEST_F(TroubleshootFormTest, RussianTextsFitAndRead)
{
    System::Settings::SetUserDword("Language", Localization::LANGUAGE_Russian);
    WriteContent("Content", "[A]\ntype=update_samsung_firmware\nid=10\nname_en_US=X\nname_ru_RU=" +
                                QString::fromUtf8("Показать сетевые интерфейсы").toUtf8() + "\ndevice_name=E3372\n");
    TroubleshootForm* form = CreateForm();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Устранение неполадок"));
    EXPECT_EQ(form->ui().LaunchButton->text(), QString::fromUtf8("Запустить"));
    EXPECT_TRUE(form->ui().MessageLabel->text().startsWith(QString::fromUtf8("Пожалуйста выберите")));
    ExpectReadablePicture("FixAssistForm.ru_RU");
}

} // namespace
} // namespace Testing
} // namespace Zorv

// The new-SMS windows of "App.NewSmsForm", driven by keys and clicks.
#include "Plugins/Messages/MessagesSkin/Network/GUI/VltNewSmsForm.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltNewSmsFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiCollectionUnit.h"
#include "tests/Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormFixture.h"
#include "tests/support/ButtonTextPadding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

using Zorv::GuiUnits::GuiActionUnit;
using Zorv::GuiUnits::GuiCollectionUnit;
using Zorv::Network::GUI::VltNewSmsForm;
using Zorv::Network::GuiUnits::VltNewSmsFormUnit;
using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// Puts the real unit under "App" and listens to its SendRaised event. Tests open windows through
// the unit's actions, find them by the key that Create returns, and read the controls directly.
// Several windows can be open at once, so the key is what ties an action or a sent message to its
// window.
class NewSmsFormTest : public MessagesFormFixture
{
protected:
    explicit NewSmsFormTest(LANGUAGE language = LANGUAGE_English) : MessagesFormFixture(language)
    {
        Node("App").AddChildUnit(new VltNewSmsFormUnit("NewSmsForm"));
        Zorv::System::Delegate<void(QString const&, QString const&, QString const&, bool)> const record(
            [this](QString const& key, QString const& number, QString const& text, bool report) {
                // One event becomes one string, "key|number|text|report" or "key|number|text|no
                // report". An empty text leaves two bars side by side, as in "|5||no report".
                sent_ << QStringList{key, number, text, report ? "report" : "no report"}.join("|");
            });
        // The path leads through the unit added above, so the recorder can be attached only after
        // it.
        Node("App.NewSmsForm.Events.SendRaised").AddChildUnit(new GuiActionUnit("Recorder", record));
    }

    // A new window, shown, as the messages core opens one.
    static VltNewSmsForm* Open(QString* key = nullptr)
    {
        QString created;
        // Create hands back the key through the pointer; the window comes up with the separate
        // Show. A caller that needs the key later passes its own string to receive it.
        Zorv::GuiUnits::Executable::ExecuteWithResult("App.NewSmsForm.Actions.Create", &created);
        FireShow(created);
        if (key != nullptr)
            *key = created;
        return Form(created);
    }

    // Stands apart from Open so that a test can also fire it with a key whose window is gone.
    static void FireShow(QString const& key) { Zorv::GuiUnits::Executable::Execute("App.NewSmsForm.Actions.Show", key); }

    // Gives null when nothing is found or when the item is not a new-SMS window, because
    // qobject_cast passes null on and rejects other classes.
    static VltNewSmsForm* Form(QString const& key)
    {
        auto* unit = Node("App.NewSmsForm").GetUnit<GuiCollectionUnit>();
        return qobject_cast<VltNewSmsForm*>(unit->FindItem(key));
    }

    // These are two separate writes, so a window already open can see the new AppState together
    // with the old MainState for a moment. Check its button after both.
    static void SetStates(int appState, int mainState)
    {
        SetAppProperty("AppState", appState);
        SetAppProperty("MainState", mainState);
    }

    QStringList sent_;
};

// typed and shown differ where the number line refuses characters; sendEnabled is the state
// expected after typing.
struct NumberCase
{
    char const* typed;
    int appState;
    int mainState;
    char const* shown;
    bool sendEnabled;
};

TEST_F(NewSmsFormTest, SendIsEnabledOnlyForANumberWithADigitInAStateThatCanSend)
{
    // Letters are dropped, so "12ab3" leaves "123", while the signs of a phone number stay. Signs
    // without a digit do not enable Send. With "123" typed, AppState 3 allows sending in main
    // states 3, 12, 18 and 25 but not in 0, 13 to 17 or 19; AppStates 0 and 1 forbid it even in
    // main state 8.
    NumberCase const cases[] = {
        {"", 3, 8, "", false},
        {"12ab3", 3, 8, "123", true},
        {"+7 (999) 123-45-67", 3, 8, "+7 (999) 123-45-67", true},
        {"*100#", 3, 2, "*100#", true},
        {"+ () -./,#*", 3, 8, "+ () -./,#*", false},
        {"123", 1, 8, "123", false},
        {"123", 0, 8, "123", false},
        {"123", 3, 0, "123", false},
        {"123", 3, 13, "123", false},
        {"123", 3, 14, "123", false},
        {"123", 3, 15, "123", false},
        {"123", 3, 16, "123", false},
        {"123", 3, 17, "123", false},
        {"123", 3, 19, "123", false},
        {"123", 3, 3, "123", true},
        {"123", 3, 12, "123", true},
        {"123", 3, 18, "123", true},
        {"123", 3, 25, "123", true},
    };
    for (NumberCase const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.typed << " " << c.appState << "/" << c.mainState);
        SetStates(c.appState, c.mainState);
        // The window is opened after the states are set, so it has to read them itself and cannot
        // rely on a change reaching it.
        VltNewSmsForm* form = Open();
        ASSERT_NE(form, nullptr);
        // With nothing typed Send is off in all these states, so an enabled button further down is
        // the work of the typing.
        EXPECT_FALSE(form->ui.SendButton->isEnabled());
        // Goes through key events and not setText, so that refused characters are filtered as they
        // are for a user.
        QTest::keyClicks(form->ui.PhoneNumberEdit, c.typed);
        EXPECT_EQ(form->ui.PhoneNumberEdit->text(), QString(c.shown));
        EXPECT_EQ(form->ui.SendButton->isEnabled(), c.sendEnabled);
        form->close();
        // Closing merely posts the deletion. Without an event loop it has to be run by hand, or
        // the windows would pile up from case to case.
        DeleteClosedWindows();
    }
}

TEST_F(NewSmsFormTest, AStateChangeDecidesAgainOnEveryOpenWindowWithoutTyping)
{
    SetStates(3, 8);
    VltNewSmsForm* first = Open();
    VltNewSmsForm* second = Open();
    ASSERT_NE(first, second);
    QTest::keyClicks(first->ui.PhoneNumberEdit, "112");
    QTest::keyClicks(second->ui.PhoneNumberEdit, "+7 999");
    // Nothing is typed from here on: both windows must turn Send off at 14 and on again at 8,
    // judging by the numbers they still hold.
    SetAppProperty("MainState", 14);
    EXPECT_FALSE(first->ui.SendButton->isEnabled());
    EXPECT_FALSE(second->ui.SendButton->isEnabled());
    SetAppProperty("MainState", 8);
    EXPECT_TRUE(first->ui.SendButton->isEnabled());
    EXPECT_TRUE(second->ui.SendButton->isEnabled());
    // The network's technology plays no part.
    SetAppProperty("NetworkTechnology", 2);
    EXPECT_TRUE(first->ui.SendButton->isEnabled());
    EXPECT_TRUE(first->isVisible());
}

TEST_F(NewSmsFormTest, SendFiresOnceWithWhatWasTypedAndClosesOnlyItsWindow)
{
    SetStates(3, 8);
    QString key;
    // A QPointer turns null when its window is deleted, which is how the test later tells the
    // closed window from the one left open.
    QPointer<VltNewSmsForm> sending = Open(&key);
    QPointer<VltNewSmsForm> other = Open();
    EXPECT_FALSE(sending->ui.DeliveryReportStatusCheckBox->isChecked());
    // The leading space is deliberate: it is accepted and reaches the event untrimmed.
    QTest::keyClicks(sending->ui.PhoneNumberEdit, " +7 (999) 1");
    QTest::keyClicks(sending->ui.MessageTextEdit, "<b>Hi</b> & bye");
    sending->ui.DeliveryReportStatusCheckBox->setChecked(true);
    QTest::mouseClick(sending->ui.SendButton, Qt::LeftButton);
    // Comparing the whole list proves a single event. It also shows that the text with its tags
    // and ampersand arrives exactly as typed.
    EXPECT_EQ(sent_, QStringList{key + "| +7 (999) 1|<b>Hi</b> & bye|report"});
    DeleteClosedWindows();
    EXPECT_TRUE(sending.isNull());
    ASSERT_FALSE(other.isNull());
    EXPECT_TRUE(other->isVisible());

    // An empty text goes out like any other, the check box unchecked on a new window.
    QTest::keyClicks(other->ui.PhoneNumberEdit, "5");
    QTest::mouseClick(other->ui.SendButton, Qt::LeftButton);
    ASSERT_EQ(sent_.size(), 2);
    // The key of the second window was not kept, so just the end is compared: number 5, no text,
    // no report.
    EXPECT_TRUE(sent_[1].endsWith("|5||no report")) << sent_[1].toStdString();
}

TEST_F(NewSmsFormTest, HideDeletesTheWindowAndItsKeyNamesNothingAfterwards)
{
    QString key;
    QPointer<VltNewSmsForm> form = Open(&key);
    ASSERT_FALSE(form.isNull());
    Zorv::GuiUnits::Executable::Execute("App.NewSmsForm.Actions.Hide", key);
    DeleteClosedWindows();
    EXPECT_TRUE(form.isNull());
    // The collection has to forget the key along with the window; otherwise a later action could
    // reach a deleted form.
    EXPECT_EQ(Node("App.NewSmsForm").GetUnit<GuiCollectionUnit>()->GetKeys(), QStringList());
    EXPECT_EQ(asserts_.GetReports(), QStringList());

    // Show on the stale key adds one report about the missing object. The count is asserted first
    // because the next line reads entry 0.
    FireShow(key);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("obj == NULL"));
    // An unknown key is no fault for Hide.
    Zorv::GuiUnits::Executable::Execute("App.NewSmsForm.Actions.Hide", key);
    // The count is a running total, so 1 means that this Hide added nothing.
    EXPECT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_EQ(sent_, QStringList());
}

TEST_F(NewSmsFormTest, ALanguageSwitchChangesTheTextsAndKeepsWhatWasTyped)
{
    SetStates(3, 8);
    VltNewSmsForm* form = Open();
    EXPECT_EQ(form->ui.TitleLabel->text(), "New SMS message");
    EXPECT_EQ(form->windowTitle(), "New SMS message");
    QTest::keyClicks(form->ui.PhoneNumberEdit, "0611");
    QTest::keyClicks(form->ui.MessageTextEdit, "Text");
    // form is used again below, so the switch has to change the texts in the open window and not
    // replace it.
    SwitchLanguages(LANGUAGE_Russian);
    EXPECT_EQ(form->ui.TitleLabel->text(), QString::fromUtf8("Новое SMS сообщение"));
    // The title is drawn by two labels, one as the shadow of the other. If just one followed the
    // language, two different texts would overlap.
    EXPECT_EQ(form->ui.TitleLabelBg->text(), form->ui.TitleLabel->text());
    EXPECT_EQ(form->ui.SendButton->text(), QString::fromUtf8("Отправить"));
    EXPECT_EQ(form->ui.MinimizeButton->toolTip(), QString::fromUtf8("Свернуть"));
    EXPECT_EQ(form->ui.CloseButton->toolTip(), QString::fromUtf8("Закрыть"));
    EXPECT_EQ(form->ui.PhoneNumberLabel->text(), QString::fromUtf8("Кому (номер телефона):"));
    EXPECT_EQ(form->ui.PhoneNumberEdit->text(), "0611");
    EXPECT_EQ(form->ui.MessageTextEdit->toPlainText(), "Text");
}

// The text box scrolls only once the typed lines outgrow it.
TEST_F(NewSmsFormTest, TheTextBoxShowsAScrollBarOnlyForMoreLinesThanItHolds)
{
    SetStates(3, 8);
    VltNewSmsForm* form = Open();
    QPlainTextEdit* edit = form->ui.MessageTextEdit;
    // Return comes before each "line", so the empty first line stays. typeLines(2) gives 3 lines,
    // and the later typeLines(10) brings them to 13.
    auto typeLines = [edit](int count) {
        for (int line = 0; line < count; ++line)
        {
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, "line");
        }
        // Lets pending layout work finish, so that the scroll bar is judged in its final state.
        QCoreApplication::processEvents();
    };
    typeLines(2);
    EXPECT_FALSE(edit->verticalScrollBar()->isVisible());
    typeLines(10);
    EXPECT_TRUE(edit->verticalScrollBar()->isVisible());
}

TEST_F(NewSmsFormTest, WindowsStillOpenCloseWithTheUnit)
{
    QPointer<VltNewSmsForm> form = Open();
    ASSERT_FALSE(form.isNull());
    // The window is gone at once, without DeleteClosedWindows: the unit deletes it directly. The
    // fixture's destructor deletes the tree again, so a second call has to be harmless.
    Zorv::GuiUnits::GuiUnitsTree::DeleteInstance();
    EXPECT_TRUE(form.isNull());
}

class NewSmsFormPictureTest : public NewSmsFormTest, public testing::WithParamInterface<LANGUAGE>
{
protected:
    // GetParam is static and the parameter is set before the fixture is made, so it can already be
    // handed to the base class here.
    NewSmsFormPictureTest() : NewSmsFormTest(GetParam()) {}
};

TEST_P(NewSmsFormPictureTest, ItsTextsFitAndReadInBothStatesOfSend)
{
    SetStates(3, 8);
    VltNewSmsForm* form = Open();
    // The language is part of the file name; otherwise the second run would overwrite the pictures
    // of the first.
    QString const language = GetParam() == LANGUAGE_Russian ? "ru" : "en";
    ExpectReadablePicture(form, "NewSmsForm_Empty_" + language);
    QTest::keyClicks(form->ui.PhoneNumberEdit, "+7 999 123-45-67");
    QTest::keyClicks(form->ui.MessageTextEdit, "See you at 7");
    // Makes sure the second picture really shows the enabled button; the first one shows it
    // disabled.
    ASSERT_TRUE(form->ui.SendButton->isEnabled());
    ExpectReadablePicture(form, "NewSmsForm_Typed_" + language);
}

// A longer text widens Send leftwards, clear of the check box beside it.
TEST_P(NewSmsFormPictureTest, SendKeepsItsTextPaddingAndItsRightEdge)
{
    SetStates(3, 8);
    VltNewSmsForm* form = Open();
    Zorv::GUI::Button* send = form->ui.SendButton;
    // The padding must hold in both languages, whose button texts differ in length. The width is
    // printed on failure.
    EXPECT_GE(ButtonTextPadding(send), 14) << send->width();
    EXPECT_EQ(send->geometry().right(), form->ui.MessageTextEdit->geometry().right());
    // right() is the last column inside a rectangle, so it must be strictly less: a check box
    // ending at 99 leaves a Send that starts at 100 clear, and equal values would share a column.
    EXPECT_LT(form->ui.DeliveryReportStatusCheckBox->geometry().right(), send->x());
}

// Runs the two picture tests in both languages. The plain tests above run once, starting in
// English.
INSTANTIATE_TEST_SUITE_P(Languages, NewSmsFormPictureTest, testing::Values(LANGUAGE_English, LANGUAGE_Russian));

} // namespace

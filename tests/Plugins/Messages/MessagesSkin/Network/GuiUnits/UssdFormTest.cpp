// The USSD dialogue window of "App.UssdForm", driven by keys, clicks and
// the properties the messages core writes.
#include "Plugins/Messages/MessagesSkin/Network/GUI/VltUssdForm.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltUssdFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "tests/Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using Zorv::GuiUnits::GuiActionUnit;
using Zorv::GuiUnits::GuiPropertiesUnit;
using Zorv::Network::GUI::VltUssdForm;
using Zorv::Network::GuiUnits::VltUssdFormUnit;
using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// Works with the unit's one window, so unlike the SMS forms there are no keys. Input reaches the
// window in two ways, as keys and clicks on its controls and as properties written to the tree;
// requests come back through the SendRaised event, which a recorder collects.
class UssdFormTest : public MessagesFormFixture
{
protected:
    explicit UssdFormTest(LANGUAGE language = LANGUAGE_English) : MessagesFormFixture(language)
    {
        Node("App").AddChildUnit(new VltUssdFormUnit("UssdForm"));
        Zorv::System::Delegate<void(QString const&)> const record([this](QString const& text) { sent_ << text; });
        // Can be attached only once the unit is in the tree, since the event's node lies beneath
        // it.
        Node("App.UssdForm.Events.SendRaised").AddChildUnit(new GuiActionUnit("Recorder", record));
    }

    // Made and shown as the messages core's "Show" does.
    static VltUssdForm* Window()
    {
        auto* form = Node("App.UssdForm").GetUnit<VltUssdFormUnit>()->GetWidget<VltUssdForm>();
        form->show();
        return form;
    }

    // Writes to the unit's property and not to the window, so it can also be called before there
    // is a window.
    static void SetContent(QString const& content)
    {
        Node("App.UssdForm.Properties").GetUnit<GuiPropertiesUnit>()->SetProperty("Content", content);
    }

    // Send depends on all three values, which are written one after another. An open window may
    // pass through mixed states, so look at the button after the call.
    static void SetStates(int appState, int mainState, int technology)
    {
        SetAppProperty("AppState", appState);
        SetAppProperty("MainState", mainState);
        SetAppProperty("NetworkTechnology", technology);
    }

    // One entry per SendRaised, in order; an empty string stands for a request of spaces alone.
    QStringList sent_;
};

struct UssdCase
{
    char const* request;
    int appState;
    int mainState;
    int technology;
    bool sendEnabled;
};

TEST_F(UssdFormTest, SendIsEnabledForARequestInAStateAndNetworkThatCarryUssd)
{
    // Any character counts as a request, so two spaces enable Send and an empty line does not.
    // With "*100#", main states 8, 12 and 18 allow it and 14, 15 and 19 do not, AppState 1 forbids
    // it, and technologies 1 and 2 forbid it while 0, 4 and 6 allow it.
    UssdCase const cases[] = {
        {"*100#", 3, 8, 4, true},   {"", 3, 8, 4, false},       {"  ", 3, 8, 4, true},
        {"*100#", 1, 8, 4, false},  {"*100#", 3, 12, 4, true},  {"*100#", 3, 18, 4, true},
        {"*100#", 3, 15, 4, false}, {"*100#", 3, 14, 4, false}, {"*100#", 3, 19, 4, false},
        {"*100#", 3, 8, 1, false},  {"*100#", 3, 8, 2, false},  {"*100#", 3, 8, 6, true},
        {"*100#", 3, 8, 0, true},
    };
    VltUssdForm* form = Window();
    for (UssdCase const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.request << "\" " << c.appState << "/" << c.mainState << "/"
                                        << c.technology);
        // One window serves all cases, so the request of the previous case has to go first. The
        // empty case types nothing and rests on this alone.
        form->ui.RequestLineEdit->clear();
        SetStates(c.appState, c.mainState, c.technology);
        QTest::keyClicks(form->ui.RequestLineEdit, c.request);
        EXPECT_EQ(form->ui.SendButton->isEnabled(), c.sendEnabled);
    }
}

TEST_F(UssdFormTest, SendFiresTheTrimmedRequestAndClearsTheLine)
{
    SetStates(3, 8, 4);
    VltUssdForm* form = Window();
    // The spaces around the request are cut before sending, so " *100# " arrives as "*100#".
    QTest::keyClicks(form->ui.RequestLineEdit, " *100# ");
    QTest::mouseClick(form->ui.SendButton, Qt::LeftButton);
    // Spaces enable the button, and trimming leaves nothing of them, so the event still fires,
    // with an empty text.
    QTest::keyClicks(form->ui.RequestLineEdit, "   ");
    QTest::mouseClick(form->ui.SendButton, Qt::LeftButton);
    EXPECT_EQ(sent_, (QStringList{"*100#", ""}));
    EXPECT_EQ(form->ui.RequestLineEdit->text(), QString());
    EXPECT_FALSE(form->ui.SendButton->isEnabled());
}

TEST_F(UssdFormTest, ReturnSendsOnlyWhileSendIsEnabled)
{
    SetStates(3, 8, 4);
    VltUssdForm* form = Window();
    // On an empty line Send is disabled and the key must do nothing.
    QTest::keyClick(form->ui.RequestLineEdit, Qt::Key_Return);
    EXPECT_EQ(sent_, QStringList());
    QTest::keyClicks(form->ui.RequestLineEdit, "1");
    // Disables Send with "1" still in the line. The key then has to respect the button's state,
    // and the text must survive for the later send.
    SetAppProperty("NetworkTechnology", 2);
    QTest::keyClick(form->ui.RequestLineEdit, Qt::Key_Enter);
    EXPECT_EQ(sent_, QStringList());
    SetAppProperty("NetworkTechnology", 4);
    QTest::keyClick(form->ui.RequestLineEdit, Qt::Key_Return);
    EXPECT_EQ(sent_, QStringList{"1"});
    // The line was cleared by the last send, so this goes out as "2" and not "12".
    QTest::keyClicks(form->ui.RequestLineEdit, "2");
    QTest::keyClick(form->ui.RequestLineEdit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sent_, (QStringList{"1", "2"}));
}

TEST_F(UssdFormTest, ContentWrittenBeforeTheWindowShowsWhenItIsMade)
{
    // No window exists yet. The property has to keep the text until the window is made and reads
    // it.
    SetContent("Balance: 153.40\nReply 1 for more");
    VltUssdForm* form = Window();
    EXPECT_EQ(form->ui.ChatPlainTextEdit->toPlainText(), "Balance: 153.40\nReply 1 for more");
    // The cursor stands at the end, where the newest part of a dialogue is.
    EXPECT_TRUE(form->ui.ChatPlainTextEdit->textCursor().atEnd());
}

TEST_F(UssdFormTest, ANewContentClearsTheRequestAndTheSameContentTwiceChangesNothing)
{
    SetStates(3, 8, 4);
    VltUssdForm* form = Window();
    SetContent("<i>Menu</i>\n1 Balance");
    EXPECT_EQ(form->ui.ChatPlainTextEdit->toPlainText(), "<i>Menu</i>\n1 Balance");
    QTest::keyClicks(form->ui.RequestLineEdit, "1");
    // Writing an equal value must not count as a new answer, or it would wipe the reply being
    // typed: the "1" stays.
    SetContent("<i>Menu</i>\n1 Balance");
    EXPECT_EQ(form->ui.RequestLineEdit->text(), "1");
    // This value differs, so it replaces the whole chat text and clears the "1".
    SetContent("<i>Menu</i>\n1 Balance\n1\nBalance: 10");
    EXPECT_EQ(form->ui.RequestLineEdit->text(), QString());
    EXPECT_TRUE(form->ui.ChatPlainTextEdit->toPlainText().endsWith("Balance: 10"));
    // A reply flag changes nothing on screen.
    Node("App.UssdForm.Properties").GetUnit<GuiPropertiesUnit>()->SetProperty("ReplyRequired", true);
    EXPECT_TRUE(form->ui.ChatPlainTextEdit->toPlainText().endsWith("Balance: 10"));
    SetContent(QString());
    EXPECT_EQ(form->ui.ChatPlainTextEdit->toPlainText(), QString());
}

TEST_F(UssdFormTest, TheWindowsButtonsAndCloseRequestsFireItsEvents)
{
    QStringList events;
    for (char const* event : {"Controls.CloseButton.Events.Clicked", "Events.BeforeHiding", "Events.BeforeClosing"})
    {
        // Copied for each round and captured by value, so every recorder logs its own event name.
        QString const name(event);
        Node(QString("App.UssdForm.") + event)
            .AddChildUnit(new GuiActionUnit("Recorder", Zorv::System::Delegate<void()>([&events, name] { events << name; })));
    }
    VltUssdForm* form = Window();
    // The button just reports the click. If it also hid or closed the window, the list below would
    // hold more than its three entries.
    QTest::mouseClick(form->ui.CloseButton, Qt::LeftButton);
    // hideForm and close raise different events, and neither may set off the other.
    form->hideForm();
    form->close();
    EXPECT_EQ(events, (QStringList{"Controls.CloseButton.Events.Clicked", "Events.BeforeHiding", "Events.BeforeClosing"}));
    EXPECT_EQ(form->ui.RequestLabel->text(), "Number:");
    EXPECT_EQ(form->ui.ChatLabel->text(), "Answer:");
}

class UssdFormPictureTest : public UssdFormTest, public testing::WithParamInterface<LANGUAGE>
{
protected:
    UssdFormPictureTest() : UssdFormTest(GetParam()) {}
};

TEST_P(UssdFormPictureTest, ItsTextsFitAndReadInADialogue)
{
    QString const language = GetParam() == LANGUAGE_Russian ? "ru" : "en";
    SetStates(3, 8, 4);
    VltUssdForm* form = Window();
    ExpectReadablePicture(form, "UssdForm_Empty_" + language);
    // The content has to come before the typing, because a new content clears the request line and
    // the "2" would be missing from the picture.
    SetContent("*100#\nBalance: 153.40\n1 Top up\n2 Tariff");
    QTest::keyClicks(form->ui.RequestLineEdit, "2");
    ExpectReadablePicture(form, "UssdForm_Dialogue_" + language);
}

// Each run writes an empty and a dialogue picture, so the two languages give four files.
INSTANTIATE_TEST_SUITE_P(Languages, UssdFormPictureTest, testing::Values(LANGUAGE_English, LANGUAGE_Russian));

} // namespace

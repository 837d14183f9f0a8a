// The read-only SMS windows of "App.OpenSmsForm", filled as the messages core fills them.
#include "Plugins/Messages/MessagesSkin/Network/GUI/VltOpenSmsForm.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltOpenSmsFormUnit.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiCollectionUnit.h"
#include "tests/Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormFixture.h"
#include "tests/support/TimeZone.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using Zorv::GuiUnits::Executable;
using Zorv::GuiUnits::GuiCollectionUnit;
using Zorv::Network::GUI::VltOpenSmsForm;
using Zorv::Network::GuiUnits::VltOpenSmsFormUnit;
using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// Adds the real unit and drives it through its actions, as the core does: Create gives a key, the
// setters fill the window under that key, and Show brings it up. Results are read from the form's
// controls and, for wrong input, from the harness's reports.
class OpenSmsFormTest : public MessagesFormFixture
{
protected:
    explicit OpenSmsFormTest(LANGUAGE language = LANGUAGE_English) : MessagesFormFixture(language)
    {
        Node("App").AddChildUnit(new VltOpenSmsFormUnit("OpenSmsForm"));
    }

    // The window exists after this but stays hidden, so tests can look at it or fill it before it
    // is shown.
    static QString Create()
    {
        QString key;
        Executable::ExecuteWithResult("App.OpenSmsForm.Actions.Create", &key);
        return key;
    }

    // Null means that the key has no window or that the item is of another class.
    static VltOpenSmsForm* Form(QString const& key)
    {
        return qobject_cast<VltOpenSmsForm*>(Node("App.OpenSmsForm").GetUnit<GuiCollectionUnit>()->FindItem(key));
    }

    // The messages core's order for one message.
    static VltOpenSmsForm* Open(QString const& address, QString const& text, QDateTime const& time, int direction)
    {
        QString const key = Create();
        // All setters come before Show, so the window appears already filled. Each action finds
        // its window by the key passed first.
        Executable::Execute("App.OpenSmsForm.Actions.SetAddress", key, address);
        Executable::Execute("App.OpenSmsForm.Actions.SetContent", key, text);
        Executable::Execute("App.OpenSmsForm.Actions.SetTimeStamp", key, time);
        // 1 marks an incoming message and 0 an outgoing one.
        Executable::Execute("App.OpenSmsForm.Actions.SetDirection", key, direction);
        Executable::Execute("App.OpenSmsForm.Actions.Show", key);
        return Form(key);
    }
};

TEST_F(OpenSmsFormTest, AFreshWindowIsEmptyHiddenIncomingAndInTheCurrentLanguage)
{
    QString const key = Create();
    VltOpenSmsForm* form = Form(key);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ui.PhoneNumberEdit->text(), QString());
    EXPECT_EQ(form->ui.MessageTextEdit->toPlainText(), QString());
    EXPECT_EQ(form->ui.MessageTimeLabel->text(), QString());
    // isVisible would be false for both labels, as their window is hidden. isVisibleTo(form) tells
    // which of them would appear once the form is shown.
    EXPECT_TRUE(form->ui.IncomingMessagePhoneNumberLabel->isVisibleTo(form));
    EXPECT_FALSE(form->ui.OutgoingMessagePhoneNumberLabel->isVisibleTo(form));
    EXPECT_EQ(form->ui.TitleLabel->text(), "SMS message");
    EXPECT_EQ(form->ui.IncomingMessagePhoneNumberLabel->text(), "From:");
    // The close button speaks the agent's generic word.
    EXPECT_EQ(form->ui.CloseButton->toolTip(), "Close");
    EXPECT_TRUE(form->ui.PhoneNumberEdit->isReadOnly());
    EXPECT_TRUE(form->ui.MessageTextEdit->isReadOnly());
}

TEST_F(OpenSmsFormTest, TwoWindowsAreIndependentAndTextStaysPlain)
{
    QDateTime const time = QDateTime::currentDateTime();
    // The tags must come back literally from toPlainText, which they would not if the box took the
    // text as HTML.
    QPointer<VltOpenSmsForm> first = Open("+79991234567", "<b>bold?</b>", time, 1);
    QPointer<VltOpenSmsForm> second = Open("900", "Balance", time, 0);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first.data(), second.data());
    EXPECT_EQ(first->ui.MessageTextEdit->toPlainText(), "<b>bold?</b>");
    first->ui.CloseButton->click();
    // The click closes the window but leaves its deletion posted; this runs it, so that the null
    // check below can hold.
    DeleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // The other window must keep its own number and stay on screen, so closing may not touch
    // anything the two share.
    EXPECT_EQ(second->ui.PhoneNumberEdit->text(), "900");
    EXPECT_TRUE(second->isVisible());
}

TEST_F(OpenSmsFormTest, TheTimeReadsInLocalTimeAndAMissingOneShowsTheNullMarker)
{
    // Pins the zone, so that the expected texts do not depend on the machine running the test.
    TimeZone zone("UTC");
    QString const key = Create();
    // In UTC the time is shown as given: 14:05 stays 14:05.
    Executable::Execute("App.OpenSmsForm.Actions.SetTimeStamp", key,
                        QDateTime(QDate(2013, 11, 3), QTime(14, 5), Qt::UTC));
    EXPECT_EQ(Form(key)->ui.MessageTimeLabel->text(), "14:05, 03.11.2013");
    zone.Switch("Europe/Moscow");
    // Moscow was four hours ahead of UTC on that date, so 10:05 UTC reads 14:05. The offset must
    // be the one valid on the message's date; today's three hours would give 13:05.
    Executable::Execute("App.OpenSmsForm.Actions.SetTimeStamp", key,
                        QDateTime(QDate(2013, 11, 3), QTime(10, 5), Qt::UTC));
    EXPECT_EQ(Form(key)->ui.MessageTimeLabel->text(), "14:05, 03.11.2013");
    zone.Switch("UTC");
    // A call with the key alone writes a fixed date and does not blank the label. That differs
    // from a fresh window, whose label is empty, and from SetAddress below, which clears its line.
    Executable::Execute("App.OpenSmsForm.Actions.SetTimeStamp", key);
    EXPECT_EQ(Form(key)->ui.MessageTimeLabel->text(), "00:00, 04.01.1970");
    // Only the key: the number line empties; extra arguments are ignored.
    Executable::Execute("App.OpenSmsForm.Actions.SetAddress", key, QString("123"), QString("surplus"));
    EXPECT_EQ(Form(key)->ui.PhoneNumberEdit->text(), "123");
    // The line holds "123" at this point, so the empty result shows that a missing address clears
    // the old one.
    Executable::Execute("App.OpenSmsForm.Actions.SetAddress", key);
    EXPECT_EQ(Form(key)->ui.PhoneNumberEdit->text(), QString());
}

TEST_F(OpenSmsFormTest, TheDirectionChoosesTheLabelAndAnyOtherValueChangesNothing)
{
    QString const key = Create();
    VltOpenSmsForm* form = Form(key);
    // reports is the total expected so far, not the number added by the step.
    struct Step
    {
        int direction;
        bool outgoingShown;
        int reports;
    };
    // The steps build on each other. The invalid 2 follows 0 and not 1, so the outgoing label is
    // showing when it arrives; a fall back to the incoming label of a fresh window would be
    // noticed.
    for (Step const step : {Step{0, true, 0}, Step{1, false, 0}, Step{0, true, 0}, Step{2, true, 1}})
    {
        SCOPED_TRACE(step.direction);
        Executable::Execute("App.OpenSmsForm.Actions.SetDirection", key, step.direction);
        EXPECT_EQ(form->ui.OutgoingMessagePhoneNumberLabel->isVisibleTo(form), step.outgoingShown);
        EXPECT_EQ(form->ui.IncomingMessagePhoneNumberLabel->isVisibleTo(form), !step.outgoingShown);
        // Asserted, not just expected, because entry 0 is read after the loop.
        ASSERT_EQ(asserts_.GetReports().size(), step.reports);
    }
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Unexpected switch value: 2"));
}

TEST_F(OpenSmsFormTest, HideClosesTheWindowAndLaterActionsOnItsKeyOnlyReport)
{
    QString const key = Create();
    QPointer<VltOpenSmsForm> form = Form(key);
    // The window was never shown, yet Hide must still close and delete it.
    Executable::Execute("App.OpenSmsForm.Actions.Hide", key);
    DeleteClosedWindows();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(asserts_.GetReports(), QStringList());
    // The setters report a key without a window, while Hide below accepts it silently: the total
    // stays at 1.
    Executable::Execute("App.OpenSmsForm.Actions.SetContent", key, QString("late"));
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("obj == NULL"));
    Executable::Execute("App.OpenSmsForm.Actions.Hide", key);
    EXPECT_EQ(asserts_.GetReports().size(), 1);
}

TEST_F(OpenSmsFormTest, ALanguageSwitchKeepsWhatTheWindowShows)
{
    // Outgoing is chosen because a fresh window is incoming. If the switch reset the direction,
    // the last check would fail.
    VltOpenSmsForm* form = Open("+7 999", "Hello", QDateTime::currentDateTime(), 0);
    // The text is taken from the label, since the current time cannot be written down as a
    // constant.
    QString const time = form->ui.MessageTimeLabel->text();
    SwitchLanguages(LANGUAGE_Russian);
    EXPECT_EQ(form->ui.TitleLabel->text(), QString::fromUtf8("SMS сообщение"));
    EXPECT_EQ(form->ui.OutgoingMessagePhoneNumberLabel->text(), QString::fromUtf8("Кому:"));
    EXPECT_EQ(form->ui.MinimizeButton->toolTip(), QString::fromUtf8("Свернуть"));
    EXPECT_EQ(form->ui.PhoneNumberEdit->text(), "+7 999");
    EXPECT_EQ(form->ui.MessageTextEdit->toPlainText(), "Hello");
    EXPECT_EQ(form->ui.MessageTimeLabel->text(), time);
    EXPECT_TRUE(form->ui.OutgoingMessagePhoneNumberLabel->isVisibleTo(form));
}

class OpenSmsFormPictureTest : public OpenSmsFormTest, public testing::WithParamInterface<LANGUAGE>
{
protected:
    // The parameter is known before the fixture is made, so managers and units start in that
    // language and no switch is needed.
    OpenSmsFormPictureTest() : OpenSmsFormTest(GetParam()) {}
};

TEST_P(OpenSmsFormPictureTest, ItsTextsFitAndReadBothWays)
{
    QString const language = GetParam() == LANGUAGE_Russian ? "ru" : "en";
    // Without a time spec the value is local time, so the label reads 14:05 in any zone and the
    // pictures stay comparable.
    QDateTime const time(QDate(2013, 11, 3), QTime(14, 5));
    // The two windows are open together, but grab renders the widget itself and not the screen, so
    // one covering the other does no harm.
    ExpectReadablePicture(Open("+79991234567", "See you at 7", time, 1), "OpenSmsForm_Incoming_" + language);
    ExpectReadablePicture(Open("+79991234567", "On my way", time, 0), "OpenSmsForm_Outgoing_" + language);
}

// The picture test runs once per language and leaves four files in all, two directions for each.
INSTANTIATE_TEST_SUITE_P(Languages, OpenSmsFormPictureTest, testing::Values(LANGUAGE_English, LANGUAGE_Russian));

} // namespace

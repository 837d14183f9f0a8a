// The views that ask for a SIM code: what the fields take, one submission per
// answer, the refusal in both windows' instances, the tries lines and the
// PIN-blocked looks.
#include "AgentSkin/GUI/DetailedMainWindow/Views/SimCodeViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/SimCodeEntryViewUnit.h"
#include "Widgetry/GUI/LineEdit.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/Views/ConnectionViewsFixture.h"
#include "tests/support/RunUntil.h"

using namespace Zorv;
using Zorv::GUI::DetailedMainWindow::Views::VltDetailedCardUnlockCodeRequiredView;
using Zorv::GUI::DetailedMainWindow::Views::VltDetailedPasswordRequiredView;
using Zorv::GUI::DetailedMainWindow::Views::VltDetailedPasswordResetRequiredView;
using Zorv::GuiUnits::MainWindow::Views::SimCodeEntryViewUnit;

namespace {

// Drives the SIM code views through states, app properties and events, then checks their forms and
// the recorded calls. The second number given to ShowStates picks the view: 15 shows the PIN view,
// 17 the unlock code view and 16 the PIN-blocked view. Keys typed into one window's instance lead
// to a submission noted in calls_, after which the field stays disabled until a refusal event, the
// wait limit or a new showing of the view frees it. Pin() and UnlockCode() read the compact
// window's instances, DetailedPin() the detailed window's.
class SimCodeViewsTest : public Testing::ConnectionViewsFixture
{
protected:
    // The limit is static and would outlast the test that lowers it to 1, so it is set back to 0
    // after every test.
    ~SimCodeViewsTest() override { SimCodeEntryViewUnit::SetAnswerWaitLimitForTests(0); }

    static Ui_CodeEntryForm& Pin() { return Compact<VltDetailedPasswordRequiredView>("PasswordRequiredView")->ui; }
    static Ui_CodeEntryForm& UnlockCode()
    {
        return Compact<VltDetailedCardUnlockCodeRequiredView>("CardUnlockCodeRequiredView")->ui;
    }
    // The detailed window's instance, made current as its window would.
    static Ui_CodeEntryForm& DetailedPin()
    {
        auto* unit = ViewUnit("DetailedForm", "MainViews", "PasswordRequiredView");
        auto* view = dynamic_cast<VltDetailedPasswordRequiredView*>(unit->GetWidget());
        // Only the first call shows and activates the view. A repeated activation could empty the
        // entry, so later calls just return the form. isHidden() reads the view's own flag, so it
        // works even if a parent is not on screen.
        if (view->isHidden())
        {
            view->show();
            unit->OnActivating();
            unit->OnActivated();
        }
        return view->ui;
    }
    // Sends one key event per character, so the field's filter sees each key as if a user typed
    // it; setting the text directly would pass by the keyboard path.
    static void Type(QWidget* field, QString const& keys) { QTest::keyClicks(field, keys); }
};

TEST_F(SimCodeViewsTest, ThePinFieldTakesFourToEightDigitsAndEnterWaitsForFour)
{
    ShowStates(3, 15);
    ASSERT_EQ(CurrentMainView(), "PasswordRequiredView");
    Ui_CodeEntryForm& ui = Pin();
    EXPECT_EQ(ui.PasswordLineEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui.InformationalLabel->text(), "Please enter PIN:");
    EXPECT_EQ(ui.EnterButton->text(), "Enter");
    EXPECT_FALSE(ui.ErrorTooltip->isVisible());
    // The letter and the dash are dropped and the digits around them are kept, which leaves three
    // digits, one short of the minimum.
    Type(ui.PasswordLineEdit, "1a2-3");
    EXPECT_EQ(ui.PasswordLineEdit->text(), "123");
    EXPECT_FALSE(ui.EnterButton->isEnabled());
    // Return must obey the same minimum as the button: with three digits nothing is sent.
    QTest::keyClick(ui.PasswordLineEdit, Qt::Key_Return);
    EXPECT_TRUE(calls_.isEmpty());
    Type(ui.PasswordLineEdit, "4");
    EXPECT_TRUE(ui.EnterButton->isEnabled());
    // Four digits are in the field already, so 5 to 8 fill it up to eight and the 9 and 0 are
    // dropped.
    Type(ui.PasswordLineEdit, "567890");
    EXPECT_EQ(ui.PasswordLineEdit->text(), "12345678");
    EXPECT_TRUE(ui.EnterButton->isEnabled());
    // Undo must not bring back an earlier state of the entry.
    QTest::keyClick(ui.PasswordLineEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ui.PasswordLineEdit->text(), "12345678");
}

TEST_F(SimCodeViewsTest, TheUnlockCodeFieldTakesFourToThirtyTwoHexDigits)
{
    SetAppProperty("CardUnlockTriesRemained", 3);
    ShowStates(3, 17);
    ASSERT_EQ(CurrentMainView(), "CardUnlockCodeRequiredView");
    Ui_CodeEntryForm& ui = UnlockCode();
    EXPECT_EQ(ui.InformationalLabel->text(), "Unlock code:");
    // The x is no hex digit and is dropped; upper and lower case both pass and stay as typed.
    Type(ui.PasswordLineEdit, "aF9x");
    EXPECT_EQ(ui.PasswordLineEdit->text(), "aF9");
    EXPECT_FALSE(ui.EnterButton->isEnabled());
    Type(ui.PasswordLineEdit, "0");
    EXPECT_TRUE(ui.EnterButton->isEnabled());
    // After the four characters of aF90 only 28 of the 30 fit, which is why the call below carries
    // 28 of them.
    Type(ui.PasswordLineEdit, QString(30, 'b'));
    EXPECT_EQ(ui.PasswordLineEdit->text().size(), 32);
    EXPECT_TRUE(ui.EnterButton->isEnabled());
    QTest::mouseClick(ui.EnterButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"EnterDeviceCardUnlockCode(aF90" + QString(28, 'b') + ")"}));
}

TEST_F(SimCodeViewsTest, ACodeIsSentOnceAndTheRefusalEmptiesBothInstancesButWarnsOnlyInTheWindowInUse)
{
    // Makes the compact window the one in use, so the first refusal has to warn there and not in
    // the detailed window.
    SetAppProperty("IsMainFormDetailed", false);
    ShowStates(3, 15);
    Ui_CodeEntryForm& detailed = DetailedPin();
    // An unfinished entry in the other window, there to prove that a refusal empties both
    // instances.
    Type(detailed.PasswordLineEdit, "99");
    Type(Pin().PasswordLineEdit, "1234");
    QTest::keyClick(Pin().PasswordLineEdit, Qt::Key_Return);
    // The second Return and the click fall into the wait for the answer to the first submission,
    // so neither may add a call.
    QTest::keyClick(Pin().PasswordLineEdit, Qt::Key_Return);
    QTest::mouseClick(Pin().EnterButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"EnterDevicePassword(1234)"}));
    EXPECT_FALSE(Pin().PasswordLineEdit->isEnabled());
    // The code itself must not reach the log.
    EXPECT_FALSE(log_.ReadAll().contains("1234"));

    FireEvent("App.Events.EnterDevicePasswordFailed");
    for (Ui_CodeEntryForm* ui : {&Pin(), &detailed})
    {
        EXPECT_TRUE(ui->PasswordLineEdit->text().isEmpty());
        EXPECT_TRUE(ui->PasswordLineEdit->isEnabled());
        // The emptied field is below four digits again, so Enter is off although the field takes
        // input.
        EXPECT_FALSE(ui->EnterButton->isEnabled());
    }
    EXPECT_TRUE(Pin().ErrorTooltip->isVisible());
    EXPECT_EQ(Pin().ErrorTooltip->text(), "Wrong PIN");
    EXPECT_EQ(Pin().ErrorTooltip->height(), 23);
    EXPECT_FALSE(detailed.ErrorTooltip->isVisible());
    // The refusal ended the wait, so another code can be sent.
    Type(Pin().PasswordLineEdit, "5678");
    QTest::keyClick(Pin().PasswordLineEdit, Qt::Key_Return);
    EXPECT_EQ(calls_.last(), "EnterDevicePassword(5678)");

    // With the detailed window now in use, the refusal of 5678 has to warn there. A click on the
    // warning then puts it away.
    SetAppProperty("IsMainFormDetailed", true);
    FireEvent("App.Events.EnterDevicePasswordFailed");
    EXPECT_TRUE(detailed.ErrorTooltip->isVisible());
    QTest::mouseClick(detailed.ErrorTooltip, Qt::LeftButton);
    EXPECT_FALSE(detailed.ErrorTooltip->isVisible());
}

TEST_F(SimCodeViewsTest, TheWindowsRepeatedPassesLeaveTheEntryAndTheWarningAlone)
{
    SetAppProperty("PinTriesRemained", 3);
    ShowStates(3, 15);
    Type(Pin().PasswordLineEdit, "12");
    // Both changes make the windows pass over their views again while the state stays the same;
    // the two digits typed so far must survive that.
    SetAppProperty("WifiState", 6);
    SetAppProperty("PinTriesRemained", 2);
    EXPECT_EQ(Pin().PasswordLineEdit->text(), "12");
    // Completes the kept 12 to 1234, which is the first of the two submissions counted at the end.
    Type(Pin().PasswordLineEdit, "34");
    QTest::keyClick(Pin().PasswordLineEdit, Qt::Key_Return);
    FireEvent("App.Events.EnterDevicePasswordFailed");
    // The new count arrives after the refusal: the warning stays.
    SetAppProperty("PinTriesRemained", 1);
    EXPECT_TRUE(Pin().ErrorTooltip->isVisible());
    EXPECT_EQ(Pin().AdditionalTextLabel->text(), "1 attempt left");
    Type(Pin().PasswordLineEdit, "1111");
    QTest::keyClick(Pin().PasswordLineEdit, Qt::Key_Return);
    // A changed count is not an answer: the field must stay disabled until the refusal, the wait
    // limit or a new showing.
    SetAppProperty("PinTriesRemained", 0);
    EXPECT_FALSE(Pin().PasswordLineEdit->isEnabled()) << "a pass ended the wait for the answer";
    EXPECT_EQ(calls_.size(), 2);

    // Shown anew, the view starts empty.
    ShowStates(3, 14);
    // Leaving for state 14 and coming back counts as a new showing, which also drops the
    // unanswered wait for 1111.
    ShowStates(3, 15);
    EXPECT_TRUE(Pin().PasswordLineEdit->isEnabled());
    EXPECT_TRUE(Pin().PasswordLineEdit->text().isEmpty());
    EXPECT_FALSE(Pin().ErrorTooltip->isVisible());
}

TEST_F(SimCodeViewsTest, AnAnswerThatNeverComesFreesTheFieldAfterTheWaitLimit)
{
    // Has to be set before the code is sent, so that the wait started by that submission uses the
    // short limit.
    SimCodeEntryViewUnit::SetAnswerWaitLimitForTests(1);
    ShowStates(3, 15);
    Type(Pin().PasswordLineEdit, "1234");
    QTest::keyClick(Pin().PasswordLineEdit, Qt::Key_Return);
    EXPECT_FALSE(Pin().PasswordLineEdit->isEnabled());
    ASSERT_TRUE(Testing::RunUntil([] { return Pin().PasswordLineEdit->isEnabled(); }));
    EXPECT_TRUE(Pin().PasswordLineEdit->text().isEmpty());
    // Running out of time is not a refusal, so the field is emptied without a warning and the code
    // is not sent a second time.
    EXPECT_FALSE(Pin().ErrorTooltip->isVisible());
    EXPECT_EQ(calls_.size(), 1);
}

// One count with the line expected from each view in each language. Russian needs three noun forms
// chosen by the number: 21 goes with 1, while 3 and 5 each take their own, and the verb changes
// for 1 and 21. English has the singular for 1 alone. A count of -1 stands for none given and
// leaves the line empty.
struct TriesRow
{
    int tries;
    char const* pinEnglish;
    char const* pinRussian;
    char const* codeEnglish;
    char const* codeRussian;
};

TEST_F(SimCodeViewsTest, TheTriesLineNamesTheCountAndIsEmptyWhenTheDeviceGaveNone)
{
    TriesRow const rows[] = {
        {1, "1 attempt left", "У вас осталась 1 попытка", "1 attempt left", "У вас осталась 1 попытка"},
        {3, "3 attempts left", "У вас осталось 3 попытки", "3 attempts left", "У вас осталось 3 попытки"},
        {5, "5 attempts left", "У вас осталось 5 попыток", "5 attempts left", "У вас осталось 5 попыток"},
        {21, "21 attempts left", "У вас осталась 21 попытка", "21 attempts left", "У вас осталась 21 попытка"},
        {-1, "", "", "", ""},
    };
    SetAppProperty("CardUnlockTriesRemained", 9);
    ShowStates(3, 17);
    // Both views have been shown once by now, so both forms can be read. The PIN view is current,
    // and the unlock code line has to follow its count all the same.
    ShowStates(3, 15);
    for (bool russian : {false, true})
    {
        if (russian)
            SwitchLanguage(Localization::LANGUAGE_Russian);
        for (TriesRow const& row : rows)
        {
            SCOPED_TRACE(row.tries);
            SetAppProperty("PinTriesRemained", row.tries);
            SetAppProperty("CardUnlockTriesRemained", row.tries);
            EXPECT_EQ(Pin().AdditionalTextLabel->text(), QString::fromUtf8(russian ? row.pinRussian : row.pinEnglish));
            EXPECT_EQ(UnlockCode().AdditionalTextLabel->text(),
                      QString::fromUtf8(russian ? row.codeRussian : row.codeEnglish));
        }
    }
}

TEST_F(SimCodeViewsTest, ALanguageChangeHidesTheWarningAndRetextsTheView)
{
    SetAppProperty("PinTriesRemained", 2);
    ShowStates(3, 15);
    FireEvent("App.Events.EnterDevicePasswordFailed");
    ASSERT_TRUE(Pin().ErrorTooltip->isVisible());
    SwitchLanguage(Localization::LANGUAGE_Russian);
    // The warning is hidden, not translated; the next refusal shows it in the new language.
    EXPECT_FALSE(Pin().ErrorTooltip->isVisible());
    EXPECT_EQ(Pin().AdditionalTextLabel->text(), QString::fromUtf8("У вас осталось 2 попытки"));
    FireEvent("App.Events.EnterDevicePasswordFailed");
    EXPECT_EQ(Pin().ErrorTooltip->text(), QString::fromUtf8("Неверный PIN"));
}

// One PUK count with the look it asks for. A count of 10 or the unknown -1 offers the button; 0
// and -2 take it away, end the title with a full stop and name the Call Center.
struct BlockedRow
{
    int pukTries;
    char const* title;
    char const* additional;
    bool button;
};

TEST_F(SimCodeViewsTest, ThePinBlockedViewOffersThePukWhileTriesRemainOrAreUnknown)
{
    QStringList shown;
    // The skin's own reset form would run its modal loop here.
    Node("App.PasswordResetForm.Actions").RemoveChildUnit("ShowModal");
    Node("App.PasswordResetForm.Actions")
        .AddChildUnit(new GuiUnits::GuiActionUnit("ShowModal", System::Delegate<void()>([&shown] { shown << "modal"; })));
    ShowStates(3, 16);
    ASSERT_EQ(CurrentMainView(), "PasswordResetRequiredView");
    Ui_DetailedPasswordResetRequiredViewClass& ui =
        Compact<VltDetailedPasswordResetRequiredView>("PasswordResetRequiredView")->ui;
    // The closing 10 repeats the first row to prove that the view comes back from the blocked
    // look, and it leaves the button visible for the clicks below.
    BlockedRow const rows[] = {
        {10, "SIM card<br>is locked", "", true},
        {0, "SIM card<br>is locked.", "Please contact Call Center.", false},
        {-1, "SIM card<br>is locked", "", true},
        {-2, "SIM card<br>is locked.", "Please contact Call Center.", false},
        {10, "SIM card<br>is locked", "", true},
    };
    for (BlockedRow const& row : rows)
    {
        SCOPED_TRACE(row.pukTries);
        SetAppProperty("PukTriesRemained", row.pukTries);
        EXPECT_EQ(ui.TitleLabel->text(), row.title);
        EXPECT_EQ(ui.AdditionalTextLabel->text(), row.additional);
        EXPECT_EQ(ui.EnterButton->isVisible(), row.button);
    }
    EXPECT_EQ(ui.EnterButton->text(), "Enter PUK");
    QTest::mouseClick(ui.EnterButton, Qt::LeftButton);
    // Unlike a code submission, opening the form has no wait attached, so each click runs the
    // action.
    QTest::mouseClick(ui.EnterButton, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList({"modal", "modal"}));
}

} // namespace

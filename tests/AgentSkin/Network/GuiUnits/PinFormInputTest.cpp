// What the PIN forms' fields take, when OK may send, and the one request per OK.
#include "tests/AgentSkin/Network/PinFormFixture.h"

using Zorv::Testing::PinFormView;

namespace {

// Drives the PIN forms with simulated keys and clicks, then checks what the fields hold, when OK
// is enabled and which actions were recorded. A test opens a form through the fixture, types into
// it, and plays the agent core's answer itself by firing an event or setting a property. A form
// that has sent its request therefore stays waiting until the test fires the answer. The record of
// calls grows over a whole test, so the checks on it depend on where it is cleared.
class PinFormInputTest : public Zorv::Testing::PinFormFixture
{
};

TEST_F(PinFormInputTest, FieldsTakeDigitsUpToTheirLengthAndOkWantsCompleteCodes)
{
    struct
    {
        char const* text;
        char const* pinShown;
        bool pinComplete;
        char const* pukShown;
        // A PIN is complete from four digits, a PUK only at eight, and neither field takes a
        // ninth: "123456789" ends as "12345678". Characters other than digits are dropped one by
        // one, so "12a4" becomes "124", which is too short for either.
        bool pukComplete;
    } const cases[] = {
        {"123", "123", false, "123", false},
        {"1234", "1234", true, "1234", false},
        {"12345678", "12345678", true, "12345678", true},
        {"123456789", "12345678", true, "12345678", true},
        {"12a4", "124", false, "124", false},
        {"+123", "123", false, "123", false},
    };
    // MainState stays at 16 for the whole table although the other two forms are opened as well,
    // so the checks below look at fields and OK, not at visibility.
    AllowOpening("PasswordResetForm");
    for (auto const& c : cases)
    {
        // The PIN forms' PIN fields: the one of the mode form, then the new PIN of
        // the reset form with a complete PUK and confirmation.
        PinFormView mode = Open("PasswordProtectionModeForm", {c.text});
        EXPECT_EQ(mode.fields[0]->text(), c.pinShown) << c.text;
        EXPECT_EQ(mode.ok->isEnabled(), c.pinComplete) << c.text;
        // The confirmation gets the text the field is expected to show, so both new PIN fields end
        // up equal. The current PIN is complete, which leaves the new code to decide OK.
        PinFormView change = Open("PasswordChangeForm", {"1111", c.text, c.pinShown});
        EXPECT_EQ(change.fields[1]->text(), c.pinShown) << c.text;
        EXPECT_EQ(change.ok->isEnabled(), c.pinComplete) << c.text;
        // PIN and confirmation are complete and equal here, so OK depends on the PUK alone: "1234"
        // leaves it disabled.
        PinFormView puk = Open("PasswordResetForm", {c.text, "1111", "1111"});
        EXPECT_EQ(puk.fields[0]->text(), c.pukShown) << c.text;
        EXPECT_EQ(puk.ok->isEnabled(), c.pukComplete) << c.text;
        for (QLineEdit* field : mode.fields + change.fields + puk.fields)
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    }
}

TEST_F(PinFormInputTest, ReturnOnIncompleteFieldsSendsNothingAndUndoIsOff)
{
    // The two new codes match, so it is only their length of three that keeps OK disabled.
    PinFormView const view = Open("PasswordChangeForm", {"1234", "567", "567"});
    QTest::keyClick(view.fields[2], Qt::Key_Return);
    // With undo working, Ctrl+Z would take typed digits away. The context menu is off too, as a
    // line edit's standard menu offers undo as well.
    QTest::keyClick(view.fields[2], Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.fields[2]->text(), "567");
    EXPECT_EQ(view.fields[2]->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(calls_.isEmpty());
}

// The states of the two three-field forms, in the order a user meets them.
TEST_F(PinFormInputTest, TheTwinFormsGoThroughTheirStates)
{
    for (QString const& id : {QString("PasswordChangeForm"), QString("PasswordResetForm")})
    {
        // Cleared for each form, so the comparison after the loop sees the reset form's request
        // alone; the change form's request is checked by count.
        calls_.clear();
        AllowOpening(id);
        QStringList const codes = Complete(id);
        PinFormView const view = Open(id);
        struct Expected
        {
            char const* state;
            bool okEnabled;
            bool firstTooltip;
            bool confirmationTooltip;
        };
        // The first tooltip reports a code the device refused, the second a confirmation that
        // differs from the new PIN. No state below expects both.
        auto check = [&view, &id](Expected const& e) {
            EXPECT_EQ(view.ok->isEnabled(), e.okEnabled) << id.toStdString() << " " << e.state;
            EXPECT_EQ(view.tooltips[0]->isVisible(), e.firstTooltip) << id.toStdString() << " " << e.state;
            EXPECT_EQ(view.tooltips[1]->isVisible(), e.confirmationTooltip) << id.toStdString() << " " << e.state;
        };
        check({"empty", false, false, false});
        EXPECT_EQ(view.dialog->focusWidget(), view.fields[0]);
        QTest::keyClicks(view.fields[0], codes[0]);
        QTest::keyClicks(view.fields[1], codes[1]);
        check({"incomplete", false, false, false});
        // Long enough but different from both forms' new PINs, "56789" and "4321". OK is enabled
        // all the same, because equality is checked on sending and not while typing.
        QTest::keyClicks(view.fields[2], "0000");
        check({"complete", true, false, false});

        QTest::keyClick(view.fields[2], Qt::Key_Return);
        check({"mismatch", true, false, true});
        EXPECT_EQ(view.tooltips[1]->text(), "PINs do not match");
        EXPECT_EQ(view.dialog->focusWidget(), view.fields[2]);
        // A mismatch keeps what was typed, whereas a failure answer empties all the fields.
        EXPECT_EQ(view.fields[2]->text(), "0000");
        EXPECT_TRUE(calls_.isEmpty()) << "a mismatch sends nothing";
        QTest::keyClicks(view.fields[2], "1");
        EXPECT_TRUE(view.tooltips[1]->isVisible()) << "typing does not hide the tooltip";
        QTest::mouseClick(view.tooltips[1], Qt::LeftButton);
        EXPECT_FALSE(view.tooltips[1]->isVisible()) << "a click does";

        view.fields[2]->clear();
        QTest::keyClicks(view.fields[2], codes[2]);
        QTest::keyClick(view.fields[2], Qt::Key_Return);
        check({"waiting", false, false, false});
        EXPECT_EQ(calls_.size(), 1);
        // Removing and retyping the last digit completes the code again, which would normally
        // enable OK. While an answer is pending it must stay disabled, or a second request could
        // go out.
        QTest::keyClick(view.fields[2], Qt::Key_Backspace);
        QTest::keyClicks(view.fields[2], codes[2].right(1));
        check({"waiting, edited", false, false, false});
        QTest::keyClick(view.fields[2], Qt::Key_Return);
        QTest::mouseClick(view.ok, Qt::LeftButton);
        EXPECT_EQ(calls_.size(), 1) << "one request per OK";

        FireEvent(FailureEvent(id));
        check({"failed", false, true, false});
        for (QLineEdit* field : view.fields)
            EXPECT_TRUE(field->text().isEmpty());
        EXPECT_EQ(view.dialog->focusWidget(), view.fields[0]);
        EXPECT_EQ(view.tooltips[0]->text(), id == "PasswordChangeForm" ? "Wrong PIN:" : "Wrong PUK");
        // The right edge is fixed and the width follows the text, so a longer text grows to the
        // left. QRect::right() is left + width - 1: a tooltip 80 wide would start at 356.
        EXPECT_EQ(view.tooltips[0]->geometry().right(), 435);
        EXPECT_EQ(view.tooltips[0]->width(), view.tooltips[0]->minimumSizeHint().width());
        EXPECT_EQ(view.tooltips[0]->geometry().top(), 71);
        EXPECT_TRUE(view.dialog->isVisible());
    }
    EXPECT_EQ(calls_, QStringList({"ResetDevicePassword(12345678,4321)"}));
}

TEST_F(PinFormInputTest, AnAnswerThatFindsTheFormNotWaitingChangesNothing)
{
    for (QString const& id : FormIds())
    {
        AllowOpening(id);
        // The first pair of answers comes before the form is opened, the second when it is filled
        // in but has sent nothing. Neither may clear the codes, show a tooltip or close the form.
        FireEvent(SuccessEvent(id));
        FireEvent(FailureEvent(id));
        QStringList const codes = Complete(id);
        PinFormView const view = Open(id, codes);
        FireEvent(FailureEvent(id));
        FireEvent(SuccessEvent(id));
        EXPECT_TRUE(view.dialog->isVisible()) << id.toStdString();
        EXPECT_EQ(view.fields.last()->text(), codes.last());
        EXPECT_FALSE(view.tooltips[0]->isVisible());
        EXPECT_TRUE(view.ok->isEnabled());
        view.unit->Hide();
    }
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(PinFormInputTest, TheModeChoosesTitleAndAction)
{
    PinFormView const view = Open("PasswordProtectionModeForm", {"1234"});
    EXPECT_EQ(view.title->text(), "PIN-input disabling");
    EXPECT_EQ(view.titleBg->text(), "PIN-input disabling");
    // The open form takes the new title at once and keeps its digits, as the recorded
    // "EnableDevicePassword(1234)" shows.
    SetAppProperty("PasswordProtectionMode", 2);
    EXPECT_EQ(view.title->text(), "PIN-input enabling");
    EXPECT_EQ(view.dialog->windowTitle(), "PIN-input enabling");
    QTest::keyClick(view.fields[0], Qt::Key_Return);
    FireEvent("App.Events.EnableDevicePasswordFailed");
    EXPECT_EQ(view.tooltips[0]->text(), "Wrong PIN");
    SetAppProperty("PasswordProtectionMode", 1);
    // The failure has emptied the field, so the next request carries "98765" without the earlier
    // digits.
    QTest::keyClicks(view.fields[0], "98765");
    QTest::keyClick(view.fields[0], Qt::Key_Return);
    EXPECT_EQ(calls_, QStringList({"EnableDevicePassword(1234)", "DisableDevicePassword(98765)"}));

    FireEvent("App.Events.DisableDevicePasswordSucceeded");
    EXPECT_FALSE(view.dialog->isVisible());
    view.unit->Show();
    SetAppProperty("PasswordProtectionMode", 0);
    EXPECT_FALSE(view.dialog->isVisible()) << "an unknown mode closes the form";
}

TEST_F(PinFormInputTest, AnUnknownModeSendsNothing)
{
    SetAppProperty("PasswordProtectionMode", 0);
    PinFormView const view = Open("PasswordProtectionModeForm", {"1234"});
    QTest::keyClick(view.fields[0], Qt::Key_Return);
    EXPECT_TRUE(calls_.isEmpty());
    // OK still being enabled shows that the form did not go into its waiting state.
    EXPECT_TRUE(view.ok->isEnabled());
    EXPECT_EQ(view.title->text(), "Velanta Connection Manager");
}

} // namespace

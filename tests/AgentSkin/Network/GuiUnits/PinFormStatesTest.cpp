// The tries lines and the states that close the PIN forms.
#include "tests/AgentSkin/Network/PinFormFixture.h"

using Zorv::Testing::PinFormView;

namespace {

// Checks how the PIN forms react to app properties: the text of the tries line, and the values
// that close an open form. A typical row puts the properties into a state that keeps the form
// open, opens it, changes one property and reads the label or the visibility. Properties outlive a
// row, so rows must set what they rely on before opening.
class PinFormStatesTest : public Zorv::Testing::PinFormFixture
{
};

TEST_F(PinFormStatesTest, TheTriesLineFollowsTheCountAndOnlyNoneLeftCloses)
{
    struct
    {
        char const* form;
        int tries;
        // The singular is used for 1 alone, and a count of -1 empties the line but leaves the form
        // open.
        char const* line;
    } const cases[] = {
        {"PasswordProtectionModeForm", 3, "3 attempts left"},
        {"PasswordChangeForm", 1, "1 attempt left"},
        {"PasswordChangeForm", 2, "2 attempts left"},
        {"PasswordResetForm", 5, "5 attempts left"},
        {"PasswordResetForm", 4, "4 attempts left"},
        {"PasswordResetForm", 1, "1 attempt left"},
        {"PasswordResetForm", -1, ""},
    };
    for (auto const& c : cases)
    {
        AllowOpening(c.form);
        PinFormView const view = Open(c.form);
        SetAppProperty(TriesProperty(c.form), c.tries);
        EXPECT_EQ(view.tries->text(), c.line) << c.form << " " << c.tries;
        EXPECT_TRUE(view.dialog->isVisible()) << c.form << " " << c.tries;
    }
    // The language changes while the forms' widgets exist, and View reads the label again without
    // showing anything.
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    SetAppProperty("PukTriesRemained", 4);
    QString const twoToFour = View("PasswordResetForm").tries->text();
    SetAppProperty("PukTriesRemained", 5);
    EXPECT_NE(View("PasswordResetForm").tries->text(), twoToFour) << "five or more take the other plural";
    EXPECT_TRUE(View("PasswordResetForm").tries->text().contains("5"));

    for (QString const& id : FormIds())
    {
        AllowOpening(id);
        PinFormView const view = Open(id);
        SetAppProperty(TriesProperty(id), 1);
        // The text is saved and not spelled out, because the language is Russian by now. At zero
        // the form closes with the text for one try still in place, so no line for zero tries
        // appears.
        QString const last = view.tries->text();
        SetAppProperty(TriesProperty(id), 0);
        EXPECT_FALSE(view.dialog->isVisible()) << id.toStdString();
        EXPECT_EQ(view.tries->text(), last);
    }
}

TEST_F(PinFormStatesTest, TheDesignersTriesPlaceholderNeverShows)
{
    // This count drives the mode and change forms; the reset form follows PukTriesRemained, which
    // is left alone here.
    SetAppProperty("PinTriesRemained", 0);
    for (QString const& id : FormIds())
    {
        AllowOpening(id);
        EXPECT_TRUE(Open(id).tries->text().isEmpty()) << id.toStdString();
    }
}

TEST_F(PinFormStatesTest, StatesCloseEachFormByItsOwnRule)
{
    struct
    {
        char const* form;
        char const* property;
        int value;
        // The same value can act differently: MainState 16 closes the mode form, yet it is the
        // state in which the reset form is opened.
        bool closes;
    } const cases[] = {
        {"PasswordProtectionModeForm", "MainState", 14, true},
        {"PasswordProtectionModeForm", "MainState", 16, true},
        {"PasswordProtectionModeForm", "AppState", 1, true},
        {"PasswordProtectionModeForm", "MainState", 18, false},
        {"PasswordProtectionModeForm", "MainState", 20, false},
        {"PasswordChangeForm", "PasswordProtectionMode", 2, true},
        {"PasswordChangeForm", "MainState", 0, true},
        {"PasswordChangeForm", "MainState", 18, false},
        {"PasswordChangeForm", "MainState", 20, false},
        {"PasswordResetForm", "MainState", 8, true},
        {"PasswordResetForm", "MainState", 14, true},
        {"PasswordResetForm", "AppState", 1, true},
    };
    for (auto const& c : cases)
    {
        // Undoes what the row before changed. Otherwise AppState 1 from one row would still be set
        // when the next form opens.
        SetAppProperty("AppState", 3);
        SetAppProperty("PasswordProtectionMode", 1);
        SetAppProperty("MainState", 1);
        AllowOpening(c.form);
        PinFormView const view = Open(c.form);
        SetAppProperty(c.property, c.value);
        EXPECT_EQ(view.dialog->isVisible(), !c.closes) << c.form << " " << c.property << " " << c.value;
        view.unit->Hide();
    }
    // Running with the SIM waiting for its PUK keeps the reset form; changes
    // before any widget was made make none.
    SetAppProperty("AppState", 3);
    SetAppProperty("MainState", 16);
    PinFormView const view = Open("PasswordResetForm");
    SetAppProperty("PukTriesRemained", 3);
    EXPECT_TRUE(view.dialog->isVisible());
}

TEST_F(PinFormStatesTest, EventsAndChangesBeforeTheFirstShowMakeNoWidget)
{
    for (QString const& id : FormIds())
    {
        FireEvent(FailureEvent(id));
        FireEvent(SuccessEvent(id));
        // These values would close a form that is open: no tries left for any of the three, then a
        // closing MainState, then an unknown mode.
        SetAppProperty(TriesProperty(id), 0);
        SetAppProperty("MainState", 14);
        SetAppProperty("PasswordProtectionMode", 0);
        // The unit is asked directly, since View calls GetWidget, which makes the widget.
        EXPECT_FALSE(Node("App." + id).GetUnit<Zorv::GuiUnits::GuiFormUnit>()->IsWidgetCreated()) << id.toStdString();
    }
}

} // namespace

// The generic summary form and views: titles, texts and the visible view for
// each state and kind, the switch with its hooks, and the result code.
#include "AgentFrame/Localization/LocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryFormUnit.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryInformationalViewUnit.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryProgressViewUnit.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryResultViewUnit.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Support;
using namespace Zorv::Support::GuiUnits;
using Zorv::GuiUnits::GuiLocalizationUnit;
using Zorv::GuiUnits::GuiPropertiesUnit;
using Zorv::GuiUnits::GuiUnitsTree;
using Zorv::GuiUnits::GuiUnitsTreeNode;
using Zorv::Localization::LocalizationManagerBase;
using Zorv::Localization::SummaryLocalizationManager;

namespace {

// What the doubles of the skin's units were asked to do, in order.
QStringList journal;

// Keeps the title it is given and journals every hook with the prefix "form ", so a test can tell
// the form's hooks from those of a view, which journal the same words without it.
class JournalForm : public SummaryFormUnit
{
public:
    JournalForm() : SummaryFormUnit("SummaryForm") {}
    void updateLocalization() override {}
    // The last title the form was given; empty until the first state arrives.
    QString title;

protected:
    QWidget* CreateWidget() override { return new QWidget(); }
    void SetTitleText(QString const& text) override { title = text; }
    void OnUnitActivating(SummaryViewUnit* view) override { journal << "form activating " + view->GetId(); }
    void OnUnitActivated(SummaryViewUnit* view) override { journal << "form activated " + view->GetId(); }
    void OnUnitDeactivating(SummaryViewUnit* view) override { journal << "form deactivating " + view->GetId(); }
    void OnUnitDeactivated(SummaryViewUnit* view) override { journal << "form deactivated " + view->GetId(); }
};

// The skin's side of a view: a plain widget and the hooks journalled.
template <typename View>
class JournalView : public View
{
public:
    explicit JournalView(QString const& id) : View(id) {}
    void updateLocalization() override {}
    // GetId() needs "this->" here, because the base class depends on the template parameter and
    // the plain name would not be looked up in it.
    void OnActivating() override { journal << "activating " + this->GetId(); }
    void OnActivated() override { journal << "activated " + this->GetId(); }
    void OnDeactivating() override { journal << "deactivating " + this->GetId(); }
    void OnDeactivated() override { journal << "deactivated " + this->GetId(); }
    // Filled by the informational and progress doubles below. The result view's double adds no
    // setter, so its text can be read only from its label.
    QString text;

protected:
    QWidget* CreateWidget() override { return new QWidget(); }
};

class JournalInformationalView : public JournalView<SummaryInformationalViewUnit>
{
public:
    JournalInformationalView() : JournalView("InformationalView") {}

protected:
    void SetInformationalText(QString const& value) override { text = value; }
};

class JournalProgressView : public JournalView<SummaryProgressViewUnit>
{
public:
    JournalProgressView() : JournalView("ProgressView") {}
    // The name has to match the base class's virtual letter for letter, or "override" will not
    // compile.
    void SetProgessText(QString const& value) override { text = value; }
    void ResetProgress() override { journal << "reset"; }
    void OnProgress() override { journal << "progress"; }
};

using JournalResultView = JournalView<SummaryResultViewUnit>;

// Counts the hide and show events of the widgets it watches.
class ShowHideCounter : public QObject
{
public:
    // Returns false for every event, so the watched widget still gets it and counting changes
    // nothing.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Hiding a visible widget and showing it again would count as two events.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            ++events;
        return false;
    }
    int events = 0;
};

// Reads a text by its key from the managers that are loaded now, so an expectation follows the
// text tables and not a copied sentence.
QString Text(QString const& key)
{
    return LocalizationManagerBase::LookupValue(key);
}

class SummaryFormUnitsTest : public testing::Test
{
protected:
    // The members are built before this body runs: the texts are loaded and the assert recorder is
    // listening by the time the units enter the tree.
    SummaryFormUnitsTest()
    {
        // The journal is global and outlives the fixture, so entries of an earlier test have to go
        // first.
        journal.clear();
        // Node() starts from the tree's root, so the instance must exist before the first path is
        // used.
        GuiUnitsTree::CreateInstance();
        Node("App").AddChildUnit(form_);
        Node("App.SummaryForm.Views").AddChildUnit(informational_);
        Node("App.SummaryForm.Views").AddChildUnit(progress_);
        Node("App.SummaryForm.Views").AddChildUnit(result_);
    }
    // This body runs before the members are destroyed, so the text managers and the recorder are
    // still there while the tree goes down. The fixture itself deletes none of the four units.
    ~SummaryFormUnitsTest() override { GuiUnitsTree::DeleteInstance(); }

    static GuiUnitsTreeNode& Node(QString const& path) { return GuiUnitsTree::Root()[path]; }

    // Reads a property from the "Properties" node below a unit. An invalid QVariant means that no
    // value is set, which the tests keep apart from a valid but empty string.
    static QVariant FormProperty(QString const& path, QString const& name)
    {
        return Node(path + ".Properties").GetUnit<GuiPropertiesUnit>()->GetPropertyVariant(name);
    }

    static QString LabelText(QString const& path) { return Node(path).GetUnit<GuiLocalizationUnit>()->GetText(); }

    // The core's order: the form first, then the three views.
    void HandOver(int state)
    {
        // The cast from int lets the table of states hand over 0 and 6 as well, which no view
        // takes.
        SUMMARY_STATE const value = SUMMARY_STATE(state);
        form_->SetSummaryState(value);
        takers_ = 0;
        // Every view is asked, even after one has accepted, so the count would also reveal two
        // views taking the same state.
        for (SummaryViewUnit* view : QList<SummaryViewUnit*>{informational_, progress_, result_})
            takers_ += view->SetSummaryState(value) ? 1 : 0;
    }

    // Both text managers stand before the units, as members are built in the order of declaration.
    Localization::LocalizationManager generic_{Localization::LANGUAGE_English};
    SummaryLocalizationManager texts_{Localization::LANGUAGE_English};
    Testing::AssertRecorder asserts_;
    // The units are created here and handed to the tree in the constructor's body; the pointers
    // only give the tests direct access.
    JournalForm* form_ = new JournalForm();
    JournalInformationalView* informational_ = new JournalInformationalView();
    JournalProgressView* progress_ = new JournalProgressView();
    JournalResultView* result_ = new JournalResultView("ResultView");
    // How many views returned true in the last HandOver().
    int takers_ = 0;
};

// No step here calls Init(): adding the units to the tree is enough to give them their labels,
// properties and actions.
TEST_F(SummaryFormUnitsTest, InitBuildsEachUnitsTextsAndActions)
{
    EXPECT_EQ(LabelText("App.SummaryForm.Controls.CloseButton.Text"), "Close");
    EXPECT_EQ(LabelText("App.SummaryForm.Controls.CloseButton.ToolTip"), "Close");
    // The title and the views' text labels exist from the start but stay empty until a state or a
    // result code fills them.
    EXPECT_EQ(LabelText("App.SummaryForm.Controls.TitleLabel.Text"), "");
    QString const views = "App.SummaryForm.Views.";
    EXPECT_EQ(LabelText(views + "InformationalView.Controls.SummaryButton.Text"), "Summary");
    EXPECT_EQ(LabelText(views + "ProgressView.Controls.CancelButton.Text"), "Cancel");
    for (QString const view : {"InformationalView", "ProgressView", "ResultView"})
        EXPECT_EQ(LabelText(views + view + ".Controls.TextLabel.Text"), "") << view.toStdString();
    // Invalid, not empty: no switch has happened yet. After SetCurrentView("") the property is
    // valid and holds "".
    EXPECT_FALSE(FormProperty("App.SummaryForm", "CurrentView").isValid());

    // The actions reach the skin's overrides and ignore their arguments.
    Zorv::GuiUnits::Executable::Execute(views + "ProgressView.Actions.ResetProgress", QString("x"));
    Zorv::GuiUnits::Executable::Execute(views + "ProgressView.Actions.OnProgress");
    // The exact list also proves that building the tree ran none of the journalled hooks.
    EXPECT_EQ(journal, QStringList({"reset", "progress"}));
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

// What one pair of state and kind should lead to. Titles and texts are given as keys and looked up
// when the row is checked.
struct StateRow
{
    int state;
    SUMMARY_KIND kind;
    char const* titleKey;
    char const* view; // "" when no view takes the state
    char const* textKey;
};

// Three kinds with seven states each give 21 rows, all run on the same units.
TEST_F(SummaryFormUnitsTest, EachStateAndKindGivesItsTitleViewAndText)
{
    char const* const Summary = "SummaryWindow_SummaryTitleText";
    char const* const Diagnostic = "SummaryWindow_DiagnosticSummaryTitleText";
    QList<StateRow> rows;
    // The kind matters only to the title of state 1: a diagnostic report gets the diagnostic title
    // there, the other two kinds the plain summary title. In the other states all three kinds
    // share one title.
    for (SUMMARY_KIND kind : {SUMMARY_KIND_Notepad, SUMMARY_KIND_DiagnosticReport, SUMMARY_KIND_Internal})
    {
        rows << StateRow{0, kind, Diagnostic, "", ""}
             << StateRow{1, kind, kind == SUMMARY_KIND_DiagnosticReport ? Diagnostic : Summary, "ProgressView",
                         "SummaryWindow_CollectingDataText"}
             << StateRow{2, kind, Diagnostic, "ProgressView", "SummaryWindow_SendingDataText"}
             << StateRow{3, kind, Diagnostic, "InformationalView", "SummaryWindow_SendingFailedText"}
             << StateRow{4, kind, Diagnostic, "InformationalView", "SummaryWindow_SendingCanceledText"}
             << StateRow{5, kind, Diagnostic, "ResultView", "SummaryWindow_SummaryCodeFormat"}
             << StateRow{6, kind, Diagnostic, "", ""};
    }
    for (StateRow const& row : rows)
    {
        // Names the row in each failure message, as all rows fail on the same lines.
        SCOPED_TRACE(testing::Message() << "state " << row.state << ", kind " << int(row.kind));
        form_->SetSummaryKind(row.kind);
        // From a view that no state shows, so every row switches.
        form_->SetCurrentView("");
        // The code has to be set before the state: state 5 brings up the result view but writes no
        // text of its own.
        result_->SetResultCode("AB-12");
        HandOver(row.state);
        EXPECT_EQ(form_->title, Text(row.titleKey));
        QString const view = row.view;
        EXPECT_EQ(takers_, view.isEmpty() ? 0 : 1);
        // For states 0 and 6 no view switches, so the property keeps the "" set above, although
        // the form still changes its title.
        EXPECT_EQ(FormProperty("App.SummaryForm", "CurrentView").toString(), view);
        if (view.isEmpty())
            continue;
        // The text of state 5 is a format that takes the code: with "AB-12" the English label
        // reads "Summary code: AB-12".
        QString const expected = row.state == 5 ? Text(row.textKey).arg("AB-12") : Text(row.textKey);
        EXPECT_EQ(LabelText("App.SummaryForm.Views." + view + ".Controls.TextLabel.Text"), expected);
        // The result view's double records no text, so only its label is compared.
        if (view != "ResultView")
        {
            EXPECT_EQ(view == "ProgressView" ? progress_->text : informational_->text, expected);
        }
        // isHidden() reads the widget's own flag, so the check does not depend on a parent being
        // on screen.
        EXPECT_FALSE(Node("App.SummaryForm.Views." + view).GetUnit<SummaryViewUnit>()->GetWidget()->isHidden());
    }
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

// Goes through a filled, an empty and a null code. The label treats the last two alike, the Result
// property does not.
TEST_F(SummaryFormUnitsTest, TheResultCodeSetsTheTextAndTheResultProperty)
{
    QString const label = "App.SummaryForm.Views.ResultView.Controls.TextLabel.Text";
    QString const view = "App.SummaryForm.Views.ResultView";
    result_->SetResultCode("QX-7731");
    EXPECT_EQ(LabelText(label), "Summary code: QX-7731");
    EXPECT_EQ(FormProperty(view, "Result").toString(), "QX-7731");
    EXPECT_TRUE(journal.isEmpty()) << "the code switches no view";

    // An empty code gives the sentence without a code, while the property stays valid and holds
    // "".
    result_->SetResultCode("");
    EXPECT_EQ(LabelText(label), "Sending succeeded.");
    EXPECT_TRUE(FormProperty(view, "Result").isValid());
    EXPECT_EQ(FormProperty(view, "Result").toString(), "");

    // A null string gives the same sentence but leaves the property invalid again, even though it
    // held a valid value just before.
    result_->SetResultCode(QString());
    EXPECT_EQ(LabelText(label), "Sending succeeded.");
    EXPECT_FALSE(FormProperty(view, "Result").isValid());
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

// Without a call of SetResultCode() the label keeps its initial empty text. The sentence for an
// empty code appears only when an empty code is really set.
TEST_F(SummaryFormUnitsTest, StateFiveWithoutACodeShowsTheResultViewWithNoText)
{
    HandOver(5);
    EXPECT_EQ(FormProperty("App.SummaryForm", "CurrentView").toString(), "ResultView");
    EXPECT_EQ(LabelText("App.SummaryForm.Views.ResultView.Controls.TextLabel.Text"), "");
    EXPECT_FALSE(result_->GetWidget()->isHidden());
}

TEST_F(SummaryFormUnitsTest, SendingAfterCollectingRunsTheFourHooksAndLeavesTheWidgetAsItIs)
{
    // Nothing is current before this first switch, so only the activating half of the hooks runs.
    HandOver(1);
    ASSERT_FALSE(progress_->GetWidget()->isHidden());
    // The form's hooks enclose the view's own: the form hears first that a view is activating and
    // last that it is activated.
    EXPECT_EQ(journal, QStringList({"form activating ProgressView", "activating ProgressView",
                                    "activated ProgressView", "form activated ProgressView"}));
    journal.clear();
    // Lives on the stack and goes before the fixture does; Qt drops an event filter when its
    // object is destroyed.
    ShowHideCounter counter;
    progress_->GetWidget()->installEventFilter(&counter);
    // States 1 and 2 both belong to the progress view, so it is switched to itself: all eight
    // hooks run, the deactivating half first, but the widget is left alone.
    HandOver(2);
    EXPECT_EQ(journal, QStringList({"form deactivating ProgressView", "deactivating ProgressView",
                                    "deactivated ProgressView", "form deactivated ProgressView",
                                    "form activating ProgressView", "activating ProgressView",
                                    "activated ProgressView", "form activated ProgressView"}));
    EXPECT_EQ(counter.events, 0) << "the same view is neither hidden nor shown";
    // The text changes even though the view stays the same.
    EXPECT_EQ(progress_->text, "Sending data...");

    // Another view: the old one is hidden, the new one shown.
    journal.clear();
    HandOver(3);
    EXPECT_TRUE(progress_->GetWidget()->isHidden());
    EXPECT_FALSE(informational_->GetWidget()->isHidden());
    // The two ends of the journal are enough to show that the old view is left before the new one
    // is fully active.
    EXPECT_EQ(journal.first(), "form deactivating ProgressView");
    EXPECT_EQ(journal.last(), "form activated InformationalView");
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(SummaryFormUnitsTest, AnEmptyViewNameHidesTheCurrentOneAndShowsNone)
{
    // State 4 makes the informational view current, so there is something to leave.
    HandOver(4);
    journal.clear();
    form_->SetCurrentView("");
    EXPECT_TRUE(informational_->GetWidget()->isHidden());
    // Only the deactivating half runs, as no view follows.
    EXPECT_EQ(journal, QStringList({"form deactivating InformationalView", "deactivating InformationalView",
                                    "deactivated InformationalView", "form deactivated InformationalView"}));
    EXPECT_EQ(FormProperty("App.SummaryForm", "CurrentView").toString(), "");
    journal.clear();
    // With nothing current, a second empty name runs no hook at all.
    form_->SetCurrentView("");
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(SummaryFormUnitsTest, AViewNameWithoutAViewIsReportedAndLeavesNothingActive)
{
    HandOver(3);
    journal.clear();
    // The old view is left before the missing one is noticed, so the form ends with no view shown
    // and the unknown name in CurrentView.
    form_->SetCurrentView("NoSuchView");
    EXPECT_TRUE(informational_->GetWidget()->isHidden());
    EXPECT_EQ(FormProperty("App.SummaryForm", "CurrentView").toString(), "NoSuchView");
    EXPECT_FALSE(journal.contains("form activating NoSuchView"));
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("unit == NULL"));
    // The failed lookup must not add an empty node under the unknown name.
    EXPECT_TRUE(Node("App.SummaryForm.Views").GetChildNodes().value("NoSuchView").isNull());

    // Every later switch stops at the missing current view.
    journal.clear();
    HandOver(1);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(FormProperty("App.SummaryForm", "CurrentView").toString(), "NoSuchView");
}

TEST_F(SummaryFormUnitsTest, AViewWithoutTheFormIsReportedAndChangesNothing)
{
    // Takes away only the form's unit. The nodes below it stay, which is why the progress view's
    // label can still be read further down.
    Node("App").RemoveChildUnit("SummaryForm");
    journal.clear();
    // Each view is offered a state it accepts when the form is there, so the refusal can come only
    // from the missing form.
    EXPECT_FALSE(progress_->SetSummaryState(SUMMARY_STATE_Collecting));
    EXPECT_FALSE(informational_->SetSummaryState(SUMMARY_STATE_SendingFailed));
    EXPECT_FALSE(result_->SetSummaryState(SUMMARY_STATE_SendingResult));
    EXPECT_EQ(progress_->text, "");
    EXPECT_EQ(LabelText("App.SummaryForm.Views.ProgressView.Controls.TextLabel.Text"), "");
    // One report for each of the three refused calls.
    EXPECT_EQ(asserts_.GetReports().size(), 3);
}

TEST_F(SummaryFormUnitsTest, UnitsWithoutANodeReportAndDoNothing)
{
    // These units are never added to the tree. They live on the stack, apart from the fixture's
    // own units, which stay in their nodes.
    JournalForm form;
    JournalProgressView progress;
    JournalResultView result("ResultView");
    form.Init();
    progress.Init();
    EXPECT_FALSE(form.SetSummaryState(SUMMARY_STATE_Sending));
    EXPECT_FALSE(progress.SetSummaryState(SUMMARY_STATE_Sending));
    form.SetCurrentView("ProgressView");
    result.SetResultCode("X");
    EXPECT_EQ(form.title, "");
    // Six calls, six reports: two of Init(), two of SetSummaryState(), one of SetCurrentView() and
    // one of SetResultCode().
    EXPECT_EQ(asserts_.GetReports().size(), 6);
    for (QString const& report : asserts_.GetReports())
        EXPECT_TRUE(report.contains("!HasNode()")) << report.toStdString();
}

} // namespace

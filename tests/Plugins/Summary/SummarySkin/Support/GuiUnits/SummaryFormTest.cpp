// The summary skin bound by the real extensions manager over the real agent
// skin: its entry points, its form and views in each state, the animation,
// the language switch and the buttons' events.
#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"
#include "Plugins/Summary/SummaryFrame/SummaryExtensionsManager.h"
#include "Plugins/Summary/SummarySkin/Support/GUI/VltSummaryForm.h"
#include "Plugins/Summary/SummarySkin/Support/GUI/VltSummaryViews.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryFormUnit.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryInformationalViewUnit.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryProgressViewUnit.h"
#include "Plugins/Summary/SummarySkin/Support/GuiUnits/VltSummaryResultViewUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"
#include "tools/ToolSupport/WindowTextCheck.h"

#include <QDir>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Support::GuiUnits;
using Zorv::GuiUnits::GuiActionUnit;
using Zorv::Localization::LANGUAGE;
using Zorv::Localization::LANGUAGE_English;
using Zorv::Localization::LANGUAGE_Russian;
using Zorv::Support::GUI::VltSummaryForm;
using Zorv::Support::GUI::VltSummaryInformationalView;
using Zorv::Support::GUI::VltSummaryProgressView;
using Zorv::Support::GUI::VltSummaryResultView;

namespace {

// The summary plug-in's start over the agent's: the skin bound, its managers
// made, its units added.
class SummaryFormTest : public Testing::SkinHarness
{
protected:
    // The language goes to the agent harness and to both summary managers, so the two skins start
    // in the same one. InitializeExtension() comes last, when the library name, the instance and
    // both managers are in place for the units it adds.
    explicit SummaryFormTest(LANGUAGE language = LANGUAGE_English) : SkinHarness(language)
    {
        SummaryExtensionsManager::SetLibraryFileName("libSummarySkin.so");
        SummaryExtensionsManager::CreateInstance();
        Localization::SummaryResourceManager::CreateInstance(language);
        Localization::SummaryLocalizationManager::ResetInstance(language);
        Summary()->InitializeExtension();
    }

    // The units go with the tree before the skin's managers.
    ~SummaryFormTest() override
    {
        Zorv::GuiUnits::GuiUnitsTree::DeleteInstance();
        // The entry point test has already deinitialized the extension by the time this runs, so a
        // repeated call must be accepted. The null check skips the step when there is no bound
        // instance to call.
        if (SummaryExtensionsManager* summary = Summary())
            summary->DeinitializeExtension();
        SummaryExtensionsManager::DeleteInstance();
    }

    static SummaryExtensionsManager* Summary() { return SummaryExtensionsManager::GetBoundInstance("SummaryFormTest"); }

    // The helpers below use the returned unit at once, so the path must exist in the tree and hold
    // a unit of the named type. A unit that is moved or renamed needs its path changed here and in
    // the event and action paths of the tests.
    template <typename Unit>
    static Unit* UnitAt(QString const& path)
    {
        return Node(path).GetUnit<Unit>();
    }
    static VltSummaryFormUnit* FormUnit() { return UnitAt<VltSummaryFormUnit>("App.SummaryForm"); }
    static VltSummaryForm* Form() { return FormUnit()->GetWidget<VltSummaryForm>(); }
    static SummaryProgressViewUnit* ProgressUnit()
    {
        return UnitAt<SummaryProgressViewUnit>("App.SummaryForm.Views.ProgressView");
    }
    static VltSummaryProgressView* Progress() { return ProgressUnit()->GetWidget<VltSummaryProgressView>(); }
    static VltSummaryInformationalView* Informational()
    {
        return UnitAt<VltSummaryInformationalViewUnit>("App.SummaryForm.Views.InformationalView")
            ->GetWidget<VltSummaryInformationalView>();
    }
    static SummaryResultViewUnit* ResultUnit() { return UnitAt<SummaryResultViewUnit>("App.SummaryForm.Views.ResultView"); }
    static VltSummaryResultView* Result() { return ResultUnit()->GetWidget<VltSummaryResultView>(); }

    // The summary core's order: the form, then the three views.
    static void SetState(int state)
    {
        // The cast lets the tests walk the states as plain numbers, 1 to 5. Every view gets every
        // state, including those in which another view is shown, because a view has to learn that
        // it must step aside.
        SUMMARY_STATE const value = SUMMARY_STATE(state);
        FormUnit()->SetSummaryState(value);
        for (char const* view : {"InformationalView", "ProgressView", "ResultView"})
            UnitAt<SummaryViewUnit>(QString("App.SummaryForm.Views.") + view)->SetSummaryState(value);
    }

    // Keeps a picture of the window in the working folder and checks that
    // its texts fit and read. The white title one pixel under the grey one is
    // its shadow, no text of its own.
    static void ExpectReadablePicture(QWidget* window, QString const& name)
    {
        // One grab serves both the saved file and the check, so a reported fault can be looked up
        // in exactly the picture that was judged.
        QImage const grab = window->grab().toImage();
        EXPECT_TRUE(grab.save(QDir::current().filePath(name + ".png")));
        QStringList faults = Tools::CheckWindowTexts(window, grab);
        // Only messages that begin with "TitleBg: text " are dropped. A fault of any other label
        // stays in the list and fails the test.
        faults.erase(std::remove_if(faults.begin(), faults.end(),
                                    [](QString const& fault) { return fault.startsWith("TitleBg: text "); }),
                     faults.end());
        // Comparing with an empty list, not just testing for emptiness, puts the faults themselves
        // into the failure message.
        EXPECT_EQ(faults, QStringList()) << name.toStdString();
    }

    // As a member it is made before the constructor's body and destroyed after the destructor's,
    // so it is in place while the extension is bound, initialized and taken down.
    Testing::AssertRecorder asserts_;
};

// Checks both ends of the extension's life: after the start the four units exist and no widget
// does, and after the end the managers are gone.
TEST_F(SummaryFormTest, TheEntryPointsAddFourUnitsAndNoWidget)
{
    // The order matters, as the type checks after the loop pick the form and the three views by
    // index, 0 to 3.
    QStringList const paths = {"App.SummaryForm", "App.SummaryForm.Views.InformationalView",
                               "App.SummaryForm.Views.ProgressView", "App.SummaryForm.Views.ResultView"};
    for (QString const& path : paths)
    {
        auto* unit = dynamic_cast<Zorv::GuiUnits::GuiFactoryUnit*>(Node(path).GetUnit());
        // An ASSERT, since the next line calls through the pointer and a missing unit would crash
        // the run.
        ASSERT_NE(unit, nullptr) << path.toStdString();
        EXPECT_FALSE(unit->IsWidgetCreated()) << path.toStdString();
    }
    EXPECT_NE(dynamic_cast<VltSummaryFormUnit*>(Node(paths[0]).GetUnit()), nullptr);
    EXPECT_NE(dynamic_cast<VltSummaryInformationalViewUnit*>(Node(paths[1]).GetUnit()), nullptr);
    EXPECT_NE(dynamic_cast<VltSummaryProgressViewUnit*>(Node(paths[2]).GetUnit()), nullptr);
    EXPECT_NE(dynamic_cast<VltSummaryResultViewUnit*>(Node(paths[3]).GetUnit()), nullptr);
    EXPECT_NE(Localization::SummaryResourceManager::GetInstance(), nullptr);
    EXPECT_NE(Localization::SummaryLocalizationManager::GetInstance(), nullptr);
    EXPECT_EQ(asserts_.GetReports(), QStringList());

    Summary()->DeinitializeExtension();
    // The second call finds everything already taken down and must add no report.
    Summary()->DeinitializeExtension();
    // This has to stand before the next line: asking for the deleted manager is itself what raises
    // the one report expected below.
    EXPECT_EQ(asserts_.GetReports(), QStringList());
    EXPECT_EQ(Localization::SummaryResourceManager::GetInstance(), nullptr);
    // Exactly one report is wanted, and the ASSERT also guards the index 0 that follows.
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: !instance_.isNull()"));
}

TEST_F(SummaryFormTest, EachStateShowsItsTextsInTheFormAndTheWindowTitleFollowsTheHeading)
{
    struct Row
    {
        int state;
        char const* heading;
        // A plain function pointer, which the lambdas convert to because they capture nothing. It
        // is called after the state is set, so no view is fetched while the table is being built.
        QWidget* (*view)();
        char const* text;
    };
    // States 1 and 2 share the progress view, 3 and 4 the informational one, and 5 has the result
    // view. The heading changes once, between 1 and 2.
    Row const rows[] = {
        {1, "Summary", [] { return static_cast<QWidget*>(Progress()); }, "Collecting data..."},
        {2, "Diagnostic Summary", [] { return static_cast<QWidget*>(Progress()); }, "Sending data..."},
        {3, "Diagnostic Summary", [] { return static_cast<QWidget*>(Informational()); },
         "Unable to send summary to Customer Care."},
        {4, "Diagnostic Summary", [] { return static_cast<QWidget*>(Informational()); },
         "Sending canceled. The collected data will be displayed for\nlocal view."},
        {5, "Diagnostic Summary", [] { return static_cast<QWidget*>(Result()); }, "Summary code: RX-4411"}};
    // The code is given before state 1 but is first read in state 5, so the unit must keep it
    // through the four states between.
    ResultUnit()->SetResultCode("RX-4411");
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.state);
        SetState(row.state);
        EXPECT_EQ(Form()->ui.TitleLabel->text(), row.heading);
        EXPECT_EQ(Form()->windowTitle(), Form()->ui.TitleLabel->text());
        EXPECT_EQ(Form()->ui.Title->text(), "Velanta Internet");
        QWidget* view = row.view();
        EXPECT_EQ(view->parentWidget(), Form()->ui.ViewPlaceholder);
        // The test never shows the form itself, and isVisible() also depends on the ancestors, so
        // the view's own hidden flag is asked instead.
        EXPECT_FALSE(view->isHidden());
        // The informational and the result view both name their label InformationalLabel; only the
        // progress view differs. Renaming a label in a form breaks this lookup, whose result is
        // used without a check.
        EXPECT_EQ(view->findChild<Zorv::GUI::Label*>(view == Progress() ? "ProgressTextLabel" : "InformationalLabel")
                      ->text(),
                  row.text);
    }
    // No state is set again here: clearing the code alone must change the text of the result view
    // that state 5 left in place.
    ResultUnit()->SetResultCode("");
    EXPECT_EQ(Result()->ui.InformationalLabel->text(), "Sending succeeded.");
    EXPECT_EQ(Form()->ui.CloseButton->toolTip(), "Close");
    EXPECT_EQ(Progress()->ui.CancelButton->text(), "Cancel");
    EXPECT_EQ(Informational()->ui.ShowSummaryButton->text(), "Summary");
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

// Counts the parent changes of the widgets it watches.
class ParentChangeCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends ParentChange after a widget has got its new parent, so one move counts once.
        // Returning false lets the event go on to the widget.
        if (event->type() == QEvent::ParentChange)
            ++changes;
        return false;
    }
    int changes = 0;
};

TEST_F(SummaryFormTest, AViewMovesIntoThePlaceholderOnceAndTheAnimationSteps)
{
    ParentChangeCounter counter;
    // Progress() gets the view made here, still without a parent. The filter has to be in place
    // before the first SetState(), or the one move would be missed.
    Progress()->installEventFilter(&counter);
    EXPECT_EQ(Progress()->parentWidget(), nullptr);
    // State 1 brings the progress view up, 3 puts the informational one in its place and 2 brings
    // it back. One parent change in all means that the view stays in the placeholder while another
    // is shown.
    SetState(1);
    SetState(3);
    SetState(2);
    EXPECT_EQ(Progress()->parentWidget(), Form()->ui.ViewPlaceholder);
    EXPECT_EQ(counter.changes, 1);

    // The core's actions, with four frames.
    Zorv::GUI::ProgressAnimationLabel* icon = Progress()->ui.ProgressIcon;
    QString const actions = "App.SummaryForm.Views.ProgressView.Actions.";
    Zorv::GuiUnits::Executable::Execute(actions + "ResetProgress");
    EXPECT_EQ(icon->currentFrame(), 0);
    QList<int> frames;
    // Five steps over four frames show the wrap: from frame 0 the steps give 1, 2, 3, then 0
    // again, then 1.
    for (int step = 0; step < 5; ++step)
    {
        Zorv::GuiUnits::Executable::Execute(actions + "OnProgress");
        frames << icon->currentFrame();
        // QPixmap has no comparison by content, so both pictures are compared as images. This
        // catches an icon whose frame number moves on while its picture does not.
        EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(), Resources()->FormProgressAnimationBitmap(frames.last()).toImage());
    }
    EXPECT_EQ(frames, QList<int>({1, 2, 3, 0, 1}));
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(SummaryFormTest, TheCloseAndCancelButtonsFireTheirEvents)
{
    QStringList events;
    for (char const* event : {"Controls.CloseButton.Events.Clicked", "Events.BeforeHiding",
                              "Views.ProgressView.Controls.CancelButton.Events.Clicked",
                              "Views.InformationalView.Controls.ShowSummaryButton.Events.Clicked"})
    {
        QString const name(event);
        // Each recorder holds its own copy of the name and refers to the one shared list, so the
        // list gives the order across all four events.
        Node(QString("App.SummaryForm.") + event)
            .AddChildUnit(new GuiActionUnit("Recorder", System::Delegate<void()>([&events, name] { events << name; })));
    }
    SetState(1);
    Form()->show();
    QTest::mouseClick(Progress()->ui.CancelButton, Qt::LeftButton);
    // The Summary button belongs to the informational view, which state 4 brings up in place of
    // the progress view and its Cancel button.
    SetState(4);
    QTest::mouseClick(Informational()->ui.ShowSummaryButton, Qt::LeftButton);
    QTest::mouseClick(Form()->ui.CloseButton, Qt::LeftButton);
    Form()->hideForm();
    EXPECT_EQ(events, QStringList({"Views.ProgressView.Controls.CancelButton.Events.Clicked",
                                   "Views.InformationalView.Controls.ShowSummaryButton.Events.Clicked",
                                   "Controls.CloseButton.Events.Clicked", "Events.BeforeHiding"}));
}

TEST_F(SummaryFormTest, ASwitchToRussianCaptionsTheButtonsAndKeepsTheTitlesEnglish)
{
    // Both views are brought up in English first, so the switch has to change captions that are
    // already set.
    SetState(1);
    SetState(4);
    Localization::LocalizationManagerBase::Reset();
    Localization::LocalizationManager::ResetInstance(LANGUAGE_Russian);
    Localization::SummaryLocalizationManager::ResetInstance(LANGUAGE_Russian);
    // This comes after both managers are rebuilt in Russian, since the units can pass on only the
    // texts that the managers hold at that moment.
    Zorv::GuiUnits::GuiUnitsTree::GetInstance()->updateLocalization();
    EXPECT_EQ(Progress()->ui.CancelButton->text(), QString::fromUtf8("Отмена"));
    EXPECT_EQ(Informational()->ui.ShowSummaryButton->text(), QString::fromUtf8("Отчет"));
    EXPECT_EQ(Informational()->ui.InformationalLabel->text(),
              QString::fromUtf8("Отправка прервана. Собранные данные будут открыты для локального просмотра."));
    EXPECT_EQ(Form()->ui.TitleLabel->text(), "Diagnostic Summary");
    EXPECT_EQ(Form()->windowTitle(), "Diagnostic Summary");
}

class SummaryFormPictureTest : public SummaryFormTest, public testing::WithParamInterface<LANGUAGE>
{
protected:
    // GetParam() is static in GoogleTest, so it can be called here although the WithParamInterface
    // base is constructed after SummaryFormTest.
    SummaryFormPictureTest() : SummaryFormTest(GetParam()) {}
};

TEST_P(SummaryFormPictureTest, EachStatesTextsFitAndRead)
{
    QString const language = GetParam() == LANGUAGE_Russian ? "ru" : "en";
    FormUnit()->SetSummaryKind(Support::SUMMARY_KIND_DiagnosticReport);
    ResultUnit()->SetResultCode("RX-4411");
    // Five states in two languages give ten pictures, such as SummaryForm_State3_ru.png. The
    // language in the name keeps the second run from overwriting the first.
    for (int state = 1; state <= 5; ++state)
    {
        SetState(state);
        ExpectReadablePicture(Form(), QString("SummaryForm_State%1_%2").arg(state).arg(language));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SummaryFormPictureTest, testing::Values(LANGUAGE_English, LANGUAGE_Russian));

} // namespace

// The update plug-in in the real agent: the real core, generic UI and skin,
// bound as the agent binds them, over the real skin, with the fake service
// playing the update manager on the agent pipe.
#include "AgentCore/Communication/ServiceProxy.h"
#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "Plugins/Update/UpdateCore/GUI/UpdateController.h"
#include "Plugins/Update/UpdateCore/UpdatePlugin.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"
#include "Plugins/Update/UpdateFrame/UpdateExtensionsManager.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/ScopedSkinFileName.h"

#include <QMutex>
#include <QProgressBar>
#include <QTest>
#include <QSet>
#include <QUrl>

using namespace Zorv;
using namespace Zorv::Testing;
using GuiUnits::Executable;

namespace {

// The real agent with the real skin and the real update plug-in (core,
// generic UI and skin), talking to the fake service on the agent pipe.
class UpdateControllerFixture : public AgentApplicationFixture
{
protected:
    // The library names must be set before MakeApplication, since the plug-in is loaded while the
    // agent initializes. The fake starts afterwards, so the link is made by hand and awaited.
    // Checks here are EXPECT because gtest's ASSERT macros return and cannot be used in a
    // constructor.
    UpdateControllerFixture()
    {
        GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so");
        GuiPluginLibraries::SetLibraryFileNames({"libUpdateCore.so"});
        GUI::UpdateController::SetConsoleQuery(&HasConsole);
        // Static, so a value left by an earlier test would otherwise still stand.
        hasConsole_ = true;
        MakeApplication();
        EXPECT_TRUE(application_->initialize(false, true));
        fake_.Start(QStringList());
        Communication::ServiceProxy::TryConnect(true);
        EXPECT_TRUE(Received("received InitializeConnection"));
        Record<int>("App.Update.Events.UpdateResultChanged", "Subscriber");
    }
    ~UpdateControllerFixture() override
    {
        // The link is closed while the fake is still alive, since members are destroyed after this
        // body.
        Communication::ServiceProxy::TryDisconnect();
        GUI::UpdateController::SetConsoleQuery(nullptr);
    }

    // Null when the plug-in is not loaded or has made no controller, as happens without its skin.
    static GUI::UpdateController* Controller()
    {
        UpdatePlugin* plugin = UpdatePlugin::GetInstance();
        return plugin != nullptr ? plugin->GetUpdateController() : nullptr;
    }
    // Needs a controller; there is no null check.
    static int Stored() { return static_cast<int>(Controller()->GetUpdateResult()); }

    // The service reports a result; it has been handled once the test's subscriber saw it.
    void Push(int result)
    {
        fake_.Command("push ProcessUpdateResult i:" + QString::number(result));
        QString const seen = "App.Update.Events.UpdateResultChanged(" + QString::number(result) + ")";
        ASSERT_TRUE(RunUntil([&] { return calls_.contains(seen); })) << result;
        // Removed so that a later push of the same result waits for its own event. The animation
        // test pushes 13 and 14 twice.
        calls_.removeAll(seen);
    }

    // The update calls the agent sent since the last time, up to a barrier call of the test's own.
    QStringList SentCalls()
    {
        // Calls outside this set, such as the connection's own and the barrier, are left out of
        // the result.
        static QSet<QString> const updateCalls{"CheckForUpdate", "DownloadUpdate", "InstallFirmwareUpdate",
                                               "ProcessUpdateInstallUserConfirmation", "CancelUpdateOperation"};
        // Calls travel over one pipe in order, so once the barrier has arrived, those sent before
        // it are in the output too.
        Communication::ServiceProxy::Send("TestBarrier");
        EXPECT_TRUE(Received("received TestBarrier()"));
        QStringList const lines = fake_.Output().mid(mark_).split('\n', Qt::SkipEmptyParts);
        // Moves past the barrier as well, so the next call waits for a new one.
        mark_ = fake_.Output().size();
        QStringList calls;
        // "received " is 9 characters long. "received DownloadUpdate(false)" is looked up as
        // "DownloadUpdate" and returned as "DownloadUpdate(false)".
        for (QString const& line : lines)
            if (line.startsWith("received ") && updateCalls.contains(line.mid(9).section('(', 0, 0)))
                calls << line.mid(9);
        return calls;
    }

    bool Received(QString const& text)
    {
        // The text must appear after the mark. Otherwise the first connection's line would satisfy
        // a wait for the second one after a reconnect.
        return RunUntil([this, &text] { return fake_.Holds(text) && fake_.Output().indexOf(text, mark_) >= 0; });
    }

    static GuiUnits::GuiFactoryUnit* FormUnit()
    {
        return GuiUnits::GuiUnitsTree::Root()["App.UpdateForm"].GetUnit<GuiUnits::GuiFactoryUnit>();
    }
    // A form that has no widget yet counts as not shown, and the helpers below build on this null.
    static QWidget* FormIfCreated() { return FormUnit()->IsWidgetCreated() ? FormUnit()->GetWidget() : nullptr; }
    static bool FormShown() { return FormIfCreated() != nullptr && FormIfCreated()->isVisible(); }
    static bool Topmost()
    {
        return FormIfCreated() != nullptr && FormIfCreated()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }
    static bool CloseButtonShown()
    {
        // Uses isHidden and not isVisible, because a child is never visible while its window is
        // hidden. This way the button's own state can be read in the rows that end without a form.
        QWidget* button = FormIfCreated() != nullptr ? FormIfCreated()->findChild<QWidget*>("CloseButton") : nullptr;
        return button != nullptr && !button->isHidden();
    }
    static QString CurrentView()
    {
        auto* properties =
            GuiUnits::GuiUnitsTree::Root()["App.UpdateForm.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
        return properties != nullptr ? properties->GetProperty<QString>("CurrentView") : QString();
    }
    bool MainFormOpen() const { return application_->isMainFormOpen(); }

    // A plain static function, as it is handed to the controller by address; the flag it reads
    // must therefore be static too.
    static bool HasConsole() { return hasConsole_; }
    static bool hasConsole_;

    FakeServiceProcess fake_;
    // Offset into the fake's output; what lies before it has already been taken by SentCalls.
    int mark_ = 0;
    // Guards counts_, which the statistics action writes and Counted reads and clears.
    QMutex countsLock_;
    QVariantMap counts_;
};

bool UpdateControllerFixture::hasConsole_ = true;


class UpdateResultSequenceTest : public UpdateControllerFixture
{
protected:
    // From a shown, stored NoUpdate back to nothing shown and nothing sent.
    void Reset()
    {
        // The console comes back first, as a NoConsole row may have taken it away. SentCalls runs
        // last and throws away whatever the steps before it sent, so the next row starts with an
        // empty list.
        hasConsole_ = true;
        Executable::Execute("App.UpdateForm.Actions.SetUpdateResult", 7);
        Executable::Execute("App.UpdateForm.Actions.Hide");
        application_->hideMainForm();
        SentCalls();
    }

    // A fresh, enabled usage-statistics manager whose one send, at Stop, the test keeps.
    void StartCounting()
    {
        // The long second interval keeps a periodic send from falling inside a row; the counts
        // come with Stop.
        Statistics::AgentStatisticsManager::SetIntervals(1000, 60 * 60 * 1000);
        Statistics::AgentStatisticsManager::CreateInstance(true);
        GuiUnits::GuiUnitsTreeNode& actions = GuiUnits::GuiUnitsTree::Root()["App.Actions"];
        // The agent's own action of this name has to go before the test's can take its place, and
        // both must happen before Start.
        actions.RemoveChildUnit("UpdateAgentStatistics");
        actions.AddChildUnit(new GuiUnits::GuiActionUnit(
            "UpdateAgentStatistics", System::Delegate<bool(QVariantMap)>([this](QVariantMap const& counts) {
                QMutexLocker const guard(&countsLock_);
                counts_ = counts;
                return true;
            })));
        Statistics::AgentStatisticsManager::GetInstance()->Start("update-test");
    }
    // The update window's counts that are not zero, as "Name=count".
    QStringList Counted()
    {
        // Stop sends the counts through the action, which takes countsLock_ itself. It has to
        // finish before the lock is taken here, or the two would block each other.
        Statistics::AgentStatisticsManager::GetInstance()->Stop();
        QMutexLocker const guard(&countsLock_);
        QStringList counted;
        // A missing count reads as 0 and is skipped. With
        // "ButtonClicks_UpdateWindow_CheckForUpdates_Accept" at 1, the entry is
        // "CheckForUpdates_Accept=1".
        for (char const* name : {"CheckForUpdates_Accept", "CheckForUpdates_Reject", "Downloading_Cancel"})
            if (int const count = counts_.value(QString("ButtonClicks_UpdateWindow_") + name).toInt())
                counted << QString("%1=%2").arg(name).arg(count);
        // Cleared so that a row whose send fails to arrive cannot pass on the previous row's
        // counts.
        counts_.clear();
        return counted;
    }

    // Carries out one word of a sequence: a number is pushed by the service, a name from the table
    // raises that control's event, and the rest are direct actions. An unknown word fails the
    // test, so a typing error in a row cannot pass as a step that does nothing.
    void Run(QString const& step)
    {
        // The events are raised in the tree and not by mouse, so a row can also "click" Close
        // while the form is hidden, as in "7 22 Close HideAll".
        static QMap<QString, QString> const events{
            {"Yes", "App.UpdateForm.Views.QuestionView.Controls.YesButton.Events.Clicked"},
            {"No", "App.UpdateForm.Views.QuestionView.Controls.NoButton.Events.Clicked"},
            {"OK", "App.UpdateForm.Views.InformationalView.Controls.OkButton.Events.Clicked"},
            {"Cancel", "App.UpdateForm.Views.ProgressView.Controls.CancelButton.Events.Clicked"},
            {"Close", "App.UpdateForm.Controls.CloseButton.Events.Clicked"},
            {"HideAll", "App.Events.HideAllFormsRaised"},
            {"Update", "App.DetailedForm.Tabs.AboutTab.Controls.UpdateButton.Events.Clicked"}};
        bool isResult = false;
        // Words such as "Set2" do not parse as a whole and leave isResult false.
        int const result = step.toInt(&isResult);
        if (isResult)
            Push(result);
        else if (events.contains(step))
            Executable::ExecuteChildren(events[step]);
        else if (step == "Hide")
            Executable::Execute("App.UpdateForm.Actions.Hide");
        else if (step == "Set2")
            Executable::Execute("App.UpdateForm.Actions.SetUpdateResult", 2);
        else if (step == "NoConsole")
            hasConsole_ = false;
        else
            ADD_FAILURE() << qPrintable(step);
    }
};

struct Sequence
{
    // Words for Run, separated by single spaces.
    QString steps;
    // The result held at the end, which need not be the last one pushed: "3 2" ends with 3.
    int stored;
    // The view last selected. It stays set when the form is hidden, so "5 No" still names the
    // question.
    QString view;
    bool form;
    bool mainForm;
    // Also stands for the form being topmost and lacking its close button, which the test checks
    // against the same flag.
    bool locked;
    // The exact update calls in the order sent, with their arguments.
    QStringList calls;
    // Most sequences count nothing.
    QStringList counted = {};
};

// Each row plays its steps against the running agent and then compares the whole outcome: result,
// view, windows, lock, calls and counted clicks. All rows share one agent, so each starts with
// Reset and a fresh statistics manager.
TEST_F(UpdateResultSequenceTest, EachSequenceLeavesItsResultFormLockAndCalls)
{
    QString const cancel = "CancelUpdateOperation()";
    QString const info = "InformationalView";
    QString const question = "QuestionView";
    QString const progress = "ProgressView";
    // Counts belong to the question of result 5 and to cancelling a download. The same buttons
    // under 6 and 11 count nothing.
    QStringList const accepted{"CheckForUpdates_Accept=1"};
    QStringList const rejected{"CheckForUpdates_Reject=1"};
    QStringList const downloadCancelled{"Downloading_Cancel=1"};
    // Every sequence starts from NoUpdate stored, with no form shown. The lock
    // and hiding all forms take the main form away too.
    for (Sequence const& row : {
             // Yes and No under 5 send the same call with false or true, and Close sends No's call
             // followed by a cancel. Cancelling under 9 leaves the form open until the service
             // confirms with 20. Results 13, 14 and 22 lock the agent; 19, 20 and 24 release it.
             // Without a console 19 is stored but no form appears. A pushed 2 changes nothing over
             // 3 or 7, while Set2 goes through the action and does take effect.
             Sequence{"5 Yes", 5, question, true, true, false, {"DownloadUpdate(false)"}, accepted},
             Sequence{"5 No", 5, question, false, true, false, {"DownloadUpdate(true)"}, rejected},
             Sequence{"5 Close", 5, question, false, true, false, {"DownloadUpdate(true)", cancel}, rejected},
             Sequence{"5 9", 9, progress, true, true, false, {}},
             Sequence{"5 9 Cancel", 9, progress, true, true, false, {cancel}, downloadCancelled},
             Sequence{"5 9 Close", 9, progress, true, true, false, {cancel}, downloadCancelled},
             Sequence{"5 9 Cancel 20", 9, progress, false, true, false, {cancel}, downloadCancelled},
             Sequence{"6 No", 6, question, false, true, false, {cancel}},
             Sequence{"6 Yes", 6, question, true, true, false, {"ProcessUpdateInstallUserConfirmation()"}},
             Sequence{"11 Yes", 11, question, true, true, false, {"InstallFirmwareUpdate(false)"}},
             Sequence{"11 Close", 11, question, false, true, false, {"InstallFirmwareUpdate(true)", cancel}},
             Sequence{"11 13", 13, progress, true, false, true, {}},
             Sequence{"11 13 Close HideAll Cancel", 13, progress, true, false, true, {cancel}},
             Sequence{"11 13 14", 14, "FirmwareUpdatingView", true, false, true, {}},
             Sequence{"11 13 14 19", 19, info, true, true, false, {}},
             Sequence{"NoConsole 19", 19, info, false, true, false, {}},
             Sequence{"7 22", 22, info, false, false, true, {}},
             Sequence{"7 22 Close HideAll", 22, info, false, false, true, {}},
             Sequence{"7 22 24", 24, info, true, true, false, {}},
             Sequence{"0 Close", 0, info, true, true, false, {cancel}},
             Sequence{"1 OK", 1, info, false, true, false, {cancel}},
             Sequence{"3 2", 3, info, true, true, false, {}},
             Sequence{"2", 7, info, false, false, false, {}},
             Sequence{"Set2", 2, info, true, true, false, {}},
             Sequence{"Update", 7, info, false, false, false, {"CheckForUpdate()"}},
             Sequence{"7 HideAll", 7, info, false, false, false, {cancel}},
             // Mended: a hidden form has nothing to close.
             Sequence{"5 9 Hide HideAll", 9, progress, false, false, false, {}},
             Sequence{"5 Hide HideAll", 5, question, false, false, false, {}},
             // Mended: hiding before an installer starts tells the service nothing.
             Sequence{"6 Hide", 6, question, false, true, false, {}},
             Sequence{"11 Hide", 11, question, false, true, false, {}},
             // Mended: Canceled ends firmware work.
             Sequence{"11 13 20", 20, progress, false, false, false, {}},
             Sequence{"11 13 14 20", 20, "FirmwareUpdatingView", false, false, false, {}}})
    {
        // Names the row in the message of any check that fails below, helpers included.
        SCOPED_TRACE(qPrintable(row.steps));
        // Comes before StartCounting, so that resetting the form cannot add to the row's counts.
        Reset();
        StartCounting();
        for (QString const& step : row.steps.split(' '))
            Run(step);
        EXPECT_EQ(Stored(), row.stored);
        EXPECT_EQ(CurrentView(), row.view);
        EXPECT_EQ(FormShown(), row.form);
        EXPECT_EQ(MainFormOpen(), row.mainForm);
        // The property that the skin reads and the application's own state are kept apart, so both
        // are compared.
        EXPECT_EQ(AppProperty("IsAppLocked").toBool(), row.locked);
        EXPECT_EQ(application_->isLocked(), row.locked);
        // Firmware work keeps the form on top, without its close button.
        EXPECT_EQ(Topmost(), row.locked);
        EXPECT_EQ(CloseButtonShown(), !row.locked);
        EXPECT_EQ(SentCalls(), row.calls);
        // Must run in each row even when nothing is counted, since it also stops the manager that
        // StartCounting started.
        EXPECT_EQ(Counted(), row.counted);
    }
}

TEST_F(UpdateResultSequenceTest, UnknownResultsAreReportedAndChangeNothing)
{
    Reset();
    // Created after Reset, so the two reports counted below come from the pushes alone.
    AssertRecorder asserts;
    // Push waits for the event, so an unknown result still reaches the subscribers; it is the
    // controller that turns it down.
    Push(25);
    Push(-1);
    EXPECT_EQ(Stored(), 7);
    EXPECT_FALSE(FormShown());
    EXPECT_EQ(SentCalls(), QStringList());
    // Stops here unless there are two reports, as both are indexed next.
    ASSERT_EQ(asserts.GetReports().size(), 2);
    EXPECT_TRUE(asserts.GetReports()[0].contains("Unknown update result: 25")) << qPrintable(asserts.GetReports()[0]);
    EXPECT_TRUE(asserts.GetReports()[1].contains("Unknown update result: -1")) << qPrintable(asserts.GetReports()[1]);
}

TEST_F(UpdateResultSequenceTest, WithoutALinkTheAnswersStillHideTheForm)
{
    Reset();
    Run("5");
    // The link goes while the question is open, so No has nobody to send its DownloadUpdate(true)
    // to.
    Communication::ServiceProxy::TryDisconnect();
    Run("No");
    EXPECT_FALSE(FormShown());
    EXPECT_EQ(Stored(), 5);
    // SentCalls needs the link for its barrier. The empty list then shows that the lost answer was
    // not kept and sent on reconnecting.
    Communication::ServiceProxy::TryConnect(true);
    ASSERT_TRUE(Received("received InitializeConnection"));
    EXPECT_EQ(SentCalls(), QStringList());
}

TEST_F(UpdateControllerFixture, TheFirmwareAnimationStepsWhileInstallingAndStandsStillForScreenshots)
{
    auto icon = [] {
        // Looked up anew at each use, so no pointer is held across the pushes.
        auto* view = GuiUnits::GuiUnitsTree::Root()["App.UpdateForm.Views.FirmwareUpdatingView"]
                         .GetUnit<GuiUnits::GuiFactoryUnit>();
        return view->GetWidget()->findChild<GUI::ProgressAnimationLabel*>("ProgressIcon");
    };
    // Set before the animated view is entered, since the flag has to be seen when 14 would start
    // the steps.
    AppProperties()->SetProperty("IsScreenshotting", true);
    Push(13);
    Push(14);
    QEventLoop loop;
    // Several animation steps long: a timer would have stepped meanwhile.
    QTimer::singleShot(4 * GUI::UpdateController::FirmwareAnimationIntervalMs, &loop, &QEventLoop::quit);
    // Runs the event loop while waiting; a plain sleep would keep a timer from firing, and the
    // check would pass for the wrong reason.
    loop.exec();
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(icon()->currentFrame(), 0);

    AppProperties()->SetProperty("IsScreenshotting", false);
    // Both results are pushed again so that the view is entered anew with the flag off.
    Push(13);
    Push(14);
    // Reaching frame 2 takes more than one step, so a single change on entry is not enough.
    EXPECT_TRUE(RunUntil([&] { return icon()->currentFrame() >= 2; }));
    Push(19);
    // Leaving the firmware view rewinds the animation as well as ending it.
    EXPECT_EQ(icon()->currentFrame(), 0);
}

TEST_F(UpdateControllerFixture, BothProgressCallsFeedTheProgressView)
{
    auto progress = [] {
        auto* view =
            GuiUnits::GuiUnitsTree::Root()["App.UpdateForm.Views.ProgressView"].GetUnit<GuiUnits::GuiFactoryUnit>();
        auto* bar = view->GetWidget()->findChild<QProgressBar*>("ProgressBar");
        // -2 marks a missing bar. A fresh QProgressBar already reports -1, so that value would be
        // ambiguous.
        return bar != nullptr ? bar->value() : -2;
    };
    Push(9);
    fake_.Command("push SetDownloadUpdateProgress i:40");
    EXPECT_TRUE(RunUntil([&] { return progress() == 40; })) << progress();
    // Lower than the 40 before it, so the bar must follow this call and cannot merely keep its
    // highest value.
    fake_.Command("push SetFirmwareUpdateProgress i:10");
    EXPECT_TRUE(RunUntil([&] { return progress() == 10; })) << progress();
}

TEST_F(UpdateControllerFixture, OnlyAWebAddressOfTheDeviceOpensFromALink)
{
    // Takes the place of the desktop's opener and notes the addresses it is given.
    RecordingProgram opener("xdg-open");
    QString const link = "App.UpdateForm.Views.QuestionView.Controls.TextLabel.Events.LinkClicked";
    Push(5);
    AppProperties()->SetProperty("WebGuiUrl", QString("http://192.168.8.1/html/home.html"));
    // The address is emptied before the click, and the earlier one must still open: an empty value
    // does not replace the last known address.
    AppProperties()->SetProperty("WebGuiUrl", QString());
    // The link's own text plays no part in what is opened; the address comes from the property.
    Executable::ExecuteChildren(link, QString("anything"));
    ASSERT_TRUE(opener.WaitForCalls(1));
    EXPECT_EQ(opener.GetCalls(), QStringList({"http://192.168.8.1/html/home.html"}));

    LogCapture log;
    for (QString const address : {"file:///etc/shadow", "javascript:alert(1)", "ftp://192.168.8.1/", "http://",
                                  "https:///path", "mailto:a@b.c"})
    {
        AppProperties()->SetProperty("WebGuiUrl", address);
        Executable::ExecuteChildren("App.UpdateForm.Views.InformationalView.Controls.TextLabel.Events.LinkClicked",
                                    QString("x"));
        EXPECT_TRUE(log.ReadAll().contains("WARN  UpdateController: the device's web interface address \"" + address))
            << qPrintable(address);
    }
    AppProperties()->SetProperty("WebGuiUrl", QString("https://router.local:8443/"));
    Executable::ExecuteChildren(link, QString("x"));
    // Waiting for the second call also gives any wrongly opened address time to show up in the
    // list compared below.
    ASSERT_TRUE(opener.WaitForCalls(2));
    // None of the refused addresses came between.
    EXPECT_EQ(opener.GetCalls(), QStringList({"http://192.168.8.1/html/home.html", "https://router.local:8443/"}));
}

TEST_F(UpdateControllerFixture, TheAboutTabsUpdateButtonShowsWhileRunningAndAsksForACheck)
{
    QWidget* button = nullptr;
    // Fills button as well as reporting success, so the assertion that follows is what sets the
    // pointer.
    auto findButton = [&button] {
        auto* tab =
            GuiUnits::GuiUnitsTree::Root()["App.DetailedForm.Tabs.AboutTab"].GetUnit<GuiUnits::GuiFactoryUnit>();
        button = tab != nullptr ? tab->GetWidget()->findChild<QWidget*>("UpdateButton") : nullptr;
        return button != nullptr;
    };
    ASSERT_TRUE(findButton());
    // State 3 shows the button and 1 hides it. The list ends on 3 so that the button is there for
    // the click.
    for (int const state : {3, 1, 3})
    {
        AppProperties()->SetProperty("AppState", state);
        EXPECT_EQ(!button->isHidden(), state == 3) << state;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(SentCalls(), QStringList({"CheckForUpdate()"}));
    // Asking for a check opens nothing by itself; the form waits for a result from the service.
    EXPECT_FALSE(FormShown());
}

TEST_F(UpdateControllerFixture, ThePlugInLeavesTheTreeAndTheSkinCleanlyWithTheAgent)
{
    ASSERT_NE(Controller(), nullptr);
    GuiUnits::GuiUnitsTreeNode& root = GuiUnits::GuiUnitsTree::Root();
    // Taken together these are the handlers and actions that the plug-in binds into the tree, so a
    // changed name shows up here.
    for (char const* path : {"App.Properties.Events.PropertyChanged.UpdateControllerHandler_AppState",
                             "App.Properties.Events.PropertyChanged.UpdateControllerHandler_WebGuiUrl",
                             "App.Update.Events.UpdateResultChanged.UpdateControllerHandler",
                             "App.UpdateForm.Actions.Hide", "App.UpdateForm.Actions.Show",
                             "App.UpdateForm.Actions.SetUpdateResult"})
        EXPECT_NE(root[path].GetUnit(), nullptr) << path;
    Executable::Execute("App.UpdateForm.Actions.Show");
    EXPECT_TRUE(FormShown());
    // Nothing has been reported yet, so the form is shown with the initial result 0.
    EXPECT_EQ(Stored(), 0);
    // Destroying the application must take the plug-in's instance with it.
    application_.reset();
    EXPECT_EQ(UpdatePlugin::GetInstance(), nullptr);
}

TEST_F(UpdateResultSequenceTest, AMissingViewIsReportedAndTheOthersStillShowTheResult)
{
    Reset();
    LogCapture log;
    // Removed after Reset, so the form is already built and one of its views goes missing
    // underneath the controller.
    ASSERT_TRUE(GuiUnits::GuiUnitsTree::Root()["App.UpdateForm.Views"].RemoveChildUnit("QuestionView"));
    Run("5");
    EXPECT_EQ(Stored(), 5);
    EXPECT_TRUE(FormShown());
    EXPECT_TRUE(log.ReadAll().contains("ERROR UpdateController: no update unit at App.UpdateForm.Views.QuestionView"))
        << qPrintable(log.ReadAll());
    // The answer still reaches the service, so No's handlers outlive the removed view unit.
    Run("No");
    EXPECT_EQ(SentCalls(), QStringList({"DownloadUpdate(true)"}));
}

TEST_F(UpdateControllerFixture, ALanguageSwitchReachesTheUpdateSkinsManagers)
{
    // Russian comes twice to cover a switch to the language already in use; English then shows
    // that the managers still follow.
    for (Localization::LANGUAGE const language : {Localization::LANGUAGE_Russian, Localization::LANGUAGE_Russian,
                                                  Localization::LANGUAGE_English})
    {
        application_->changeLanguage(language);
        ASSERT_NE(Localization::UpdateLocalizationManager::GetInstance(), nullptr);
        EXPECT_EQ(Localization::UpdateLocalizationManager::GetInstance()->GetLanguage(), language);
        EXPECT_EQ(Localization::UpdateResourceManager::GetInstance()->GetLanguage(), language);
    }
}

// Without its skin the update plug-in stays out of the agent's way.
class UpdatePluginWithoutSkinTest : public AgentApplicationFixture
{
};

TEST_F(UpdatePluginWithoutSkinTest, AnUnboundSkinLeavesThePlugInInert)
{
    GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so");
    GuiPluginLibraries::SetLibraryFileNames({"libUpdateCore.so"});
    // Must be in force before the agent is made, because the plug-in looks for its skin while
    // initializing.
    ScopedSkinFileName<UpdateExtensionsManager> const noSkin("libNoSuchUpdateSkin.so");
    MakeApplication();
    // A missing plug-in skin must not make the agent's own start fail.
    ASSERT_TRUE(application_->initialize(false, true));
    ASSERT_NE(UpdatePlugin::GetInstance(), nullptr);
    // The plug-in object exists but has no controller, and the next checks show that no form or
    // handler was bound either.
    EXPECT_EQ(UpdatePlugin::GetInstance()->GetUpdateController(), nullptr);
    EXPECT_EQ(GuiUnits::GuiUnitsTree::Root()["App.UpdateForm"].GetUnit(), nullptr);
    EXPECT_EQ(GuiUnits::GuiUnitsTree::Root()["App.Update.Events.UpdateResultChanged.UpdateControllerHandler"].GetUnit(),
              nullptr);
    EXPECT_TRUE(AgentLog().contains("Failed to load: " + UpdateExtensionsManager::GetLibraryPath()))
        << qPrintable(AgentLog());
    // With no update managers to pass the language to, the switch and the shutdown after it must
    // still go through.
    application_->changeLanguage(Localization::LANGUAGE_Russian);
    application_.reset();
    EXPECT_EQ(UpdatePlugin::GetInstance(), nullptr);
}

} // namespace


// The six views of a link passing between states: text, link picture and an
// animation that runs while the view is current.
#include "AgentSkin/GuiUnits/MainWindow/Views/ProgressViewUnits.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/Views/ConnectionViewsFixture.h"
#include "tests/support/RunUntil.h"

using namespace Zorv;
using Zorv::GuiUnits::MainWindow::Views::ProgressViewUnit;

namespace {

// One animated view, reached with app state 3 and the given main state.
struct ProgressRow
{
    int mainState;
    char const* view;
    char const* english;
    char const* russian;
    // Number of frames in one full round; with 4, the steps from frame 0 go 1, 2, 3 and back to 0.
    int frames;
    // When false, the link picture stays at level 0 whatever SignalLevel says.
    bool followsSignal;
};

ProgressRow const ProgressRows[] = {
    {1, "ScanningView", "Network scanning", "Поиск сети", 6, false},
    {4, "ConnectingView", "Connecting<br>to network", "Подключение<br>к сети", 4, true},
    {6, "ObtainingIpView", "Obtaining<br>IP address", "Получение<br>IP-адреса", 4, true},
    {9, "DisconnectingView", "Disconnecting<br>from network", "Отключение<br>от сети", 4, true},
    {10, "TurningOffView", "Turning off<br>device", "Выключение<br>устройства", 4, false},
    {11, "TurningOnView", "Turning on<br>device", "Включение<br>устройства", 4, false},
};

class ProgressViewsTest : public Testing::ConnectionViewsFixture
{
protected:
    // The interval is static and would carry over into the next test. Setting it back to 0 here
    // also covers a test that an ASSERT ended early.
    ~ProgressViewsTest() override { ProgressViewUnit::SetFrameIntervalForTests(0); }

    // The rows name views of different widget classes, so the plain QWidget is requested and the
    // label is found by its object name.
    static GUI::ProgressAnimationLabel* Animation(QString const& view)
    {
        return Compact<QWidget>(view)->findChild<GUI::ProgressAnimationLabel*>("ProgressIcon");
    }
    static QLabel* Text(QString const& view) { return Compact<QWidget>(view)->findChild<QLabel*>("AdditionalTextLabel"); }
    static QLabel* Link(QString const& view) { return Compact<QWidget>(view)->findChild<QLabel*>("ConnectionIcon"); }
    // The animation keeps running: once seen, the frame counts as reached.
    static bool ReachesFrame(QString const& view, int frame)
    {
        // The flag latches, so if the condition is evaluated again after the frame was seen, it
        // still holds even though the animation has moved on.
        bool reached = false;
        return Testing::RunUntil([&] { return reached = reached || Animation(view)->currentFrame() == frame; });
    }
    static void Step(QString const& view, char const* action)
    {
        GuiUnits::Executable::Execute("App.CompactForm.MainViews." + view + ".Actions." + action);
    }
};

TEST_F(ProgressViewsTest, WhileScreenshottingTheActionsStepTheFramesRoundAndBack)
{
    // With this property set the frames move by the actions alone, which lets the test compare
    // exact frame numbers without waiting.
    SetAppProperty("IsScreenshotting", true);
    SetAppProperty("SignalLevel", 4);
    for (ProgressRow const& row : ProgressRows)
    {
        SCOPED_TRACE(row.view);
        ShowStates(3, row.mainState);
        ASSERT_EQ(CurrentMainView(), row.view);
        EXPECT_EQ(Text(row.view)->text(), QString::fromUtf8(row.english));
        EXPECT_EQ(Animation(row.view)->currentFrame(), 0);
        QList<int> frames;
        for (int step = 0; step < row.frames; ++step)
        {
            Step(row.view, "OnProgress");
            frames << Animation(row.view)->currentFrame();
        }
        // For 6 frames this builds 1, 2, 3, 4, 5, 0, so the last step must wrap round.
        QList<int> expected;
        for (int frame = 1; frame < row.frames; ++frame)
            expected << frame;
        expected << 0;
        EXPECT_EQ(frames, expected);
        // One extra step leaves frame 0 first; otherwise the reset would have nothing to undo and
        // the check would pass by itself.
        Step(row.view, "OnProgress");
        Step(row.view, "ResetProgress");
        EXPECT_EQ(Animation(row.view)->currentFrame(), 0);
        QPixmap const& level = Resources()->ConnectionPixmap(Network::SIGNAL_LEVEL(row.followsSignal ? 4 : 0));
        EXPECT_TRUE(Shows(Link(row.view), level));
    }
    SwitchLanguage(Localization::LANGUAGE_Russian);
    for (ProgressRow const& row : ProgressRows)
        EXPECT_EQ(Text(row.view)->text(), QString::fromUtf8(row.russian)) << row.view;
}

TEST_F(ProgressViewsTest, TheLinkPictureFollowsTheSignalOnlyWhereTheViewDoes)
{
    SetAppProperty("IsScreenshotting", true);
    // Every view is shown once before the signal changes, so the five that are no longer current
    // must follow it, or ignore it, as well as the last one.
    for (ProgressRow const& row : ProgressRows)
        ShowStates(3, row.mainState);
    SetAppProperty("SignalLevel", 2);
    for (ProgressRow const& row : ProgressRows)
    {
        QPixmap const& level = Resources()->ConnectionPixmap(Network::SIGNAL_LEVEL(row.followsSignal ? 2 : 0));
        EXPECT_TRUE(Shows(Link(row.view), level)) << row.view;
    }
}

TEST_F(ProgressViewsTest, AnActivationRunsTheAnimationFromFrameZeroAndADeactivationStopsIt)
{
    // A short interval keeps the waits for a frame brief. It is set before the view is activated,
    // so the animation starts with it.
    ProgressViewUnit::SetFrameIntervalForTests(1);
    ShowStates(3, 6);
    // Waiting for frame 2 makes sure the animation is away from 0, so that the 0 read after the
    // next state change proves a restart.
    ASSERT_TRUE(ReachesFrame("ObtainingIpView", 2));
    // ConnectionStatusCheck keeps the view and starts its animation again.
    SetAppProperty("MainState", 7);
    EXPECT_EQ(CurrentMainView(), "ObtainingIpView");
    EXPECT_EQ(Animation("ObtainingIpView")->currentFrame(), 0);
    ASSERT_TRUE(ReachesFrame("ObtainingIpView", 1));
    // Another animated view takes over: the stopped one stays where it was put.
    SetAppProperty("MainState", 4);
    // The stopped animation is put on frame 0, then the other view is given time to reach frame 3.
    // Had the first one still been running, it would have left 0 in that time.
    Step("ObtainingIpView", "ResetProgress");
    ASSERT_TRUE(ReachesFrame("ConnectingView", 3));
    EXPECT_EQ(Animation("ObtainingIpView")->currentFrame(), 0);
}

TEST_F(ProgressViewsTest, ActionsBeforeTheWidgetExistsDoNothing)
{
    // Neither the actions nor a signal change may create the widget as a side effect. The steps go
    // to the compact window, but the detailed window's view is checked too because the signal
    // property reaches beyond one window.
    Step("ConnectingView", "OnProgress");
    Step("ConnectingView", "ResetProgress");
    SetAppProperty("SignalLevel", 3);
    EXPECT_FALSE(ViewUnit("CompactForm", "MainViews", "ConnectingView")->IsWidgetCreated());
    EXPECT_FALSE(ViewUnit("DetailedForm", "MainViews", "ConnectingView")->IsWidgetCreated());
}

} // namespace

// The countdown before the service connects by itself, on an injected clock.
#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedWaitAutoconnectView.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/VltWaitAutoconnectViewUnit.h"
#include "Basis/System/DateTime.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/Views/ConnectionViewsFixture.h"
#include "tests/support/RunUntil.h"

using namespace Zorv;
using Zorv::GUI::DetailedMainWindow::Views::VltDetailedWaitAutoconnectView;
using Zorv::GuiUnits::MainWindow::Views::VltWaitAutoconnectViewUnit;

namespace {

// Checks the autoconnect countdown on a clock moved by hand. The fixture installs CountdownClock
// as the source of the current time and sets the tick interval to 1; TargetIn places the connect
// time relative to that clock, and the label shows the seconds between the two. The clock is a
// global because its source is a plain function, and it runs on from test to test, so targets are
// given as distances from it.
qint64 countdownNow = 1700000000;

qint64 CountdownClock()
{
    return countdownNow;
}

class WaitAutoconnectViewTest : public Testing::ConnectionViewsFixture
{
protected:
    WaitAutoconnectViewTest()
    {
        System::DateTime::SetNowSource(&CountdownClock);
        VltWaitAutoconnectViewUnit::SetTickIntervalForTests(1);
    }
    // Both settings are static, so they are undone here to keep them out of other tests.
    ~WaitAutoconnectViewTest() override
    {
        VltWaitAutoconnectViewUnit::SetTickIntervalForTests(0);
        System::DateTime::SetNowSource(nullptr);
    }

    static void TargetIn(qint64 seconds)
    {
        SetAppProperty("TimeToStartConnecting", System::DateTime(countdownNow + seconds));
    }
    static Ui_DetailedWaitAutoconnectViewClass& Ui()
    {
        return Compact<VltDetailedWaitAutoconnectView>("WaitAutoconnectView")->ui;
    }
    static QString Countdown() { return Ui().AutoconnectTextLabel->text(); }
    // Waits for the English line, so it cannot be used after a switch to Russian.
    static bool CountsTo(int seconds)
    {
        return Testing::RunUntil([seconds] { return Countdown() == QString("Autoconnecting: %1").arg(seconds); });
    }
    // Gives a running timer of the view time to tick.
    static void LetTicksRun() { QTest::qWait(30); }
};

TEST_F(WaitAutoconnectViewTest, TheCountdownFollowsTheClockKeepsItsLastNumberAndJumpsToANewTarget)
{
    SetAppProperty("NetworkName", QString("<i>Velanta</i>"));
    SetAppProperty("SignalLevel", 3);
    TargetIn(10);
    ShowStates(3, 18);
    ASSERT_EQ(CurrentMainView(), "WaitAutoconnectView");
    EXPECT_EQ(Countdown(), "Autoconnecting: 10");
    EXPECT_EQ(Ui().TitleLabel->text(), "<i>Velanta</i>");
    // Plain text keeps a network name that looks like markup readable as it was typed.
    EXPECT_EQ(Ui().TitleLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(Ui().AdditionalTextLabel->text(), "Network was found:");
    EXPECT_EQ(Ui().ConnectButton->text(), "Connect");
    EXPECT_TRUE(Shows(Ui().ConnectionIcon, Resources()->ConnectionPixmap(Network::SIGNAL_LEVEL(3))));
    countdownNow += 1;
    ASSERT_TRUE(CountsTo(9));
    countdownNow += 8;
    ASSERT_TRUE(CountsTo(1));
    // Reached and passed: the line keeps the last number.
    countdownNow += 5;
    // The clock now stands 14 seconds after the start, 4 past the target, and ticks must not count
    // to zero or below.
    LetTicksRun();
    EXPECT_EQ(Countdown(), "Autoconnecting: 1");
    TargetIn(75);
    // Read without waiting for a tick: the change of the property itself updates the line.
    EXPECT_EQ(Countdown(), "Autoconnecting: 75");
    SwitchLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(Countdown(), QString::fromUtf8("Автоподключение: 75"));
    EXPECT_EQ(Ui().ConnectButton->text(), QString::fromUtf8("Подключиться"));
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(WaitAutoconnectViewTest, WhileScreenshottingTheCountdownMovesOnlyOnAChange)
{
    SetAppProperty("IsScreenshotting", true);
    TargetIn(20);
    ShowStates(3, 18);
    countdownNow += 5;
    LetTicksRun();
    // Five seconds have passed, yet ticks leave the line alone. The language change below rebuilds
    // it and shows 20 - 5 = 15.
    EXPECT_EQ(Countdown(), "Autoconnecting: 20");
    SwitchLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(Countdown(), QString::fromUtf8("Автоподключение: 15"));
}

TEST_F(WaitAutoconnectViewTest, LeavingStopsTheTicksAndComingBackTicksAtOnce)
{
    TargetIn(30);
    ShowStates(3, 18);
    ShowStates(3, 3);
    countdownNow += 4;
    LetTicksRun();
    EXPECT_EQ(Countdown(), "Autoconnecting: 30");
    ShowStates(3, 18);
    // The view catches up as it is shown, 30 - 4 = 26, without waiting for a tick.
    EXPECT_EQ(Countdown(), "Autoconnecting: 26");
}

TEST_F(WaitAutoconnectViewTest, AClickConnectsAndCountsTheSecondsWaitedSinceTheCountdownStarted)
{
    StartCounting();
    TargetIn(10);
    ShowStates(3, 18);
    countdownNow += 4;
    QTest::mouseClick(Ui().ConnectButton, Qt::LeftButton);
    // The clock set back: no time waited.
    countdownNow -= 60;
    QTest::mouseClick(Ui().ConnectButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"Connect()", "Connect()"}));
    Statistics::AgentRawStatistics const counted = Counted();
    EXPECT_EQ(counted.ButtonClicks_MainWindow_ConnectFromAutoconnect, 2);
    EXPECT_EQ(counted.SumSecondsBeforeClick_ConnectFromAutoconnect, 4);
}

} // namespace

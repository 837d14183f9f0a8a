// The no-network view with its Refresh button and the connection-failure view.
#include "AgentSkin/GUI/DetailedMainWindow/Views/ConnectionTroubleViews.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/Views/ConnectionViewsFixture.h"

using namespace Zorv;
using Zorv::GUI::DetailedMainWindow::Views::VltDetailedConnectionFailView;
using Zorv::GUI::DetailedMainWindow::Views::VltDetailedNoNetworkView;

namespace {

class ConnectionTroubleViewsTest : public Testing::ConnectionViewsFixture
{
protected:
    // The fixture's own list of recorded actions has no Refresh, so it is added here for the
    // clicks to show up in calls_.
    ConnectionTroubleViewsTest() { RecordActions({"Refresh"}); }

    // The cast result is used without a null check, so the id must name a view whose widget really
    // is of this type.
    static Ui_DetailedNoNetworkViewClass& NoNetwork() { return Compact<VltDetailedNoNetworkView>("NoNetworkView")->ui; }
    static Ui_DetailedConnectionFailViewClass& Failure()
    {
        return Compact<VltDetailedConnectionFailView>("ConnectionFailView")->ui;
    }
};

TEST_F(ConnectionTroubleViewsTest, RefreshFollowsTheManualSearchAndEveryClickSearchesAgain)
{
    SetAppProperty("SignalLevel", 4);
    StartCounting();
    ShowStates(3, 3);
    ASSERT_EQ(CurrentMainView(), "NoNetworkView");
    // IsManualScanSupported has not been set yet, so the button has to start hidden.
    EXPECT_TRUE(NoNetwork().RefreshButton->isHidden());
    EXPECT_EQ(NoNetwork().TitleLabel->text(), "No network<br>was found");
    // The form's level-0 picture, whatever the signal.
    qint64 const formPicture = NoNetwork().ConnectionIcon->pixmap(Qt::ReturnByValue).cacheKey();
    // An equal cacheKey means the label still holds the very same pixmap, so the change from 4 to
    // 2 did not replace it.
    SetAppProperty("SignalLevel", 2);
    EXPECT_EQ(NoNetwork().ConnectionIcon->pixmap(Qt::ReturnByValue).cacheKey(), formPicture);
    SetAppProperty("IsManualScanSupported", true);
    EXPECT_TRUE(NoNetwork().RefreshButton->isVisible());
    // Two clicks in a row show that the first one does not disable the button or swallow the
    // second.
    QTest::mouseClick(NoNetwork().RefreshButton, Qt::LeftButton);
    QTest::mouseClick(NoNetwork().RefreshButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"Refresh()", "Refresh()"}));
    // Counted() stops the statistics manager, so it comes after both clicks.
    EXPECT_EQ(Counted().ButtonClicks_MainWindow_Scan, 2);
    SwitchLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(NoNetwork().TitleLabel->text(), QString::fromUtf8("Сеть не<br>найдена"));
    EXPECT_EQ(NoNetwork().RefreshButton->text(), QString::fromUtf8("Искать"));
    EXPECT_TRUE(NoNetwork().RefreshButton->isVisible());
    SetAppProperty("IsManualScanSupported", false);
    EXPECT_TRUE(NoNetwork().RefreshButton->isHidden());
}

TEST_F(ConnectionTroubleViewsTest, TheFailurePictureFollowsTheSignalFromTheFirstShowingOn)
{
    // A level set before the first showing must not create the widget. The view has to pick up the
    // latest value, 2 and not 1, when it is created by ShowStates.
    SetAppProperty("SignalLevel", 1);
    EXPECT_FALSE(ViewUnit("CompactForm", "MainViews", "ConnectionFailView")->IsWidgetCreated());
    SetAppProperty("SignalLevel", 2);
    ShowStates(3, 5);
    ASSERT_EQ(CurrentMainView(), "ConnectionFailView");
    EXPECT_TRUE(Shows(Failure().ConnectionIcon, Resources()->ConnectionPixmap(Network::SIGNAL_LEVEL(2))));
    EXPECT_EQ(Failure().TitleLabel->text(), "Network<br>connection<br>failure");
    // The level is 2 on entry, so starting at 1 makes each pass a real change: 2 to 1, then up one
    // at a time to 5.
    for (int level = 1; level <= 5; ++level)
    {
        SetAppProperty("SignalLevel", level);
        EXPECT_TRUE(Shows(Failure().ConnectionIcon, Resources()->ConnectionPixmap(Network::SIGNAL_LEVEL(level))));
    }
    SwitchLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(Failure().TitleLabel->text(), QString::fromUtf8("Ошибка<br>подключения<br>к сети"));
}

} // namespace

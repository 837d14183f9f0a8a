// Which views the compact window shows for the App states, and how it switches them.
#include "tests/AgentSkin/GuiUnits/CompactMainWindow/CompactWindowFixture.h"

#include <algorithm>

namespace {

class CompactViewDecisionTest : public Zorv::Testing::CompactWindowFixture
{
};

struct DecisionRow
{
    int appState;
    int mainState;
    int wifiState;
    QVariant tries;
    char const* mainView;
    char const* wifiView;
    char const* group;
    bool modeButtons;
};

// Each row starts from a running modem and Wi-Fi with the user on the Wi-Fi group.
DecisionRow const DecisionRows[] = {
    {0, 8, 3, QVariant(), "InitView", "WifiConnectedView", "MainViews", false},
    {1, 8, 3, QVariant(), "ServiceStoppedView", "WifiConnectedView", "MainViews", false},
    {2, 8, 3, QVariant(), "ApplicationCorruptedView", "WifiConnectedView", "MainViews", false},
    {7, 1, 3, QVariant(), "ScanningView", "WifiConnectedView", "MainViews", false},
    {3, 0, 0, QVariant(), "DeviceAbsentView", "WifiConnectedView", "MainViews", false},
    {3, 6, 0, QVariant(), "ObtainingIpView", "WifiConnectedView", "MainViews", false},
    {3, 7, 0, QVariant(), "ObtainingIpView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(1), "CardUnlockCodeRequiredView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(5), "CardUnlockCodeRequiredView", "WifiConnectedView", "MainViews", false},
    // A device that gives no count.
    {3, 17, 0, QVariant(-1), "CardUnlockCodeRequiredView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(0), "SimNotSupportedView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(-2), "SimNotSupportedView", "WifiConnectedView", "MainViews", false},
    {3, 17, 0, QVariant(), "SimNotSupportedView", "WifiConnectedView", "MainViews", false},
    {3, 19, 0, QVariant(), "PermissionDeniedView", "WifiConnectedView", "MainViews", false},
    {3, 13, 0, QVariant(), "HardwareOffView", "WifiConnectedView", "MainViews", false},
    {3, 8, 1, QVariant(), "ConnectedView", "WifiReadyToConnectView", "WifiViews", true},
    {3, 2, 7, QVariant(), "ReadyToConnectView", "WifiHardwareOffView", "WifiViews", true},
    {3, 18, 6, QVariant(3), "WaitAutoconnectView", "WifiSoftwareOffView", "WifiViews", true},
};

TEST_F(CompactViewDecisionTest, TheStatesChooseTheViewsTheGroupAndTheModeButtons)
{
    ShowWindow();
    for (DecisionRow const& row : DecisionRows)
    {
        SCOPED_TRACE(testing::Message() << row.appState << "/" << row.mainState << "/" << row.wifiState << "/"
                                        << row.tries.toString().toStdString());
        SetStates(3, 8, 3, QVariant());
        QTest::mouseClick(Window()->ui.SwitchWifiButton, Qt::LeftButton);
        ASSERT_EQ(WindowProperty("CurrentViewGroup").toString(), "WifiViews");
        SetStates(row.appState, row.mainState, row.wifiState, row.tries);
        EXPECT_EQ(WindowProperty("CurrentMainView").toString(), row.mainView);
        EXPECT_EQ(WindowProperty("CurrentWifiView").toString(), row.wifiView);
        EXPECT_EQ(WindowProperty("CurrentViewGroup").toString(), row.group);
        EXPECT_EQ(ModeButtonsShown(), row.modeButtons);
        EXPECT_TRUE(ViewWidget("MainViews", row.mainView)->isVisibleTo(Window()->ui.ViewPlaceholder));
    }
    EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
}

TEST_F(CompactViewDecisionTest, BeforeTheWindowExistsNothingChangesAndItsCreationAppliesTheStates)
{
    FireEvent("App.Events.Initialized");
    SetStates(3, 8, 2, QVariant());
    EXPECT_FALSE(Compact()->IsWidgetCreated());
    EXPECT_FALSE(WindowProperty("CurrentMainView").isValid());
    EXPECT_TRUE(hooks_.isEmpty());
    Compact()->Show();
    EXPECT_EQ(WindowProperty("CurrentMainView").toString(), "ConnectedView");
    EXPECT_EQ(WindowProperty("CurrentWifiView").toString(), "WifiNoNetworkView");
    EXPECT_EQ(ViewWidget("MainViews", "ConnectedView")->parentWidget(), Window()->ui.ViewPlaceholder);
    EXPECT_EQ(ViewWidget("WifiViews", "WifiNoNetworkView")->parentWidget(), Window()->ui.WifiViewPlaceholder);
    EXPECT_EQ(WindowProperty("CurrentViewGroup").toString(), "MainViews");
    EXPECT_TRUE(ModeButtonsShown());
}

TEST_F(CompactViewDecisionTest, ASwitchRunsTheOldViewsHooksThenTheNewOnesAndAKeptViewStaysShown)
{
    SetStates(3, 8, 0, QVariant());
    ShowWindow();
    SetAppProperty("MainState", 1);
    EXPECT_EQ(hooks_, QStringList({"ConnectedView.OnDeactivating", "ConnectedView hidden", "ConnectedView.OnDeactivated",
                                   "ScanningView.OnActivating", "ScanningView shown", "ScanningView.OnActivated"}));
    EXPECT_FALSE(ViewWidget("MainViews", "ConnectedView")->isVisible());
    hooks_.clear();
    SetAppProperty("PinTriesRemained", 2);
    EXPECT_EQ(hooks_, QStringList({"ScanningView.OnDeactivating", "ScanningView.OnDeactivated",
                                   "ScanningView.OnActivating", "ScanningView.OnActivated"}));
    EXPECT_TRUE(ViewWidget("MainViews", "ScanningView")->isVisible());
}

TEST_F(CompactViewDecisionTest, AnUnexpectedStateEndsThatPassAndTheWindowGoesOn)
{
    SetStates(3, 8, 0, QVariant());
    ShowWindow();
    SetAppProperty("MainState", 25);
    EXPECT_EQ(WindowProperty("CurrentMainView").toString(), "ConnectedView");
    SetAppProperty("MainState", 1);
    SetAppProperty("WifiState", 9);
    // The main view of that pass stays; the Wi-Fi group is not touched.
    EXPECT_EQ(WindowProperty("CurrentMainView").toString(), "ScanningView");
    EXPECT_FALSE(WindowProperty("CurrentWifiView").isValid());
    SetAppProperty("WifiState", 3);
    EXPECT_EQ(WindowProperty("CurrentWifiView").toString(), "WifiConnectedView");
    // The status icon reads the same states and reports them on its own.
    QStringList reports = asserts_.GetReports();
    reports.erase(std::remove_if(reports.begin(), reports.end(),
                                 [](QString const& report) { return report.contains("VltGuiTrayIconUnit"); }),
                  reports.end());
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].contains("Unexpected switch value: 25")) << reports[0].toStdString();
    EXPECT_TRUE(reports[1].contains("Unexpected switch value: 9")) << reports[1].toStdString();
    EXPECT_TRUE(log_.ReadAll().contains("failed")) << log_.ReadAll().toStdString();
}

TEST_F(CompactViewDecisionTest, AMissingViewOrGroupIsReportedAndChangesNothing)
{
    SetStates(3, 8, 0, QVariant());
    ShowWindow();
    Compact()->SetCurrentView("OtherViews", "ConnectedView");
    Compact()->SetCurrentView("MainViews", "NoSuchView");
    EXPECT_EQ(WindowProperty("CurrentMainView").toString(), "NoSuchView");
    Compact()->SetCurrentView("MainViews", "ScanningView");
    EXPECT_EQ(WindowProperty("CurrentMainView").toString(), "NoSuchView");
    QStringList const reports = asserts_.GetReports();
    ASSERT_EQ(reports.size(), 3);
    EXPECT_TRUE(reports[0].contains("Unsupported view group: OtherViews"));
    EXPECT_TRUE(reports[1].contains("unit == NULL"));
    EXPECT_TRUE(reports[2].contains("unit == NULL"));
}

} // namespace

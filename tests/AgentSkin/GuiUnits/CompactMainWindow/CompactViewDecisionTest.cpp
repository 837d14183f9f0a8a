// Which views the compact window shows for the App states, and how it switches them.
#include "tests/AgentSkin/GuiUnits/CompactMainWindow/CompactWindowFixture.h"

#include <algorithm>

namespace {

// Changes the App states and checks which view the compact window picks, in what order the old and
// new views are told, and what happens for states or names it doesn't know. The views are the
// fixture's noting ones, which write their hooks and their showing and hiding into hooks_.
// ShowWindow empties that list at its end, so a test sees only what its own state changes cause.
class CompactViewDecisionTest : public Zorv::Testing::CompactWindowFixture
{
};

TEST_F(CompactViewDecisionTest, TheStatesChooseTheViewsTheGroupAndTheModeButtons)
{
    ShowWindow();
    ExpectDecisionRows("App.CompactForm", Window());
}

TEST_F(CompactViewDecisionTest, BeforeTheWindowExistsNothingChangesAndItsCreationAppliesTheStates)
{
    ExpectTheFormCatchesUpWithTheStates<Form>("App.CompactForm");
}

TEST_F(CompactViewDecisionTest, ASwitchRunsTheOldViewsHooksThenTheNewOnesAndAKeptViewStaysShown)
{
    SetStates(3, 8, 0, QVariant());
    ShowWindow();
    SetAppProperty("MainState", 1);
    // The old view is finished, with its hiding between its two hooks, before the new one hears
    // anything.
    EXPECT_EQ(hooks_, QStringList({"ConnectedView.OnDeactivating", "ConnectedView hidden", "ConnectedView.OnDeactivated",
                                   "ScanningView.OnActivating", "ScanningView shown", "ScanningView.OnActivated"}));
    EXPECT_FALSE(ViewWidget("MainViews", "ConnectedView")->isVisible());
    hooks_.clear();
    // This state leads to the same view again. Its four hooks still run, but there is no "hidden"
    // or "shown" among them, so the widget doesn't flicker.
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
    // No view belongs to 25, so the last good choice stays.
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
    // One report is left for each bad value, 25 and then 9; the valid states in between add none.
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
    // The property takes the requested name even though no such view exists.
    EXPECT_EQ(WindowProperty("CurrentMainView").toString(), "NoSuchView");
    // ScanningView does exist, but the switch starts from a current name without a view, so it is
    // reported too and the property stays as it was.
    Compact()->SetCurrentView("MainViews", "ScanningView");
    EXPECT_EQ(WindowProperty("CurrentMainView").toString(), "NoSuchView");
    QStringList const reports = asserts_.GetReports();
    // Each of the three calls gives exactly one report, in the order of the calls.
    ASSERT_EQ(reports.size(), 3);
    EXPECT_TRUE(reports[0].contains("Unsupported view group: OtherViews"));
    EXPECT_TRUE(reports[1].contains("unit == NULL"));
    EXPECT_TRUE(reports[2].contains("unit == NULL"));
}

} // namespace

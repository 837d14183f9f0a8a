// The detailed window's views, its view groups beside the compact window's,
// and the hand-over between the two windows.
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/DetailedWindowFixture.h"

namespace {

// Both windows live in the same tree here, so a test can act on one and read the state of the
// other.
class DetailedViewDecisionTest : public Zorv::Testing::DetailedWindowFixture
{
protected:
    static QVariant CompactProperty(QString const& name) { return PropertyOf("App.CompactForm", name); }
};

TEST_F(DetailedViewDecisionTest, TheStatesChooseTheViewsTheGroupAndTheModeButtons)
{
    ShowWindow();
    ExpectDecisionRows("App.DetailedForm", Window());
}

TEST_F(DetailedViewDecisionTest, BeforeTheWindowExistsNothingChangesAndItsCreationAppliesTheStates)
{
    ExpectTheFormCatchesUpWithTheStates<Form>("App.DetailedForm");
    // Only this window's views were touched.
    for (QString const& hook : hooks_)
        EXPECT_TRUE(hook.startsWith("DetailedForm.")) << hook.toStdString();
}

TEST_F(DetailedViewDecisionTest, AKeptViewRunsItsHooksAgainWithoutBeingHidden)
{
    // The states are set before the window is shown, so its creation already settles on the
    // connected view and the later change is the only one under test.
    SetStates(3, 8, 0, QVariant());
    ShowWindow();
    SetAppProperty("PukTriesRemained", 9);
    // The decision is the same after the change, yet the view goes through the full round, leaving
    // first and entering second. Hooks must therefore cope with running again for a view that
    // stays on screen.
    EXPECT_EQ(hooks_, QStringList({"DetailedForm.ConnectedView.OnDeactivating", "DetailedForm.ConnectedView.OnDeactivated",
                                   "DetailedForm.ConnectedView.OnActivating", "DetailedForm.ConnectedView.OnActivated"}));
}

TEST_F(DetailedViewDecisionTest, EitherWindowsSwitchButtonsLeaveBothWindowsInTheSameGroup)
{
    SetStates(3, 8, 3, QVariant());
    ShowWindow();
    // The compact window has to exist before the table below is filled, because its entries read
    // buttons through CompactWindow().
    Zorv::GuiUnits::Executable::Execute("App.CompactForm.Actions.Show");
    // The rows alternate between the two groups, so each click is a real change: Wi-Fi, main,
    // Wi-Fi, main. They also cover both buttons of both windows.
    struct
    {
        QWidget* button;
        char const* group;
    } const clicks[] = {
        {Window()->ui.SwitchWifiButton, "WifiViews"},
        {CompactWindow()->ui.Switch2g3gButton, "MainViews"},
        {CompactWindow()->ui.SwitchWifiButton, "WifiViews"},
        {Window()->ui.Switch2g3gButton, "MainViews"},
    };
    for (auto const& click : clicks)
    {
        SCOPED_TRACE(click.button->parentWidget()->window()->objectName().toStdString() + " " + click.group);
        QTest::mouseClick(click.button, Qt::LeftButton);
        EXPECT_EQ(WindowProperty("CurrentViewGroup").toString(), click.group);
        EXPECT_EQ(CompactProperty("CurrentViewGroup").toString(), click.group);
        bool const wifi = QString(click.group) == "WifiViews";
        EXPECT_EQ(Window()->ui.WifiViewPlaceholder->isVisible(), wifi);
        EXPECT_EQ(CompactWindow()->ui.WifiViewPlaceholder->isVisible(), wifi);
        // The two buttons mark the current group differently. In the Wi-Fi group its button is
        // disabled; in the main group the other button stays as it is but lets clicks pass
        // through.
        EXPECT_EQ(Window()->ui.SwitchWifiButton->isEnabled(), !wifi);
        EXPECT_EQ(Window()->ui.Switch2g3gButton->testAttribute(Qt::WA_TransparentForMouseEvents), !wifi);
    }
}

TEST_F(DetailedViewDecisionTest, TheWindowsHandOverToEachOtherBothWays)
{
    // Starts from true so that the change to false after the click can be told from a property
    // that was never written.
    SetAppProperty("IsMainFormDetailed", true);
    ShowWindow();
    QTest::mouseClick(Window()->ui.CompactModeButton, Qt::LeftButton);
    EXPECT_EQ(AppProperties()->GetPropertyVariant("IsMainFormDetailed"), QVariant(false));
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_FALSE(WindowProperty("IsOpen").toBool());
    // The compact window was not shown by the test itself; the hand-over has to bring it up, and
    // the lines below go through the pointer.
    ASSERT_NE(CompactWindow(), nullptr);
    EXPECT_TRUE(CompactWindow()->isVisible());
    QTest::mouseClick(CompactWindow()->ui.DetailedModeButton, Qt::LeftButton);
    EXPECT_EQ(AppProperties()->GetPropertyVariant("IsMainFormDetailed"), QVariant(true));
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_FALSE(CompactWindow()->isVisible());
    EXPECT_FALSE(CompactProperty("IsOpen").toBool());
}

} // namespace

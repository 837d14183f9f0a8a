// The Options tab: its two sub-tabs behind two header buttons.
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedNetworkTab.h"
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedOptionsTab.h"
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedStatisticsTab.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/Tabs/DetailedTabsFixture.h"
#include "tests/support/ButtonTextPadding.h"

#include <QTest>

namespace {

using Zorv::GUI::DetailedMainWindow::Tabs::VltDetailedOptionsTab;
using Zorv::GuiUnits::Executable;

// Drives the tab by button clicks and by the SwitchToTab action, and checks that both routes end
// in the same state. State condenses the result into one string, the visible sub-tabs and then the
// enabled buttons, so a single comparison covers the widgets and the header together. ShownTab has
// to run before State can report a visible sub-tab, because visibility depends on the parent being
// shown.
class OptionsTabUnitTest : public Zorv::Testing::DetailedTabsFixture
{
protected:
    OptionsTabUnitTest() { SetAppProperty("IsScreenshotting", true); }

    VltDetailedOptionsTab* ShownTab()
    {
        auto* tab = Options()->GetWidget<VltDetailedOptionsTab>();
        tab->show();
        return tab;
    }

    static void SwitchTo(QString const& id)
    {
        // Goes through the action's path instead of a header button, so it also works for the
        // current sub-tab, whose button is disabled, and before the widget exists.
        Executable::Execute("App.DetailedForm.Tabs.OptionsTab.Actions.SwitchToTab", id);
    }

    // "Network" or "Statistics" for the sub-tab widgets shown, and the enabled buttons.
    QString State()
    {
        // Asking for the Options widget makes it if needed. The sub-tabs are asked for
        // IsWidgetCreated first, so that reading the state doesn't create the very widget whose
        // absence a test checks.
        Ui_VltDetailedOptionsTabClass& ui = Options()->GetWidget<VltDetailedOptionsTab>()->ui;
        QStringList shown;
        if (Network()->IsWidgetCreated() && Network()->GetWidget()->isVisible())
            shown << "Network";
        if (Statistics()->IsWidgetCreated() && Statistics()->GetWidget()->isVisible())
            shown << "Statistics";
        QStringList enabled;
        if (ui.NetworkTabButton->isEnabled())
            enabled << "NetworkButton";
        if (ui.StatisticsTabButton->isEnabled())
            enabled << "StatisticsButton";
        // Two sub-tabs visible at once would give "Network+Statistics", which matches none of the
        // expected strings.
        return shown.join("+") + " / " + enabled.join("+");
    }
};

TEST_F(OptionsTabUnitTest, TheUnitMakesBothSubTabsAndItsVocabulary)
{
    ASSERT_NE(Options(), nullptr);
    ASSERT_NE(Network(), nullptr);
    ASSERT_NE(Statistics(), nullptr);
    EXPECT_NE(Node("App.DetailedForm.Tabs.OptionsTab.Actions.SwitchToTab").GetUnit(), nullptr);
    auto* name = Node("App.DetailedForm.Tabs.OptionsTab.TabName").GetUnit<Zorv::GuiUnits::GuiLocalizationUnit>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "Statistics");
    FireEvent("App.Events.Initialized");
    auto* properties = Node("App.DetailedForm.Tabs.OptionsTab.Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>();
    EXPECT_EQ(properties->GetProperty<QString>("IconUrlHover"), ":/Resources/Options_Icon_Hover.png");
    EXPECT_EQ(properties->GetProperty<QString>("IconUrlDisabled"), ":/Resources/Options_Icon_Pressed.png");
}

TEST_F(OptionsTabUnitTest, ANewTabShowsNetworkAndClicksSwapTheButtons)
{
    // Without a widget the switch leaves nothing behind: it makes no widget, and the tab still
    // opens on Network afterwards.
    SwitchTo("StatisticsTab");
    EXPECT_FALSE(Options()->IsWidgetCreated());
    VltDetailedOptionsTab* tab = ShownTab();
    EXPECT_EQ(State(), "Network / StatisticsButton");
    // The Statistics widget is made on the first switch to it, not together with the tab.
    EXPECT_FALSE(Statistics()->IsWidgetCreated());
    EXPECT_EQ(Network()->GetWidget()->parentWidget(), tab->ui.OptionsTabsPlaceholder);
    EXPECT_EQ(tab->ui.NetworkTabButton->text(), "Network");
    EXPECT_EQ(tab->ui.StatisticsTabButton->text(), "Statistics for period");

    QTest::mouseClick(tab->ui.StatisticsTabButton, Qt::LeftButton);
    EXPECT_EQ(State(), "Statistics / NetworkButton");
    // The longer text widens its header button, and the header strip with it.
    for (Zorv::GUI::Button* button : {tab->ui.NetworkTabButton, tab->ui.StatisticsTabButton})
        EXPECT_GE(Zorv::Testing::ButtonTextPadding(button), 14) << button->objectName().toStdString();
    // QRect::right() is the last pixel inside the button, so one more is the first pixel beside
    // it: the buttons touch without a gap.
    EXPECT_EQ(tab->ui.StatisticsTabButton->x(), tab->ui.NetworkTabButton->geometry().right() + 1);
    EXPECT_TRUE(tab->ui.TabHeaderPlaceholder->rect().contains(tab->ui.StatisticsTabButton->geometry()));
    EXPECT_EQ(Statistics()->GetWidget()->parentWidget(), tab->ui.OptionsTabsPlaceholder);
    // The button of the current sub-tab is disabled, and Qt gives a disabled button no click, so
    // nothing may change.
    QTest::mouseClick(tab->ui.StatisticsTabButton, Qt::LeftButton);
    EXPECT_EQ(State(), "Statistics / NetworkButton");
    QTest::mouseClick(tab->ui.NetworkTabButton, Qt::LeftButton);
    EXPECT_EQ(State(), "Network / StatisticsButton");
    SwitchTo("StatisticsTab");
    EXPECT_EQ(State(), "Statistics / NetworkButton");
    // The action isn't held back by a disabled button, so the unit itself has to accept the
    // current id again without a report.
    SwitchTo("StatisticsTab");
    EXPECT_EQ(State(), "Statistics / NetworkButton");
    EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
}

TEST_F(OptionsTabUnitTest, AnUnknownIdIsReportedAndChangesNothing)
{
    ShownTab();
    // The ids differ from a known one by case, belong to a tab of the outer window, or are empty.
    for (QString const id : {"statisticstab", "AboutTab", ""})
    {
        SwitchTo(id);
        EXPECT_EQ(State(), "Network / StatisticsButton");
        // Asserted, not just expected, because last() must not be called on an empty list.
        ASSERT_FALSE(asserts_.GetReports().isEmpty());
        EXPECT_TRUE(asserts_.GetReports().last().endsWith("Unknown tabId: " + id))
            << asserts_.GetReports().last().toStdString();
    }
}

TEST_F(OptionsTabUnitTest, ALanguageSwitchRelabelsAndKeepsTheSubTab)
{
    VltDetailedOptionsTab* tab = ShownTab();
    // Leaves the default sub-tab first; a switch of language that rebuilt the tab on Network would
    // then show up in State.
    SwitchTo("StatisticsTab");
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(tab->ui.NetworkTabButton->text(), "Сеть");
    EXPECT_EQ(tab->ui.StatisticsTabButton->text(), "Статистика за период");
    EXPECT_EQ(State(), "Statistics / NetworkButton");
    EXPECT_EQ(
        Node("App.DetailedForm.Tabs.OptionsTab.TabName").GetUnit<Zorv::GuiUnits::GuiLocalizationUnit>()->GetText(),
        "Статистика");
}

} // namespace

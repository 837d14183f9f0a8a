// The compact window's groups, buttons, texts, showing and hiding.
#include "AgentFrame/Localization/OperatorContacts.h"
#include "Widgetry/GUI/DockManager.h"
#include "tests/AgentSkin/GuiUnits/CompactMainWindow/CompactWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>

using Zorv::GuiUnits::Executable;

namespace {

// Drives the compact window through its actions, events and mouse clicks, and reads the results
// from its widgets, its properties and the calls noted by the fixture's recorders. Most tests
// begin with ShowWindow, which fires the start-up event before it runs the Show action; the first
// one checks the state before any form exists. The recorders stand in for the detailed window's
// actions, and their notes end in "over the compact window" if that window was visible at the
// moment of the call, which lets the tests check the order of showing and hiding.
class CompactMainFormUnitTest : public Zorv::Testing::CompactWindowFixture
{
protected:
    static QVariant AppProperty(QString const& name) { return AppProperties()->GetPropertyVariant(name); }
};

TEST_F(CompactMainFormUnitTest, TheAssemblyAddsTheWindowWithItsVocabularyButNoForm)
{
    ASSERT_NE(Compact(), nullptr);
    EXPECT_FALSE(Compact()->IsWidgetCreated());
    for (QString const action : {"SwitchToViewGroup", "Show", "Hide", "ShowModal", "Minimize", "Resize"})
        EXPECT_NE(Node("App.CompactForm.Actions." + action).GetUnit(), nullptr) << action.toStdString();
    EXPECT_FALSE(WindowProperty("CurrentViewGroup").isValid());
    // The start-up event is what picks the first group; until then the property doesn't exist.
    FireEvent("App.Events.Initialized");
    EXPECT_EQ(WindowProperty("CurrentViewGroup").toString(), "MainViews");
    // Lock, hide-all and language change all reach the window before it has a form, and none of
    // them may create one.
    FireEvent("App.Events.LockRaised", true);
    FireEvent("App.Events.HideAllFormsRaised");
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_FALSE(Compact()->IsWidgetCreated());
}

// A group to switch to and what must follow. The focused widget also depends on the row before,
// because an unknown group leaves the focus where it was.
struct GroupRow
{
    char const* group;
    bool mainShown;
    bool wifiShown;
    char const* focused;
};

TEST_F(CompactMainFormUnitTest, SwitchingTheGroupShowsItsPlaceholderAndDeadensItsButton)
{
    ShowWindow();
    Ui_CompactMainFormClass& ui = Window()->ui;
    // The rows run in this order on one window: the last two expect ViewPlaceholder to keep the
    // focus that "MainViews" gave it.
    GroupRow const rows[] = {
        {"WifiViews", false, true, "WifiViewPlaceholder"},
        {"MainViews", true, false, "ViewPlaceholder"},
        {"Other", false, false, "ViewPlaceholder"},
        {"", false, false, "ViewPlaceholder"},
    };
    for (GroupRow const& row : rows)
    {
        SCOPED_TRACE(row.group);
        Executable::Execute("App.CompactForm.Actions.SwitchToViewGroup", QString(row.group));
        EXPECT_EQ(ui.ViewPlaceholder->isVisible(), row.mainShown);
        EXPECT_EQ(ui.WifiViewPlaceholder->isVisible(), row.wifiShown);
        bool const mainIsCurrent = QString(row.group) == "MainViews";
        bool const wifiIsCurrent = QString(row.group) == "WifiViews";
        EXPECT_EQ(ui.Switch2g3gButton->isEnabled(), !mainIsCurrent);
        // With this attribute Qt delivers mouse events as if the button weren't there, in addition
        // to its being disabled.
        EXPECT_EQ(ui.Switch2g3gButton->testAttribute(Qt::WA_TransparentForMouseEvents), mainIsCurrent);
        EXPECT_EQ(ui.SwitchWifiButton->isEnabled(), !wifiIsCurrent);
        EXPECT_EQ(ui.SwitchWifiButton->testAttribute(Qt::WA_TransparentForMouseEvents), wifiIsCurrent);
        ASSERT_NE(Window()->focusWidget(), nullptr);
        EXPECT_EQ(Window()->focusWidget()->objectName(), row.focused);
        // An empty group name has to read back as an invalid QVariant, meaning no property, and
        // not as an empty string.
        EXPECT_EQ(WindowProperty("CurrentViewGroup"), *row.group ? QVariant(QString(row.group)) : QVariant());
        // children() lists sibling widgets from the bottom up but may also hold objects that
        // aren't widgets, so those are skipped while the lowest two names are gathered.
        QObjectList const children = Window()->children();
        QStringList bottom;
        for (QObject* child : children)
        {
            if (child->isWidgetType() && bottom.size() < 2)
                bottom << child->objectName();
        }
        EXPECT_EQ(bottom.first(), "ContentBackground");
        // The current group's placeholder lies directly above the background; with no known group
        // there is no such placeholder to check.
        if (mainIsCurrent || wifiIsCurrent)
        {
            EXPECT_EQ(bottom.last(), row.focused);
        }
    }
    // Running the compact window's own action doesn't involve the detailed window; only the mode
    // buttons do that.
    EXPECT_TRUE(calls_.isEmpty()) << calls_.join("\n").toStdString();
}

TEST_F(CompactMainFormUnitTest, TheModeButtonsSwitchBothWindows)
{
    SetStates(3, 8, 3, QVariant());
    ShowWindow();
    Ui_CompactMainFormClass& ui = Window()->ui;
    QTest::mouseClick(ui.SwitchWifiButton, Qt::LeftButton);
    // The first click made WifiViews current and disabled the button, so this one has no effect:
    // three clicks give two calls.
    QTest::mouseClick(ui.SwitchWifiButton, Qt::LeftButton);
    QTest::mouseClick(ui.Switch2g3gButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"App.DetailedForm.Actions.SwitchToViewGroup(WifiViews) over the compact window",
                                   "App.DetailedForm.Actions.SwitchToViewGroup(MainViews) over the compact window"}));
    EXPECT_EQ(WindowProperty("CurrentViewGroup").toString(), "MainViews");
}

TEST_F(CompactMainFormUnitTest, TheDetailedButtonsHandOverToTheDetailedWindow)
{
    struct
    {
        char const* button;
        // The order counts: the tab is chosen before the detailed window is shown. The suffix on
        // each call shows that the compact window is hidden only after them.
        QStringList calls;
    } const rows[] = {
        {"DetailedModeButton", {"App.DetailedForm.Actions.Show() over the compact window"}},
        {"SettingsButton",
         {"App.DetailedForm.Actions.SwitchToTab(SettingsTab) over the compact window",
          "App.DetailedForm.Actions.Show() over the compact window"}},
        {"TamvoButton",
         {"App.DetailedForm.Actions.SwitchToTab(AccountTab) over the compact window",
          "App.DetailedForm.Actions.Show() over the compact window"}},
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.button);
        // The row before left the property true and the window hidden, so both are put back before
        // the next click.
        SetAppProperty("IsMainFormDetailed", false);
        ShowWindow();
        // Drops whatever showing the window has recorded, leaving only the calls of the click.
        calls_.clear();
        QTest::mouseClick(Window()->findChild<QWidget*>(row.button), Qt::LeftButton);
        EXPECT_EQ(calls_, row.calls);
        EXPECT_EQ(AppProperty("IsMainFormDetailed"), QVariant(true));
        EXPECT_FALSE(Window()->isVisible());
        EXPECT_FALSE(WindowProperty("IsOpen").toBool());
    }
}

TEST_F(CompactMainFormUnitTest, CloseHidesTheWindowAndTheLogoOpensTheOperatorSite)
{
    ShowWindow();
    QTest::mouseClick(Window()->ui.CloseButton, Qt::LeftButton);
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_FALSE(WindowProperty("IsOpen").toBool());
    // The address in the signal is deliberately a different one: the window must open the
    // operator's site whatever the link says.
    emit Window()->ui.UrlLabel->linkActivated("https://elsewhere.invalid/");
    EXPECT_EQ(calls_, QStringList("OpenUrl(" + QString(Zorv::Localization::OperatorContacts::OperatorSiteUrl) + ")"));
    EXPECT_EQ(Window()->ui.UrlLabel->toolTip(), Zorv::Localization::OperatorContacts::OperatorSiteUrl);
    // Keeps mouse events on the logo from being passed on to the window behind it.
    EXPECT_TRUE(Window()->ui.UrlLabel->testAttribute(Qt::WA_NoMousePropagation));
}

TEST_F(CompactMainFormUnitTest, ShowingWithTheDetailedWindowOpenShowsThatOneFirst)
{
    Node("App.DetailedForm.Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()->SetProperty("IsOpen", true);
    ShowWindow();
    // The note lacks the "over the compact window" suffix, so the call came before the compact
    // window became visible.
    EXPECT_EQ(calls_, QStringList("App.DetailedForm.Actions.Show()"));
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_TRUE(WindowProperty("IsOpen").toBool());
}

TEST_F(CompactMainFormUnitTest, ALockHidesTheWindowAndAnUnlockDoesNotShowIt)
{
    ShowWindow();
    ExpectLockAndHideAll("App.CompactForm");
}

TEST_F(CompactMainFormUnitTest, TheWindowOpensAtTheTopRightOfTheScreen)
{
    ShowWindow();
    QRect const available = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry() includes the window frame and availableGeometry() leaves out areas such as
    // the taskbar, so it is the outer corner that touches the usable one.
    EXPECT_EQ(Window()->frameGeometry().topRight(), available.topRight());
    EXPECT_EQ(Window()->windowTitle(), "Velanta Internet");
    EXPECT_EQ(Window()->ui.TitleLabel->text(), "Velanta Internet");
    // The two labels lie one pixel apart, so differing texts would show through each other.
    EXPECT_EQ(Window()->ui.TitleLabelBg->text(), "Velanta Internet");
    EXPECT_TRUE(Zorv::GUI::DockManager::GetInstance()->GetWindows().contains(Window()));
}

TEST_F(CompactMainFormUnitTest, TooltipsAndButtonTextsFollowTheLanguage)
{
    ShowWindow();
    Ui_CompactMainFormClass& ui = Window()->ui;
    ExpectTextsFollowLanguage(
        {{Zorv::Localization::LANGUAGE_English, {"Minimize", "Normal view", "Close", "Settings", "My account"}},
         {Zorv::Localization::LANGUAGE_Russian,
          {QString::fromUtf8("Свернуть"), QString::fromUtf8("Полный вид"), QString::fromUtf8("Закрыть"),
           QString::fromUtf8("Настройки"), QString::fromUtf8("Мой Счет")}}},
        [&ui] {
            // The texts are read inside the lambda so that each call sees the current language;
            // their order must match the expected lists above.
            return QStringList({ui.MinimizeButton->toolTip(), ui.DetailedModeButton->toolTip(), ui.CloseButton->toolTip(),
                                ui.SettingsButton->text(), ui.TamvoButton->text()});
        });
}

} // namespace

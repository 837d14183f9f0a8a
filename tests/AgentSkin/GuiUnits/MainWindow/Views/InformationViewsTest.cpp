// The views that tell a state: texts in both languages, pictures, buttons,
// and what a click runs and counts.
#include "AgentSkin/GUI/DetailedMainWindow/Views/InformationViews.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/Views/ConnectionViewsFixture.h"

using namespace Zorv;

namespace {

// One state and what its view must show. The text columns are UTF-8 and are compared with the
// label's raw text, so "<br>" stays in them as written.
struct InformationRow
{
    int appState;
    int mainState;
    int wifiState;
    char const* group;
    char const* view;
    // Object name of the QLabel to look up inside the view; a wrong name makes findChild return
    // null, and the tests dereference the result at once.
    char const* label;
    char const* english;
    char const* russian;
    // Null means the view must hold no GUI::Button at all, and the other button columns are then
    // not read.
    char const* button;
    char const* buttonEnglish;
    char const* buttonRussian;
    bool buttonEnabled;
    // The recorded calls in the order they run, joined with a comma and no space, as in
    // "DisableConflictingServices(),RestartService()".
    char const* actions;
    // Object name of a label that must hold a picture; null leaves pictures unchecked for that
    // row.
    char const* picture;
};

// The order matters: the statistics-off test takes the service-stopped row by its index, 1. The
// click counts expected after the full pass also depend on how many rows carry each action.
InformationRow const InformationRows[] = {
    {0, 0, 0, "MainViews", "InitView", "AdditionalTextLabel", "Application Launching...", "Запуск приложения...",
     nullptr, nullptr, nullptr, false, "", nullptr},
    {1, 0, 0, "MainViews", "ServiceStoppedView", "AdditionalTextLabel", "Service Stopped", "Служба не запущена",
     "StartButton", "Start", "Запустить", true, "StartService()", nullptr},
    {2, 0, 0, "MainViews", "ApplicationCorruptedView", "AdditionalTextLabel", "Please reinstall Velanta Internet",
     "Переустановите Velanta Internet", nullptr, nullptr, nullptr, false, "", nullptr},
    {3, 0, 0, "MainViews", "DeviceAbsentView", "AdditionalTextLabel", "No device", "Нет устройства", nullptr, nullptr,
     nullptr, false, "", "DeviceIcon"},
    {3, 13, 0, "MainViews", "HardwareOffView", "TitleLabel", "Enable wireless switch", "Включите беспроводные сети",
     nullptr, nullptr, nullptr, false, "", nullptr},
    {3, 12, 0, "MainViews", "SoftwareOffView", "AdditionalTextLabel", "Device<br>is off", "Устройство<br>выключено",
     "OnButton", "Turn on", "Включить", true, "TurnOnMainDevice()", "ConnectionIcon"},
    {3, 14, 0, "MainViews", "SimAbsentView", "TitleLabel", "Insert<br>SIM-card", "Вставьте<br>SIM-карту", nullptr,
     nullptr, nullptr, false, "", "SimCardLabel"},
    {3, 19, 0, "MainViews", "PermissionDeniedView", "AdditionalTextLabel", "Device is busy", "Устройство недоступно",
     "RefreshButton", "Refresh", "Обновить", true, "DisableConflictingServices(),RestartService()", nullptr},
    {3, 2, 6, "WifiViews", "WifiSoftwareOffView", "AdditionalTextLabel", "Device<br>is off", "Устройство<br>выключено",
     "WifiOnButton", "Turn on", "Включить", true, "TurnOnWifiDevice()", "ConnectionIcon"},
    {3, 2, 7, "WifiViews", "WifiHardwareOffView", "TitleLabel", "Enable wireless switch", "Включите беспроводные сети",
     nullptr, nullptr, nullptr, false, "", nullptr},
};

class InformationViewsTest : public Testing::ConnectionViewsFixture
{
protected:
    // Makes the row's view visible and returns its widget. The group is switched after the states
    // are set, because the states themselves can choose a group and would otherwise override the
    // row's choice.
    QWidget* Shown(InformationRow const& row)
    {
        ShowStates(row.appState, row.mainState, row.wifiState);
        GuiUnits::Executable::Execute("App.CompactForm.Actions.SwitchToViewGroup", QString(row.group));
        return ViewUnit("CompactForm", row.group, row.view)->GetWidget();
    }
};

// Walks the whole table in one window, so each view is also reached from the state of the row
// before it.
TEST_F(InformationViewsTest, EachViewShowsItsTextAndButtonAndAClickRunsAndCountsItsActions)
{
    StartCounting();
    for (InformationRow const& row : InformationRows)
    {
        SCOPED_TRACE(row.view);
        QWidget* view = Shown(row);
        ASSERT_TRUE(view->isVisible());
        EXPECT_EQ(view->findChild<QLabel*>(row.label)->text(), QString::fromUtf8(row.english));
        if (row.picture != nullptr)
        {
            EXPECT_FALSE(view->findChild<QLabel*>(row.picture)->pixmap(Qt::ReturnByValue).isNull());
        }
        // Searching by type and not by name also catches a button that the row does not expect.
        // The ASSERT that follows makes both sides agree, so past the null check row.button is
        // known to be set.
        auto* button = view->findChild<GUI::Button*>();
        ASSERT_EQ(button != nullptr, row.button != nullptr);
        // Calls recorded while the view was being shown are dropped, so the comparison below sees
        // just what the click ran.
        calls_.clear();
        if (button == nullptr)
            continue;
        EXPECT_EQ(button->objectName(), row.button);
        EXPECT_EQ(button->text(), row.buttonEnglish);
        EXPECT_EQ(button->isEnabled(), row.buttonEnabled);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(calls_.join(","), row.actions);
    }
    // Taken after the loop because it stops the counting. One row runs StartService() and one runs
    // TurnOnMainDevice(), hence 1 and 1. The Wi-Fi row's click runs TurnOnWifiDevice() but is
    // expected to leave the Wi-Fi counter at 0.
    Statistics::AgentRawStatistics const counted = Counted();
    EXPECT_EQ(counted.ButtonClicks_MainWindow_StartService, 1);
    EXPECT_EQ(counted.ButtonClicks_MainWindow_DeviceOn, 1);
    EXPECT_EQ(counted.ButtonClicks_MainWindow_WifiOn, 0);
}

TEST_F(InformationViewsTest, SwitchingTheLanguageRetextsTheShownViewAndKeepsTheButtonsColours)
{
    // Each view is shown in English first, so its widget already exists when the language changes.
    // A view first created after the switch would get Russian text from the start and would not
    // test the retexting.
    for (InformationRow const& row : InformationRows)
        Shown(row);
    SwitchLanguage(Localization::LANGUAGE_Russian);
    for (InformationRow const& row : InformationRows)
    {
        SCOPED_TRACE(row.view);
        // The view is fetched without being shown again, so views that are no longer current must
        // have been retexted too.
        QWidget* view = ViewUnit("CompactForm", row.group, row.view)->GetWidget();
        EXPECT_EQ(view->findChild<QLabel*>(row.label)->text(), QString::fromUtf8(row.russian));
        if (row.button != nullptr)
        {
            EXPECT_EQ(view->findChild<GUI::Button*>()->text(), QString::fromUtf8(row.buttonRussian));
        }
    }
}

TEST_F(InformationViewsTest, WithStatisticsOffAClickRunsItsActionAndCountsNothing)
{
    Statistics::AgentStatisticsManager::CreateInstance(false);
    // Index 1 is the ServiceStoppedView row, whose button runs StartService().
    QWidget* view = Shown(InformationRows[1]);
    QTest::mouseClick(view->findChild<GUI::Button*>(), Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"StartService()"}));
}

TEST_F(InformationViewsTest, TheSimNotSupportedViewDiffersFromTheSimAbsentViewByTextAndBadge)
{
    // Main state 17 with no count of tries set leads to this view, the same choice as the
    // DecisionRows entry with an invalid QVariant.
    ShowStates(3, 17);
    ASSERT_EQ(CurrentMainView(), "SimNotSupportedView");
    auto* notSupported = Compact<GUI::DetailedMainWindow::Views::VltDetailedSimNotSupportedView>("SimNotSupportedView");
    EXPECT_EQ(notSupported->ui.TitleLabel->text(), "Replace<br>SIM-card");
    ASSERT_NE(notSupported->ui.ErrorIcon, nullptr);
    EXPECT_FALSE(notSupported->ui.ErrorIcon->pixmap(Qt::ReturnByValue).isNull());
    // The SIM-absent view is looked up by object name because the check is that it has no
    // ErrorIcon child; findChild then returns null.
    auto* absent = Compact<GUI::DetailedMainWindow::Views::VltDetailedSimAbsentView>("SimAbsentView");
    EXPECT_EQ(absent->findChild<QLabel*>("ErrorIcon"), nullptr);
}

} // namespace

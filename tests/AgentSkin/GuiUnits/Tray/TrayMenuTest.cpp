// The status menu: which items show and carry a check, what each one runs, and exiting.
#include "Widgetry/GuiUnits/GuiMenuItemUnit.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"
#include "tests/AgentSkin/GuiUnits/Tray/TrayIconFixture.h"
#include "tests/support/RunUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

using Zorv::GuiUnits::GuiMenuItemUnit;
using Zorv::Testing::RunUntil;

namespace {

// Each test starts the tray through the fixture constructor, puts application properties and
// states in place, and then either reads the menu's actions or fires an item's event. What an item
// does shows up in two recorders, the ordered texts in calls_ and the count in quits_. Exit can
// raise a modal question, so a test that expects one queues its answer before it fires the event.
class TrayMenuTest : public Zorv::Testing::TrayIconFixture
{
protected:
    TrayMenuTest() { Start(); }

    static QMenu* Menu() { return Node("App.SystemTray.Menu").GetUnit<GuiMenuItemUnit>()->CreateMenu({}); }

    // The shown items, "-" for a separator, "*" after a checked item.
    static QString ShownItems()
    {
        // Hidden separators are dropped like hidden items, but a visible separator stays even when
        // its neighbours are hidden. A group with nothing to show therefore appears as two dashes
        // in a row, as in "SelfCare|-|-|-|Exit".
        QStringList shown;
        for (QAction* action : Menu()->actions())
            if (action->isVisible())
                shown << (action->isSeparator() ? "-" : action->text() + (action->isChecked() ? "*" : ""));
        return shown.join("|");
    }

    // Fires the event node by name and does not go through the QAction, so a handler can be run
    // even in a state where its item would not be offered.
    static void Choose(QString const& item)
    {
        FireEvent("App.SystemTray.Menu.Items." + item + ".Events.Triggered");
    }

    // Clicks the question's button once it is up.
    static void Answer(QMessageBox::StandardButton button, std::function<void()> const& meanwhile = {})
    {
        // The zero timer only fires once an event loop runs, which here is the loop of the open
        // question. Answer must therefore be called before Choose("Exit").
        QTimer::singleShot(0, [button, meanwhile] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, which is enough to keep the null box from
            // being used below.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Do you want to disconnect from the network?");
            EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "Yes");
            // Runs while the question is still open, so a test can change the state between the
            // asking and the answer.
            if (meanwhile)
                meanwhile();
            box->button(button)->click();
        });
    }
};

struct MenuRow
{
    bool locked;
    int appState;
    int mainState;
    int wifiState;
    bool wifiTurnOff;
    // Written in the format of ShownItems; it also serves as the trace text that names a failing
    // row.
    char const* shown;
};

TEST_F(TrayMenuTest, TheItemsFollowTheLockTheStatesAndTheWifiSwitch)
{
    // The first and fifth rows differ only in wifiTurnOff: without it both Wi-Fi items go, but the
    // separators stay. The sixth row shows that application state 1 hides the connection and Wi-Fi
    // items whatever the other two states are, and the locked row leaves nothing but three
    // separators.
    MenuRow const rows[] = {
        {false, 3, 2, 1, true, "Open Velanta Internet|SelfCare|-|3G: Connect|-|Wi-Fi: On*|Wi-Fi: Off|-|Exit"},
        {false, 3, 18, 6, true, "Open Velanta Internet|SelfCare|-|3G: Connect|-|Wi-Fi: On|Wi-Fi: Off*|-|Exit"},
        {false, 3, 8, 0, true, "Open Velanta Internet|SelfCare|-|3G: Disconnect|-|-|Exit"},
        {false, 3, 4, 7, true, "Open Velanta Internet|SelfCare|-|-|-|Exit"},
        {false, 3, 2, 1, false, "Open Velanta Internet|SelfCare|-|3G: Connect|-|-|Exit"},
        {false, 1, 8, 1, true, "Open Velanta Internet|SelfCare|-|-|-|Exit"},
        {true, 3, 8, 1, true, "-|-|-"},
    };
    // The Connect and Disconnect texts take their "3G: " part from this property, so it has to be
    // set before the rows are compared.
    SetAppProperty("NetworkTechnology", 8);
    for (MenuRow const& row : rows)
    {
        SCOPED_TRACE(row.shown);
        SetAppProperty("IsAppLocked", row.locked);
        SetAppProperty("IsWifiTurnOffSupported", row.wifiTurnOff);
        SetStates(row.appState, row.mainState, row.wifiState);
        EXPECT_EQ(ShownItems(), row.shown);
    }
    // The last row left the lock on, which hides Exit, so it is lifted before the Russian text is
    // looked for.
    SetAppProperty("IsAppLocked", false);
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    // The expected text is looked up by key; the check after it makes sure that the lookup did not
    // simply give the English word again.
    EXPECT_TRUE(ShownItems().endsWith("|-|" + Zorv::Localization::LocalizationManagerBase::LookupValue("MainMenu_ExitText")));
    EXPECT_FALSE(ShownItems().endsWith("Exit"));
}

TEST_F(TrayMenuTest, ConnectAndDisconnectHaveNoTextUntilTheTechnologyIsKnown)
{
    // Reads the text from the item's unit, so it can be checked whether or not the menu shows that
    // item.
    auto text = [](char const* item) {
        return Node(QString("App.SystemTray.Menu.Items.") + item).GetUnit<GuiMenuItemUnit>()->GetText();
    };
    EXPECT_EQ(text("Connect"), "");
    EXPECT_EQ(text("Disconnect"), "");
    SetAppProperty("NetworkTechnology", 8);
    EXPECT_EQ(text("Connect"), "3G: Connect");
    // Going back to 0 does not bring back the empty text: the name part is blank, but the colon
    // and the verb remain.
    SetAppProperty("NetworkTechnology", 0);
    EXPECT_EQ(text("Disconnect"), ": Disconnect");
}

struct HandlerRow
{
    char const* item;
    int mainState;
    int wifiState;
    // The calls expected in order, joined with "|"; empty means that the handler must do nothing.
    char const* calls;
};

TEST_F(TrayMenuTest, EachItemRunsItsActionOnlyWhenItsStateAllowsIt)
{
    // Items with a condition appear once in a state that allows them and once in one that does
    // not. TwoStateTurnOnWifiDevice, for instance, acts at Wi-Fi state 6 and stays silent at 1,
    // while ThreeStateTurnOffAllDevices at 2 and 1 must switch off Wi-Fi first and the main device
    // second.
    HandlerRow const rows[] = {
        {"Open", 2, 1, "ShowDefaultForm()"},
        {"SelfCare", 2, 1, "OpenUrl(%1)"},
        {"Connect", 2, 1, "Connect()"},
        {"Disconnect", 8, 1, "StartDisconnecting()"},
        {"TwoStateTurnOnWifiDevice", 2, 6, "TurnOnWifiDevice()"},
        {"TwoStateTurnOnWifiDevice", 2, 1, ""},
        {"TwoStateTurnOffWifiDevice", 2, 1, "TurnOffWifiDevice()"},
        {"TwoStateTurnOffWifiDevice", 2, 6, ""},
        {"ThreeStateTurnOnMainDevice", 12, 1, "TurnOnMainDevice()"},
        {"ThreeStateTurnOnMainDevice", 2, 1, ""},
        {"ThreeStateTurnOnWifiDevice", 2, 6, "TurnOnWifiDevice()"},
        {"ThreeStateTurnOffAllDevices", 2, 1, "TurnOffWifiDevice()|TurnOffMainDevice()"},
        {"ThreeStateTurnOffAllDevices", 12, 6, ""},
    };
    for (HandlerRow const& row : rows)
    {
        SCOPED_TRACE(std::string(row.item) + " " + row.calls);
        SetStates(3, row.mainState, row.wifiState);
        // Cleared after the states are set, so that only what the chosen item does is compared.
        calls_.clear();
        Choose(row.item);
        EXPECT_EQ(calls_.join("|"), QString(row.calls).replace("%1", Resources()->SelfCareUrlValue()));
    }
    // Wi-Fi state 6 let TwoStateTurnOnWifiDevice run in the table, where the application state was
    // 3; with 1 it must do nothing.
    SetStates(1, 6, 6);
    calls_.clear();
    Choose("TwoStateTurnOnWifiDevice");
    Choose("ThreeStateTurnOffAllDevices");
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(TrayMenuTest, ExitWithoutAConnectionQuitsAtOnce)
{
    // No answer is queued here, because main state 2 must not raise the question at all.
    SetStates(3, 2, 0);
    Choose("Exit");
    EXPECT_EQ(quits_, 1);
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(TrayMenuTest, ExitAnsweredNoQuitsWithoutDisconnecting)
{
    // Main state 6 raises the question just as 8 does in the tests below.
    SetStates(3, 6, 0);
    Answer(QMessageBox::No);
    Choose("Exit");
    EXPECT_EQ(quits_, 1);
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(TrayMenuTest, ExitAnsweredYesDisconnectsAndQuitsOnLeavingTheConnection)
{
    SetStates(3, 8, 0);
    Answer(QMessageBox::Yes);
    Choose("Exit");
    EXPECT_EQ(calls_, QStringList{"StartDisconnecting()"});
    EXPECT_EQ(quits_, 0);
    // A pending exit must survive changes that leave MainState at 8; only the step from 8 to 9
    // completes it.
    SetAppProperty("SignalLevel", 2);
    SetAppProperty("WifiState", 1);
    EXPECT_EQ(quits_, 0);
    SetAppProperty("MainState", 9);
    EXPECT_EQ(quits_, 1);
}

TEST_F(TrayMenuTest, APendingExitQuitsAtItsTimeLimitWhenTheDisconnectionNeverStarts)
{
    // Set before the exit is chosen, so that the wait started by it uses the short limit.
    // MainState stays at 8 throughout, which leaves the limit as the only way to quit.
    Zorv::GuiUnits::VltGuiTrayIconUnit::SetPendingExitTimeLimit(50);
    SetStates(3, 8, 0);
    Answer(QMessageBox::Yes);
    Choose("Exit");
    EXPECT_EQ(quits_, 0);
    ASSERT_TRUE(RunUntil([] { return quits_ == 1; }));
}

TEST_F(TrayMenuTest, AConnectionEndingWhileTheQuestionIsOpenQuitsOnTheNextChange)
{
    SetStates(3, 8, 0);
    // MainState goes from 8 to 2 before Yes is clicked, so the exit becomes pending when the
    // connection has already ended and no later MainState change will report it.
    Answer(QMessageBox::Yes, [] { SetAppProperty("MainState", 2); });
    Choose("Exit");
    EXPECT_EQ(quits_, 0);
    // A Wi-Fi change alone is enough now, since MainState is already 2; in the test with MainState
    // still at 8 the same kind of change did not quit.
    SetAppProperty("WifiState", 2);
    EXPECT_EQ(quits_, 1);
}

TEST_F(TrayMenuTest, OnlyASingleLeftClickTogglesTheMenuAndNotWhileLocked)
{
    QString const activated = "App.SystemTray.Events.TrayIconActivated";
    auto visible = [] { return Node("App.SystemTray.Menu.Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()->GetProperty<bool>("IsVisible"); };
    // Reason 3 is the one that toggles the menu; these four must leave it hidden.
    for (int reason : {0, 1, 2, 4})
        FireEvent(activated, reason);
    EXPECT_FALSE(Menu()->isVisible());
    FireEvent(activated, 3);
    EXPECT_TRUE(Menu()->isVisible());
    EXPECT_TRUE(visible());
    FireEvent(activated, 3);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_FALSE(visible());
    // The menu is closed at this point, so the last check is about the lock stopping it from
    // opening.
    SetAppProperty("IsAppLocked", true);
    FireEvent(activated, 3);
    EXPECT_FALSE(Menu()->isVisible());
}

} // namespace

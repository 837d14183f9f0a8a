// The ready-to-connect and the connected view: the network's name as typed,
// the signal, the speed, the technology picture, the balance and the buttons.
#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedConnectedView.h"
#include "AgentSkin/GUI/DetailedMainWindow/Views/VltDetailedReadyToConnectView.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/Views/ConnectionViewsFixture.h"
#include "tests/support/ButtonTextPadding.h"

using namespace Zorv;
using Zorv::GUI::DetailedMainWindow::Views::VltDetailedConnectedView;
using Zorv::GUI::DetailedMainWindow::Views::VltDetailedReadyToConnectView;
using Zorv::Localization::VltResourceManager;

namespace {

// Skin() gives the technology pictures, while the signal pictures come from Resources().
// Connected() dereferences its cast unchecked, so "ConnectedView" must stay paired with
// VltDetailedConnectedView.
class NetworkViewsTest : public Testing::ConnectionViewsFixture
{
protected:
    static VltResourceManager* Skin() { return VltResourceManager::GetInstance(); }
    static Ui_DetailedConnectedViewClass& Connected() { return Compact<VltDetailedConnectedView>("ConnectedView")->ui; }
};

TEST_F(NetworkViewsTest, TheReadyViewShowsTheCurrentNetworkAsTypedAndEveryClickConnects)
{
    // The name holds markup on purpose, and both properties are set while the widget does not
    // exist, so the view must read them when it is created.
    SetAppProperty("NetworkName", QString("<b>Velanta</b>"));
    SetAppProperty("SignalLevel", 3);
    EXPECT_FALSE(ViewUnit("CompactForm", "MainViews", "ReadyToConnectView")->IsWidgetCreated());
    StartCounting();
    ShowStates(3, 2);
    Ui_DetailedReadyToConnectViewClass& ui = Compact<VltDetailedReadyToConnectView>("ReadyToConnectView")->ui;
    EXPECT_EQ(ui.TitleLabel->text(), "<b>Velanta</b>");
    // text() returns the raw string even when a label renders it as rich text, so the format is
    // what proves that the tags are displayed and not interpreted.
    EXPECT_EQ(ui.TitleLabel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(Shows(ui.ConnectionIcon, Resources()->ConnectionPixmap(Network::SIGNAL_LEVEL(3))));
    EXPECT_EQ(ui.AdditionalTextLabel->text(), "Network was found:");
    EXPECT_EQ(ui.ConnectButton->text(), "Connect");
    SetAppProperty("SignalLevel", 5);
    EXPECT_TRUE(Shows(ui.ConnectionIcon, Resources()->ConnectionPixmap(Network::SIGNAL_LEVEL(5))));
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    QTest::mouseClick(ui.ConnectButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"Connect()", "Connect()"}));
    EXPECT_EQ(Counted().ButtonClicks_MainWindow_ConnectFromReadyToConnect, 2);
    // An empty name must clear the title and leave the line above it in place, now in Russian.
    SetAppProperty("NetworkName", QString());
    SwitchLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(ui.AdditionalTextLabel->text(), QString::fromUtf8("Найдена сеть:"));
    EXPECT_EQ(ui.ConnectButton->text(), QString::fromUtf8("Подключиться"));
    EXPECT_EQ(ui.TitleLabel->text(), "");
}

// A main state, the view it makes current under app state 3, and the object name of the button to
// measure there.
struct ViewButtonRow
{
    int mainState;
    char const* view;
    char const* button;
};

// A longer text widens the view's button instead of crowding it.
TEST_F(NetworkViewsTest, TheButtonsKeepTheirTextPaddingInBothLanguages)
{
    ViewButtonRow const rows[] = {
        {2, "ReadyToConnectView", "ConnectButton"},
        {8, "ConnectedView", "DisconnectButton"},
    };
    // Both views are created during the English pass, so the Russian pass measures buttons that
    // already exist and must have grown to fit the longer text, such as "Подключиться" for
    // "Connect".
    for (auto const language : {Localization::LANGUAGE_English, Localization::LANGUAGE_Russian})
    {
        SwitchLanguage(language);
        for (ViewButtonRow const& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.button << " " << language);
            ShowStates(3, row.mainState);
            auto* button = ViewUnit("CompactForm", "MainViews", row.view)->GetWidget()->findChild<GUI::Button*>(row.button);
            ASSERT_NE(button, nullptr);
            // The failure message adds the button's width, which helps tell a button that did not
            // widen from one with wrong padding.
            EXPECT_GE(Testing::ButtonTextPadding(button), 14) << button->width();
        }
    }
}

struct TechnologyRow
{
    int mode;
    int status;
    // A pointer to the getter instead of a pixmap, so the table names the picture and the manager
    // is asked for it at the time of the comparison.
    QPixmap const& (VltResourceManager::*picture)();
};

TEST_F(NetworkViewsTest, TheTechnologyPictureFollowsTheModeAndRoaming)
{
    ShowStates(3, 8);
    using R = VltResourceManager;
    // Status 5 is the one that selects a roaming picture; 0, 1, 2 and 3 give the plain one. Modes
    // 11 and 12 share the 4g picture, 4 and 5 the 2g one, and 0, 13 and 14 fall to None, which has
    // a roaming variant as well.
    TechnologyRow const rows[] = {
        {11, 5, &R::DeviceConnectionModeRoamingPixmap_4g}, {11, 2, &R::DeviceConnectionModePixmap_4g},
        {12, 0, &R::DeviceConnectionModePixmap_4g},        {8, 2, &R::DeviceConnectionModePixmap_3g},
        {8, 5, &R::DeviceConnectionModeRoamingPixmap_3g},  {4, 1, &R::DeviceConnectionModePixmap_2g},
        {5, 5, &R::DeviceConnectionModeRoamingPixmap_2g},  {14, 2, &R::DeviceConnectionModePixmap_None},
        {13, 5, &R::DeviceConnectionModeRoamingPixmap_None}, {0, 3, &R::DeviceConnectionModePixmap_None},
    };
    for (TechnologyRow const& row : rows)
    {
        SCOPED_TRACE(QString("mode %1, status %2").arg(row.mode).arg(row.status).toStdString());
        SetAppProperty("ConnectionMode", row.mode);
        SetAppProperty("RegistrationStatus", row.status);
        // The two cases use separate labels, so exactly one must be visible. Checking both catches
        // a label left over from the previous row, for example when {11, 5} is followed by {11,
        // 2}.
        bool const roaming = row.status == 5;
        EXPECT_EQ(Connected().ConnectionModeRoamingLabel->isVisible(), roaming);
        EXPECT_EQ(Connected().ConnectionModeLabel->isVisible(), !roaming);
        QLabel const* shown = roaming ? Connected().ConnectionModeRoamingLabel : Connected().ConnectionModeLabel;
        EXPECT_TRUE(Shows(shown, (Skin()->*row.picture)()));
    }
}

TEST_F(NetworkViewsTest, TheSpeedLineShowsTheLargerSpeedWithTwoDecimals)
{
    ShowStates(3, 8);
    // No speed has been set at this point, so the line must show a formatted zero and not stay
    // empty.
    EXPECT_EQ(Connected().InformationalLabel->text(), "0.00 Mbps");
    // The values tell the larger speed from a sum: 0.5 in and 7.25 out must give 7.25, not 7.75.
    // 3.456 must round up to 3.46, and the last row brings the line back to zero.
    struct
    {
        double in;
        double out;
        char const* shown;
    } const rows[] = {{15, 0, "15.00 Mbps"}, {3.456, 0.2, "3.46 Mbps"}, {0.5, 7.25, "7.25 Mbps"}, {0, 0, "0.00 Mbps"}};
    for (auto const& row : rows)
    {
        SetAppProperty("CurrentIncomingSpeed", row.in);
        SetAppProperty("CurrentOutgoingSpeed", row.out);
        EXPECT_EQ(Connected().InformationalLabel->text(), row.shown);
    }
    // The outgoing speed is still 0 from the last row, so 2.5 is the larger one. Switching the
    // language must rebuild the line with the translated unit while the decimal point stays.
    SetAppProperty("CurrentIncomingSpeed", 2.5);
    SwitchLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(Connected().InformationalLabel->text(), QString::fromUtf8("2.50 Мбит/с"));
}

TEST_F(NetworkViewsTest, TheBalanceLineShowsTheOperatorsTextAsTypedWithTheCurrency)
{
    ShowStates(3, 8);
    EXPECT_TRUE(Connected().BalanceValueLabel->text().isEmpty());
    EXPECT_FALSE(Connected().BalanceIcon->isVisible());
    // The balance is text and is not parsed as a number, so "-12.50" keeps its sign and trailing
    // zero and just gets the currency appended.
    SetAppProperty("Balance", QString("-12.50"));
    EXPECT_EQ(Connected().BalanceValueLabel->text(), "-12.50 rub.");
    EXPECT_TRUE(Connected().BalanceIcon->isVisible());
    SetAppProperty("Balance", QString("<i>7 567</i>"));
    EXPECT_EQ(Connected().BalanceValueLabel->text(), "<i>7 567</i> rub.");
    EXPECT_EQ(Connected().BalanceValueLabel->textFormat(), Qt::PlainText);
    SwitchLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(Connected().BalanceValueLabel->text(), QString::fromUtf8("<i>7 567</i> руб."));
    EXPECT_EQ(Connected().DisconnectButton->text(), QString::fromUtf8("Отключиться"));
    // An empty balance must also remove the currency, so that no lone "руб." remains, and hide the
    // icon again.
    SetAppProperty("Balance", QString());
    EXPECT_TRUE(Connected().BalanceValueLabel->text().isEmpty());
    EXPECT_FALSE(Connected().BalanceIcon->isVisible());
}

TEST_F(NetworkViewsTest, TheConnectedViewReadsTheStateWhenFirstShownAndEveryDisconnectClickRuns)
{
    // Everything is set before the widget exists, so the checks after ShowStates prove that the
    // view reads the current values on creation and does not rely on change notifications alone.
    // No registration status is set, so the plain technology label is the one checked.
    SetAppProperty("NetworkName", QString("<b>Vlt</b> 4G"));
    SetAppProperty("SignalLevel", 2);
    SetAppProperty("Balance", QString("10"));
    SetAppProperty("ConnectionMode", 11);
    EXPECT_FALSE(ViewUnit("CompactForm", "MainViews", "ConnectedView")->IsWidgetCreated());
    ShowStates(3, 8);
    EXPECT_EQ(Connected().TitleLabel->text(), "<b>Vlt</b> 4G");
    EXPECT_EQ(Connected().TitleLabel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(Shows(Connected().ConnectionIcon, Resources()->ConnectionPixmap(Network::SIGNAL_LEVEL(2))));
    EXPECT_EQ(Connected().BalanceValueLabel->text(), "10 rub.");
    EXPECT_TRUE(Shows(Connected().ConnectionModeLabel, Skin()->DeviceConnectionModePixmap_4g()));
    EXPECT_EQ(Connected().DisconnectButton->text(), "Disconnect");
    // The state does not change after the first click, as the action is just recorded, so the
    // button stays there for the second one.
    QTest::mouseClick(Connected().DisconnectButton, Qt::LeftButton);
    QTest::mouseClick(Connected().DisconnectButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"StartDisconnecting()", "StartDisconnecting()"}));
}

} // namespace

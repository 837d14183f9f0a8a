// The status icon's picture and tooltip over the App states, technologies, badges and animation.
#include "Basis/Network/State.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"
#include "tests/AgentSkin/GuiUnits/Tray/TrayIconFixture.h"
#include "tests/support/RunUntil.h"

#include <QTextDocument>
#include <functional>

using Zorv::Localization::LocalizationManagerBase;
using Zorv::Localization::ResourceManager;
using Zorv::Testing::RunUntil;

namespace {

QString Text(char const* key)
{
    return LocalizationManagerBase::LookupValue(key);
}

using IconOf = std::function<QIcon const&()>;

struct MainRow
{
    bool withSignal;
    char const* key;
    IconOf icon;
};

// The state's line and picture; the animated states start at their first picture.
std::vector<MainRow> MainRows()
{
    ResourceManager* r = ResourceManager::GetInstance();
    IconOf const connected = [r]() -> QIcon const& { return r->ConnectedIcon(Zorv::Network::SIGNAL_LEVEL(3)); };
    IconOf const connecting = [r]() -> QIcon const& { return r->ConnectingIcon(0); };
    IconOf const softwareOff = [r]() -> QIcon const& { return r->SoftwareOffIcon(); };
    IconOf const sim = [r]() -> QIcon const& { return r->SimStateIcon(); };
    return {
        {false, "StatusTooltip_DeviceAbsentState_Text", [r]() -> QIcon const& { return r->DeviceAbsentIcon(); }},
        {false, "StatusTooltip_ScanningState_Text", [r]() -> QIcon const& { return r->ScanningIcon(0); }},
        {true, "StatusTooltip_ReadyToConnectState_Text", [r]() -> QIcon const& { return r->ReadyToConnectIcon(); }},
        {false, "StatusTooltip_NoNetworkState_Text", [r]() -> QIcon const& { return r->NoNetworkIcon(); }},
        {true, "StatusTooltip_ConnectingState_Text", connecting},
        {true, "StatusTooltip_ConnectionFailState_Text", [r]() -> QIcon const& { return r->ConnectionFailIcon(); }},
        {true, "StatusTooltip_ObtainingIpState_Text", connecting},
        {true, "StatusTooltip_ObtainingIpState_Text", connecting},
        {true, "StatusTooltip_ConnectedState_TextFormat", connected},
        {true, "StatusTooltip_DisconnectingState_Text", connected},
        {true, "StatusTooltip_TurningOffState_Text", softwareOff},
        {false, "StatusTooltip_TurningOnState_Text", softwareOff},
        {false, "StatusTooltip_SoftwareOffState_Text", softwareOff},
        {false, "StatusTooltip_HardwareOffState_Text", softwareOff},
        {false, "StatusTooltip_SimAbsent_Text", sim},
        {false, "StatusTooltip_PasswordRequired_Text", sim},
        {false, "StatusTooltip_PasswordResetRequired_Text", sim},
        {false, "StatusTooltip_CardUnlockCodeRequired_Text", sim},
        {true, "StatusTooltip_WaitAutoconnectState_Text", [r]() -> QIcon const& { return r->WaitAutoconnectIcon(); }},
        {false, "StatusTooltip_PermissionDeniedState_Text", [r]() -> QIcon const& { return r->PermissionDeniedIcon(); }},
    };
}

char const* const WifiKeys[] = {
    nullptr,
    "StatusTooltip_WifiReadyToConnectState_Text",
    "StatusTooltip_WifiNoNetworkState_Text",
    "StatusTooltip_WifiConnectedState_TextFormat",
    "StatusTooltip_WifiTurningOffState_Text",
    "StatusTooltip_WifiTurningOnState_Text",
    "StatusTooltip_WifiSoftwareOffState_Text",
    "StatusTooltip_WifiHardwareOffState_Text",
};

class TrayIconTooltipTest : public Zorv::Testing::TrayIconFixture
{
protected:
    TrayIconTooltipTest()
    {
        Start();
        SetAppProperty("TrayDeviceName", QString("E3372"));
        SetAppProperty("SignalLevel", 3);
        SetAppProperty("NetworkName", QString("Net"));
        SetAppProperty("WifiNetworkName", QString("Home"));
        SetAppProperty("NetworkTechnology", 8);
    }

    // Leaves the animated states first, so an animation starts afresh.
    static void EnterStates(int appState, int mainState, int wifiState)
    {
        SetStates(3, 0, wifiState);
        SetStates(appState, mainState, wifiState);
    }
};

TEST_F(TrayIconTooltipTest, EveryLinkStateHasItsLinesAndPictureInBothLanguages)
{
    for (auto language : {Zorv::Localization::LANGUAGE_English, Zorv::Localization::LANGUAGE_Russian})
    {
        SwitchLanguage(language);
        std::vector<MainRow> const rows = MainRows();
        for (int main = 0; main < 20; ++main)
            for (int wifi = 0; wifi < 8; ++wifi)
            {
                SCOPED_TRACE(QString("language %1, main %2, wifi %3").arg(language).arg(main).arg(wifi).toStdString());
                EnterStates(3, main, wifi);
                MainRow const& row = rows[main];
                QString state = Text(row.key);
                if (main == Zorv::Network::STATE_Connected)
                    state = state.arg("Net");
                QString const signal = Texts()->StatusTooltip_SignalQualityText(Zorv::Network::SIGNAL_LEVEL(3));
                QStringList expected{"Velanta Internet (E3372)",
                                     row.withSignal
                                         ? Text("StatusTooltip_SignalStatusFormat").arg("3G", state, signal)
                                         : Text("StatusTooltip_StatusFormat").arg("3G", state)};
                if (wifi != 0)
                {
                    QString wifiText = Text(WifiKeys[wifi]);
                    if (wifi == Zorv::Network::WIFI_STATE_Connected)
                        wifiText = wifiText.arg("Home");
                    expected << Text("StatusTooltip_WifiStatusFormat").arg(wifiText);
                }
                EXPECT_EQ(ToolTipLines(), expected);
                EXPECT_TRUE(SameIcon(Icon()->icon(), row.icon()));
            }
    }
}

struct AppStateRow
{
    int appState;
    QString line;
    IconOf icon;
};

TEST_F(TrayIconTooltipTest, WithoutAServiceOnlyTheApplicationsStateShows)
{
    ResourceManager* r = Resources();
    AppStateRow const rows[] = {
        {0, "Status: Application Launching...", [r]() -> QIcon const& { return r->ApplicationLaunchingIcon(); }},
        {1, "Status: Service Stopped", [r]() -> QIcon const& { return r->ServiceStoppedIcon(); }},
        {2, "Status: Please reinstall Velanta Internet",
         [r]() -> QIcon const& { return r->ApplicationCorruptedIcon(); }},
    };
    for (AppStateRow const& row : rows)
    {
        SCOPED_TRACE(row.appState);
        SetStates(row.appState, 8, 3);
        EXPECT_EQ(ToolTipLines(), (QStringList{"Velanta Internet (E3372)", row.line}));
        EXPECT_TRUE(SameIcon(Icon()->icon(), row.icon()));
    }
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(ToolTipLines().last(), Text("StatusTooltip_DefaultStatusFormat")
                                         .arg(Text("StatusTooltip_ApplicationCorruptedState_TextFormat")
                                                  .arg("Velanta Internet")));
}

struct TechnologyRow
{
    int current;
    int supported;
    char const* line;
};

TEST_F(TrayIconTooltipTest, TechnologyNamesComeFromTheCurrentOneElseFromTheSupportedOnes)
{
    SetAppProperty("NetworkName", QString("Net %3 %1"));
    SetStates(3, 8, 0);
    TechnologyRow const rows[] = {
        {1, 0, "WiMAX: Connected to Net %3 %1 (good signal)"},
        {2, 0, "4G+: Connected to Net %3 %1 (good signal)"},
        {4, 0, "2G: Connected to Net %3 %1 (good signal)"},
        {8, 0, "3G: Connected to Net %3 %1 (good signal)"},
        {0, 1 | 2 | 4 | 8, "2G/3G/4G+/WiMAX: Connected to Net %3 %1 (good signal)"},
        {16, 2 | 8, "3G/4G+: Connected to Net %3 %1 (good signal)"},
        {0, 0, "Status: Connected to Net %3 %1"},
    };
    for (TechnologyRow const& row : rows)
    {
        SCOPED_TRACE(row.line);
        SetAppProperty("NetworkTechnology", row.current);
        SetAppProperty("SupportedNetworkTechnologies", row.supported);
        EXPECT_EQ(ToolTipLines(), (QStringList{"Velanta Internet (E3372)", row.line}));
    }
    SetAppProperty("TrayDeviceName", QString());
    EXPECT_EQ(ToolTipLines().first(), "Velanta Internet");
}

TEST_F(TrayIconTooltipTest, NamesFromTheAirShowAsTextNotAsMarkup)
{
    SetAppProperty("TrayDeviceName", QString("E<3372>"));
    SetAppProperty("NetworkName", QString("<b>Free</b> & <img src=\"x.png\">"));
    SetAppProperty("WifiNetworkName", QString("<i>Cafe</i>"));
    SetStates(3, Zorv::Network::STATE_Connected, Zorv::Network::WIFI_STATE_Connected);
    EXPECT_EQ(Icon()->toolTip(), "<qt>Velanta Internet (E&lt;3372&gt;)<br>"
                                 "3G: Connected to &lt;b&gt;Free&lt;/b&gt; &amp; &lt;img src=&quot;x.png&quot;&gt; "
                                 "(good signal)<br>"
                                 "Wi-Fi: Connected to &lt;i&gt;Cafe&lt;/i&gt;");
    QTextDocument shown;
    shown.setHtml(Icon()->toolTip());
    EXPECT_EQ(shown.toPlainText(), "Velanta Internet (E<3372>)\n"
                                   "3G: Connected to <b>Free</b> & <img src=\"x.png\"> (good signal)\n"
                                   "Wi-Fi: Connected to <i>Cafe</i>");
}

TEST_F(TrayIconTooltipTest, TheUnreadBadgeLiesOverEveryPicture)
{
    SetStates(3, 2, 0);
    struct BadgeRow
    {
        int unread;
        int overlay;
    } const rows[] = {{3, 3}, {12, 0}};
    for (BadgeRow const& row : rows)
    {
        SCOPED_TRACE(row.unread);
        SetAppProperty("UnreadMessagesCount", row.unread);
        QIcon const expected = Tray()->MergeIcons(Resources()->ReadyToConnectIcon(), Resources()->TrayOverlayIcon(row.overlay));
        QSize const size = expected.availableSizes().value(0);
        ASSERT_FALSE(size.isEmpty());
        EXPECT_EQ(Icon()->icon().pixmap(size).toImage(), expected.pixmap(size).toImage());
        EXPECT_NE(Icon()->icon().pixmap(size).toImage(), Resources()->ReadyToConnectIcon().pixmap(size).toImage());
    }
    SetAppProperty("UnreadMessagesCount", 0);
    EXPECT_TRUE(SameIcon(Icon()->icon(), Resources()->ReadyToConnectIcon()));
}

TEST_F(TrayIconTooltipTest, TheAnimationRunsWhileScanningOrConnectingAndKeepsEachPhase)
{
    EnterStates(3, 1, 0);
    EXPECT_TRUE(SameIcon(Icon()->icon(), Resources()->ScanningIcon(0)));
    ASSERT_TRUE(RunUntil([] { return SameIcon(Icon()->icon(), Resources()->ScanningIcon(2)); }));
    SetAppProperty("MainState", 4);
    ASSERT_TRUE(RunUntil([] { return SameIcon(Icon()->icon(), Resources()->ConnectingIcon(1)); }));
    SetAppProperty("MainState", 7);
    EXPECT_EQ(ToolTipLines().last(), "3G: Obtaining IP address... (good signal)");
    SetAppProperty("MainState", 1);
    ASSERT_TRUE(RunUntil([] { return SameIcon(Icon()->icon(), Resources()->ScanningIcon(3)); }));
    SetAppProperty("MainState", 8);
    EXPECT_TRUE(SameIcon(Icon()->icon(), Resources()->ConnectedIcon(Zorv::Network::SIGNAL_LEVEL(3))));
}

TEST_F(TrayIconTooltipTest, WaitingToConnectRefreshesEverySecondUntilABadStateEndsIt)
{
    SetStates(3, 18, 0);
    EXPECT_EQ(ToolTipLines().last(), "3G: Autoconnecting... (good signal)");
    Icon()->setToolTip("stale");
    ASSERT_TRUE(RunUntil([] { return Icon()->toolTip() != "stale"; }));
    QString const before = Icon()->toolTip();
    SetAppProperty("MainState", 20);
    EXPECT_TRUE(asserts_.GetReports().join("\n").contains("Unexpected switch value: 20"));
    EXPECT_EQ(Icon()->toolTip(), before);
    Icon()->setToolTip("stale");
    SetAppProperty("MainState", 2);
    EXPECT_EQ(ToolTipLines().last(), "3G: Ready to connect (good signal)");
}

class TrayIconStartTest : public Zorv::Testing::TrayIconFixture
{
};

TEST_F(TrayIconStartTest, TheFirstPictureAndTooltipThenAnAnimationAlreadyDue)
{
    Start();
    EXPECT_EQ(Icon()->toolTip(), "<qt>Velanta Internet<br>Status: Application Launching...<br>");
    EXPECT_TRUE(SameIcon(Icon()->icon(), Resources()->ApplicationLaunchingIcon()));
    EXPECT_TRUE(Icon()->isVisible());
    EXPECT_EQ(Node("App.SystemTray.Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()->GetProperty<bool>("IsVisible"), true);
}

TEST_F(TrayIconStartTest, ALinkAlreadyConnectingAnimatesFromTheStart)
{
    SetStates(3, 4, 0);
    FireEvent("App.Events.Initialized");
    ASSERT_TRUE(RunUntil([] { return SameIcon(Icon()->icon(), Resources()->ConnectingIcon(1)); }));
}

TEST_F(TrayIconStartTest, TextsFollowTheLanguage)
{
    Start();
    SetStates(3, 12, 0);
    EXPECT_EQ(Zorv::GuiUnits::GuiTrayIconUnit::ChooseText("english", "russian"), "english");
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(Zorv::GuiUnits::GuiTrayIconUnit::ChooseText("english", "russian"), "russian");
    EXPECT_EQ(ToolTipLines().last(), LocalizationManagerBase::LookupValue("StatusTooltip_DefaultStatusFormat")
                                         .arg(LocalizationManagerBase::LookupValue("StatusTooltip_SoftwareOffState_Text")));
}

} // namespace

// The Network sub-tab: both links' figures from the App properties.
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedNetworkTab.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/Tabs/DetailedTabsFixture.h"

#include <QMap>

namespace {

using Zorv::GUI::DetailedMainWindow::Tabs::VltDetailedNetworkTab;

// Writes App properties and reads back what the tab's labels and icons show, so the path under
// test runs from property through unit to widget. SetConnected3g gives the mobile link a full set
// of figures, and a test then changes the few that matter to it. MainColumn takes a snapshot of
// the label texts, so it has to be called again after each change. The first call of Tab makes the
// widget; later property writes must reach that live widget, unless the test is about creation
// itself.
class NetworkTabUnitTest : public Zorv::Testing::DetailedTabsFixture
{
protected:
    VltDetailedNetworkTab* Tab() { return Network()->GetWidget<VltDetailedNetworkTab>(); }

    // The main column's labels, named by stem ("Title" for the title).
    QMap<QString, QString> MainColumn()
    {
        // A label that isn't found gives "<missing>" through TextOf, so a renamed label fails the
        // comparisons instead of passing for an empty one.
        QMap<QString, QString> texts;
        texts["Title"] = TextOf(Tab(), "TitleLabel");
        // The stem is a QString, not a char pointer, so that adding "ValueLabel" joins texts:
        // "IpAddress" reads the label IpAddressValueLabel.
        for (QString const stem : {"MaxSessionSpeed", "CurrentSpeed", "DataReceivedSent", "IpAddress", "NetworkName"})
            texts[stem] = TextOf(Tab(), stem + "ValueLabel");
        texts["SignalCaption"] = TextOf(Tab(), "SignalLabel");
        texts["Signal"] = TextOf(Tab(), "SignalValueLabel");
        return texts;
    }

    static bool SamePicture(QLabel* label, QPixmap const& expected)
    {
        // A label without a picture returns a null pixmap. It is ruled out first, since otherwise
        // two null pictures would compare as equal. The comparison goes through QImage because
        // that compares pixels.
        QPixmap const shown = label->pixmap(Qt::ReturnByValue);
        return !shown.isNull() && shown.toImage() == expected.toImage();
    }

    static void SetConnected3g()
    {
        // Tests override single values after this call, so the order matters: a state set before
        // it would be overwritten.
        SetAppProperty("AppState", 3);
        SetAppProperty("MainState", 8);
        SetAppProperty("NetworkTechnology", 8);
        SetAppProperty("SignalLevel", 4);
        SetAppProperty("SignalStrength", -71);
        // The incoming maximum is the larger of the two, and it is the one expected on screen:
        // 3.60 Mbps.
        SetAppProperty("MaxIncomingSpeed", 3.6);
        SetAppProperty("MaxOutgoingSpeed", 1.2);
        // Chosen to show rounding to two decimals: 0.126 appears as 0.13.
        SetAppProperty("CurrentIncomingSpeed", 0.126);
        SetAppProperty("CurrentOutgoingSpeed", 0.0);
        // 1536 bytes are 1.5 KB and appear as "1 KB", so the figure is cut down, not rounded. The
        // type is given explicitly because the literal alone would store an int.
        SetAppProperty<long long>("TotalBytesReceived", 1536);
        SetAppProperty<long long>("TotalBytesSent", 0);
        // The markup in the name shows whether the label takes text literally; it must appear with
        // its tags.
        SetAppProperty<QString>("NetworkName", "<i>Velanta</i>");
        SetAppProperty<QString>("IpAddress", "10.1.2.3");
    }
};

TEST_F(NetworkTabUnitTest, StoppedShowsAnEmptyTab)
{
    // All the mobile figures are set before the agent state goes to 1, so the empty labels come
    // from the state and not from absent data.
    SetConnected3g();
    SetAppProperty("AppState", 1);
    QMap<QString, QString> const main = MainColumn();
    EXPECT_EQ(main["Title"], "Session");
    EXPECT_EQ(main["SignalCaption"], "Signal:");
    for (QString const stem :
         {"MaxSessionSpeed", "CurrentSpeed", "DataReceivedSent", "IpAddress", "NetworkName", "Signal"})
    {
        EXPECT_EQ(main[stem], "") << stem.toStdString();
        EXPECT_EQ(TextOf(Tab(), "Wifi" + stem + "ValueLabel"), "") << stem.toStdString();
    }
    EXPECT_EQ(TextOf(Tab(), "WifiSignalLabel"), "Signal:");
    EXPECT_EQ(TextOf(Tab(), "WifiTitleLabel"), "Wi-Fi");
    // Children of a window that isn't shown count as not visible, so without this call both icon
    // checks would pass whatever the tab did.
    Tab()->show();
    EXPECT_FALSE(Tab()->ui.MainConnectionIcon->isVisible());
    EXPECT_FALSE(Tab()->ui.WifiConnectionIcon->isVisible());
    EXPECT_EQ(TextOf(Tab(), "MaxSessionSpeedLabel"), "Max. session speed:");
    EXPECT_EQ(TextOf(Tab(), "WifiNetworkNameLabel"), "Network name:");
}

// One state of the mobile link and the texts it must give. An invalid QVariant means that the
// figure is not known, and sessionShown says whether the speed and traffic labels are filled.
struct MainRow
{
    char const* name;
    int mainState;
    int technology;
    QVariant quality;
    QVariant reference;
    char const* title;
    char const* caption;
    char const* signal;
    bool sessionShown;
};

TEST_F(NetworkTabUnitTest, TheMainColumnFollowsStateAndTechnology)
{
    SetConnected3g();
    Tab()->show();
    QMap<QString, QString> const connected = MainColumn();
    EXPECT_EQ(connected["Title"], "3G");
    EXPECT_EQ(connected["SignalCaption"], "Signal (RSSI):");
    EXPECT_EQ(connected["MaxSessionSpeed"], "3.60 Mbps");
    EXPECT_EQ(connected["CurrentSpeed"], "0.13/0.00 Mbps");
    EXPECT_EQ(connected["DataReceivedSent"], "1 KB/0 KB");
    EXPECT_EQ(connected["Signal"], "-71 dBm");
    EXPECT_EQ(connected["NetworkName"], "<i>Velanta</i>");
    EXPECT_EQ(Tab()->ui.NetworkNameValueLabel->textFormat(), Qt::PlainText);
    auto* resources = Zorv::Localization::VltResourceManager::GetInstance();
    EXPECT_TRUE(
        SamePicture(Tab()->ui.MainConnectionIcon, resources->ConnectionLargePixmap(Zorv::Network::SIGNAL_LEVEL_4)));

    MainRow const rows[] = {
        {"connection failed", 5, 8, QVariant(), QVariant(), "3G", "Signal (RSSI):", "-71 dBm", false},
        {"idle", 1, 8, QVariant(), QVariant(), "3G", "Signal (RSSI):", "", false},
        {"LTE without reference", 8, 2, 12, QVariant(), "4G+", "Signal (SINR/RSRP):", "12 dB/\u2014", true},
        {"LTE without quality", 8, 2, QVariant(), -95, "4G+", "Signal (SINR/RSRP):", "\u2014/-95 dBm", true},
        {"WiMAX", 8, 1, 20, QVariant(), "WiMAX", "Signal (CINR/RSSI):", "20 dB/-71 dBm", true},
        {"CDMA2000", 8, 16, QVariant(), QVariant(), "Session", "Signal:", "-71 dBm", true},
        {"no technology", 8, 0, QVariant(), QVariant(), "Session", "Signal:", "", true},
    };
    for (MainRow const& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Properties outlive a row, so both figures are written each time, also when invalid;
        // otherwise the 12 of one LTE row would leak into the next.
        AppProperties()->SetPropertyVariant("SignalQuality", row.quality);
        AppProperties()->SetPropertyVariant("ReferenceSignalStrength", row.reference);
        SetAppProperty("NetworkTechnology", row.technology);
        SetAppProperty("MainState", row.mainState);
        // An explicit refresh, because a change of the reference strength alone does not cause
        // one.
        Network()->UpdateStatistics();
        QMap<QString, QString> const main = MainColumn();
        EXPECT_EQ(main["Title"], row.title);
        EXPECT_EQ(main["SignalCaption"], row.caption);
        EXPECT_EQ(main["Signal"], row.signal);
        EXPECT_EQ(main["MaxSessionSpeed"].isEmpty(), !row.sessionShown);
        EXPECT_EQ(main["DataReceivedSent"].isEmpty(), !row.sessionShown);
        EXPECT_EQ(main["IpAddress"], "10.1.2.3");
        // The network name goes together with the signal value: both are empty for "idle" and "no
        // technology", and both are there after a failed connection.
        EXPECT_EQ(main["NetworkName"].isEmpty(), QString(row.signal).isEmpty());
    }
    SetAppProperty("MainState", 5);
    EXPECT_TRUE(SamePicture(Tab()->ui.MainConnectionIcon, resources->ConnectionFailLargePixmap()));
    // SignalLevel is still 4 here, yet the idle state must show the picture of level 0.
    SetAppProperty("MainState", 1);
    EXPECT_TRUE(
        SamePicture(Tab()->ui.MainConnectionIcon, resources->ConnectionLargePixmap(Zorv::Network::SIGNAL_LEVEL(0))));
}

TEST_F(NetworkTabUnitTest, TheLargerMaximumIsShownAndAReferenceChangeAloneDoesNotRefresh)
{
    SetConnected3g();
    SetAppProperty("NetworkTechnology", 2);
    SetAppProperty("MaxOutgoingSpeed", 7.5);
    // This read also makes the widget, so the writes below test a live refresh and not the first
    // fill.
    EXPECT_EQ(MainColumn()["MaxSessionSpeed"], "7.50 Mbps");
    SetAppProperty("ReferenceSignalStrength", -90);
    // The new reference is stored but not yet shown. The write of SignalQuality then refreshes the
    // label and brings in both values.
    EXPECT_EQ(MainColumn()["Signal"], "\u2014/\u2014");
    SetAppProperty("SignalQuality", 9);
    EXPECT_EQ(MainColumn()["Signal"], "9 dB/-90 dBm");
}

// A Wi-Fi state and quality, with the index of the expected picture in the levels array.
struct WifiRow
{
    int wifiState;
    int percent;
    int level;
};

TEST_F(NetworkTabUnitTest, WifiIconLevelsSignalAndSession)
{
    SetAppProperty("AppState", 3);
    SetAppProperty("WifiSignalStrength", -60);
    SetAppProperty<QString>("WifiNetworkName", "Home");
    SetAppProperty<QString>("WifiIpAddress", "192.168.1.5");
    SetAppProperty("WifiMaxIncomingSpeed", 54.0);
    auto* resources = Zorv::Localization::VltResourceManager::GetInstance();
    QPixmap const levels[] = {
        resources->WifiConnectionLargePixmapLevel0(), resources->WifiConnectionLargePixmapLevel1(),
        resources->WifiConnectionLargePixmapLevel2(), resources->WifiConnectionLargePixmapLevel3(),
        resources->WifiConnectionLargePixmapLevel4()};
    // The percentages sit on both sides of each step: 0 gives level 0, 1 and 25 give 1, 26 and 50
    // give 2, 51 and 75 give 3, 76 gives 4. A negative value counts as level 0, and so does 90
    // percent in state 2.
    WifiRow const rows[] = {{3, 0, 0},  {3, 1, 1},  {3, 25, 1}, {3, 26, 2}, {1, 50, 2},
                            {1, 51, 3}, {3, 75, 3}, {3, 76, 4}, {2, 90, 0}, {3, -5, 0}};
    for (WifiRow const& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.wifiState << "/" << row.percent);
        SetAppProperty("WifiState", row.wifiState);
        SetAppProperty("WifiSignalQualityPercent", row.percent);
        EXPECT_TRUE(SamePicture(Tab()->ui.WifiConnectionIcon, levels[row.level]));
        // State 1 has a signal but no session, state 3 has both, and state 2 has neither, although
        // the name, address and speed properties stay set throughout.
        bool const signal = row.wifiState != 2;
        EXPECT_EQ(TextOf(Tab(), "WifiSignalLabel"), signal ? "Signal (RSSI):" : "Signal:");
        EXPECT_EQ(TextOf(Tab(), "WifiSignalValueLabel"), signal ? "-60 dBm" : "");
        bool const connected = row.wifiState == 3;
        EXPECT_EQ(TextOf(Tab(), "WifiNetworkNameValueLabel"), connected ? "Home" : "");
        EXPECT_EQ(TextOf(Tab(), "WifiIpAddressValueLabel"), connected ? "192.168.1.5" : "");
        EXPECT_EQ(TextOf(Tab(), "WifiMaxSessionSpeedValueLabel"), connected ? "54.00 Mbps" : "");
    }
}

TEST_F(NetworkTabUnitTest, AnUnknownWifiSignalShowsTheDash)
{
    SetAppProperty("AppState", 3);
    // The strength has not been written yet, so the caption's value is a dash even though the link
    // is connected.
    SetAppProperty("WifiState", 3);
    EXPECT_EQ(TextOf(Tab(), "WifiSignalValueLabel"), "\u2014");
    SetAppProperty("WifiSignalStrength", -48);
    EXPECT_EQ(TextOf(Tab(), "WifiSignalValueLabel"), "-48 dBm");
    // A valid value was on screen just before, so the dash here proves that 127 replaces it and is
    // not simply ignored.
    SetAppProperty("WifiSignalStrength", 127);
    EXPECT_EQ(TextOf(Tab(), "WifiSignalValueLabel"), "\u2014");
}

TEST_F(NetworkTabUnitTest, ChangesBeforeTheWidgetAreReadWhenItIsMade)
{
    SetConnected3g();
    // Must come before any call of Tab or MainColumn, since those make the widget.
    EXPECT_FALSE(Network()->IsWidgetCreated());
    EXPECT_EQ(MainColumn()["Signal"], "-71 dBm");
    auto* name =
        Node("App.DetailedForm.Tabs.OptionsTab.Tabs.NetworkTab.TabName").GetUnit<Zorv::GuiUnits::GuiLocalizationUnit>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "Network");
    // The widget exists by now, so the switch has to redo its units as well as its captions. The
    // number keeps its decimal point in Russian.
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(TextOf(Tab(), "MaxSessionSpeedValueLabel"), "3.60 Мбит/с");
    EXPECT_EQ(TextOf(Tab(), "CurrentSpeedLabel"), "Текущая скорость:");
}

} // namespace

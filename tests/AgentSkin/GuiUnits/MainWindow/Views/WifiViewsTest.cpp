// The Wi-Fi views: the title link, the signal picture and "Turn off" of the
// connected and available views, and the animation of the turning views.
#include "AgentSkin/GUI/DetailedMainWindow/Views/ProgressViews.h"
#include "AgentSkin/GUI/DetailedMainWindow/Views/WifiLinkViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ProgressViewUnits.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"
#include "tests/AgentSkin/GuiUnits/MainWindow/Views/ConnectionViewsFixture.h"
#include "tests/support/RunUntil.h"

#include <QTextDocument>

using namespace Zorv;
using namespace Zorv::GUI::DetailedMainWindow::Views;
using Zorv::GuiUnits::MainWindow::Views::ProgressViewUnit;
using Zorv::Localization::VltResourceManager;

namespace {

// Checks the Wi-Fi group of views, mostly in the compact window. ShowWifi sets the Wi-Fi state,
// which picks the view, and then switches the window to the group; Link and Animation fetch the
// parts to read. The three link views share one form and are run from the WifiLinkRows table, with
// their clicks noted in calls_. The turning views are checked by the frame their animation stands
// on. Their frame interval is static, so the fixture resets it after each test.
struct WifiLinkRow
{
    int wifiState;
    char const* view;
    bool followsQuality;
    // Written with its brackets because it is compared with the entry in calls_.
    char const* titleAction;
};

WifiLinkRow const WifiLinkRows[] = {
    {3, "WifiConnectedView", true, "ShowNetworkCenter()"},
    {1, "WifiReadyToConnectView", true, "ShowAvailableNetworks()"},
    {2, "WifiNoNetworkView", false, "ShowAvailableNetworks()"},
};

class WifiViewsTest : public Testing::ConnectionViewsFixture
{
protected:
    // Has these actions noted in calls_, where the click tests look for them.
    WifiViewsTest() { RecordActions({"ShowNetworkCenter", "ShowAvailableNetworks", "TurnOffWifiDevice"}); }
    ~WifiViewsTest() override { ProgressViewUnit::SetFrameIntervalForTests(0); }

    // The state alone picks a view inside the group; the action then brings the Wi-Fi group itself
    // up in the compact window.
    static void ShowWifi(int wifiState)
    {
        ShowStates(3, 8, wifiState);
        GuiUnits::Executable::Execute("App.CompactForm.Actions.SwitchToViewGroup", QString("WifiViews"));
    }
    static QWidget* WifiWidget(QString const& view) { return ViewUnit("CompactForm", "WifiViews", view)->GetWidget(); }
    // The views are separate classes that each hold their own ui of the same form type, so the
    // class has to be found first. The last cast is used unchecked: the name must be one of the
    // three in WifiLinkRows, and its widget must exist.
    static Ui_WifiLinkForm& Link(QString const& view)
    {
        QWidget* widget = WifiWidget(view);
        if (auto* connected = dynamic_cast<VltDetailedWifiConnectedView*>(widget))
            return connected->ui;
        if (auto* ready = dynamic_cast<VltDetailedWifiReadyToConnectView*>(widget))
            return ready->ui;
        return dynamic_cast<VltDetailedWifiNoNetworkView*>(widget)->ui;
    }
    // The connected view's title, a link to the named network.
    static QLabel* ShowConnectedLink(QString const& name)
    {
        SetAppProperty("WifiNetworkName", name);
        SetAppProperty("IsNetworkNameHyperlinked", true);
        ShowWifi(3);
        return Link("WifiConnectedView").TitleButton;
    }
    static VltResourceManager* Skin() { return VltResourceManager::GetInstance(); }
    // What the title reads on screen.
    static QString Shown(QLabel const* title)
    {
        // The title holds markup. Laying it out as a document removes the tags and decodes the
        // entities, so tests compare the words a user reads.
        QTextDocument document;
        document.setHtml(title->text());
        return document.toPlainText();
    }
    // Clicks near the left edge, where the text begins. The default, the middle of the label,
    // could miss a link as short as "Home".
    static void ClickTitle(QLabel* title) { QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, QPoint(4, 8)); }
    // Needs a widget that is already made; for an instance never shown, ask IsWidgetCreated()
    // instead.
    static GUI::ProgressAnimationLabel* Animation(QString const& window, QString const& view)
    {
        return ViewUnit(window, "WifiViews", view)->GetWidget()->findChild<GUI::ProgressAnimationLabel*>("ProgressIcon");
    }
};

TEST_F(WifiViewsTest, ThePictureFollowsTheSignalQualityByQuarters)
{
    // Each quarter is tested at both ends: 25 still gives level 1 and 26 gives level 2. Level 0 is
    // for 0 and below, and values over 100 stay at level 4.
    struct
    {
        int percent;
        QPixmap const& (VltResourceManager::*picture)();
    } const rows[] = {
        {-5, &VltResourceManager::WifiConnectionPixmapLevel0}, {0, &VltResourceManager::WifiConnectionPixmapLevel0},
        {1, &VltResourceManager::WifiConnectionPixmapLevel1},  {25, &VltResourceManager::WifiConnectionPixmapLevel1},
        {26, &VltResourceManager::WifiConnectionPixmapLevel2}, {50, &VltResourceManager::WifiConnectionPixmapLevel2},
        {51, &VltResourceManager::WifiConnectionPixmapLevel3}, {75, &VltResourceManager::WifiConnectionPixmapLevel3},
        {76, &VltResourceManager::WifiConnectionPixmapLevel4}, {100, &VltResourceManager::WifiConnectionPixmapLevel4},
        {150, &VltResourceManager::WifiConnectionPixmapLevel4},
    };
    // The connected view makes its widget for the first change already.
    SetAppProperty("WifiSignalQualityPercent", 60);
    EXPECT_TRUE(ViewUnit("CompactForm", "WifiViews", "WifiConnectedView")->IsWidgetCreated());
    EXPECT_FALSE(ViewUnit("CompactForm", "WifiViews", "WifiReadyToConnectView")->IsWidgetCreated());
    // Shows each view once, so that all three widgets exist before their pictures are compared.
    for (WifiLinkRow const& row : WifiLinkRows)
        ShowWifi(row.wifiState);
    // The view without a network keeps one picture whatever the quality; an unchanged cache key
    // proves that it was not replaced.
    qint64 const formPicture = Link("WifiNoNetworkView").ConnectionIcon->pixmap(Qt::ReturnByValue).cacheKey();
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.percent);
        SetAppProperty("WifiSignalQualityPercent", row.percent);
        EXPECT_TRUE(Shows(Link("WifiConnectedView").ConnectionIcon, (Skin()->*row.picture)()));
        EXPECT_TRUE(Shows(Link("WifiReadyToConnectView").ConnectionIcon, (Skin()->*row.picture)()));
        EXPECT_EQ(Link("WifiNoNetworkView").ConnectionIcon->pixmap(Qt::ReturnByValue).cacheKey(), formPicture);
    }
}

TEST_F(WifiViewsTest, TheTitleIsALinkOrColouredTextAndANetworkNameReadsAsTyped)
{
    // Picked to break careless formatting: a tag, an ampersand, a letter outside ASCII, and %3,
    // which a later QString::arg call could take for a placeholder.
    QString const name = "<b>Caf\u00e9_&_%3";
    QLabel* title = ShowConnectedLink(name);
    // In the link the two underscores are expected as spaces; the coloured text further down keeps
    // them.
    EXPECT_EQ(Shown(title), "<b>Caf\u00e9 & %3");
    EXPECT_TRUE(title->text().startsWith("<a href=\"#\">"));
    EXPECT_TRUE(title->text().contains("color:#467428;"));
    EXPECT_EQ(Link("WifiConnectedView").TitleLabel->text(), "Network:");
    SetAppProperty("IsNetworkNameHyperlinked", false);
    EXPECT_EQ(Shown(title), name);
    // The name is escaped before it goes into the markup, so its tag is shown as characters and
    // does not turn the text bold.
    EXPECT_EQ(title->text(), "<font color=#467428>&lt;b&gt;Caf\u00e9_&amp;_%3</font>");
    SetAppProperty("WifiNetworkName", QString());
    EXPECT_EQ(Shown(title), "");
    ShowWifi(1);
    EXPECT_EQ(Link("WifiReadyToConnectView").TitleButton->text(), "<font color=#717171>Networks found</font>");
    // The property also turns the fixed titles of the other views into links, not just a network
    // name, and the view keeps its own colour in both forms.
    SetAppProperty("IsNetworkNameHyperlinked", true);
    EXPECT_EQ(Shown(Link("WifiReadyToConnectView").TitleButton), "Networks found");
    EXPECT_TRUE(Link("WifiReadyToConnectView").TitleButton->text().contains("color:#717171;"));
}

// An SSID of the most bytes there are does not fit the title's row: it is cut
// at its end, stops in the row and is tipped whole; a name that fits is not.
TEST_F(WifiViewsTest, ALongNetworkNameIsCutAtItsEndAndTippedWhole)
{
    // These are 32 ASCII characters, so 32 bytes, the longest an SSID can be.
    QString const name = "Velanta-Guest-Network-Floor-2-5G";
    QLabel* title = ShowConnectedLink(name);
    QString const shown = Shown(title);
    EXPECT_TRUE(shown.startsWith("Velanta-Guest")) << shown.toStdString();
    // The cut is marked by a single ellipsis character.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(title->toolTip(), name);
    // Measures the markup as laid out, in the label's own font. The document's default margin is
    // removed because it would add to the width compared with the row.
    QTextDocument drawn;
    drawn.setDefaultFont(title->font());
    drawn.setDocumentMargin(0);
    drawn.setHtml(title->text());
    EXPECT_LE(drawn.idealWidth(), title->parentWidget()->width());

    SetAppProperty("WifiNetworkName", QString("Home"));
    EXPECT_EQ(Shown(title), "Home");
    // A name that fits must also clear the tip left by the longer one.
    EXPECT_EQ(title->toolTip(), QString());
}

TEST_F(WifiViewsTest, TheTitleLinkAndTheButtonRunTheirActionsInEachView)
{
    SetAppProperty("WifiNetworkName", QString("Home"));
    SetAppProperty("IsNetworkNameHyperlinked", true);
    SetAppProperty("IsWifiTurnOffSupported", true);
    for (WifiLinkRow const& row : WifiLinkRows)
    {
        SCOPED_TRACE(row.view);
        calls_.clear();
        ShowWifi(row.wifiState);
        Ui_WifiLinkForm& ui = Link(row.view);
        ASSERT_TRUE(ui.TitleButton->isVisible());
        ClickTitle(ui.TitleButton);
        QTest::mouseClick(ui.WifiOffButton, Qt::LeftButton);
        // The button has no lock between clicks, so two clicks make two calls.
        QTest::mouseClick(ui.WifiOffButton, Qt::LeftButton);
        EXPECT_EQ(calls_, QStringList({row.titleAction, "TurnOffWifiDevice()", "TurnOffWifiDevice()"}));
        EXPECT_EQ(ui.WifiOffButton->text(), "Turn off");
    }
    // Plain text: no link to follow.
    SetAppProperty("IsNetworkNameHyperlinked", false);
    calls_.clear();
    ClickTitle(Link("WifiNoNetworkView").TitleButton);
    EXPECT_TRUE(calls_.isEmpty());
    SetAppProperty("IsWifiTurnOffSupported", false);
    // Only one of these views is current, but all three must react. isHidden() reads the button's
    // own flag and so works for the others too.
    for (WifiLinkRow const& row : WifiLinkRows)
        EXPECT_TRUE(Link(row.view).WifiOffButton->isHidden()) << row.view;
    SetAppProperty("IsWifiTurnOffSupported", true);
    SwitchLanguage(Localization::LANGUAGE_Russian);
    for (WifiLinkRow const& row : WifiLinkRows)
    {
        EXPECT_FALSE(Link(row.view).WifiOffButton->isHidden()) << row.view;
        EXPECT_EQ(Link(row.view).WifiOffButton->text(), QString::fromUtf8("Выключить"));
    }
    EXPECT_EQ(Link("WifiConnectedView").TitleLabel->text(), QString::fromUtf8("Сеть:"));
    // A language change rebuilds the titles: the network's name stays, the fixed texts are
    // translated.
    EXPECT_EQ(Shown(Link("WifiConnectedView").TitleButton), "Home");
    EXPECT_EQ(Shown(Link("WifiNoNetworkView").TitleButton), QString::fromUtf8("Нет сетей"));
    EXPECT_EQ(Shown(Link("WifiReadyToConnectView").TitleButton), QString::fromUtf8("Найдены сети"));
}

TEST_F(WifiViewsTest, TheTurningViewsStepAfterAnIntervalUntilLeftEachWindowOnItsOwn)
{
    // Holds the timed steps back, so both turning views are shown while their animations stand
    // still.
    SetAppProperty("IsScreenshotting", true);
    ShowWifi(5);
    ShowWifi(4);
    EXPECT_EQ(dynamic_cast<QLabel*>(WifiWidget("WifiTurningOffView")->findChild<QLabel*>("AdditionalTextLabel"))->text(),
              "Turning off<br>Wi-Fi");
    // Runs one step by hand through the view's own action, which moves it from frame 0 to 1 even
    // while screenshotting.
    GuiUnits::Executable::Execute("App.CompactForm.WifiViews.WifiTurningOffView.Actions.OnProgress");
    EXPECT_EQ(Animation("CompactForm", "WifiTurningOffView")->currentFrame(), 1);
    SetAppProperty("IsScreenshotting", false);
    ProgressViewUnit::SetFrameIntervalForTests(1);
    ShowWifi(5);
    // Showing the view does not step it; the first step comes after an interval.
    EXPECT_EQ(Animation("CompactForm", "WifiTurningOnView")->currentFrame(), 0);
    // The animation keeps running: once seen, the frame counts as reached.
    bool reached = false;
    ASSERT_TRUE(Testing::RunUntil(
        [&] { return reached = reached || Animation("CompactForm", "WifiTurningOnView")->currentFrame() == 3; }));
    // The detailed window was never shown: its instance has not moved.
    EXPECT_FALSE(ViewUnit("DetailedForm", "WifiViews", "WifiTurningOnView")->IsWidgetCreated());
    ShowWifi(1);
    int const left = Animation("CompactForm", "WifiTurningOnView")->currentFrame();
    // At an interval of 1 this wait would allow many steps, so an unchanged frame means that
    // leaving the view stopped the animation.
    QTest::qWait(30);
    EXPECT_EQ(Animation("CompactForm", "WifiTurningOnView")->currentFrame(), left);
    // Still on the frame of the single step made by hand: the other view's animation did not move
    // it.
    EXPECT_EQ(Animation("CompactForm", "WifiTurningOffView")->currentFrame(), 1);
    SwitchLanguage(Localization::LANGUAGE_Russian);
    EXPECT_EQ(WifiWidget("WifiTurningOnView")->findChild<QLabel*>("AdditionalTextLabel")->text(),
              QString::fromUtf8("Включение<br>Wi-Fi"));
}

} // namespace

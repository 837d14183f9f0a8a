// The status icon's notices: when they show, their texts, and what a click on one does.
#include "Basis/Network/Message.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "tests/AgentSkin/GuiUnits/Tray/TrayIconFixture.h"
#include "tests/support/RunUntil.h"

#include <QWidget>

using Zorv::Network::Message;
using Zorv::Testing::RecordingNotices;

namespace {

// Stands in for the detailed window: only whether its widget exists and is active counts.
class TrayBalloonsDetailedWindow : public Zorv::GuiUnits::GuiFactoryUnit
{
public:
    TrayBalloonsDetailedWindow() : GuiFactoryUnit("DetailedForm") {}
    void updateLocalization() override {}

protected:
    QWidget* CreateWidget() override { return new QWidget; }
};

class TrayBalloonsTest : public Zorv::Testing::TrayIconFixture
{
protected:
    TrayBalloonsTest()
    {
        Start();
        SetAppProperty("NetworkName", QString("Net %1"));
        Zorv::System::Delegate<void(QString const&, QString const&, QString const&, QString const&)> const accepted(
            [this](QString const& a, QString const& b, QString const& c, QString const& d) {
                calls_ << "NotifyPreferredWifiNetworkAccepted(" + QStringList{a, b, c, d}.join(",") + ")";
            });
        Node("App.Actions").AddChildUnit(new Zorv::GuiUnits::GuiActionUnit("NotifyPreferredWifiNetworkAccepted", accepted));
    }

    // The detailed window's unit, a stand-in where the assembly has none.
    static Zorv::GuiUnits::GuiFactoryUnit* DetailedWindow()
    {
        if (Node("App.DetailedForm").GetUnit() == nullptr)
            Node("App").AddChildUnit(new TrayBalloonsDetailedWindow);
        return Node("App.DetailedForm").GetUnit<Zorv::GuiUnits::GuiFactoryUnit>();
    }

    static bool IsShown(QString const& window)
    {
        auto* unit = Node(window).GetUnit<Zorv::GuiUnits::GuiFactoryUnit>();
        return unit != nullptr && unit->IsWidgetCreated() && unit->GetWidget()->isVisible();
    }

    static QStringList TakeShown()
    {
        QStringList const shown = RecordingNotices::Shown();
        RecordingNotices::Shown().clear();
        return shown;
    }

    static QString Context()
    {
        return Node("App.SystemTray.Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()->GetProperty<QString>(
            "BalloonContext");
    }
};

TEST_F(TrayBalloonsTest, ReadyToConnectIsAnnouncedUnlessTheDetailedWindowIsActiveOrTheSessionIsAway)
{
    QString const ready = "Velanta Internet|Net %1 is found.|1";
    SetStates(3, 2, 1);
    EXPECT_EQ(TakeShown(), QStringList{ready});
    SetAppProperty("WifiState", 2);
    EXPECT_EQ(TakeShown(), QStringList()) << "a Wi-Fi change alone";

    Zorv::GuiUnits::GuiFactoryUnit* window = DetailedWindow();
    SetAppProperty("MainState", 3);
    SetAppProperty("MainState", 2);
    EXPECT_EQ(TakeShown(), QStringList{ready}) << "never made";
    window->GetWidget()->show();
    window->GetWidget()->activateWindow();
    ASSERT_TRUE(Zorv::Testing::RunUntil([window] { return window->GetWidget()->isActiveWindow(); }));
    SetAppProperty("MainState", 3);
    SetAppProperty("MainState", 2);
    EXPECT_EQ(TakeShown(), QStringList()) << "active";
    window->GetWidget()->hide();
    hasConsole_ = false;
    SetAppProperty("MainState", 3);
    SetAppProperty("MainState", 2);
    EXPECT_EQ(TakeShown(), QStringList()) << "no console";
    hasConsole_ = true;
    SetAppProperty("MainState", 3);
    SetAppProperty("MainState", 2);
    EXPECT_EQ(TakeShown(), QStringList{ready});
}

struct SmsRow
{
    char const* name;
    Zorv::Network::MESSAGE_KIND kind;
    bool unread;
    char const* label;
    char const* content;
    char const* shown;
};

TEST_F(TrayBalloonsTest, OnlyAnUnreadUnlabelledIncomingSmsIsAnnouncedInPlainText)
{
    SmsRow const rows[] = {
        {"plain", Zorv::Network::MESSAGE_KIND_IncomingSimpleSms, true, "", "Hello", "Velanta Internet|+7900\nHello|1"},
        {"html", Zorv::Network::MESSAGE_KIND_IncomingSimpleSms, true, "", "<b>Bold</b> &amp; more",
         "Velanta Internet|+7900\nBold & more|1"},
        {"read", Zorv::Network::MESSAGE_KIND_IncomingSimpleSms, false, "", "Hello", nullptr},
        {"labelled", Zorv::Network::MESSAGE_KIND_IncomingSimpleSms, true, "Inbox", "Hello", nullptr},
        {"ussd", Zorv::Network::MESSAGE_KIND_IncomingUssd, true, "", "Hello", nullptr},
    };
    for (SmsRow const& row : rows)
        for (QString const event : {"App.Events.NetworkMessageAdded", "App.Events.NetworkMessageUpdated"})
        {
            SCOPED_TRACE(std::string(row.name) + " " + event.toStdString());
            QSharedPointer<Message> const message = Message::Create(row.kind);
            message->SetUnread(row.unread);
            message->SetLabel(row.label);
            message->SetAddress("+7900");
            message->SetContent(row.content);
            FireEvent(event, QVariant(message->ToVariantMap()));
            EXPECT_EQ(TakeShown(), row.shown != nullptr ? QStringList{row.shown} : QStringList());
            EXPECT_EQ(Context(), "");
        }
    FireEvent("App.Events.NetworkMessageAdded", QVariant());
    FireEvent("App.Events.NetworkMessageAdded");
    EXPECT_EQ(TakeShown(), QStringList());
}

TEST_F(TrayBalloonsTest, APreferredWifiNoticeConnectsToTheOfferedNetworkOnAClick)
{
    FireEvent("App.Events.PreferredWifiNetworkFoundRaised", QString("Cafe"), QString("secret"), QString("profile"),
              QString("adapter"));
    EXPECT_EQ(TakeShown(), QStringList{"Velanta Internet|Wi-Fi network Cafe, recommended by performance and "
                                       "cost-efficiency, is found. Would you like to connect?|1"});
    EXPECT_EQ(Context(), "TrayController_WifiNetworkFound");
    RecordingNotices::ClickLast();
    EXPECT_EQ(calls_, (QStringList{"ConnectWifi(Cafe,profile,adapter)",
                                   "NotifyPreferredWifiNetworkAccepted(Cafe,secret,profile,adapter)"}));

    FireEvent("App.Events.PreferredWifiNetworkFoundRaised", QString("Cafe"), QString("secret"), QString(),
              QString("adapter"));
    EXPECT_EQ(TakeShown(), QStringList{"Velanta Internet|Wi-Fi networks, recommended by performance and "
                                       "cost-efficiency,  are found. Would you like to connect?|1"});
    calls_.clear();
    RecordingNotices::ClickLast();
    EXPECT_EQ(calls_, (QStringList{"ConnectWifi(Cafe,,adapter)", "NotifyPreferredWifiNetworkAccepted(Cafe,secret,,adapter)"}));
}

TEST_F(TrayBalloonsTest, AClickOnAnyOtherNoticeOpensTheMainWindow)
{
    FireEvent("App.Events.Automatic2g3gDisconnectionRaised");
    EXPECT_EQ(TakeShown(), QStringList{"Velanta Internet|Automatically disconnected from Mobile Internet as better "
                                       "connection is established.|1"});
    RecordingNotices::ClickLast();
    EXPECT_TRUE(IsShown("App.CompactForm"));
    Node("App.CompactForm").GetUnit<Zorv::GuiUnits::GuiFactoryUnit>()->GetWidget()->hide();

    Zorv::GuiUnits::GuiFactoryUnit* detailed = DetailedWindow();
    if (Node("App.DetailedForm.Actions.Show").GetUnit() == nullptr)
        Node("App.DetailedForm.Actions").AddChildUnit(new Zorv::GuiUnits::GuiActionUnit(
            "Show", Zorv::System::Delegate<void()>([detailed] { detailed->GetWidget()->show(); })));
    SetAppProperty("IsMainFormDetailed", true);
    Tray()->ShowBalloon("any", "", "");
    RecordingNotices::ClickLast();
    EXPECT_TRUE(IsShown("App.DetailedForm"));
    EXPECT_FALSE(IsShown("App.CompactForm"));
    detailed->GetWidget()->hide();
    Tray()->ShowBalloon("any", "", "Unknown");
    RecordingNotices::ClickLast();
    EXPECT_FALSE(IsShown("App.DetailedForm"));
    EXPECT_TRUE(calls_.isEmpty());
}

} // namespace

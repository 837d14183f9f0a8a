// The status icon unit's vocabulary: lazy icon and notifier, properties, notices, menu binding.
#include "AgentFrame/GuiUnits/GuiTrayIconUnit.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiMenuItemUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"
#include "tests/support/RecordingNotices.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>

using namespace Zorv::GuiUnits;
using Zorv::System::Delegate;
using Zorv::Testing::RecordingNotices;

namespace {

class GuiTrayIconUnitTest : public Zorv::Testing::GuiUnitsTreeFixture
{
protected:
    GuiTrayIconUnitTest()
    {
        GuiTrayIconUnit::SetNotifierFactory(&RecordingNotices::CreateNotifier);
        RecordingNotices::Shown().clear();
        AttachUnit();
    }
    ~GuiTrayIconUnitTest() override { GuiTrayIconUnit::SetNotifierFactory(nullptr); }

    void AttachUnit()
    {
        unit_ = new GuiTrayIconUnit("SystemTray");
        Node("App").AddChildUnit(unit_);
        // Notes the event and puts a tooltip of its own in place.
        Node("App.SystemTray.Events.Created")
            .AddChildUnit(new GuiActionUnit("Subscriber", Delegate<void()>([this] {
                calls_ << "Created";
                unit_->GetTrayIcon()->setToolTip("from the subscriber");
            })));
    }

    // Notes "<properties path>:<name>=<value>" for every change.
    void NoteChanges(QString const& propertiesPath)
    {
        Node(propertiesPath + ".Events.PropertyChanged")
            .AddChildUnit(new GuiPropertyChangeUnit(
                "Noter", QString(), Delegate<void(QString const&, QVariant const&)>([this, propertiesPath](
                                                                                     QString const& name,
                                                                                     QVariant const& value) {
                    calls_ << propertiesPath + ":" + name + "=" + value.toString();
                })));
    }

    static QVariant Property(QString const& path, QString const& name)
    {
        return Node(path).GetUnit<GuiPropertiesUnit>()->GetPropertyVariant(name);
    }

    GuiTrayIconUnit* unit_;
};

struct FirstCallRow
{
    char const* name;
    std::function<void(GuiTrayIconUnit*)> call;
    char const* tooltip;
};

TEST_F(GuiTrayIconUnitTest, TheFirstIconOperationFiresCreatedOnceBeforeItsOwnEffect)
{
    FirstCallRow const rows[] = {
        {"SetToolTip", [](GuiTrayIconUnit* unit) { unit->SetToolTip("mine"); }, "mine"},
        {"SetIcon", [](GuiTrayIconUnit* unit) { unit->SetIcon(QIcon()); }, "from the subscriber"},
        {"ShowIcon", [](GuiTrayIconUnit* unit) { unit->ShowIcon(); }, "from the subscriber"},
        {"Actions.SetToolTip",
         [](GuiTrayIconUnit*) { Executable::Execute("App.SystemTray.Actions.SetToolTip", QString("by path")); },
         "by path"},
    };
    for (FirstCallRow const& row : rows)
    {
        SCOPED_TRACE(row.name);
        GuiUnitsTree::DeleteInstance();
        GuiUnitsTree::CreateInstance();
        calls_.clear();
        AttachUnit();
        EXPECT_FALSE(Node("App.SystemTray.Properties").GetUnit<GuiPropertiesUnit>()->HasProperty("IsVisible"));
        row.call(unit_);
        row.call(unit_);
        EXPECT_EQ(calls_, QStringList{"Created"});
        EXPECT_EQ(unit_->GetTrayIcon()->toolTip(), row.tooltip);
    }
}

TEST_F(GuiTrayIconUnitTest, ShowingAndHidingRecordVisibilityAndHidingCreatesNothing)
{
    NoteChanges("App.SystemTray.Properties");
    Executable::Execute("App.SystemTray.Actions.Hide");
    EXPECT_EQ(calls_, QStringList{"App.SystemTray.Properties:IsVisible=false"});
    Executable::Execute("App.SystemTray.Actions.Show");
    Executable::Execute("App.SystemTray.Actions.Show");
    EXPECT_EQ(calls_, (QStringList{"App.SystemTray.Properties:IsVisible=false", "Created",
                                   "App.SystemTray.Properties:IsVisible=true"}));
    EXPECT_TRUE(unit_->GetTrayIcon()->isVisible());
    Executable::Execute("App.SystemTray.Actions.Hide");
    EXPECT_FALSE(unit_->GetTrayIcon()->isVisible());
}

TEST_F(GuiTrayIconUnitTest, DestroyingTheUnitRemovesTheIcon)
{
    QPointer<QSystemTrayIcon> icon = unit_->GetTrayIcon();
    unit_->ShowIcon();
    GuiUnitsTree::DeleteInstance();
    EXPECT_TRUE(icon.isNull());
    GuiUnitsTree::CreateInstance();
}

struct NoticeRow
{
    QStringList arguments;
    char const* action;
    char const* shown;
};

TEST_F(GuiTrayIconUnitTest, NoticesTakeTheirLevelFromTheKindAndTheProductNameForAnEmptyTitle)
{
    NoticeRow const rows[] = {
        {{"text", "WARN"}, "ShowBalloon", "Velanta Internet|text|2"},
        {{"text", "Warning"}, "ShowBalloon", "Velanta Internet|text|2"},
        {{"text", "Critical"}, "ShowBalloon", "Velanta Internet|text|3"},
        {{"text", "ERROR"}, "ShowBalloon", "Velanta Internet|text|3"},
        {{"text", ""}, "ShowBalloon", "Velanta Internet|text|1"},
        {{"text", "info"}, "ShowBalloon", "Velanta Internet|text|1"},
        {{"text", "warnings"}, "ShowBalloon", "Velanta Internet|text|1"},
        {{"", "text", "warn"}, "ShowBalloonWithTitle", "Velanta Internet|text|2"},
        {{" ", "text"}, "ShowBalloonWithTitle", " |text|1"},
        {{"Title", "text"}, "ShowBalloonWithTitle", "Title|text|1"},
    };
    for (NoticeRow const& row : rows)
    {
        SCOPED_TRACE(row.shown);
        RecordingNotices::Shown().clear();
        QList<QVariant> arguments;
        for (QString const& argument : row.arguments)
            arguments << argument;
        Executable::ExecuteVariant(QString("App.SystemTray.Actions.") + row.action, arguments);
        EXPECT_EQ(RecordingNotices::Shown(), QStringList{row.shown});
        EXPECT_EQ(Property("App.SystemTray.Properties", "BalloonContext"), QVariant(QString("")));
    }
    EXPECT_EQ(calls_, QStringList()) << "a notice creates no icon";
}

TEST_F(GuiTrayIconUnitTest, TheContextChangesOnceAndAClickFindsIt)
{
    NoteChanges("App.SystemTray.Properties");
    AddRecorder("App.SystemTray.Events.BalloonClicked.Clicked", "Clicked");
    unit_->ShowBalloon("one", "", "context");
    unit_->ShowBalloon("two", "", "context");
    Executable::Execute("App.SystemTray.Actions.HideBalloon");
    RecordingNotices::ClickLast();
    EXPECT_EQ(calls_, (QStringList{"App.SystemTray.Properties:BalloonContext=context", "Clicked:,"}));
    EXPECT_EQ(RecordingNotices::Shown().size(), 2);
}

TEST_F(GuiTrayIconUnitTest, TheMenuWishIsOnlyRecordedWithoutAMenuUnit)
{
    NoteChanges("App.SystemTray.Menu.Properties");
    Executable::Execute("App.SystemTray.Menu.Actions.Show");
    Executable::Execute("App.SystemTray.Menu.Actions.Show");
    Executable::Execute("App.SystemTray.Menu.Actions.Hide");
    unit_->trayMenuContainer_Deactivated();
    EXPECT_EQ(calls_, (QStringList{"App.SystemTray.Menu.Properties:IsVisible=true",
                                   "App.SystemTray.Menu.Properties:IsVisible=false"}));
}

TEST_F(GuiTrayIconUnitTest, TheMenuUnitsMenuIsTheContextMenuAndAMenuClosedElsewhereReadsClosed)
{
    Node("App.SystemTray").AddChildUnit(GuiMenuItemUnit::CreateSubMenu("Menu", {}, {}, {}));
    Node("App.SystemTray.Menu.Items").AddChildUnit(GuiMenuItemUnit::CreateSimpleItem("Item", {}, {}, {}, {}, {}));
    Node("App.SystemTray.Menu.Items.Item").AddChildUnit(new GuiLocalizationUnit("Text", ""));
    AddRecorder("App.SystemTray.Events.TrayIconActivated.Activated", "Activated");
    QSystemTrayIcon* icon = unit_->GetTrayIcon();
    QMenu* menu = Node("App.SystemTray.Menu").GetUnit<GuiMenuItemUnit>()->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(icon->contextMenu(), menu);
    emit icon->activated(QSystemTrayIcon::Trigger);
    emit icon->activated(QSystemTrayIcon::DoubleClick);

    for (int round = 0; round < 2; ++round)
    {
        unit_->ShowMenu();
        EXPECT_TRUE(menu->isVisible()) << round;
        menu->hide();
        EXPECT_EQ(Property("App.SystemTray.Menu.Properties", "IsVisible"), QVariant(false)) << round;
    }
    EXPECT_EQ(calls_, (QStringList{"Created", "Activated:3,", "Activated:2,"}));
    // The tree goes with the menu open.
    unit_->ShowMenu();
}

TEST_F(GuiTrayIconUnitTest, TheMenuOutlivingTheUnitPopsUpAtTheCursor)
{
    Node("App.SystemTray").AddChildUnit(GuiMenuItemUnit::CreateSubMenu("Menu", {}, {}, {}));
    Node("App.SystemTray.Menu.Items").AddChildUnit(GuiMenuItemUnit::CreateSimpleItem("Item", {}, {}, {}, {}, {}));
    Node("App.SystemTray.Menu.Items.Item").AddChildUnit(new GuiLocalizationUnit("Text", ""));
    unit_->GetTrayIcon();
    QMenu* menu = Node("App.SystemTray.Menu").GetUnit<GuiMenuItemUnit>()->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Node("App").RemoveChildUnit("SystemTray"));
    // The menu unit stays on its node; its placement must not reach the unit that went.
    Node("App.SystemTray.Menu.Properties").GetUnit<GuiPropertiesUnit>()->SetProperty("IsVisible", true);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(GuiTrayIconUnitTest, MergingDrawsTheOverlayOverEachSizeOfTheBase)
{
    QPixmap base(16, 16);
    base.fill(Qt::white);
    QPixmap overlay(8, 8);
    overlay.fill(Qt::red);
    QIcon baseIcon(base);
    QIcon const merged = GuiTrayIconUnit::MergeIcons(baseIcon, QIcon(overlay));
    ASSERT_EQ(merged.availableSizes(), QList<QSize>{QSize(16, 16)});
    QImage const image = merged.pixmap(16, 16).toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(7, 7), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::white));
    EXPECT_TRUE(GuiTrayIconUnit::MergeIcons(baseIcon, QIcon()).isNull());
}

TEST_F(GuiTrayIconUnitTest, AnUnattachedUnitReportsAndMakesNothing)
{
    GuiTrayIconUnit loose("Loose");
    EXPECT_EQ(loose.GetTrayIcon(), nullptr);
    EXPECT_EQ(loose.GetNotifier(), nullptr);
    loose.SetToolTip("text");
    loose.ShowBalloon("text", "", "");
    EXPECT_TRUE(asserts_.GetReports().join("\n").contains("!HasNode()"));
    EXPECT_TRUE(RecordingNotices::Shown().isEmpty());
}

} // namespace

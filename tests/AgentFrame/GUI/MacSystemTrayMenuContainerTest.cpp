// The status menu's pop-up container: placement beside the icon, closing actions, deactivation.
#include "AgentFrame/GUI/Private/MacSystemTrayMenuContainer.h"
#include "AgentFrame/GuiUnits/TrayPlacement.h"

#include <QCursor>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWidgetAction>
#include <gtest/gtest.h>

using Zorv::GUI::Private::MacSystemTrayMenuContainer;
using Zorv::GuiUnits::TrayPlacement;

namespace {

struct PlacementRow
{
    char const* name;
    QRect icon;
    QPoint expected;
};

TEST(TrayPlacementTest, ThePopupOpensBesideTheIconTowardTheScreensMiddle)
{
    QRect const screen(0, 0, 1280, 800);
    QSize const popup(200, 300);
    PlacementRow const rows[] = {
        {"top panel, room on the right", QRect(600, 0, 24, 24), QPoint(600, 24)},
        {"top panel, right edge", QRect(1250, 0, 24, 24), QPoint(1274 - 200, 24)},
        {"bottom panel", QRect(600, 776, 24, 24), QPoint(600, 476)},
        {"bottom panel, right edge", QRect(1256, 776, 24, 24), QPoint(1080, 476)},
    };
    for (PlacementRow const& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TrayPlacement::TopLeftFor(popup, row.icon, screen), row.expected);
    }
}

TEST(TrayPlacementTest, AnIconWithoutGeometryStandsAtTheCursor)
{
    QCursor::setPos(QPoint(100, 120));
    EXPECT_EQ(TrayPlacement::IconArea(nullptr), QRect(QCursor::pos(), QSize(1, 1)));
    QSystemTrayIcon icon;
    EXPECT_EQ(TrayPlacement::IconArea(&icon), QRect(QCursor::pos(), QSize(1, 1)));
}

QWidgetAction* AddWidgetAction(QMenu* menu, QVariant const& data)
{
    auto* action = new QWidgetAction(menu);
    action->setData(data);
    menu->addAction(action);
    return action;
}

TEST(MacSystemTrayMenuContainerTest, OnlyClosingWidgetActionsHideTheContainer)
{
    MacSystemTrayMenuContainer container(nullptr);
    EXPECT_EQ(container.windowFlags() & 0x40801, 0x40801);
    EXPECT_TRUE(container.testAttribute(Qt::WA_TranslucentBackground));
    auto* menu = new QMenu;
    QAction* plain = menu->addAction("plain");
    menu->addSeparator();
    QMenu* sub = menu->addMenu("sub");
    QVariantMap stay;
    stay["nonClosable"] = true;
    QVariantMap go;
    go["nonClosable"] = false;
    QWidgetAction* staying = AddWidgetAction(menu, stay);
    QWidgetAction* closingEmpty = AddWidgetAction(menu, QVariant());
    QWidgetAction* closingFalse = AddWidgetAction(menu, go);
    QWidgetAction* closingNested = AddWidgetAction(sub, QVariant());
    container.setMenu(menu);
    EXPECT_EQ(menu->parentWidget(), &container);
    EXPECT_EQ(menu->minimumWidth(), container.ConvertFromPointToPixelX(192));
    QSignalSpy deactivated(&container, &MacSystemTrayMenuContainer::deactivated);

    for (QAction* action : {plain, static_cast<QAction*>(staying)})
    {
        container.showMenu();
        action->trigger();
        EXPECT_TRUE(container.isVisible()) << action->text().toStdString();
    }
    for (QWidgetAction* action : {closingEmpty, closingFalse, closingNested})
    {
        container.showMenu();
        action->trigger();
        EXPECT_FALSE(container.isVisible());
    }
    EXPECT_EQ(deactivated.count(), 3);
}

TEST(MacSystemTrayMenuContainerTest, DeactivationHidesAndShowingAVisibleContainerOnlyRaisesIt)
{
    MacSystemTrayMenuContainer container(nullptr);
    QWidget other;
    other.show();
    container.showMenu();
    ASSERT_TRUE(container.isVisible());
    other.showMinimized();
    container.showMenu();
    EXPECT_TRUE(other.isMinimized());
    QSignalSpy deactivated(&container, &MacSystemTrayMenuContainer::deactivated);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&container, &deactivate);
    EXPECT_FALSE(container.isVisible());
    EXPECT_EQ(deactivated.count(), 1);
}

} // namespace

/*
 * Shows a menu embedded in a frameless window placed by the tray icon. setMenu takes the menu in
 * and connects its items; showMenu brings another window of the application forward and then this
 * one, and hideMenu or a loss of activation hides it and emits deactivated. Since the layout fixes
 * the window to the menu's size, a size change places it again.
 */
#include "AgentFrame/GUI/Private/MacSystemTrayMenuContainer.h"

#include "AgentFrame/GuiUnits/GuiTrayIconUnit.h"
#include "AgentFrame/GuiUnits/TrayPlacement.h"
#include "Basis/System/Assert.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace Zorv {
namespace GUI {
namespace Private {

namespace {

// Truncates toward zero: 192 points at 96 dpi give 341.33, so 341 pixels.
int PointsToPixels(int dpi, double points)
{
    return static_cast<int>(dpi * points * 1.3333333333333333 / 72.0);
}

bool IsNonClosable(QWidgetAction const* action)
{
    QVariantMap const data = action->data().toMap();
    return !data.isEmpty() && data.value("nonClosable").toBool();
}

} // namespace

MacSystemTrayMenuContainer::MacSystemTrayMenuContainer(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      dpiY_(0),
      dpiX_(0),
      menu_(nullptr)
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setWindowOpacity(0.97);
    dpiY_ = metric(PdmPhysicalDpiY);
    dpiX_ = metric(PdmPhysicalDpiX);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustFormPosition(this);
}

void MacSystemTrayMenuContainer::setMenu(QMenu* menu)
{
    menu_ = menu;
    menu->setMinimumWidth(ConvertFromPointToPixelX(192));
    // As a plain child widget the menu is no longer a pop-up window of its own. setParent also
    // hides it, which is why showMenu shows it explicitly.
    menu->setParent(this, Qt::Widget);
    layout()->addWidget(menu);
    connectLeafMenuActions(menu);
}

int MacSystemTrayMenuContainer::ConvertFromPointToPixelX(double points) const
{
    return PointsToPixels(dpiX_, points);
}

int MacSystemTrayMenuContainer::ConvertFromPointToPixelY(double points) const
{
    return PointsToPixels(dpiY_, points);
}

// Asking the unit for its icon creates the icon if there is none yet. Without a tree or a unit the
// placement gets a null icon.
void MacSystemTrayMenuContainer::adjustFormPosition(QWidget* form)
{
    QSystemTrayIcon* icon = nullptr;
    if (GuiUnits::GuiUnitsTree::GetInstance() != nullptr)
        if (auto* unit = GuiUnits::GuiUnitsTree::Root()["App.SystemTray"].GetUnit<GuiUnits::GuiTrayIconUnit>())
            icon = unit->GetTrayIcon();
    form->move(GuiUnits::TrayPlacement::TopLeftFor(form->frameGeometry().size(), icon));
}

// Descends into submenus and connects their leaves. Only widget actions are connected, and only
// those in the menu at the time of the call.
void MacSystemTrayMenuContainer::connectLeafMenuActions(QMenu* menu)
{
    for (QAction* action : menu->actions())
    {
        if (action->menu() != nullptr)
        {
            connectLeafMenuActions(action->menu());
            continue;
        }
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        if (action->isSeparator() || widgetAction == nullptr || IsNonClosable(widgetAction))
            continue;
        ALARM_IF_UNEQUAL(static_cast<bool>(connect(action, SIGNAL(triggered()), this, SLOT(hideMenu()))), true);
    }
}

void MacSystemTrayMenuContainer::showMenu()
{
    adjustFormPosition(this);
    if (isVisible())
    {
        raise();
        activateWindow();
        return;
    }
    // Prefers the active window of the application, else the first visible one. It is raised
    // before the container, because activating it last would deactivate the container and so hide
    // it.
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != this && widget->isVisible() && widget->isActiveWindow())
        {
            found = widget;
            break;
        }
    if (found == nullptr)
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != this && widget->isVisible())
            {
                found = widget;
                break;
            }
    if (found != nullptr)
    {
        // Qt counts a minimized window as visible, so the search can return one.
        if (found->isMinimized())
            found->showNormal();
        found->raise();
        found->activateWindow();
    }
    if (menu_ != nullptr)
        menu_->show();
    show();
    raise();
    activateWindow();
}

void MacSystemTrayMenuContainer::hideMenu()
{
    hide();
    emit deactivated();
}

bool MacSystemTrayMenuContainer::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
    {
        hide();
        emit deactivated();
    }
    return QWidget::event(event);
}

void MacSystemTrayMenuContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // The window is translucent, so this opaque strip along the top is all that is painted behind
    // the menu.
    painter.fillRect(QRect(0, 0, width(), 10), QColor(255, 255, 255, 255));
}

void MacSystemTrayMenuContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustFormPosition(this);
}

} // namespace Private
} // namespace GUI
} // namespace Zorv

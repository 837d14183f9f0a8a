#include "AgentFrame/GuiUnits/TrayPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

namespace Zorv {
namespace GuiUnits {

QRect TrayPlacement::IconArea(QSystemTrayIcon* icon)
{
    QRect const geometry = icon != nullptr ? icon->geometry() : QRect();
    return geometry.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : geometry;
}

QRect TrayPlacement::AvailableAreaAround(QRect const& area)
{
    QPoint const centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QPoint TrayPlacement::TopLeftFor(QSize const& size, QRect const& icon, QRect const& available)
{
    int left = icon.left();
    if (left + size.width() - 1 > available.right())
        left = icon.right() - (size.width() - 1);
    bool const upperHalf = icon.center().y() < available.center().y();
    int const top = upperHalf ? icon.bottom() + 1 : icon.top() - size.height();
    return QPoint(left, top);
}

QPoint TrayPlacement::TopLeftFor(QSize const& size, QSystemTrayIcon* icon)
{
    QRect const area = IconArea(icon);
    return TopLeftFor(size, area, AvailableAreaAround(area));
}

} // namespace GuiUnits
} // namespace Zorv

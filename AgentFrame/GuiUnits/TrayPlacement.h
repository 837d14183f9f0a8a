#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QSystemTrayIcon;

namespace Zorv {
namespace GuiUnits {

// Where a pop-up of the status icon goes. Trays sit at the top or the bottom
// of the screen, so the pop-up opens toward the screen's middle.
class TrayPlacement
{
public:
    // The icon's screen rectangle; a 1 x 1 rectangle at the cursor where the
    // tray tells none (no icon, a host that keeps its geometry to itself).
    static QRect IconArea(QSystemTrayIcon* icon);
    // The available area of the screen holding the rectangle's centre.
    static QRect AvailableAreaAround(QRect const& area);
    // Left edges together unless that leaves the available area on the right,
    // then right edges together; below an icon in the upper half, else above.
    static QPoint TopLeftFor(QSize const& size, QRect const& icon, QRect const& available);
    static QPoint TopLeftFor(QSize const& size, QSystemTrayIcon* icon);
};

} // namespace GuiUnits
} // namespace Zorv

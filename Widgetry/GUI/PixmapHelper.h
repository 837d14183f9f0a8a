#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace Zorv {
namespace GUI {

class PixmapHelper
{
public:
    // Nine-slice scaling to size, at least (left + right) x (top + bottom): the
    // corners stay, the edges and the middle are stretched or tiled.
    static QPixmap ResizePixmap(bool stretch, QPixmap const& pixmap, QSize const& size, int left, int right, int top,
                                int bottom);
    // Every pixel with some alpha gets (to - from) added to its colour, clamped.
    static QPixmap ShiftColors(QPixmap const& pixmap, QColor const& from, QColor const& to);
};

} // namespace GUI
} // namespace Zorv

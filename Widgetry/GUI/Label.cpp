#include "Widgetry/GUI/Label.h"

namespace Zorv {
namespace GUI {

Label::Label(QWidget* parent) : QLabel(parent)
{
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkHovered, this, &Label::linkHovered);
}

void Label::setTextShadow(QPointF const&, unsigned) {}

void Label::setSelectable(bool selectable)
{
    Qt::TextInteractionFlags flags = textInteractionFlags();
    flags.setFlag(Qt::TextSelectableByMouse, selectable);
    setTextInteractionFlags(flags);
    setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void Label::linkHovered(QString const& link)
{
    if (link.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

} // namespace GUI
} // namespace Zorv

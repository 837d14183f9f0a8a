#include "Widgetry/GUI/Label.h"

#include "Widgetry/GUI/ElisionTip.h"

#include <QPainter>
#include <QStyle>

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

void Label::setEliding(bool eliding)
{
    eliding_ = eliding;
    updateGeometry();
    update();
}

QString Label::shownText() const
{
    if (!eliding_ || textFormat() != Qt::PlainText)
        return text();
    int const width = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, width);
}

QSize Label::minimumSizeHint() const
{
    QSize const hint = QLabel::minimumSizeHint();
    if (!eliding_ || textFormat() != Qt::PlainText)
        return hint;
    int const frame = hint.width() - fontMetrics().horizontalAdvance(text());
    return QSize(qMin(hint.width(), frame + fontMetrics().horizontalAdvance(QChar(0x2026))), hint.height());
}

void Label::paintEvent(QPaintEvent* event)
{
    QString const shown = shownText();
    UpdateElisionTip(this, text(), shown != text(), elisionTip_);
    if (shown == text())
    {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    int const m = margin();
    style()->drawItemText(&painter, contentsRect().adjusted(m, m, -m, -m),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(), shown,
                          foregroundRole());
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

/*
 * Draws small marks and surfaces from plain geometry, scaled from the box passed in. Several
 * functions leave their own pen and brush set on the painter, so callers can't count on earlier
 * settings afterwards. The cross and the tick work the other way: they stroke with whatever pen
 * the painter already holds.
 */
#include "tools/SkinArtworkGenerator/ArtworkShapes.h"

#include "tools/SkinArtworkGenerator/ArtworkPalette.h"

#include <QPainterPath>

namespace Zorv {
namespace Tools {

// The extern declarations in the header give these constants external linkage; without that
// include they would be local to this file.
int const DigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
int const LetterGSegments = 0x3D;

void PaintSegments(QPainter& painter, QRectF const& box, int segments, QColor const& color)
{
    // Bars are a fifth of the width but at least 1 thick, so a box 3 wide still gets solid
    // strokes.
    qreal const w = box.width(), h = box.height(), t = qMax<qreal>(1.0, w / 5);
    QRectF const bars[] = {
        {box.left(), box.top(), w, t},                      // a: top
        {box.right() - t, box.top(), t, h / 2},             // b: upper right
        {box.right() - t, box.top() + h / 2, t, h / 2},     // c: lower right
        {box.left(), box.bottom() - t, w, t},               // d: bottom
        {box.left(), box.top() + h / 2, t, h / 2},          // e: lower left
        {box.left(), box.top(), t, h / 2},                  // f: upper left
        {box.left(), box.top() + (h - t) / 2, w, t}};       // g: middle
    for (int segment = 0; segment < 7; ++segment)
    {
        // A value of 0x06 has bits 1 and 2 set, so only the two right-hand bars are filled. Bars
        // overlap at the corners, where a translucent colour would be laid on twice.
        if (segments & (1 << segment))
            painter.fillRect(bars[segment], color);
    }
}

QRectF Inset(QRectF const& box, qreal fraction)
{
    // The fraction is taken off every side: 0.1 of a 100 by 50 box leaves 80 by 40.
    return box.adjusted(box.width() * fraction, box.height() * fraction, -box.width() * fraction,
                        -box.height() * fraction);
}

QRectF CentredSquare(QRectF const& box, qreal fraction)
{
    qreal const side = qMin(box.width(), box.height()) * fraction;
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

QLinearGradient VerticalGradient(QRectF const& box, QColor const& top, QColor const& bottom)
{
    // The end points are the box's own coordinates, so the brush suits only shapes drawn in that
    // same box.
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

void PaintRaised(QPainter& painter, QRectF const& box, QColor const& color, QColor const& border, qreal radius)
{
    // The border is centred on the box's edge, so half of its width falls outside.
    painter.setPen(QPen(border, 1));
    painter.setBrush(VerticalGradient(box, color.lighter(104), color.darker(104)));
    painter.drawRoundedRect(box, radius, radius);
}

QPen MarkPen(QColor const& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PaintSignalBars(QPainter& painter, QRectF const& box, int level, QColor const& color)
{
    qreal const step = box.width() / 5;
    for (int bar = 0; bar < 5; ++bar)
    {
        qreal const barHeight = box.height() * (bar + 1) / 5;
        // In a box 50 wide and 20 high the third bar starts 21.5 from the left, is 7 wide and 12
        // high.
        QRectF const rect(box.left() + bar * step + step * 0.15, box.bottom() - barHeight, step * 0.7, barHeight);
        painter.fillRect(rect, bar < level ? color : Palette.line);
    }
}

void PaintWifiFan(QPainter& painter, QRectF const& box, int level, int parts, QColor const& color)
{
    QRectF const square = CentredSquare(box, 1.0);
    QPointF const origin(square.center().x(), square.bottom() - square.height() * 0.1);
    qreal const step = square.height() * 0.8 / parts;
    painter.setBrush(Qt::NoBrush);
    for (int part = 0; part < parts; ++part)
    {
        QColor const partColor = part < level ? color : Palette.line;
        if (part == 0)
        {
            painter.setPen(Qt::NoPen);
            painter.setBrush(partColor);
            painter.drawEllipse(origin, step * 0.45, step * 0.45);
            painter.setBrush(Qt::NoBrush);
            continue;
        }
        // With a square of 100 and four parts the step is 20: the dot's radius is 9 and the arcs'
        // radii are 30, 50 and 70, each 10 thick, which leaves gaps of 10.
        qreal const radius = step * (part + 0.5);
        painter.setPen(QPen(partColor, step * 0.5, Qt::SolidLine, Qt::FlatCap));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so this
        // quarter circle is centred straight up.
        painter.drawArc(QRectF(origin.x() - radius, origin.y() - radius, radius * 2, radius * 2), 45 * 16, 90 * 16);
    }
}

void PaintPhase(QPainter& painter, QRectF const& box, int phase, QColor const& color)
{
    qreal const size = qMin(box.width(), box.height()) / 2;
    // Phase 0 touches the left edge and phase 5 the right; phase 6 starts over.
    qreal const x = box.left() + (box.width() - size) * (phase % 6) / 5.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(x, box.center().y() - size / 2, size, size));
}

void PaintCross(QPainter& painter, QRectF const& inner)
{
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
}

void PaintTick(QPainter& painter, QRectF const& inner)
{
    QPainterPath tick(QPointF(inner.left(), inner.center().y()));
    tick.lineTo(inner.left() + inner.width() * 0.4, inner.bottom());
    tick.lineTo(inner.right(), inner.top());
    // drawPath also fills, so a brush left on the painter would turn the open tick into a solid
    // triangle.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

} // namespace Tools
} // namespace Zorv

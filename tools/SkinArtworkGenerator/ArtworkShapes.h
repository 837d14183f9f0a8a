#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRectF>

namespace Zorv {
namespace Tools {

// The shapes the artwork is made of, drawn without fonts.

// Seven-segment glyphs: bit 0 is the top bar, then clockwise, bit 6 the middle.
extern int const DigitSegments[10];
extern int const LetterGSegments;
void PaintSegments(QPainter& painter, QRectF const& box, int segments, QColor const& color);

QRectF Inset(QRectF const& box, qreal fraction);
QRectF CentredSquare(QRectF const& box, qreal fraction);
QLinearGradient VerticalGradient(QRectF const& box, QColor const& top, QColor const& bottom);
// A rounded box with a top-to-bottom gradient from a lighter form of the colour.
void PaintRaised(QPainter& painter, QRectF const& box, QColor const& color, QColor const& border, qreal radius);
QPen MarkPen(QColor const& color, qreal width);

// Five bars of rising height, the first "level" of them filled.
void PaintSignalBars(QPainter& painter, QRectF const& box, int level, QColor const& color);
// The Wi-Fi fan: a dot and arcs above it, the first "level" parts in colour.
void PaintWifiFan(QPainter& painter, QRectF const& box, int level, int parts, QColor const& color);
// A dot travelling along the width, one place per phase.
void PaintPhase(QPainter& painter, QRectF const& box, int phase, QColor const& color);
void PaintCross(QPainter& painter, QRectF const& inner);
void PaintTick(QPainter& painter, QRectF const& inner);

} // namespace Tools
} // namespace Zorv

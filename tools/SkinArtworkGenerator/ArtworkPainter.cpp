#include "tools/SkinArtworkGenerator/ArtworkPainter.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace Zorv {
namespace Tools {

namespace {

enum class Look { Normal, Hover, Pressed, Disabled };

Look LookOf(QString const& file)
{
    if (file.contains("_Hover"))
        return Look::Hover;
    if (file.contains("_Pressed"))
        return Look::Pressed;
    if (file.contains("_Disabled"))
        return Look::Disabled;
    return Look::Normal;
}

// One colour per family: the name without its look, digits and extension.
QColor FamilyColor(QString const& file)
{
    QString stem = file.section('.', 0, 0);
    stem.remove(QRegularExpression("_(Normal|Hover|Pressed|Disabled)|\\d+$"));
    QByteArray const digest = QCryptographicHash::hash(stem.toUtf8(), QCryptographicHash::Md5);
    return QColor::fromHsv(static_cast<unsigned char>(digest[0]) * 359 / 255, 150, 190);
}

QColor LookColor(QColor const& base, Look look)
{
    switch (look)
    {
    case Look::Hover:
        return base.lighter(130);
    case Look::Pressed:
        return base.darker(140);
    case Look::Disabled:
        return QColor(0xB5, 0xB5, 0xB5);
    case Look::Normal:
        break;
    }
    return base;
}

// The digit at the end of the file's stem, or -1.
int TrailingDigit(QString const& file)
{
    QRegularExpressionMatch const match = QRegularExpression("(\\d)\\.(png|ico)$").match(file);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A digit of seven segments, so that no font is needed.
void PaintDigit(QPainter& painter, QRectF const& box, int digit)
{
    static int const Segments[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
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
        if (Segments[digit] & (1 << segment))
            painter.fillRect(bars[segment], painter.pen().color());
    }
}

// Five bars of rising height, the first "level" of them filled.
void PaintSignalBars(QPainter& painter, QRectF const& box, int level, QColor const& color)
{
    qreal const step = box.width() / 5;
    for (int bar = 0; bar < 5; ++bar)
    {
        qreal const barHeight = box.height() * (bar + 1) / 5;
        QRectF const rect(box.left() + bar * step + step * 0.15, box.bottom() - barHeight, step * 0.7, barHeight);
        painter.fillRect(rect, bar < level ? color : QColor(0xD0, 0xD0, 0xD0));
    }
}

// A dot travelling along the width, one place per phase.
void PaintPhase(QPainter& painter, QRectF const& box, int phase, QColor const& color)
{
    qreal const size = qMin(box.width(), box.height()) / 2;
    qreal const x = box.left() + (box.width() - size) * (phase % 6) / 5.0;
    painter.setBrush(color);
    painter.drawEllipse(QRectF(x, box.center().y() - size / 2, size, size));
}

// The glyph of a state icon: a cross for failures, a tick for ready, a dash
// for no network, a ring for off, a square for an absent device.
void PaintStateGlyph(QPainter& painter, QString const& file, QRectF const& box)
{
    painter.setBrush(Qt::NoBrush);
    QRectF const inner = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
    if (file.contains("Fail"))
    {
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
    }
    else if (file.contains("Ready"))
    {
        QPainterPath tick(QPointF(inner.left(), inner.center().y()));
        tick.lineTo(inner.center().x(), inner.bottom());
        tick.lineTo(inner.right(), inner.top());
        painter.drawPath(tick);
    }
    else if (file.contains("NoNetwork"))
        painter.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
    else if (file.contains("DeviceAbsent"))
        painter.drawRect(inner);
    else if (file.contains("SoftwareOff"))
        painter.drawEllipse(inner);
    else
    {
        QPainterPath vee(inner.topLeft());
        vee.lineTo(inner.center().x(), inner.bottom());
        vee.lineTo(inner.topRight());
        painter.drawPath(vee);
    }
}

} // namespace

QImage PaintArtwork(QString const& file, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor const color = LookColor(FamilyColor(file), LookOf(file));
    QRectF const box(0.5, 0.5, width - 1.0, height - 1.0);
    int const digit = TrailingDigit(file);
    painter.setPen(QPen(color.darker(150), qMax(1.0, qMin(width, height) / 12.0)));

    if (file.startsWith("Tray_overlay"))
    {
        // A badge in the lower right corner, numbered 1 to 9 or plain.
        QRectF const badge(width * 0.4, height * 0.4, width * 0.6 - 1, height * 0.6 - 1);
        painter.setBrush(QColor(0xD0, 0x30, 0x30));
        painter.drawEllipse(badge);
        painter.setPen(QPen(Qt::white));
        if (digit > 0)
            PaintDigit(painter, badge.adjusted(badge.width() * 0.3, badge.height() * 0.2, -badge.width() * 0.3,
                                               -badge.height() * 0.2),
                       digit);
    }
    else if (digit >= 0 && file.contains("Connection") && !file.contains("Mode"))
        PaintSignalBars(painter, box.adjusted(width / 8.0, height / 8.0, -width / 8.0, -height / 8.0), digit, color);
    else if (digit >= 0 && (file.contains("Animation") || file.contains("ingIcon")))
        PaintPhase(painter, box, digit, color);
    else if (file.endsWith(".ico"))
    {
        painter.setBrush(color.lighter(160));
        painter.drawEllipse(box);
        PaintStateGlyph(painter, file, box);
    }
    else
    {
        painter.setBrush(color);
        qreal const radius = qMin(width, height) / 6.0;
        painter.drawRoundedRect(box, radius, radius);
    }
    return image;
}

} // namespace Tools
} // namespace Zorv

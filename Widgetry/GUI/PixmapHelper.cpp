#include "Widgetry/GUI/PixmapHelper.h"

#include <QImage>
#include <QPainter>

namespace Zorv {
namespace GUI {

namespace {

void DrawPart(QPainter& painter, bool stretch, QPixmap const& pixmap, QRect const& target, QRect const& source)
{
    if (target.isEmpty() || source.isEmpty())
        return;
    if (stretch)
        painter.drawPixmap(target, pixmap, source);
    else
        painter.drawTiledPixmap(target, pixmap.copy(source));
}

} // namespace

QPixmap PixmapHelper::ResizePixmap(bool stretch, QPixmap const& pixmap, QSize const& size, int left, int right,
                                   int top, int bottom)
{
    QSize const target = size.expandedTo(QSize(left + right, top + bottom));
    QPixmap result(target);
    result.fill(Qt::transparent);
    if (pixmap.isNull())
        return result;
    int const sourceMiddleWidth = pixmap.width() - left - right;
    int const sourceMiddleHeight = pixmap.height() - top - bottom;
    int const targetMiddleWidth = target.width() - left - right;
    int const targetMiddleHeight = target.height() - top - bottom;
    int const sourceColumns[] = {0, left, pixmap.width() - right};
    int const sourceWidths[] = {left, sourceMiddleWidth, right};
    int const targetColumns[] = {0, left, target.width() - right};
    int const targetWidths[] = {left, targetMiddleWidth, right};
    int const sourceRows[] = {0, top, pixmap.height() - bottom};
    int const sourceHeights[] = {top, sourceMiddleHeight, bottom};
    int const targetRows[] = {0, top, target.height() - bottom};
    int const targetHeights[] = {top, targetMiddleHeight, bottom};

    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            bool const corner = row != 1 && column != 1;
            QRect const source(sourceColumns[column], sourceRows[row], sourceWidths[column], sourceHeights[row]);
            QRect const place(targetColumns[column], targetRows[row], targetWidths[column], targetHeights[row]);
            DrawPart(painter, stretch || corner, pixmap, place, source);
        }
    }
    return result;
}

QPixmap PixmapHelper::ShiftColors(QPixmap const& pixmap, QColor const& from, QColor const& to)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int const red = to.red() - from.red();
    int const green = to.green() - from.green();
    int const blue = to.blue() - from.blue();
    for (int y = 0; y < image.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            QRgb const pixel = line[x];
            if (qAlpha(pixel) == 0)
                continue;
            line[x] = qRgba(qBound(0, qRed(pixel) + red, 255), qBound(0, qGreen(pixel) + green, 255),
                            qBound(0, qBlue(pixel) + blue, 255), qAlpha(pixel));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace GUI
} // namespace Zorv

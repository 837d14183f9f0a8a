#include "tools/AgentScreenshots/ContactSheet.h"

#include <QFontMetrics>
#include <QPainter>

namespace Zorv {
namespace Tools {

namespace {

// Cells large enough to read a label of the compact window at half size, eight
// in a row so that a language's 88 scenes fit one screen-sized sheet.
int const CellWidth = 300;
int const CellPictureHeight = 260;
int const Columns = 8;
int const Gap = 8;
int const LabelPixels = 13;

} // namespace

QImage ContactSheet(QList<SheetPicture> const& pictures)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(LabelPixels);
    int const labelHeight = QFontMetrics(font).height() + Gap / 2;
    int const rows = (pictures.size() + Columns - 1) / Columns;
    int const cellHeight = CellPictureHeight + labelHeight;
    QImage sheet(Gap + Columns * (CellWidth + Gap), Gap + rows * (cellHeight + Gap), QImage::Format_RGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < pictures.size(); ++i)
    {
        QPoint const cell(Gap + i % Columns * (CellWidth + Gap), Gap + i / Columns * (cellHeight + Gap));
        QImage const image = pictures[i].image;
        // Pictures smaller than their cell keep their size.
        QSize const size = image.size().width() <= CellWidth && image.size().height() <= CellPictureHeight
                               ? image.size()
                               : image.size().scaled(CellWidth, CellPictureHeight, Qt::KeepAspectRatio);
        painter.drawImage(QRect(cell + QPoint((CellWidth - size.width()) / 2, 0), size), image);
        painter.drawText(QRect(cell.x(), cell.y() + CellPictureHeight, CellWidth, labelHeight),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QFontMetrics(font).elidedText(pictures[i].name, Qt::ElideMiddle, CellWidth));
    }
    return sheet;
}

} // namespace Tools
} // namespace Zorv

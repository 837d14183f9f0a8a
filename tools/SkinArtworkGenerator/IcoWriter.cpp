/*
 * Builds an ICO file in memory: a header, one directory entry per image, then the uncompressed
 * 32-bit bitmaps in the same order. The directory holds offsets worked out before any bitmap is
 * written, so BitmapSize must agree exactly with what WriteBitmap puts out.
 */
#include "tools/SkinArtworkGenerator/IcoWriter.h"

#include <QDataStream>

namespace Zorv {
namespace Tools {

namespace {

int const DirectoryHeaderSize = 6;
int const DirectoryEntrySize = 16;
int const BitmapHeaderSize = 40;

int MaskRowBytes(int width)
{
    // One bit per pixel, padded to whole 32-bit words: 16 pixels take 4 bytes, 48 take 8.
    return (width + 31) / 32 * 4;
}

int BitmapSize(QImage const& image)
{
    return BitmapHeaderSize + image.width() * image.height() * 4 + MaskRowBytes(image.width()) * image.height();
}

// Bottom-up BGRA rows, then the AND mask (all clear: the alpha decides).
void WriteBitmap(QDataStream& out, QImage const& source)
{
    QImage const image = source.convertToFormat(QImage::Format_ARGB32);
    // The height is doubled because the format counts the mask's rows together with the colour
    // rows.
    out << quint32(BitmapHeaderSize) << qint32(image.width()) << qint32(image.height() * 2) << quint16(1)
        << quint16(32) << quint32(0) << quint32(BitmapSize(image) - BitmapHeaderSize) << qint32(0) << qint32(0)
        << quint32(0) << quint32(0);
    for (int y = image.height() - 1; y >= 0; --y)
    {
        auto const* line = reinterpret_cast<QRgb const*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x])) << quint8(qAlpha(line[x]));
    }
    for (int i = 0; i < MaskRowBytes(image.width()) * image.height(); ++i)
        out << quint8(0);
}

} // namespace

QByteArray IcoFile(QList<QImage> const& images)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    // Two 16 by 16 images start at 38 and 1166, as each bitmap takes 40 + 1024 + 64 = 1128 bytes.
    quint32 offset = DirectoryHeaderSize + DirectoryEntrySize * images.size();
    for (QImage const& image : images)
    {
        // A size of 256 is written as 0.
        out << quint8(image.width() & 0xFF) << quint8(image.height() & 0xFF) << quint8(0) << quint8(0)
            << quint16(1) << quint16(32) << quint32(BitmapSize(image)) << offset;
        offset += BitmapSize(image);
    }
    for (QImage const& image : images)
        WriteBitmap(out, image);
    return file;
}

} // namespace Tools
} // namespace Zorv

/*
 * Checks how a bordered picture is resized and how a form derives its inactive background from the
 * active one. A small drawn source with a distinct colour in each corner lets single pixels show
 * which part of the picture landed where. The tint tests go through Form and DialogForm and not
 * through the helper directly.
 */
#include "Widgetry/GUI/DialogForm.h"
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GUI/PixmapHelper.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using Zorv::GUI::PixmapHelper;

namespace {

// A 6x6 picture: 2-pixel corners red, green, blue and white, 2-pixel edges
// of their own colours, and a middle of one black and one grey column.
QPixmap PixmapHelperSource()
{
    // Starts out transparent, and of the edges only the top one is painted, so the other three
    // stay transparent.
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 2, 2, Qt::red);
    painter.fillRect(4, 0, 2, 2, Qt::green);
    painter.fillRect(0, 4, 2, 2, Qt::blue);
    painter.fillRect(4, 4, 2, 2, Qt::white);
    painter.fillRect(2, 0, 2, 2, Qt::yellow);
    painter.fillRect(2, 2, 1, 2, Qt::black);
    painter.fillRect(3, 2, 1, 2, Qt::gray);
    painter.end();
    return QPixmap::fromImage(image);
}

QColor PixmapHelperAt(QPixmap const& pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

TEST(PixmapHelperTest, ResizeKeepsTheCornersAndStretchesOrTilesTheRest)
{
    QPixmap const source = PixmapHelperSource();
    for (bool const stretch : {true, false})
    {
        // With borders of 2 the corners keep their size, and the 2x2 middle has to cover 8x6
        // pixels, columns 2 to 9 and rows 2 to 7. The checks in this loop pick pixels that come
        // out the same in both modes.
        QPixmap const result = PixmapHelper::ResizePixmap(stretch, source, QSize(12, 10), 2, 2, 2, 2);
        ASSERT_EQ(result.size(), QSize(12, 10));
        EXPECT_EQ(PixmapHelperAt(result, 0, 0), QColor(Qt::red)) << stretch;
        EXPECT_EQ(PixmapHelperAt(result, 11, 0), QColor(Qt::green)) << stretch;
        EXPECT_EQ(PixmapHelperAt(result, 0, 9), QColor(Qt::blue)) << stretch;
        EXPECT_EQ(PixmapHelperAt(result, 11, 9), QColor(Qt::white)) << stretch;
        EXPECT_EQ(PixmapHelperAt(result, 6, 0), QColor(Qt::yellow)) << stretch;
        EXPECT_EQ(PixmapHelperAt(result, 0, 5).alpha(), 0) << stretch;
        EXPECT_EQ(PixmapHelperAt(result, 2, 4), QColor(Qt::black)) << stretch;
    }
    // The middle columns: stretched, the black half fills columns 2..5; tiled, black and grey alternate.
    QPixmap const stretched = PixmapHelper::ResizePixmap(true, source, QSize(12, 10), 2, 2, 2, 2);
    QPixmap const tiled = PixmapHelper::ResizePixmap(false, source, QSize(12, 10), 2, 2, 2, 2);
    EXPECT_EQ(PixmapHelperAt(stretched, 3, 4), QColor(Qt::black));
    // Tiling repeats source columns 2 and 3, so column 3 is grey and column 4 is black again.
    EXPECT_EQ(PixmapHelperAt(tiled, 3, 4), QColor(Qt::gray));
    EXPECT_EQ(PixmapHelperAt(tiled, 4, 4), QColor(Qt::black));
}

TEST(PixmapHelperTest, TheResultIsAtLeastTheBorders)
{
    // The first two borders are horizontal and the last two vertical: a 1x1 request grows to 2 + 3
    // = 5 by 2 + 1 = 3.
    QPixmap const result = PixmapHelper::ResizePixmap(true, PixmapHelperSource(), QSize(1, 1), 2, 3, 2, 1);
    EXPECT_EQ(result.size(), QSize(5, 3));
    // A null source still gives a pixmap of the requested size.
    EXPECT_EQ(PixmapHelper::ResizePixmap(true, QPixmap(), QSize(4, 4), 1, 1, 1, 1).size(), QSize(4, 4));
}

TEST(PixmapHelperTest, TheInactiveBackgroundIsTintedAndClamped)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(100, 250, 10, 255));
    image.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    image.setPixelColor(2, 0, QColor(5, 128, 200, 128));
    QPixmap const pixmap = QPixmap::fromImage(image);

    Zorv::GUI::Form form(nullptr, "App.Form", "");
    form.setBackground(pixmap, QColor(50, 50, 50), QColor(70, 60, 20));
    QImage const inactive = form.getBackground(false).toImage().convertToFormat(QImage::Format_ARGB32);
    // The tint adds the difference of the two colours, (+20, +10, -30), to each pixel. Here 100
    // becomes 120, 250 + 10 is held at 255 and 10 - 30 at 0.
    EXPECT_EQ(inactive.pixelColor(0, 0), QColor(120, 255, 0, 255));
    EXPECT_EQ(inactive.pixelColor(1, 0).alpha(), 0);
    // A fully transparent pixel must not pick up the +20 of red, even in its raw value.
    EXPECT_EQ(qRed(inactive.pixel(1, 0)), 0);
    // Half-transparent pixels pass through premultiplied storage: one step of rounding.
    QColor const half = inactive.pixelColor(2, 0);
    EXPECT_EQ(half.alpha(), 128);
    // Expected from (5, 128, 200) plus the same difference: 25, 138 and 170, with alpha unchanged.
    EXPECT_NEAR(half.red(), 25, 2);
    EXPECT_NEAR(half.green(), 138, 2);
    EXPECT_NEAR(half.blue(), 170, 2);
    EXPECT_EQ(form.getBackground(true).toImage(), pixmap.toImage());

    // Equal colours give a difference of zero, so the inactive background matches the active one
    // pixel for pixel.
    form.setBackground(pixmap, QColor(50, 50, 50), QColor(50, 50, 50));
    EXPECT_EQ(form.getBackground(false).toImage(), pixmap.toImage());

    Zorv::GUI::DialogForm dialog(nullptr, "App.Dialog", "");
    // With an invalid first colour the dialog returns its background untinted.
    dialog.setBackground(pixmap, QColor(), QColor(70, 60, 20));
    EXPECT_EQ(dialog.getBackground(false).toImage(), pixmap.toImage());
}

} // namespace

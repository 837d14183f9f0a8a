#pragma once

#include <QImage>
#include <QPair>
#include <QWidget>
#include <QtGlobal>

namespace Zorv {
namespace Testing {

// Drawn: the gaps between a button's left and right edges and the ink of its
// text (and icon), in pixels; -1 each without ink. Ink is what stands well
// darker or well lighter than the button's face below its top rim (above the
// text, clear of an icon at the left), between the rims above and below: dark text on the gray buttons, light text on the green ones.
inline QPair<int, int> ButtonTextGaps(QWidget* button)
{
    // The face's rim and the text's difference from the face.
    int const rim = 4;
    int const inkStep = 60;
    QImage const picture = button->grab().toImage();
    int const face = qGray(picture.pixel(picture.width() / 2, rim));
    int first = -1;
    int last = -1;
    for (int x = rim; x < picture.width() - rim; ++x)
    {
        for (int y = rim; y < picture.height() - rim; ++y)
        {
            if (qAbs(qGray(picture.pixel(x, y)) - face) > inkStep)
            {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? qMakePair(-1, -1) : qMakePair(first, picture.width() - 1 - last);
}

// The narrower of the two gaps.
inline int ButtonTextPadding(QWidget* button)
{
    QPair<int, int> const gaps = ButtonTextGaps(button);
    return qMin(gaps.first, gaps.second);
}

} // namespace Testing
} // namespace Zorv

#pragma once

#include <QImage>
#include <QWidget>
#include <QtGlobal>

namespace Zorv {
namespace Testing {

// Drawn: the narrower of the two gaps between a button's edges and the ink of
// its text, in pixels; -1 without ink. Ink is what stands well darker or well
// lighter than the button's face at its left rim, between the rims above and
// below: dark text on the gray buttons, light text on the green ones.
inline int ButtonTextPadding(QWidget* button)
{
    // The face's rim and the text's difference from the face.
    int const rim = 4;
    int const inkStep = 60;
    QImage const picture = button->grab().toImage();
    int const face = qGray(picture.pixel(rim, picture.height() / 2));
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
    return first < 0 ? -1 : qMin(first, picture.width() - 1 - last);
}

} // namespace Testing
} // namespace Zorv

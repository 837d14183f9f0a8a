#pragma once

#include <QImage>
#include <QStringList>

class QWidget;

namespace Zorv {
namespace Tools {

// Checks what a window shows to a reader, over the widgets visible to it:
// every label's, button's and tab's text fits its widget's contents at the
// font it resolves (wrapped where the widget wraps), no widget sticks out of
// its parent, and each text stands out from the median of the grabbed pixels
// behind it by the WCAG 2.1 AA contrast ratio (a disabled control's text by
// the large-text ratio, so that it is seen but reads as off). The grab is the
// window's own, at its size. One line per fault: the widget's name, the
// fault and its size in pixels or its ratio; empty when all is well.
QStringList CheckWindowTexts(QWidget* window, QImage const& grab);

// The widget's name in the faults: its own object name and its nearest named
// parent's below the window, or its class when neither has a name.
QString WidgetPath(QWidget const* widget, QWidget const* window);

} // namespace Tools
} // namespace Zorv

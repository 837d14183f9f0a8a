#pragma once

#include <QHash>
#include <QImage>
#include <QStringList>

class QLabel;
class QWidget;

namespace Zorv {
namespace Tools {

// The label Qt shows the current tooltip in; null while none is shown.
QLabel* ShownTooltip();

// Checks that a tooltip shown over any widget visible in a window is drawn as
// one over a widget without a style sheet of its own: the style sheets of the
// widget it is shown over and of its parents reach the tooltip's label where
// their rules have no selector (they then apply to "*") or name "QToolTip".
// A tooltip is drawn once per distinct widget class and chain of style sheets;
// one line per widget whose tooltip differs.
class TooltipCheck
{
public:
    QStringList Check(QWidget* window);

private:
    // Whether a tooltip shown over the widget looks as the reference one.
    bool LooksPlain(QWidget* widget);

    QImage reference_;
    QHash<QString, bool> looks_;
};

} // namespace Tools
} // namespace Zorv

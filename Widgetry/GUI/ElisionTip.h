#pragma once

class QString;
class QWidget;

namespace Zorv {
namespace GUI {

// The tooltip of a widget that cuts its text: the whole text while cut, none
// once it fits again. A tooltip set by anyone else stays; tipped remembers
// whether the one shown is the widget's own.
void UpdateElisionTip(QWidget* widget, QString const& whole, bool elided, bool& tipped);

} // namespace GUI
} // namespace Zorv

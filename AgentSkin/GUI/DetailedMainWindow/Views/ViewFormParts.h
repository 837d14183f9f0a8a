#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class LineEdit;
class ProgressAnimationLabel;

namespace DetailedMainWindow {
namespace Views {

// The pieces every connection view form is made of, placed by absolute
// geometry as the designer places them.
namespace ViewFormParts {

// Style sheets of the forms' labels and buttons.
QString GreyTextStyle(QString const& objectName, int pixels = 15);
QString ColouredTextStyle(QString const& objectName, char const* colour, int pixels);
extern char const* const ButtonTextStyle;
// Network names and link titles: the operator's olive, darkened so that it
// reads as text on the views' white (5:1).
extern char const* const OperatorTextColour;

// The Wi-Fi title's row, and the Wi-Fi views' picture right of it: a title as
// long as the row stops before the picture's arcs.
QRect const WifiTitleGeometry(13, 50, 150, 21);
QRect const WifiPictureGeometry(143, 20, 117, 90);

// Names the top widget (unless it has a name) and titles it; fixed size.
void Top(QWidget* view, QString const& formName, QSize size = QSize(303, 130));
Label* Text(QWidget* view, char const* name, QRect const& geometry, QString const& style,
            Qt::Alignment alignment, bool wordWrap = false);
Button* PushButton(QWidget* view, char const* name, QRect const& geometry, QString const& style = ButtonTextStyle);
QLabel* Picture(QWidget* view, char const* name, QRect const& geometry, QString const& resource,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
ProgressAnimationLabel* Animation(QWidget* view, QRect const& geometry, QString const& resource);
LineEdit* CodeEntry(QWidget* view, QRect const& geometry);

} // namespace ViewFormParts

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv

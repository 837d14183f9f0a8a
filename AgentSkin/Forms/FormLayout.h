#pragma once

#include <QRect>
#include <QWidget>

class QFrame;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class SmartButton;

// The steps that the designer layouts of the skin's windows share.
namespace FormLayout {

template <typename W>
W* Make(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

void SetFixedPolicy(QWidget* widget);
void SetPlainFrame(QFrame* frame);
// A frameless image button whose text label is in bold 9 px Tahoma.
Button* SwitchButton(QWidget* parent, char const* name, QRect const& geometry);
// A title label in MetaNormalLFC at 20 px in the given colour.
Label* Title(QWidget* form, char const* name, QRect const& geometry, char const* color);
// The close button of the title line, which keeps its frame.
SmartButton* CloseTitleButton(QWidget* form, int x);
// A frameless button of the title line.
SmartButton* TitleButton(QWidget* form, char const* name, int x);

} // namespace FormLayout
} // namespace GUI
} // namespace Zorv

#pragma once

#include <QRect>

class QDialog;
class QWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class LineEdit;
} // namespace GUI

namespace Network {
namespace GUI {

// The controls the network forms' layouts have in common, made as a designer
// layout makes them: absolute geometry, object name, style sheet.
namespace NetworkFormLayout {

// The dialog's object name when it has none yet, its size, not modal.
void SetUpDialog(QDialog* dialog, char const* name, int width, int height);
Zorv::GUI::LineEdit* TextLineEdit(QWidget* parent, char const* name, QRect const& geometry);
// Masked, without context menu.
Zorv::GUI::LineEdit* CodeLineEdit(QWidget* parent, char const* name, QRect const& geometry);
Zorv::GUI::Label* FieldLabel(QWidget* parent, char const* name, QRect const& geometry);
// OK, Cancel and the like: frameless, with a large caption.
Zorv::GUI::Button* DialogButton(QWidget* parent, char const* name, QRect const& geometry);
// Grows to the left over the end of its label's row.
Zorv::GUI::Button* ErrorTooltip(QWidget* parent, char const* name, QRect const& geometry);
// The grey title, or its white shadow one pixel lower.
Zorv::GUI::Label* Title(QWidget* parent, char const* name, bool shadow);
Zorv::GUI::Button* CloseButton(QWidget* parent);
// The designer texts every network form carries.
void RetranslateFrame(QDialog* dialog, char const* context, Zorv::GUI::Label* title, Zorv::GUI::Label* titleShadow,
                      Zorv::GUI::Button* closeButton);

} // namespace NetworkFormLayout
} // namespace GUI
} // namespace Network
} // namespace Zorv

#pragma once

#include <QRect>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class SmartButton;
} // namespace GUI

namespace Network {
namespace GUI {

// The controls the three message forms have in common, made as a designer
// layout makes them: absolute geometry, object name, style sheet. Made in
// stacking order, bottom first.
namespace MessagesFormLayout {

// The form's object name when it has none yet, and its size.
void SetUpForm(QWidget* form, char const* name, int width, int height);
Zorv::GUI::SmartButton* MinimizeButton(QWidget* parent);
Zorv::GUI::SmartButton* CloseButton(QWidget* parent);
// The grey title, or its white shadow one pixel lower.
Zorv::GUI::Label* Title(QWidget* parent, bool shadow, int width);
// A caption above its field: grey, aligned left and top.
Zorv::GUI::Label* FieldLabel(QWidget* parent, char const* name, QRect const& geometry);
// The one-line field on the skin's picture of its size.
QLineEdit* LineEdit(QWidget* parent, char const* name, QRect const& geometry, char const* background);
// The message box below the field: 25, 175, 412 x 125 on the skin's message picture.
QPlainTextEdit* MessageTextEdit(QWidget* parent, char const* name, bool readOnly);
Zorv::GUI::Button* SendButton(QWidget* parent, QRect const& geometry);

} // namespace MessagesFormLayout
} // namespace GUI
} // namespace Network
} // namespace Zorv

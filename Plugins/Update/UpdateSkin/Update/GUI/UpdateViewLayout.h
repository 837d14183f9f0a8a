#pragma once

#include <QRect>

class QWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI

namespace Update {
namespace GUI {

// The steps that the update form's designer layouts share.
namespace UpdateViewLayout {

// Names the top widget unless it has a name, and gives it the form's size.
void SetUpView(QWidget* view, char const* name);
// A view's message label: grey 18 px text, top left, wrapped.
Zorv::GUI::Label* MessageLabel(QWidget* view, int height);
// A view's button at the bottom, at x; its frame a raised styled panel.
Zorv::GUI::Button* ViewButton(QWidget* view, char const* name, int x);

} // namespace UpdateViewLayout
} // namespace GUI
} // namespace Update
} // namespace Zorv

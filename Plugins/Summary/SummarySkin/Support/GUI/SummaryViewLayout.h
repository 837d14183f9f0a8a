#pragma once

#include <QRect>

class QWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI

namespace Support {
namespace GUI {

// The steps that the summary form's designer layouts share.
namespace SummaryViewLayout {

// Names the top widget unless it has a name, and gives it the form's size.
void SetUpView(QWidget* view, char const* name);
// A message label of a view: grey 18 px text, top left, wrapped.
Zorv::GUI::Label* MessageLabel(QWidget* view, char const* name, char const* styleSheet);
// A view's button at the bottom right.
Zorv::GUI::Button* ViewButton(QWidget* view, char const* name);

} // namespace SummaryViewLayout
} // namespace GUI
} // namespace Support
} // namespace Zorv

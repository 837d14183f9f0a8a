#pragma once

#include <QWidget>

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {

// A connection view's widget: a plain widget that builds its form into itself.
// Each view names its own class on top of it, so its unit can tell it apart.
template <typename Form>
class ViewWidget : public QWidget
{
public:
    explicit ViewWidget(QWidget* parent = nullptr) : QWidget(parent) { ui.setupUi(this); }

    Form ui;
};

} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv

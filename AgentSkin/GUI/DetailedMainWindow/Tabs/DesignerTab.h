#pragma once

#include <QFrame>

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// A tab page dressed by its designer form: no parent and no window flags,
// since the window or tab that shows the page adopts it.
template <typename Form>
class DesignerTab : public QFrame
{
public:
    DesignerTab() : QFrame(nullptr, Qt::WindowFlags()) { ui.setupUi(this); }

    Form ui;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv

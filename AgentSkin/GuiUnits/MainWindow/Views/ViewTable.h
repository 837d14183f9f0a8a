#pragma once

#include <QString>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// Attaches the connection views under a main window's "MainViews" and
// "WifiViews" nodes, in the windows' order; the tree makes missing nodes.
// The detailed window's instances of the code views show their own errors
// only while that window is the one in use.
void AttachConnectionViews(QString const& windowPath, bool detailedWindow);

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

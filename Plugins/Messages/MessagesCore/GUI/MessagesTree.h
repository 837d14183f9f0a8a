#pragma once

#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"

#include <QString>

namespace Zorv {
namespace GUI {

// The tree nodes the messages controller reads and writes.
namespace MessagesTree {

// "AppState" while the service runs.
int const RunningAppState = 3;

// Null when the agent has no "App.Properties" unit.
GuiUnits::GuiPropertiesUnit* AppProperties();
// Null when the skin has no USSD form.
GuiUnits::GuiPropertiesUnit* UssdFormProperties();
// An App property as an integer, 0 when missing.
int AppInteger(QString const& name);

} // namespace MessagesTree
} // namespace GUI
} // namespace Zorv

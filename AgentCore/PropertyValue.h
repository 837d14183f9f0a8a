#pragma once

#include <QString>

namespace Zorv {

namespace GuiUnits {
class GuiPropertiesUnit;
} // namespace GuiUnits

// Writes a figure as a double property, or removes the property while the
// figure equals (fuzzily) the value that stands for "none", so that readers
// find no property rather than the stand-in.
void SetPropertyValue(GuiUnits::GuiPropertiesUnit& properties, QString const& name, double value, double emptyValue);

} // namespace Zorv

#pragma once

#include <QString>

namespace Zorv {
namespace GuiUnits {
class GuiLocalizationUnit;
class GuiUnitBase;
} // namespace GuiUnits

namespace Support {
namespace GuiUnits {

// Places a localization unit "Text" with the key below the control's node
// ("Controls.TextLabel", ...) of the unit, which has a node.
void AddControlText(Zorv::GuiUnits::GuiUnitBase const& unit, QString const& control, QString const& key);
// The localization unit "Text" below the control's node of the unit; null,
// reported, when there is none.
Zorv::GuiUnits::GuiLocalizationUnit* ControlText(Zorv::GuiUnits::GuiUnitBase const& unit, QString const& control);

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv

#pragma once

#include <QString>

namespace Zorv {
namespace GuiUnits {
class GuiUnitBase;
class GuiUnitsTreeNode;
} // namespace GuiUnits

namespace Update {
namespace GuiUnits {

// Places the unit below node at path ("" for node itself). A unit placed
// there before stays, as when a view unit is added again over its old
// subtree, and the new one is deleted.
void PlaceUnit(Zorv::GuiUnits::GuiUnitsTreeNode& node, QString const& path, Zorv::GuiUnits::GuiUnitBase* unit);
// Places a localization unit of that id and key below the control's node
// ("Controls.TextLabel", ...) of node, as PlaceUnit does.
void AddControlText(Zorv::GuiUnits::GuiUnitsTreeNode& node, QString const& control, QString const& id,
                    QString const& key);

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

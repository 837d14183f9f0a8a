/*
 * Adds units to the tree and deletes those that a node refuses.
 */
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateControlTexts.h"

#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

void PlaceUnit(Zorv::GuiUnits::GuiUnitsTreeNode& node, QString const& path, Zorv::GuiUnits::GuiUnitBase* unit)
{
    Zorv::GuiUnits::GuiUnitsTreeNode& parent = path.isEmpty() ? node : node[path];
    // Null means that the node has not taken the unit. Either way the caller gives the unit up, so
    // it must pass a heap object and not use its pointer afterwards.
    if (parent.AddChildUnit(unit) == nullptr)
        delete unit;
}

void AddControlText(Zorv::GuiUnits::GuiUnitsTreeNode& node, QString const& control, QString const& id,
                    QString const& key)
{
    PlaceUnit(node, control, new Zorv::GuiUnits::GuiLocalizationUnit(id, key));
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

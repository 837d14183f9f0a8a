#pragma once

#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QString>

namespace Zorv {
namespace Testing {

// The units held below the node, deepest first, so that a stand-in's own
// children (actions, properties, sub-tabs) find their places free.
inline void RemoveUnitsBelow(GuiUnits::GuiUnitsTreeNode& node)
{
    for (auto const& child : node.GetChildNodes())
        RemoveUnitsBelow(*child);
    for (GuiUnits::GuiUnitBase* unit : node.GetChildUnits())
        node.RemoveChildUnit(unit->GetId());
}

// The units anywhere in the tree that a unit added for itself, named after its path.
inline void RemoveOwnedUnits(GuiUnits::GuiUnitsTreeNode& node, QString const& ownerPrefix)
{
    for (auto const& child : node.GetChildNodes())
        RemoveOwnedUnits(*child, ownerPrefix);
    for (GuiUnits::GuiUnitBase* unit : node.GetChildUnits())
    {
        if (unit->GetId() == ownerPrefix || unit->GetId().startsWith(ownerPrefix + "_"))
            node.RemoveChildUnit(unit->GetId());
    }
}

// Takes the skin's unit at "<group>.<id>" (a view, a tab) off the tree with the
// units it added elsewhere and below its node, so that a stand-in can take its place.
inline void RemoveSkinUnit(QString const& group, QString const& id)
{
    using GuiUnits::GuiUnitsTree;
    GuiUnits::GuiUnitsTreeNode& node = GuiUnitsTree::Root()[group + "." + id];
    // Its sub-units own handlers of their own, named after their longer paths.
    RemoveOwnedUnits(GuiUnitsTree::Root(), QString(group + "." + id).replace('.', '_'));
    RemoveUnitsBelow(node);
    GuiUnitsTree::Root()[group].RemoveChildUnit(id);
}

} // namespace Testing
} // namespace Zorv

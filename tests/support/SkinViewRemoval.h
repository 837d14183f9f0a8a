#pragma once

#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QString>

namespace Zorv {
namespace Testing {

// Takes the skin's view unit at "<group>.<id>" off the tree with the units it
// added elsewhere (named after its path), so that a stand-in can take its place.
inline void RemoveSkinView(QString const& group, QString const& id)
{
    using GuiUnits::GuiUnitsTree;
    using GuiUnits::GuiUnitsTreeNode;
    QString const prefix = QString(group + "." + id).replace('.', '_');
    auto const removeOwned = [&prefix](GuiUnitsTreeNode& node) {
        for (GuiUnits::GuiUnitBase* unit : node.GetChildUnits())
        {
            if (unit->GetId().startsWith(prefix))
                node.RemoveChildUnit(unit->GetId());
        }
    };
    removeOwned(GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"]);
    for (auto const& event : GuiUnitsTree::Root()["App.Events"].GetChildNodes())
        removeOwned(*event);
    GuiUnitsTreeNode& actions = GuiUnitsTree::Root()[group + "." + id + ".Actions"];
    for (GuiUnits::GuiUnitBase* unit : actions.GetChildUnits())
        actions.RemoveChildUnit(unit->GetId());
    GuiUnitsTree::Root()[group].RemoveChildUnit(id);
}

} // namespace Testing
} // namespace Zorv

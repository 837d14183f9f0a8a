/*
 * Pairs an action with its key combination and hands such pairs to a target: AddAccelerators walks
 * the child units of the ".Accelerators" node under a path and passes on the key, modifiers and
 * node path of those that are accelerators.
 */
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"

#include "Widgetry/Acceleratorable.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {

GuiAcceleratorUnit::GuiAcceleratorUnit(QString const& id, AcceleratorTable::KEY_VIRTUAL_CODE key,
                                       QFlags<Qt::KeyboardModifier> modifiers, System::DynamicDelegate const& action)
    : GuiActionUnit(id, action), key_(key), modifiers_(modifiers)
{
}

void AddAccelerators(QString const& path, Acceleratorable* target)
{
    if (ALARM_IF(target == NULL))
        return;
    for (GuiUnitBase* unit : GuiUnitsTree::Root()[path + ".Accelerators"].GetChildUnits())
    {
        // Other kinds of unit under the node are skipped.
        if (auto const* accelerator = dynamic_cast<GuiAcceleratorUnit const*>(unit))
            target->AddAccelerator(accelerator->GetKey(), accelerator->GetModifiers(), unit->GetPathForLog());
    }
}

} // namespace GuiUnits
} // namespace Zorv

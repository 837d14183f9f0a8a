#include "Plugins/Messages/MessagesCore/GUI/MessagesTree.h"

#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GUI {
namespace MessagesTree {

GuiUnits::GuiPropertiesUnit* AppProperties()
{
    return GuiUnits::GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
}

GuiUnits::GuiPropertiesUnit* UssdFormProperties()
{
    return GuiUnits::GuiUnitsTree::Root()["App.UssdForm.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
}

int AppInteger(QString const& name)
{
    GuiUnits::GuiPropertiesUnit const* properties = AppProperties();
    return properties != nullptr ? properties->GetPropertyVariant(name).toInt() : 0;
}

} // namespace MessagesTree
} // namespace GUI
} // namespace Zorv

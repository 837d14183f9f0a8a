#include "AgentSkin/GuiUnits/AnnouncingWebContentFormUnit.h"

#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {

void AnnouncingWebContentFormUnit::Show()
{
    AdjustFormPosition();
    WebContentFormUnit::Show();
}

void AnnouncingWebContentFormUnit::AfterClosedByButton()
{
    if (HasNode())
        Executable::ExecuteChildren(GetNode()->GetNodePath() + ".Controls.CloseButton.Events.Clicked");
}

} // namespace GuiUnits
} // namespace Zorv

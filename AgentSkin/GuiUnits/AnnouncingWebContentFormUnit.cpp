/*
 * Implements a web-content window that adjusts its position before it is shown and reports a close
 * by button to the tree, and builds two windows that differ in construction data.
 */
#include "AgentSkin/GuiUnits/AnnouncingWebContentFormUnit.h"

#include "AgentSkin/GuiUnits/VltNewsFormUnit.h"
#include "AgentSkin/GuiUnits/VltTellivoxFormUnit.h"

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
    // Without a node there is no path to build, so the close goes unreported.
    if (HasNode())
        Executable::ExecuteChildren(GetNode()->GetNodePath() + ".Controls.CloseButton.Events.Clicked");
}

// The two windows differ only in their looks.
VltTellivoxFormUnit::VltTellivoxFormUnit(QString const& id)
    : AnnouncingWebContentFormUnit(id, {"TellivoxFormClass", "TellivoxForm", QSize(816, 621), QSize(816, 621), true})
{
}

VltNewsFormUnit::VltNewsFormUnit(QString const& id)
    : AnnouncingWebContentFormUnit(id, {"NewsFormClass", "NewsForm", QSize(618, 300), QSize(600, 300), false})
{
}

} // namespace GuiUnits
} // namespace Zorv

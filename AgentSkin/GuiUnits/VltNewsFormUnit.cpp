#include "AgentSkin/GuiUnits/VltNewsFormUnit.h"

namespace Zorv {
namespace GuiUnits {

VltNewsFormUnit::VltNewsFormUnit(QString const& id)
    : AnnouncingWebContentFormUnit(id, {"NewsFormClass", "NewsForm", QSize(618, 300), QSize(600, 300), false})
{
}

} // namespace GuiUnits
} // namespace Zorv

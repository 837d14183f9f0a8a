#include "AgentSkin/GuiUnits/VltTellivoxFormUnit.h"

namespace Zorv {
namespace GuiUnits {

VltTellivoxFormUnit::VltTellivoxFormUnit(QString const& id)
    : AnnouncingWebContentFormUnit(id, {"TellivoxFormClass", "TellivoxForm", QSize(816, 621), QSize(816, 621), true})
{
}

} // namespace GuiUnits
} // namespace Zorv

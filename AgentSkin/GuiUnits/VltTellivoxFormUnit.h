#pragma once

#include "AgentSkin/GuiUnits/AnnouncingWebContentFormUnit.h"

namespace Zorv {
namespace GuiUnits {

// The Tellivox window at "App.TellivoxForm".
class VltTellivoxFormUnit : public AnnouncingWebContentFormUnit
{
public:
    explicit VltTellivoxFormUnit(QString const& id);
};

} // namespace GuiUnits
} // namespace Zorv

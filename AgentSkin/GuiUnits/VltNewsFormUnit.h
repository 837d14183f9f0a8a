#pragma once

#include "AgentSkin/GuiUnits/AnnouncingWebContentFormUnit.h"

namespace Zorv {
namespace GuiUnits {

// The news window at "App.NewsForm".
class VltNewsFormUnit : public AnnouncingWebContentFormUnit
{
public:
    explicit VltNewsFormUnit(QString const& id);
};

} // namespace GuiUnits
} // namespace Zorv

#pragma once

#include "AgentSkin/GuiUnits/WebContentFormUnit.h"

namespace Zorv {
namespace GuiUnits {

// A web-content window that stays on screen when shown and tells
// "Controls.CloseButton.Events.Clicked" when the user closed it; the Tellivox
// and news windows.
class AnnouncingWebContentFormUnit : public WebContentFormUnit
{
public:
    using WebContentFormUnit::WebContentFormUnit;

    void Show() override;
    using WebContentFormUnit::AdjustFormPosition;

protected:
    void AfterClosedByButton() override;
};

} // namespace GuiUnits
} // namespace Zorv

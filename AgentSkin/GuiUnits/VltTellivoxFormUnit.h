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

// The Tellivox window at "App.TellivoxForm".
class VltTellivoxFormUnit : public AnnouncingWebContentFormUnit
{
public:
    explicit VltTellivoxFormUnit(QString const& id);
};

// The news window at "App.NewsForm".
class VltNewsFormUnit : public AnnouncingWebContentFormUnit
{
public:
    explicit VltNewsFormUnit(QString const& id);
};

} // namespace GuiUnits
} // namespace Zorv

#pragma once

#include "AgentFrame/GuiUnits/StackedViewsForm.h"
#include "Basis/Update/UpdateResult.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateViewUnit.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

// "App.UpdateForm": the window of the update state, with its four views
// below "Views", one of them current (the property "CurrentView"). The
// title follows the result; the skin shows it.
class UpdateFormUnit : public Zorv::GuiUnits::StackedViewsForm<UpdateViewUnit>
{
public:
    explicit UpdateFormUnit(QString const& id);

    void Init() override;

    virtual void ShowCloseButton(bool show) = 0;
    // Gives the title the firmware or the application update key; false,
    // reported, without a node.
    virtual bool SetUpdateResult(UPDATE_RESULT result);
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

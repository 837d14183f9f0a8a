#pragma once

#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// A tab of the detailed main window; TabHelper calls the hooks when the
// current tab changes. Concrete tabs add their widget.
class DetailedTabUnit : public GuiFactoryUnit
{
public:
    explicit DetailedTabUnit(QString const& id);

    void updateLocalization() override;
    virtual void OnActivating();
    virtual void OnActivated();
    virtual void OnDeactivating();
    virtual void OnDeactivated();
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

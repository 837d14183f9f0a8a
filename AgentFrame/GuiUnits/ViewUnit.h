#pragma once

#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// A view that a main window shows one at a time; the window calls the hooks
// around a change of the current view. Concrete views add their widget and texts.
class ViewUnit : public GuiFactoryUnit
{
public:
    explicit ViewUnit(QString const& id);

    virtual void OnActivating();
    virtual void OnActivated();
    virtual void OnDeactivating();
    virtual void OnDeactivated();
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

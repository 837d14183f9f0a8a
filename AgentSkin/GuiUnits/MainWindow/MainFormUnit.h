#pragma once

#include "Widgetry/GuiUnits/GuiFormUnit.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {

// What both main windows share: the view decision over the App states and the
// switch of a group's current view, with the views' hooks around it. Each
// window places the views and shows its groups and mode buttons itself.
class MainFormUnit : public GuiFormUnit
{
public:
    explicit MainFormUnit(QString const& id);

    // Does nothing until the window's form exists.
    void States_Changed();
    void SetCurrentView(QString const& group, QString const& view);

    virtual void SwitchToViewGroup(QString const& group) = 0;
    virtual void Show3gWifiModesButtons(bool show) = 0;

protected:
    // The property-change units that run the decision again.
    void SubscribeToStates();
    // Where a group's view widgets go.
    virtual QWidget* ViewPlaceholder(QString const& group) = 0;
    // The window's own properties unit, or null.
    GuiPropertiesUnit* WindowProperties();
};

} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv

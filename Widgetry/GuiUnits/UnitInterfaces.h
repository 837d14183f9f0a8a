#pragma once

#include "Basis/System/Delegate.h"

class QAction;
class QMenu;
class QWidget;

namespace Zorv {
namespace GuiUnits {

// A unit that owns a widget, created on first use.
class Widgetable
{
public:
    virtual ~Widgetable() = default;
    virtual QWidget* GetWidget() = 0;
};

// A unit that owns a menu whose items ask their delegates for their state.
class Menuable
{
public:
    virtual ~Menuable() = default;
    virtual QMenu* GetMenu() = 0;
    // Makes the menu when it is missing, updates the items and returns it.
    virtual QMenu* CreateMenu(System::Delegate<QAction*()> const& createAction) = 0;
    virtual void UpdateState() = 0;
};

} // namespace GuiUnits
} // namespace Zorv

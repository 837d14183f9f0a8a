#pragma once

#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QString>

namespace Zorv {
namespace GUI {
class Button;
} // namespace GUI
} // namespace Zorv

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// What the tab units of the detailed window share.

// An "App.Properties" value; absent or unconvertible reads as T's empty value.
template <typename T>
T AppProperty(QString const& name)
{
    GuiPropertiesUnit const* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr ? properties->GetProperty<T>(name) : T();
}

// The group the detailed window shows: "MainViews", "WifiViews" or empty.
QString CurrentViewGroup();

// The unit's widget as T, or null while it does not exist or is another class.
template <typename T>
T* WidgetIfCreated(GuiFactoryUnit* unit)
{
    return unit->IsWidgetCreated() ? dynamic_cast<T*>(unit->GetWidget()) : nullptr;
}

struct TabIconUrls
{
    QString normal;
    QString hover;
    QString pressed;
    QString disabled;
};
// The header icon's paths in the tab's "Properties", read by the detailed window.
void SetTabIconUrls(GuiUnitBase* tab, TabIconUrls const& urls);

// The big gray button's images, and its text in the gray button colours.
void DressGrayBigButton(GUI::Button* button);
void SetGrayButtonText(GUI::Button* button, QString const& text);

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

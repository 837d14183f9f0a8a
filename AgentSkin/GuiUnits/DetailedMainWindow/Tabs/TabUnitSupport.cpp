#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

QString CurrentViewGroup()
{
    GuiPropertiesUnit const* window = GuiUnitsTree::Root()["App.DetailedForm.Properties"].GetUnit<GuiPropertiesUnit>();
    return window != nullptr ? window->GetProperty<QString>("CurrentViewGroup") : QString();
}

void SetTabIconUrls(GuiUnitBase* tab, TabIconUrls const& urls)
{
    GuiPropertiesUnit* properties = (*tab->GetNode())["Properties"].GetUnit<GuiPropertiesUnit>();
    if (ALARM_IF(properties == NULL))
        return;
    properties->SetProperty<QString>("IconUrlNormal", urls.normal);
    properties->SetProperty<QString>("IconUrlHover", urls.hover);
    properties->SetProperty<QString>("IconUrlPressed", urls.pressed);
    properties->SetProperty<QString>("IconUrlDisabled", urls.disabled);
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

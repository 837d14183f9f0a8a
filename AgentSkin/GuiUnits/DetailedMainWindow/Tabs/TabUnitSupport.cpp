/*
 * Gives the tab units helpers for the detailed window's view group, tab icons and gray buttons.
 * They look up the unit tree or the resource manager at each call and cache nothing, so a later
 * call sees new values.
 */
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"

#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

QString CurrentViewGroup()
{
    GuiPropertiesUnit const* window = GuiUnitsTree::Root()["App.DetailedForm.Properties"].GetUnit<GuiPropertiesUnit>();
    // A missing properties unit reads as an empty group, the same as no group shown.
    return window != nullptr ? window->GetProperty<QString>("CurrentViewGroup") : QString();
}

void SetTabIconUrls(GuiUnitBase* tab, TabIconUrls const& urls)
{
    GuiPropertiesUnit* properties = (*tab->GetNode())["Properties"].GetUnit<GuiPropertiesUnit>();
    // The tab must be in the tree and have its "Properties" unit by now; if the unit is missing,
    // the alarm is raised and none of the four paths is written.
    if (ALARM_IF(properties == NULL))
        return;
    properties->SetProperty<QString>("IconUrlNormal", urls.normal);
    properties->SetProperty<QString>("IconUrlHover", urls.hover);
    properties->SetProperty<QString>("IconUrlPressed", urls.pressed);
    properties->SetProperty<QString>("IconUrlDisabled", urls.disabled);
}

void DressGrayBigButton(GUI::Button* button)
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    button->setBorders(4, 4, 4, 4);
    // The last image is empty: this button has no picture of its own for the disabled state.
    button->setImage(resources->GrayButtonBigPixmap_Normal(), resources->GrayButtonBigPixmap_Hover(),
                     resources->GrayButtonBigPixmap_Pressed(), QPixmap());
}

void SetGrayButtonText(GUI::Button* button, QString const& text)
{
    Localization::VltResourceManager* resources = Localization::VltResourceManager::GetInstance();
    button->setText(text, QColor(resources->GrayButtonTextColor2_Normal()),
                    QColor(resources->GrayButtonTextColor2_Hover()), QColor(resources->GrayButtonTextColor2_Pressed()));
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv

/*
 * Places the form's properties and the texts of its close button and title, then picks the title
 * by update result. Init has to come first, since SetUpdateResult looks up the title unit placed
 * there.
 */
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFormUnit.h"

#include "AgentFrame/Localization/LocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateMessages.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateControlTexts.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

using Localization::LocalizationManager;
using Localization::UpdateLocalizationManager;
using namespace Zorv::GuiUnits;

UpdateFormUnit::UpdateFormUnit(QString const& id) : StackedViewsForm(id) {}

void UpdateFormUnit::Init()
{
    StackedViewsForm::Init();
    if (ALARM_IF(!HasNode()))
        return;
    PlaceUnit(*GetNode(), QString(), new GuiPropertiesUnit("Properties"));
    AddControlText(*GetNode(), "Controls.CloseButton", "Text",
                   UpdateLocalizationManager::GetUpdateWindow_CloseButtonTextKey());
    // This key comes from the agent's own main window texts, not from the update table.
    AddControlText(*GetNode(), "Controls.CloseButton", "ToolTip",
                   LocalizationManager::GetMainWindow_CloseButtonToolTipKey());
    AddControlText(*GetNode(), "Controls.TitleLabel", "Text", QString());
}

bool UpdateFormUnit::SetUpdateResult(UPDATE_RESULT result)
{
    if (ALARM_IF(!HasNode()))
        return false;
    // The path is the control's path plus the id "Text" that Init gave the unit.
    auto* title = (*GetNode())["Controls.TitleLabel.Text"].GetUnit<GuiLocalizationUnit>();
    if (ALARM_IF(title == NULL))
        return false;
    // Results outside the firmware group all get the application title, which takes the product
    // name as its argument.
    if (IsFirmwareUpdateResult(result))
        title->SetId(UpdateLocalizationManager::GetUpdateWindow_FirmwareUpdateTitleTextKey());
    else
        title->SetId(UpdateLocalizationManager::GetUpdateWindow_UpdateTitleTextKey(), QString(ProductName));
    // True says only that the title was set, not that some view shows the result.
    return true;
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv

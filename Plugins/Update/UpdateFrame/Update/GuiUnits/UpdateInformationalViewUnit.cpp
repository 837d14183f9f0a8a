/*
 * Places the OK button's text and the message texts, and shows the results that the message table
 * assigns to this view. The button is decided in two steps, on activation and then by result.
 */
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateInformationalViewUnit.h"

#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateControlTexts.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

using Localization::UpdateLocalizationManager;

UpdateInformationalViewUnit::UpdateInformationalViewUnit(QString const& id) : UpdateViewUnit(id) {}

void UpdateInformationalViewUnit::Init()
{
    UpdateViewUnit::Init();
    if (ALARM_IF(!HasNode()))
        return;
    AddControlText(*GetNode(), "Controls.OkButton", "Text", UpdateLocalizationManager::GetUpdateWindow_OkButtonTextKey());
    AddMessageTexts();
}

bool UpdateInformationalViewUnit::SetUpdateResult(UPDATE_RESULT result)
{
    // A refused result leaves before the button is touched, so a view that stays current keeps its
    // button state.
    if (!TakeMessage(result, QStringLiteral("InformationalView"),
                     [this](QString const& text, QString const& additional) { SetText(text, additional); }))
        return false;
    // After the activation, which showed the button.
    ShowButton(result == UPDATE_RESULT_FirmwareUpdateSucceeded);
    return true;
}

void UpdateInformationalViewUnit::OnActivated()
{
    // The default for an activation; for UPDATE_RESULT_NoUpdate, say, SetUpdateResult hides the
    // button again right after.
    ShowButton(true);
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
